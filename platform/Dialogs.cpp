/*
 * Routes every modal interaction through one order of checks: the call is traced, then answered by
 * the installed DialogRecorder if there is one, then by auto mode when KSR4710_DIALOGS is "auto",
 * and only otherwise shown as a real Qt dialog. The recorder is one global pointer set and cleared
 * by the DialogRecorder constructor and destructor. File dialogs share scriptedFileAnswer, and a
 * scripted save answer passes through withDefaultExtension as the real dialog's suffix handling
 * would.
 */
#include "Dialogs.h"

#include "Trace.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

DialogRecorder* g_recorder = nullptr;

// KSR4710_DIALOGS=auto: the real program answers every box with OK (and every
// file dialog with "cancelled") right after tracing it, so that a test or a
// script driving the program from outside never waits on a modal window.
bool autoAnswer()
{
    // Read once on first use; changing the variable later has no effect.
    static const bool enabled = [] {
        const char* mode = std::getenv("KSR4710_DIALOGS");
        return mode && std::strcmp(mode, "auto") == 0;
    }();
    return enabled;
}

void traceBox(const QString& caption, const QString& text)
{
    ksr::trace("message box [%s] %s", qPrintable(caption), qPrintable(text));
}

// "desc|*.ext|desc2|*.ex2" -> "desc (*.ext);;desc2 (*.ex2)"
QString qtFilter(const QString& filter)
{
    const QStringList parts = filter.split('|');
    QStringList out;
    // Parts are taken in pairs, an unpaired last part is dropped, and semicolons become blanks:
    // "Logs|*.txt;*.log" gives "Logs (*.txt *.log)".
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(';', ' '));
    return out.join(QStringLiteral(";;"));
}

// The scripted answer to a file dialog (recorder or auto mode); nullopt when
// the real dialog is to be shown.
std::optional<QString> scriptedFileAnswer(const QString& kind, const QString& filter,
                                          const QString& defaultExtension = {})
{
    if (g_recorder) {
        g_recorder->shown.append({kind, QString(), filter, defaultExtension});
        // An exhausted answer list yields an empty name, which callers take as cancelled.
        const QString answer = g_recorder->fileAnswers.isEmpty() ? QString() : g_recorder->fileAnswers.takeFirst();
        return Dialogs::withDefaultExtension(answer, defaultExtension);
    }
    if (autoAnswer()) {
        ksr::trace("%s file dialog %s: cancelled", qPrintable(kind), qPrintable(filter));
        return QString();
    }
    return std::nullopt;
}

}  // namespace

namespace Dialogs {

QString applicationTitle() { return QStringLiteral("KSR4710Module"); }

void message(QWidget* parent, const QString& text)
{
    messageBox(parent, text, applicationTitle());
}

void messageBox(QWidget* parent, const QString& text, const QString& caption)
{
    traceBox(caption, text);
    if (g_recorder) {
        // Recorded as "messageBox" whether the call came here directly or through message.
        g_recorder->shown.append({QStringLiteral("messageBox"), caption, text});
        return;
    }
    if (autoAnswer())
        return;
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

bool confirm(QWidget* parent, const QString& text, const QString& caption)
{
    traceBox(caption, text);
    if (g_recorder) {
        g_recorder->shown.append({QStringLiteral("confirm"), caption, text});
        // With no scripted answer left, a confirmation counts as OK, as it does in auto mode.
        return g_recorder->confirmAnswers.isEmpty() ? true : g_recorder->confirmAnswers.takeFirst();
    }
    if (autoAnswer())
        return true;
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok | QMessageBox::Cancel, parent);
    return box.exec() == QMessageBox::Ok;
}

QString openFileName(QWidget* parent, const QString& filter, const QString& initialDir)
{
    if (const auto answer = scriptedFileAnswer(QStringLiteral("open"), filter))
        return *answer;
    return QFileDialog::getOpenFileName(parent, QString(), initialDir, qtFilter(filter));
}

QString saveFileName(QWidget* parent, const QString& filter, const QString& defaultExtension,
                     const QString& initialDir)
{
    if (const auto answer = scriptedFileAnswer(QStringLiteral("save"), filter, defaultExtension))
        return *answer;
    QFileDialog dialog(parent, QString(), initialDir, qtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before overwriting
    dialog.setDefaultSuffix(defaultExtension);       // drops a leading "."
    // Cancel and an acceptance with no file both give the empty name.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

QString withDefaultExtension(const QString& name, const QString& defaultExtension)
{
    QString extension = defaultExtension;
    if (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    // As QFileDialog decides: a file name with any dot keeps what it has.
    if (name.isEmpty() || extension.isEmpty() || QFileInfo(name).fileName().contains(QLatin1Char('.')))
        return name;
    return name + QLatin1Char('.') + extension;
}

void beep(int hz, int ms)
{
    ksr::trace("beep %d Hz %d ms", hz, ms);
    if (g_recorder) {
        ++g_recorder->beeps;
        return;
    }
    if (autoAnswer())
        return;
    // The frequency and duration reach only the trace.
    QApplication::beep();
}

}  // namespace Dialogs

DialogRecorder::DialogRecorder() { g_recorder = this; }
// Clears the global even if another recorder was installed after this one.
DialogRecorder::~DialogRecorder() { g_recorder = nullptr; }
DialogRecorder* DialogRecorder::current() { return g_recorder; }

QStringList DialogRecorder::texts() const
{
    QStringList out;
    for (const Shown& s : shown)
        out << s.text;
    return out;
}

void DialogRecorder::clear()
{
    shown.clear();
    // The queued answers are left as they are.
    beeps = 0;
}
