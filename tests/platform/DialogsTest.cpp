// The dialog seam's save dialog with a default extension: as the recorder
// answers it, and as the real dialog is set up.
#include "Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(SaveDialog, RecorderNotesTheDefaultExtensionAndAppliesItLikeTheRealDialog)
{
    struct Case {
        const char* typed;
        const char* returned;
    };
    const Case cases[] = {
        {"/tmp/backup", "/tmp/backup.dcf"},
        {"/tmp/BACKUP.DCF", "/tmp/BACKUP.DCF"},
        {"/tmp/backup.txt", "/tmp/backup.txt"},   // any extension stays
        {"/tmp/v1.2/backup", "/tmp/v1.2/backup.dcf"},  // a dot in the folder does not count
        {"", ""},                                 // cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        DialogRecorder dialogs;
        dialogs.fileAnswers << c.typed;
        EXPECT_EQ(Dialogs::saveFileName(nullptr, ".dcf document|*.dcf|All Files|*.*", ".dcf"), c.returned);
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0].kind, "save");
        EXPECT_EQ(dialogs.shown[0].text, ".dcf document|*.dcf|All Files|*.*");
        EXPECT_EQ(dialogs.shown[0].defaultExtension, ".dcf");
    }

    // Without a default extension, and in an open dialog, the answer is as typed.
    DialogRecorder dialogs;
    dialogs.fileAnswers << "/tmp/backup" << "/tmp/list";
    EXPECT_EQ(Dialogs::saveFileName(nullptr, "*.acl|*.acl"), "/tmp/backup");
    EXPECT_EQ(Dialogs::openFileName(nullptr, "*.acl|*.acl"), "/tmp/list");
    EXPECT_EQ(dialogs.shown[0].defaultExtension, "");
}

TEST(SaveDialog, RealDialogSavesWithTheSuffixAndAsksBeforeOverwriting)
{
    QString suffix;
    bool saving = false, confirms = false;
    QTimer answer;  // closes the dialog as soon as it is up
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
                suffix = dialog->defaultSuffix();
                saving = dialog->acceptMode() == QFileDialog::AcceptSave;
                confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
                dialog->reject();
            }
    });
    answer.start(5);
    EXPECT_EQ(Dialogs::saveFileName(nullptr, "*.acl|*.acl|all files|*.*", ".acl"), "");
    EXPECT_EQ(suffix, "acl");
    EXPECT_TRUE(saving);
    EXPECT_TRUE(confirms);
}

}  // namespace
