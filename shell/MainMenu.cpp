/*
 * Builds the main window's menu bar from the MainMenuItems table and finds items again by command
 * name. The constructor walks the table up to its row whose menu is null, creating each top-level
 * menu and sub-menu once and adding every item as a disabled action recorded in entries_.
 * setCommand later attaches a handler to the matching entry and enables it, and action looks an
 * entry up. Top-level captions get their Alt-letters from withMnemonic, which shares one string of
 * letters already taken.
 */
#include "MainMenu.h"

#include "WrappingMenuBar.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <map>

namespace {

// The caption with "&" before its first letter that `used` does not hold yet
// (the letter is added to `used`); unchanged when every letter is taken.
QString withMnemonic(const QString& caption, QString& used)
{
    // Letters are compared upper-cased, so after "Home" takes H, "Help" skips its H and takes E,
    // becoming "H&elp".
    for (int i = 0; i < caption.size(); ++i) {
        const QChar letter = caption[i].toUpper();
        if (letter.isLetterOrNumber() && !used.contains(letter)) {
            used.append(letter);
            // For "Tools" with i = 0 this gives "&Tools".
            return caption.left(i) + QLatin1Char('&') + caption.mid(i);
        }
    }
    return caption;
}

}  // namespace

const MainMenuItem MainMenuItems[] = {
    {"Home", nullptr, "Information", "TFM_Information"},
    {"Home", nullptr, "Wireless", "TFM_Wirless"},
    {"Home", nullptr, "LAN", "TFM_LanCfg"},
    {"Advanced", nullptr, "Performance", "TFM_Performace"},
    {"Advanced", "Filter", "Wireless MAC ACL", "TFM_FilterMACACL"},
    {"Advanced", "Filter", "WLAN Partition", "TFM_WLANPart"},
    {"Advanced", nullptr, "Multi-SSID", "TFM_MultiSSIDNewForm"},
    {"Advanced", nullptr, "DHCP Server", "TFM_DHCP"},
    {"Advanced", nullptr, "Intrusion", "TFM_RogueAP"},
    {"Advanced", nullptr, "Schedule", "TFM_Scheduling"},
    {"Advanced", nullptr, "QoS", "TFM_QosSetting"},
    {"Advanced", nullptr, "VLAN", "TFM_VlanSetting"},
    {"Advanced", nullptr, "AP Array", "TFM_APArray"},
    {"Advanced", nullptr, "ARP Spoofing Prevention", "TFM_ARPSpoofing"},
    {"Tools", nullptr, "Administration", "TFM_Admin2"},
    {"Tools", nullptr, "System Settings", "TFM_Sytem"},
    {"Tools", nullptr, "Firmware and SSL", "TFM_Firmware"},
    {"Tools", nullptr, "Time and Date", "TFM_Time"},
    {"Tools", nullptr, "Configuration File", "TFM_CfgFile"},
    {"Configuration", nullptr, "Save and Activate", MainCmdSaveAndActivate},
    {"Configuration", nullptr, "Discard Changes", MainCmdDiscardChanges},
    {"Status", nullptr, "Device Information", "TFM_DevInfo"},
    {"Status", nullptr, "Client Information", "TClientInformation"},
    {"Status", nullptr, "WDS Information", "TFM_WDSInfo"},
    {"Status", "Stats", "Ethernet", "TFM_Static"},
    {"Status", "Stats", "WLAN", "TFM_StatWLAN"},
    {"Status", "Log", "View Log", "TLogForm"},
    {"Status", "Log", "Log Settings", "TLogSetForm"},
    {"Help", nullptr, "About", MainCmdAbout},
    {nullptr, nullptr, nullptr, nullptr},
};

MainMenu::MainMenu(WrappingMenuBar* bar)
{
    std::map<QString, QMenu*> menus;  // by "menu" or "menu/submenu"
    QString mnemonics;                // letters the top-level menus took
    for (const MainMenuItem* item = MainMenuItems; item->menu; ++item) {
        const QString top = QString::fromLatin1(item->menu);
        // operator[] inserts a null pointer for an unseen key, so null here means the menu has not
        // been created yet.
        QMenu*& menu = menus[top];
        if (!menu) {
            menu = bar->addMenu(withMnemonic(top, mnemonics));
            menu->setObjectName(QStringLiteral("MN_") + top);
        }
        QMenu* target = menu;
        if (item->submenu) {
            const QString sub = QString::fromLatin1(item->submenu);
            // The key joins both captions, so equally named sub-menus under different top-level
            // menus stay separate.
            QMenu*& subMenu = menus[top + QLatin1Char('/') + sub];
            if (!subMenu) {
                subMenu = menu->addMenu(sub);
                subMenu->setObjectName(QStringLiteral("MN_") + sub);
            }
            target = subMenu;
        }
        QAction* action = target->addAction(QString::fromLatin1(item->caption));
        const QString command = QString::fromLatin1(item->command);
        action->setObjectName(QStringLiteral("MI_") + command);
        // Items stay disabled until setCommand finds them.
        action->setEnabled(false);
        entries_.push_back({command, action, {}});
    }
    // "AP Array" is drawn as a radio item that is never checked.
    if (QAction* apArray = action(QStringLiteral("TFM_APArray"))) {
        // ExclusiveOptional lets the item be drawn as a radio item while still allowing it to be
        // unchecked.
        auto* group = new QActionGroup(apArray->parent());
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        apArray->setCheckable(true);
        apArray->setActionGroup(group);
        // Any check is undone at once; the resulting toggled(false) does nothing.
        QObject::connect(apArray, &QAction::toggled, apArray, [apArray](bool on) {
            if (on)
                apArray->setChecked(false);
        });
    }
}

QAction* MainMenu::action(const QString& command) const
{
    // Linear search: with duplicate commands, only the first entry is ever returned.
    for (const Entry& entry : entries_)
        if (entry.command == command)
            return entry.action;
    return nullptr;
}

void MainMenu::setCommand(const QString& command, std::function<void()> handler)
{
    for (Entry& entry : entries_) {
        if (entry.command != command)
            continue;
        // Dropping the previous connection makes a second setCommand for the same item replace its
        // handler rather than add another.
        QObject::disconnect(entry.handler);
        entry.handler = QObject::connect(entry.action, &QAction::triggered, entry.action,
                                         [handler = std::move(handler)] { handler(); });
        entry.action->setEnabled(true);
        // Only the first matching entry is hooked; an unknown command changes nothing and its item
        // stays disabled.
        return;
    }
}
