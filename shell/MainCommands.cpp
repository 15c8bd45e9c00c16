// TMainForm: the menu bar, the screens behind it, the two commit commands and
// About.
#include "Main.h"

#include "About.h"
#include "Dialogs.h"
#include "MainMenu.h"
#include "ScreenLauncher.h"
#include "VtSNMPRequest2Edits.h"
#include "Wait.h"
#include "WrappingMenuBar.h"

#include <QAction>
#include <QComboBox>

#include <memory>

void TMainForm::BuildMenu()
{
    // Never menuBar(): it would put a plain (non-wrapping) bar in its place.
    auto* bar = new WrappingMenuBar(this);
    bar->setObjectName(QStringLiteral("MainMenuBar"));
    setMenuWidget(bar);
    menu_ = std::make_unique<MainMenu>(bar);
    menu_->setCommand(QString::fromLatin1(MainCmdSaveAndActivate), [this] { SaveAndActivateClick(); });
    menu_->setCommand(QString::fromLatin1(MainCmdDiscardChanges), [this] { DiscardChangesClick(); });
    menu_->setCommand(QString::fromLatin1(MainCmdAbout), [this] { AboutClick(); });
    ConnectScreens();
}

// Every screen the window was given opens from its item (through
// launchScreen with its process-wide reference). An item without a command
// stays in the menu, disabled.
void TMainForm::ConnectScreens()
{
    for (const MenuCommand& screen : screens_)
        menu_->setCommand(QString::fromLatin1(screen.command), screen.run);
}

void TMainForm::SetArpSpoofingVisible(bool visible)
{
    if (QAction* item = menu_ ? menu_->action(QStringLiteral("TFM_ARPSpoofing")) : nullptr)
        item->setVisible(visible);
}

void TMainForm::DiscoverLocalAddresses()
{
    localAddresses_.discover();
}

bool TMainForm::WriteCommit(int apply, int discard, int restart)
{
    if (!commitRequest_)
        return false;
    Cbox_SaveAct->setCurrentIndex(apply);
    Cbox_Discard->setCurrentIndex(discard);
    Cbox_Restart->setCurrentIndex(restart);
    commitError_.clear();
    bool written = false;
    try {
        written = commitRequest_->Save(true, true);
    } catch (const VtException& e) {
        commitError_ = e.what();
    }
    // A refused or unanswered commit changed nothing on the device: say so
    // instead of waiting for a restart that will not come.
    if (!written) {
        Dialogs::messageBox(this, QString::fromStdString(commitError_), QStringLiteral("Error"));
        return false;
    }
    return true;
}

void TMainForm::SaveAndActivateClick()
{
    if (WriteCommit(1, 0, 0))
        TFM_Waiting::runCountdown(this, 20, QStringLiteral("The device is activate..."),
                                  QStringLiteral("Please DO NOT POWER OFF the device"));
}

void TMainForm::DiscardChangesClick()
{
    if (WriteCommit(0, 1, 0))
        TFM_Waiting::runCountdown(this, 50, QStringLiteral("The device is rebooting..."),
                                  QStringLiteral("Please DO NOT POWER OFF the device"));
}

void TMainForm::AboutClick()
{
    TAboutForm about(this);
    about.exec();
}
