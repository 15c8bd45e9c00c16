// Home \ Wireless, security of the primary network, against the simulated
// access point: what each Authentication shows, the WEP key, passphrase,
// rekeying and RADIUS checks, the warnings, and the writes of each save
// branch in their order, with secrets the user did not edit left out.
#include "WirelessFixture.h"
#include "VtEdit.h"
#include "VtListView.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

using namespace wirelesstest;

// The exact texts the screen shows, compared word for word with the recorded dialogs. Several of
// them are shared by more than one check.
const char* const kBlankEdge = "The first character and last character can't be blank.";
const char* const kConfirm = "Please input the confirm new password correctly!";
const char* const kIntervalRange = "Please input a number between 300 and 9999999.";
const char* const kPortRange = "Please input a number between 1 and 65535.";
const char* const kNewKeyNote = "Please check the Log or E-mail for the new security key!";
const char* const kVlanOff = "VLAN will be disabled when Authentication is not configured in 'WPA-Enterprise'.";

// Values put on sim_ before open() are what the form loads, and save() returns the SET lines the
// form writes, in order. Every test therefore prepares the device first and opens afterwards.
class WirelessSecurity : public WirelessScreen {
protected:
    // On the shown form.
    static void expectShown(std::initializer_list<QWidget*> widgets, bool shown)
    {
        // Checks isVisible rather than isHidden, so a field inside a hidden group counts as not
        // shown.
        for (QWidget* w : widgets)
            EXPECT_EQ(w->isVisible(), shown) << w->objectName().toStdString();
    }

    // Device values of a WPA-Personal access point (WPA2 Only).
    void presetPersonal(const std::string& passphrase = "correct horse")
    {
        // The type letter matches the prefix the writes carry: 'i' gives "i:", 's' gives
        // "s:\"...\"" and 'a' gives "a:".
        sim_->setValue(kAuth, 'i', "6");
        sim_->setValue(kPassphrase, 's', passphrase);
    }

    // Device values of a WPA-Enterprise access point (WPA2 Only).
    void presetEnterprise()
    {
        sim_->setValue(kAuth, 'i', "7");
        sim_->setValue(kRadiusServer, 'a', "192.168.1.5");
        sim_->setValue(kRadiusSecret, 's', "shared-secret");
        // With masking on, the device reports secrets as asterisks. Later checks see
        // "shared-secret" as thirteen '*'.
        sim_->control("mask on");
    }

    // Builds the authentication SET, which is the last write of every successful security save.
    static std::string authSet(const char* value) { return setLine({{kAuth, std::string("i:") + value}}); }

    // The radio SET of an access point whose security allows 20 MHz only
    // (WEP, TKIP, 802.1x).
    static std::string narrowRadioSet()
    {
        // This radio SET differs from apRadioSet only where the tests need it: the width is forced
        // to the narrow setting.
        return setLine({{kSsid, "s:\"office-ap\""},
                        {kBroadcast, "i:1"},
                        {kChannel, "i:6"},
                        {kAutoScan, "i:0"},
                        {kApMode, "i:1"},
                        {kWidth, "i:1"}});
    }
};

// What each Authentication shows in access point mode, the captions and
// the masked boxes.
TEST_F(WirelessSecurity, LayoutFollowsTheAuthentication)
{
    auto form = open();
    TFM_Wirless& f = *form;
    // Every secret box echoes as a password, whatever the Authentication is.
    for (VtEdit* box : {f.Ed_Key1, f.Ed_Key2, f.Ed_Key3, f.Ed_Key4, f.Ed_ConfirmKey, f.Ed_Passphrase,
                        f.Ed_ConfirmPass, f.Ed_AutoRekeyPassphrase, f.Edt_RadiusSecret})
        EXPECT_EQ(box->echoMode(), QLineEdit::Password) << box->objectName().toStdString();
    struct Caption {
        QWidget* field;
        const char* caption;
    };
    // Each caption is the label bound to the field, so a relabelled or re-bound field fails here.
    for (const Caption& c :
         {Caption{f.CB_KeyType1, "Key Type"}, Caption{f.CB_WepEncryp1, "Key Size"}, Caption{f.Ed_Key3, "Key 3"},
          Caption{f.Ed_ConfirmKey, "Confirm Key"}, Caption{f.CB_CipherType, "Cipher Type"},
          Caption{f.Ed_UpdateInterval, "Group Key Update Interval"}, Caption{f.Ed_Update2, "Key Update Interval"},
          Caption{f.Ed_Passphrase, "PassPhrase"}, Caption{f.Ed_ConfirmPass, "Confirm PassPhrase"},
          Caption{f.CB_AutoRekeyType, "AutoRekeyControl"}, Caption{f.CB_TimeWeek, "Activated From"},
          Caption{f.Ed_TimeInterval, "Time Interval"}, Caption{f.CB_NetProtect, "Network Access Protection"},
          Caption{f.Edt_RadiusServer, "RADIUS Server"}, Caption{f.Edt_RadiusPort, "RADIUS Port"},
          Caption{f.Edt_RadiusSecret, "RADIUS Secret"}})
        EXPECT_EQ(buddyCaption(form.get(), c.field), c.caption);
    // The rekeying start offers 24 hours and 60 minutes. The week runs from Sunday, so its index
    // is the device's week value.
    EXPECT_EQ(items(f.CB_TimeHour).size(), 24);
    EXPECT_EQ(items(f.CB_TimeSec).size(), 60);
    EXPECT_EQ(items(f.CB_TimeWeek), (QStringList{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}));
    // The trailing space is part of the item text, and every choose() of this item must include
    // it.
    EXPECT_EQ(items(f.CB_AutoRekeyType), (QStringList{"Manual", "Periodical Key Change "}));

    // Share Key shows the WEP group, forces and locks Encryption at Enable, and forces and locks
    // the width at 20MHz.
    choose(f.CB_SecurityMode, QStringLiteral("Share Key"));
    EXPECT_FALSE(f.GroupBox5->isHidden());
    EXPECT_TRUE(f.GroupBox6->isHidden());
    EXPECT_EQ(f.CB_dot11Encryption->currentText(), "Enable");
    EXPECT_FALSE(f.CB_dot11Encryption->isEnabled());
    EXPECT_TRUE(f.Ed_Key1->isEnabled());
    EXPECT_EQ(f.CB_ChannelWidth->currentText(), "20MHz") << "WEP does not use 40 MHz";
    EXPECT_FALSE(f.CB_ChannelWidth->isEnabled());

    // WPA-Personal with the default manual rekeying shows the schedule but keeps it disabled.
    choose(f.CB_SecurityMode, QStringLiteral("WPA-Personal"));
    EXPECT_TRUE(f.GroupBox5->isHidden());
    EXPECT_EQ(f.GroupBox6->title(), "Passphrase Settings");
    expectShown({f.CB_WPAMode, f.CB_CipherType, f.Ed_UpdateInterval, f.Ed_Passphrase, f.Ed_ConfirmPass,
                 f.CB_AutoRekeyType, f.CB_TimeWeek, f.Ed_TimeInterval},
                true);
    expectShown({f.Ed_Update2, f.Ed_AutoRekeyPassphrase, f.CB_NetProtect, f.GB_PrimaryRadius}, false);
    EXPECT_FALSE(f.CB_TimeWeek->isEnabled()) << "manual rekeying";
    EXPECT_TRUE(f.CB_ChannelWidth->isEnabled());

    // WPA-Enterprise replaces the passphrase boxes with the RADIUS group and reuses GroupBox6
    // under a new title.
    choose(f.CB_SecurityMode, QStringLiteral("WPA-Enterprise"));
    EXPECT_EQ(f.GroupBox6->title(), "RADIUS Server Settings");
    EXPECT_EQ(f.GB_PrimaryRadius->title(), "Primary RADIUS Server Setting");
    expectShown({f.CB_WPAMode, f.CB_CipherType, f.Ed_UpdateInterval, f.CB_NetProtect, f.GB_PrimaryRadius}, true);
    expectShown({f.Ed_Update2, f.Ed_Passphrase, f.CB_AutoRekeyType}, false);

    // 802.1x uses Ed_Update2 in place of Ed_UpdateInterval and has no WPA mode or cipher. Because
    // it uses 20 MHz only, the width is locked again.
    choose(f.CB_SecurityMode, QStringLiteral("802.1x"));
    EXPECT_EQ(f.GroupBox6->title(), "RADIUS Server Settings");
    expectShown({f.Ed_Update2, f.GB_PrimaryRadius}, true);
    expectShown({f.CB_WPAMode, f.CB_CipherType, f.Ed_UpdateInterval, f.CB_NetProtect, f.Ed_Passphrase}, false);
    EXPECT_EQ(f.CB_ChannelWidth->currentText(), "20MHz");
    EXPECT_FALSE(f.CB_ChannelWidth->isEnabled());

    // Share Key left encryption on: Open System with WEP.
    choose(f.CB_SecurityMode, QStringLiteral("Open System"));
    EXPECT_TRUE(f.GroupBox6->isHidden());
    EXPECT_TRUE(f.CB_dot11Encryption->isEnabled());
    EXPECT_EQ(f.CB_dot11Encryption->currentText(), "Enable");
    EXPECT_FALSE(f.CB_ChannelWidth->isEnabled());
    // The width unlocks only once WEP itself is off. Leaving Share Key is not enough.
    choose(f.CB_dot11Encryption, QStringLiteral("Disable"));
    EXPECT_TRUE(f.CB_ChannelWidth->isEnabled());
}

// WPA-Personal by mode: rekeying only for an access point, where the
// periodical choice shows the device's key in place of the passphrase;
// a client's group key interval is fixed; WDS uses WPA2 with AES only.
TEST_F(WirelessSecurity, PersonalSettingsByModeAndRekeying)
{
    // Rekey control 1 is periodical, week 3 is "Wed" (Sun is 0), and the start is "08:30". The
    // test expects cipher 3 to show as TKIP.
    presetPersonal();
    sim_->setValue(kRekeyControl, 'i', "1");
    sim_->setValue(kRekeyPassphrase, 's', "device-made-key");
    sim_->setValue(kRekeyWeek, 'i', "3");
    sim_->setValue(kRekeyStart, 's', "08:30");
    sim_->setValue(kCipher, 'i', "3");
    auto form = open();
    TFM_Wirless& f = *form;
    EXPECT_EQ(f.CB_AutoRekeyType->currentText(), "Periodical Key Change ");
    expectShown({f.Ed_AutoRekeyPassphrase}, true);
    expectShown({f.Ed_Passphrase, f.Ed_ConfirmPass}, false);
    // The device-made key is shown but cannot be changed: the box is both disabled and read-only.
    EXPECT_EQ(f.Ed_AutoRekeyPassphrase->text(), "device-made-key");
    EXPECT_FALSE(f.Ed_AutoRekeyPassphrase->isEnabled());
    EXPECT_TRUE(f.Ed_AutoRekeyPassphrase->isReadOnly());
    EXPECT_EQ(f.CB_TimeWeek->currentText(), "Wed");
    EXPECT_EQ(f.CB_TimeHour->currentText(), "08");
    EXPECT_EQ(f.CB_TimeSec->currentText(), "30");
    for (QWidget* w : {static_cast<QWidget*>(f.CB_TimeWeek), static_cast<QWidget*>(f.CB_TimeHour),
                       static_cast<QWidget*>(f.CB_TimeSec), static_cast<QWidget*>(f.Ed_TimeInterval)})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(f.CB_CipherType->currentText(), "TKIP");
    EXPECT_EQ(f.CB_ChannelWidth->currentText(), "20MHz") << "TKIP does not use 40 MHz";
    EXPECT_FALSE(f.CB_ChannelWidth->isEnabled());
    // Only AES frees the width that TKIP had locked.
    choose(f.CB_CipherType, QStringLiteral("AES"));
    EXPECT_TRUE(f.CB_ChannelWidth->isEnabled());

    // Manual brings the passphrase boxes back. The confirm box already holds the device
    // passphrase, so a save without edits passes the confirmation.
    choose(f.CB_AutoRekeyType, QStringLiteral("Manual"));
    expectShown({f.Ed_Passphrase, f.Ed_ConfirmPass}, true);
    expectShown({f.Ed_AutoRekeyPassphrase}, false);
    EXPECT_FALSE(f.CB_TimeHour->isEnabled());
    EXPECT_EQ(f.Ed_ConfirmPass->text(), "correct horse");

    // A client keeps its authentication, hides every rekeying control and locks the group key
    // interval. Its cipher list gains "Auto" first.
    choose(f.CB_APMode, QStringLiteral("Wireless Client"));
    EXPECT_EQ(f.CB_SecurityMode->currentText(), "WPA-Personal");
    expectShown({f.CB_AutoRekeyType, f.CB_TimeWeek, f.Ed_TimeInterval}, false);
    EXPECT_FALSE(f.Ed_UpdateInterval->isEnabled());
    EXPECT_EQ(items(f.CB_CipherType), (QStringList{"Auto", "AES", "TKIP"}));

    // After the mode change the authentication is chosen again. WDS reduces the WPA mode and the
    // cipher to one locked item each, and the interval becomes editable again.
    choose(f.CB_APMode, QStringLiteral("WDS"));
    choose(f.CB_SecurityMode, QStringLiteral("WPA-Personal"));
    EXPECT_EQ(items(f.CB_WPAMode), QStringList{"WPA2 Only"});
    EXPECT_FALSE(f.CB_WPAMode->isEnabled());
    EXPECT_EQ(items(f.CB_CipherType), QStringList{"AES"});
    EXPECT_FALSE(f.CB_CipherType->isEnabled());
    EXPECT_TRUE(f.Ed_UpdateInterval->isEnabled());

    // Back in access point mode the three ciphers return, at the last choice.
    choose(f.CB_APMode, QStringLiteral("Access Point"));
    choose(f.CB_SecurityMode, QStringLiteral("WPA-Personal"));
    EXPECT_EQ(f.CB_CipherType->currentText(), "AES");
    EXPECT_TRUE(f.CB_CipherType->isEnabled());
}

// Each key's size follows its length; Key Index shows only its key's row
// and gives the confirm box that key; the boxes take no more characters
// than the key's type and size allow; Encryption enables the key controls.
TEST_F(WirelessSecurity, KeyRowsFollowKeyIndexTypeAndSize)
{
    // Key 1 is ASCII with 5 characters, so 64Bits. Key 2 has 26 characters, so 128Bits. Key 3 is
    // ASCII with 13 characters ("thirteen-char"), so 128Bits. Key 4 has 3 characters and falls
    // back to 64Bits.
    sim_->setValue(kEncryption, 'i', "1");
    sim_->setValue(kKeyIndex, 'i', "2");
    sim_->setValue(keyType(1), 'i', "1");
    sim_->setValue(keyValue(1), 's', "abcde");
    sim_->setValue(keyValue(2), 's', "00112233445566778899AABBCC");
    sim_->setValue(keyType(3), 'i', "1");
    sim_->setValue(keyValue(3), 's', "thirteen-char");
    sim_->setValue(keyValue(4), 's', "123");
    auto form = open();
    TFM_Wirless& f = *form;
    EXPECT_EQ(f.CB_DefaultKey->currentText(), "Second");
    expectShown({f.CB_KeyType2, f.CB_WepEncryp2, f.Ed_Key2}, true);
    expectShown({f.CB_KeyType1, f.CB_WepEncryp1, f.Ed_Key1, f.Ed_Key3, f.Ed_Key4}, false);
    // The confirm box is filled from the key at the device's key index.
    EXPECT_EQ(f.Ed_ConfirmKey->text(), "00112233445566778899AABBCC");
    EXPECT_EQ(f.CB_KeyType1->currentText(), "ASCII");
    EXPECT_EQ(f.CB_WepEncryp1->currentText(), "64Bits");
    EXPECT_EQ(f.CB_WepEncryp2->currentText(), "128Bits");
    EXPECT_EQ(f.CB_WepEncryp3->currentText(), "128Bits");
    EXPECT_EQ(f.CB_WepEncryp4->currentText(), "64Bits") << "any other length";
    EXPECT_EQ(f.CB_ChannelWidth->currentText(), "20MHz");
    EXPECT_FALSE(f.CB_ChannelWidth->isEnabled());

    // Thirty characters typed into the 128-bit row 2 are cut at its limit of 26.
    typeInto(f.Ed_Key2, QString(30, QLatin1Char('a')));
    EXPECT_EQ(f.Ed_Key2->text().size(), 26);
    choose(f.CB_DefaultKey, QStringLiteral("First"));
    expectShown({f.Ed_Key1}, true);
    expectShown({f.Ed_Key2}, false);
    // Switching the index moves the confirm box to key 1, and its limit changes with it: ASCII 64
    // allows 5, so "abcdefgh" stays "abcde".
    EXPECT_EQ(f.Ed_ConfirmKey->text(), "abcde");
    typeInto(f.Ed_ConfirmKey, QStringLiteral("abcdefgh"));
    EXPECT_EQ(f.Ed_ConfirmKey->text(), "abcde");
    // ASCII 128 allows 13, so "0123456789abcdef" keeps "0123456789abc". HEX 128 then allows 26.
    choose(f.CB_WepEncryp1, QStringLiteral("128Bits"));
    typeInto(f.Ed_Key1, QStringLiteral("0123456789abcdef"));
    EXPECT_EQ(f.Ed_Key1->text(), "0123456789abc");
    choose(f.CB_KeyType1, QStringLiteral("HEX"));
    typeInto(f.Ed_Key1, QStringLiteral("0123456789abcdef0123456789abcdef"));
    EXPECT_EQ(f.Ed_Key1->text().size(), 26);

    // Turning encryption off disables the index, the key row and the confirm box, and frees the
    // width.
    choose(f.CB_dot11Encryption, QStringLiteral("Disable"));
    for (QWidget* w : {static_cast<QWidget*>(f.CB_DefaultKey), static_cast<QWidget*>(f.CB_KeyType1),
                       static_cast<QWidget*>(f.CB_WepEncryp1), static_cast<QWidget*>(f.Ed_Key1),
                       static_cast<QWidget*>(f.Ed_ConfirmKey)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(f.CB_ChannelWidth->isEnabled());
    choose(f.CB_dot11Encryption, QStringLiteral("Enable"));
    EXPECT_TRUE(f.Ed_Key1->isEnabled());
}

// Only the chosen key is checked, in order: length by type and size, blank
// edges, HEX digits, confirmation. A refused key writes nothing.
TEST_F(WirelessSecurity, WepKeyChecks)
{
    struct Case {
        const char* keyIndex;
        const char* type;
        const char* size;
        QString key;
        // The confirm box gets the key itself unless a different confirmation is given. onConfirm
        // says whether focus should land on the confirm box or on the key.
        QString confirm;  // null: the key
        const char* message;
        bool onConfirm;
    };
    // The order of the checks shows in the rows. "12345678G0" has the right length and fails only
    // the HEX check. "123456789 " has 10 characters but gets the blank-edge message, so the edges
    // are checked before the HEX digits.
    const Case cases[] = {
        {"Second", "HEX", "128Bits", QString(25, QLatin1Char('a')), QString(), "The Length of the 2nd key must be 26!",
         false},
        {"First", "HEX", "64Bits", QStringLiteral("012345678"), QString(), "The Length of the 1st key must be 10!",
         false},
        {"Third", "ASCII", "64Bits", QStringLiteral("abcd"), QString(), "The Length of the 3rd key must be 5!", false},
        {"Fourth", "ASCII", "128Bits", QStringLiteral("abcde"), QString(), "The Length of the 4th key must be 13!",
         false},
        {"First", "HEX", "64Bits", QStringLiteral("12345678G0"), QString(), "The legal character are 0~9,A~F or a~f.",
         false},
        {"First", "HEX", "64Bits", QStringLiteral("123456789 "), QString(), kBlankEdge, false},
        {"First", "ASCII", "64Bits", QStringLiteral("abcd "), QString(), kBlankEdge, false},
        {"First", "ASCII", "64Bits", QStringLiteral(" abcd"), QString(), kBlankEdge, false},
        {"Second", "ASCII", "64Bits", QStringLiteral("abcde"), QStringLiteral("abcdf"), kConfirm, true},
    };
    // Encryption on keeps the key controls enabled, so every case can type into them.
    sim_->setValue(kEncryption, 'i', "1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        auto form = open();
        TFM_Wirless& f = *form;
        choose(f.CB_DefaultKey, QLatin1String(c.keyIndex));
        // The chosen index, 0 to 3, selects that key's type, size and key widgets.
        const int n = f.CB_DefaultKey->currentIndex();
        QComboBox* types[] = {f.CB_KeyType1, f.CB_KeyType2, f.CB_KeyType3, f.CB_KeyType4};
        QComboBox* sizes[] = {f.CB_WepEncryp1, f.CB_WepEncryp2, f.CB_WepEncryp3, f.CB_WepEncryp4};
        VtEdit* keys[] = {f.Ed_Key1, f.Ed_Key2, f.Ed_Key3, f.Ed_Key4};
        choose(types[n], QLatin1String(c.type));
        choose(sizes[n], QLatin1String(c.size));
        typeInto(keys[n], c.key);
        typeInto(f.Ed_ConfirmKey, c.confirm.isNull() ? c.key : c.confirm);
        // Each case expects its message and caption, with focus on the box at fault.
        expectRefused(f, c.message, "Warning", c.onConfirm ? static_cast<QWidget*>(f.Ed_ConfirmKey) : keys[n]);
    }

    // A good key: radio, the chosen key's row, then the authentication with
    // key index and encryption.
    auto form = open();
    // Ten HEX digits fit the default HEX 64 of row 4. The writes come in order: radio, row 4's
    // type and value, then authentication with key index 4 and encryption.
    choose(form->CB_DefaultKey, QStringLiteral("Fourth"));
    typeInto(form->Ed_Key4, QStringLiteral("0123456789"));
    typeInto(form->Ed_ConfirmKey, QStringLiteral("0123456789"));
    EXPECT_EQ(save(*form), (std::vector<std::string>{
                               narrowRadioSet(),
                               setLine({{keyType(4), "i:2"}, {keyValue(4), "s:\"0123456789\""}}),
                               setLine({{kAuth, "i:1"}, {kKeyIndex, "i:4"}, {kEncryption, "i:1"}}),
                           }));
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    EXPECT_EQ(status(*form), "Setting Success!");
    // The device now holds the typed key.
    EXPECT_EQ(sim_->value(keyValue(4)), "s:\"0123456789\"");
}

// The device shows keys masked: a HEX key of "*" only passes unchanged and
// is left out of the key write, with Open System and with Share Key; a key
// the user types is sent.
TEST_F(WirelessSecurity, MaskedKeyIsAcceptedAndNotSent)
{
    // The device key has ten HEX digits and is reported masked. It is loaded before each
    // authentication in the loop.
    sim_->setValue(kEncryption, 'i', "1");
    sim_->setValue(keyValue(1), 's', "0A1B2C3D4E");
    sim_->control("mask on");
    // The two authentication values are run in turn. The value set last, "2", stays on the device
    // for the step after the loop.
    for (const char* auth : {"1", "2"}) {
        SCOPED_TRACE(auth);
        sim_->setValue(kAuth, 'i', auth);
        auto form = open();
        EXPECT_EQ(form->Ed_ConfirmKey->text(), "**********");
        // The masked text passed unchanged, so the key row carries only its type and the device
        // key stays as it was.
        EXPECT_EQ(save(*form), (std::vector<std::string>{
                                   narrowRadioSet(),
                                   setLine({{keyType(1), "i:2"}}),
                                   setLine({{kAuth, std::string("i:") + auth},
                                            {kKeyIndex, "i:1"},
                                            {kEncryption, "i:1"}}),
                               }));
        EXPECT_TRUE(dialogs_->shown.isEmpty());
        EXPECT_EQ(sim_->value(keyValue(1)), "s:\"0A1B2C3D4E\"") << "the key kept";
    }

    // Share Key writes encryption on even when the device had it off.
    sim_->setValue(kEncryption, 'i', "0");
    // The form opens with the "2" left by the loop, which is why encryption is written as on.
    auto form = open();
    typeInto(form->Ed_Key1, QStringLiteral("a1b2c3d4e5"));
    typeInto(form->Ed_ConfirmKey, QStringLiteral("a1b2c3d4e5"));
    EXPECT_EQ(save(*form), (std::vector<std::string>{
                               narrowRadioSet(),
                               setLine({{keyType(1), "i:2"}, {keyValue(1), "s:\"a1b2c3d4e5\""}}),
                               setLine({{kAuth, "i:2"}, {kKeyIndex, "i:1"}, {kEncryption, "i:1"}}),
                           }));
}

// Manual rekeying: the group key interval first (a refused one is
// cleared), then the passphrase's length, edges and confirmation.
TEST_F(WirelessSecurity, PassphraseChecks)
{
    struct Case {
        QString interval;
        QString passphrase;
        QString confirm;  // null: the passphrase
        const char* message;
        const char* caption;
        const char* focus;
    };
    // The interval is checked before the passphrase: 299 and a blank are refused even with a good
    // passphrase. "sevenxx" has 7 characters, below 8. "eight-c " has 8 characters and passes the
    // length but fails on its blank edge. The interval and length messages use "Error" and the
    // rest use "Warning".
    const Case cases[] = {
        {QStringLiteral("299"), QStringLiteral("goodpass"), QString(), kIntervalRange, "Error", "Ed_UpdateInterval"},
        {QString(), QStringLiteral("goodpass"), QString(), kIntervalRange, "Error", "Ed_UpdateInterval"},
        {QStringLiteral("300"), QStringLiteral("sevenxx"), QString(), "The Passphrase length is between 8 and 63.",
         "Error", "Ed_Passphrase"},
        {QStringLiteral("300"), QStringLiteral("eight-c "), QString(), kBlankEdge, "Warning", "Ed_Passphrase"},
        {QStringLiteral("300"), QStringLiteral(" eight-c"), QString(), kBlankEdge, "Warning", "Ed_Passphrase"},
        {QStringLiteral("300"), QStringLiteral("goodpass"), QStringLiteral("goodpas"), kConfirm, "Warning",
         "Ed_ConfirmPass"},
    };
    presetPersonal();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto form = open();
        typeInto(form->Ed_UpdateInterval, c.interval);
        typeInto(form->Ed_Passphrase, c.passphrase);
        typeInto(form->Ed_ConfirmPass, c.confirm.isNull() ? c.passphrase : c.confirm);
        QWidget* focus = form->findChild<QWidget*>(QLatin1String(c.focus));
        expectRefused(*form, c.message, c.caption, focus);
        // A refused group key interval is also emptied, unlike the passphrase boxes.
        if (focus == form->Ed_UpdateInterval)
            EXPECT_EQ(form->Ed_UpdateInterval->text(), "");
    }

    // Values only the device can hold: 64 characters, eight digits.
    sim_->setValue(kPassphrase, 's', std::string(64, 'p'));
    // A 64-character passphrase can only come from the device, and it gets its own maximum-length
    // message.
    auto form = open();
    expectRefused(*form, "The max length of Passphrase is 63.", "Error", form->Ed_Passphrase);
    // Restores the passphrase so that only the interval, one above the maximum, is at fault.
    presetPersonal();
    sim_->setValue(kGroupInterval, 'i', "10000000");
    form = open();
    expectRefused(*form, kIntervalRange, "Error", form->Ed_UpdateInterval);

    // Both bounds are accepted and written back as typed.
    for (const char* interval : {"300", "9999999"}) {
        SCOPED_TRACE(interval);
        form = open();
        typeInto(form->Ed_UpdateInterval, QLatin1String(interval));
        save(*form);
        EXPECT_TRUE(dialogs_->shown.isEmpty());
        EXPECT_EQ(status(*form), "Setting Success!");
        EXPECT_EQ(sim_->value(kGroupInterval), std::string("i:") + interval);
    }
}

// WPA-Personal: radio, passphrase row, authentication; the passphrase only
// when typed. A client writes no group key interval, and its interval box
// (disabled) does not stop the save.
TEST_F(WirelessSecurity, PersonalWritesPassphraseOnlyWhenTyped)
{
    presetPersonal("correct horse");
    sim_->control("mask on");
    auto form = open();
    // The 13 characters of "correct horse" show as 13 '*'.
    EXPECT_EQ(form->Ed_Passphrase->text(), "*************");
    // Without edits, the passphrase row leaves out the passphrase and carries cipher 1, the
    // default 3600 interval and manual rekeying.
    EXPECT_EQ(save(*form), (std::vector<std::string>{
                               apRadioSet(),
                               setLine({{kCipher, "i:1"}, {kGroupInterval, "i:3600"}, {kRekeyControl, "i:0"}}),
                               authSet("6"),
                           }));
    EXPECT_EQ(sim_->value(kPassphrase), "s:\"correct horse\"") << "the passphrase kept";

    form = open();
    // WPA Only with AES gives cipher 2 and authentication 4. A typed passphrase comes first in its
    // row.
    choose(form->CB_WPAMode, QStringLiteral("WPA Only"));
    choose(form->CB_CipherType, QStringLiteral("AES"));
    typeInto(form->Ed_Passphrase, QStringLiteral("new secret phrase"));
    typeInto(form->Ed_ConfirmPass, QStringLiteral("new secret phrase"));
    EXPECT_EQ(save(*form), (std::vector<std::string>{
                               apRadioSet(),
                               setLine({{kPassphrase, "s:\"new secret phrase\""},
                                        {kCipher, "i:2"},
                                        {kGroupInterval, "i:3600"},
                                        {kRekeyControl, "i:0"}}),
                               authSet("4"),
                           }));
    EXPECT_EQ(status(*form), "Setting Success!");

    // The device now holds authentication 4 from the last save, so the form opens at "WPA Only".
    // The interval 0 is out of range, but the client's disabled box does not stop the save.
    sim_->setValue(kApMode, 'i', "4");
    sim_->setValue(kGroupInterval, 'i', "0");
    form = open();
    EXPECT_EQ(form->CB_WPAMode->currentText(), "WPA Only");
    const auto writes = save(*form);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    ASSERT_GE(writes.size(), 4u);
    // A client's first write is the clone status rather than apRadioSet, and its passphrase row
    // carries no group key interval.
    EXPECT_EQ(writes[0], setLine({{kCloneStatus, "i:0"}}));
    EXPECT_EQ(writes[2], setLine({{kCipher, "i:2"}, {kRekeyControl, "i:0"}}));
    EXPECT_EQ(writes[3], authSet("4"));
}

// Saving maps the pair: "WPA Only" in access point mode is 4; WDS offers
// only "WPA2 Only" (6) and AES.
TEST_F(WirelessSecurity, SaveMapsThePairToTheDeviceValue)
{
    // A 10-character device passphrase passes the checks without being typed.
    sim_->setValue(kPassphrase, 's', "passphrase");
    auto form = open();
    choose(form->CB_SecurityMode, QStringLiteral("WPA-Personal"));
    choose(form->CB_WPAMode, QStringLiteral("WPA Only"));
    auto writes = save(*form);
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[2], authSet("4"));

    // Switching to WDS after choosing "WPA Only" still saves WPA2 Only (6) and AES (cipher 2),
    // because that mode offers nothing else.
    choose(form->CB_APMode, QStringLiteral("WDS"));
    choose(form->CB_SecurityMode, QStringLiteral("WPA-Personal"));
    writes = save(*form);
    ASSERT_GE(writes.size(), 3u);
    EXPECT_EQ(writes[1], setLine({{kCipher, "i:2"}, {kGroupInterval, "i:3600"}, {kRekeyControl, "i:0"}}));
    EXPECT_EQ(writes[2], authSet("6"));
}

// Periodical rekeying: the interval checks, then the note when anything
// of it changed; the write carries the whole rekeying, with the start
// time from hour and minute.
TEST_F(WirelessSecurity, PeriodicalRekeying)
{
    presetPersonal();
    sim_->setValue(kRekeyControl, 'i', "1");
    sim_->setValue(kRekeyStart, 's', "08:30");
    // The rekeying interval is refused at 0, at 169 and when blank, and the text is kept, unlike
    // the group key interval. 168 is accepted below.
    for (const char* hours : {"0", "169", ""}) {
        SCOPED_TRACE(hours);
        auto form = open();
        typeInto(form->Ed_TimeInterval, QLatin1String(hours));
        expectRefused(*form, "Invalid Time Interval range!", "Warning", form->Ed_TimeInterval);
        EXPECT_EQ(form->Ed_TimeInterval->text(), hours) << "not cleared";
    }

    // Saving without changes shows no note. The row carries week 0, the device start "08:30" and
    // the default 24 hours.
    auto form = open();
    auto writes = save(*form);
    EXPECT_TRUE(dialogs_->shown.isEmpty()) << "nothing changed";
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[1], setLine({{kCipher, "i:1"},
                                  {kGroupInterval, "i:3600"},
                                  {kRekeyControl, "i:1"},
                                  {kRekeyWeek, "i:0"},
                                  {kRekeyStart, "s:\"08:30\""},
                                  {kRekeyHours, "i:24"}}));

    // Friday is index 5 from Sunday, and hour 23 with minute 05 joins to "23:05". Changing any of
    // these brings up the note.
    form = open();
    choose(form->CB_TimeHour, QStringLiteral("23"));
    choose(form->CB_TimeSec, QStringLiteral("05"));
    choose(form->CB_TimeWeek, QStringLiteral("Fri"));
    typeInto(form->Ed_TimeInterval, QStringLiteral("168"));
    writes = save(*form);
    expectOneBox(kNewKeyNote, "Warning");
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0], apRadioSet());
    EXPECT_EQ(writes[1], setLine({{kCipher, "i:1"},
                                  {kGroupInterval, "i:3600"},
                                  {kRekeyControl, "i:1"},
                                  {kRekeyWeek, "i:5"},
                                  {kRekeyStart, "s:\"23:05\""},
                                  {kRekeyHours, "i:168"}}));
    EXPECT_EQ(writes[2], authSet("6"));
    EXPECT_EQ(status(*form), "Setting Success!");
    // The device made a new key; the Refresh shows it, and it is in the log.
    const QString key = form->Ed_AutoRekeyPassphrase->text();
    EXPECT_EQ(key.size(), 16);
    const auto log = sim_->control("log");
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& line) {
        return line.find(key.toStdString()) != std::string::npos;
    }));

    // Choosing periodical rekeying is a change too.
    sim_->setValue(kRekeyControl, 'i', "0");
    form = open();
    choose(form->CB_AutoRekeyType, QStringLiteral("Periodical Key Change "));
    save(*form);
    expectOneBox(kNewKeyNote, "Warning");
}

// RADIUS settings of WPA-Enterprise and 802.1x: the interval of each first,
// then server, port and secret.
TEST_F(WirelessSecurity, RadiusChecks)
{
    struct Case {
        const char* authentication;
        const char* box;
        QString text;
        const char* message;
        const char* caption;
        bool cleared;
    };
    const Case cases[] = {
        {"WPA-Enterprise", "Ed_UpdateInterval", QStringLiteral("299"), kIntervalRange, "Error", true},
        {"802.1x", "Ed_Update2", QStringLiteral("299"), kIntervalRange, "Error", true},
        {"802.1x", "Ed_Update2", QString(), kIntervalRange, "Error", true},
        {"WPA-Enterprise", "Edt_RadiusServer", QStringLiteral("127.0.0.1"), "The Radius server's IP is illegal.",
         "Error", false},
        {"802.1x", "Edt_RadiusServer", QStringLiteral("10.0.0.255"), "The Radius server's IP is illegal.", "Error",
         false},
        {"WPA-Enterprise", "Edt_RadiusPort", QStringLiteral("0"), kPortRange, "Error", false},
        {"WPA-Enterprise", "Edt_RadiusPort", QStringLiteral("65536"), kPortRange, "Error", false},
        {"802.1x", "Edt_RadiusPort", QString(), kPortRange, "Error", false},
        {"WPA-Enterprise", "Edt_RadiusSecret", QStringLiteral("   "),
         "The shared secret of radius server can not be empty.", "Error", false},
    };
    // The device starts at WPA-Enterprise with a masked secret, so every case other than the one
    // at fault passes.
    presetEnterprise();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.authentication) + " " + c.box + " " + c.text.toStdString());
        auto form = open();
        choose(form->CB_SecurityMode, QLatin1String(c.authentication));
        // 802.1x cases use Ed_Update2, which appears only under that authentication.
        auto* box = form->findChild<VtEdit*>(QLatin1String(c.box));
        typeInto(box, c.text);
        expectRefused(*form, c.message, c.caption, box);
        EXPECT_EQ(box->text(), c.cleared ? QString() : c.text);
    }

    // A 65-character secret can come only from the device, and it gets the maximum-length message.
    sim_->setValue(kRadiusSecret, 's', std::string(65, 's'));
    auto form = open();
    expectRefused(*form, "The max length of secret of radius server is 64.", "Error", form->Edt_RadiusSecret);
}

// WPA-Enterprise: radio, RADIUS, passphrase row (cipher and group key
// interval), authentication; the secret only when typed. 802.1x: the
// passphrase row carries the group key interval only.
TEST_F(WirelessSecurity, EnterpriseAnd8021xWriteRadiusFirst)
{
    presetEnterprise();
    auto form = open();
    EXPECT_EQ(form->CB_SecurityMode->currentText(), "WPA-Enterprise");
    // Without edits, the RADIUS row has no secret, and the port and interval are the defaults 1812
    // and 3600. The passphrase row for WPA-Enterprise has no rekey control, and authentication is
    // 7.
    EXPECT_EQ(save(*form), (std::vector<std::string>{
                               apRadioSet(),
                               setLine({{kNetProtect, "i:0"},
                                        {kRadiusServer, "a:192.168.1.5"},
                                        {kRadiusPort, "i:1812"},
                                        {kRadiusInterval, "i:3600"}}),
                               setLine({{kCipher, "i:1"}, {kGroupInterval, "i:3600"}}),
                               authSet("7"),
                           }));
    // After the reload the secret is still masked, and the device keeps it.
    EXPECT_EQ(form->Edt_RadiusSecret->text(), "*************");
    EXPECT_EQ(sim_->value(kRadiusSecret), "s:\"shared-secret\"") << "the secret kept";

    form = open();
    choose(form->CB_SecurityMode, QStringLiteral("802.1x"));
    typeInto(form->Edt_RadiusSecret, QStringLiteral("radius secret"));
    typeInto(form->Edt_RadiusPort, QStringLiteral("1645"));
    typeInto(form->Ed_Update2, QStringLiteral("600"));
    // 802.1x narrows the radio. A typed secret sits between the port and the interval, and the
    // passphrase row carries only the group key interval. Authentication is 10.
    EXPECT_EQ(save(*form), (std::vector<std::string>{
                               narrowRadioSet(),
                               setLine({{kNetProtect, "i:0"},
                                        {kRadiusServer, "a:192.168.1.5"},
                                        {kRadiusPort, "i:1645"},
                                        {kRadiusSecret, "s:\"radius secret\""},
                                        {kRadiusInterval, "i:600"}}),
                               setLine({{kGroupInterval, "i:3600"}}),
                               authSet("10"),
                           }));
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    EXPECT_EQ(status(*form), "Setting Success!");
}

// A refused secret write: "Setting error!", the authentication is not
// switched (its secret is not on the device), no Refresh, the entries stay.
TEST_F(WirelessSecurity, RefusedSecretWriteLeavesTheAuthentication)
{
    presetPersonal();
    auto form = open();
    typeInto(form->Ed_Passphrase, QStringLiteral("another phrase"));
    typeInto(form->Ed_ConfirmPass, QStringLiteral("another phrase"));
    choose(form->CB_WPAMode, QStringLiteral("WPA Only"));
    // The error is set on the passphrase field after the entries are made, so that only the write
    // fails.
    sim_->injectError(kPassphrase, 10);
    save(*form);
    EXPECT_EQ(status(*form), "Setting error!");
    // The journal ends at the refused row: the authentication is not written and nothing is read
    // back.
    EXPECT_EQ(sim_->journal(), (std::vector<std::string>{
                                   apRadioSet(),
                                   setLine({{kPassphrase, "s:\"another phrase\""},
                                            {kCipher, "i:1"},
                                            {kGroupInterval, "i:3600"},
                                            {kRekeyControl, "i:0"}}),
                               }))
        << "no authentication write, no read";
    // The typed entries and the chosen mode stay on the form, and the device keeps authentication
    // 6.
    EXPECT_EQ(form->Ed_Passphrase->text(), "another phrase");
    EXPECT_EQ(form->CB_WPAMode->currentText(), "WPA Only");
    EXPECT_EQ(sim_->value(kAuth), "i:6");

    // The same for a refused key and a refused RADIUS write.
    sim_->injectError(kPassphrase, 0);
    sim_->setValue(kAuth, 'i', "1");
    sim_->setValue(kEncryption, 'i', "1");
    form = open();
    // The error is injected after open() so the form still loads. Only the radio and key-row
    // writes happen.
    sim_->injectError(keyValue(1), 10);
    typeInto(form->Ed_Key1, QStringLiteral("0123456789"));
    typeInto(form->Ed_ConfirmKey, QStringLiteral("0123456789"));
    auto writes = save(*form);
    EXPECT_EQ(status(*form), "Setting error!");
    EXPECT_EQ(writes.size(), 2u);

    sim_->injectError(keyValue(1), 0);
    presetEnterprise();
    form = open();
    // A refused RADIUS row does not stop the passphrase row after it. Only the authentication
    // write is held back.
    sim_->injectError(kRadiusServer, 10);
    writes = save(*form);
    EXPECT_EQ(status(*form), "Setting error!");
    ASSERT_EQ(writes.size(), 3u) << "radio, RADIUS, passphrase row";
    EXPECT_EQ(writes[2], setLine({{kCipher, "i:1"}, {kGroupInterval, "i:3600"}}));
}

// Network Access Protection warns when the management limit uses the VLAN;
// the VLAN warning shows once per dialog, leaving WPA-Enterprise by choice
// or by mode.
TEST_F(WirelessSecurity, AccessProtectionAndVlanWarnings)
{
    presetEnterprise();
    // Limits 1 and 3 warn and 0 and 2 do not. The choice stays Enable in every case.
    for (const char* limit : {"0", "1", "2", "3"}) {
        SCOPED_TRACE(limit);
        sim_->setValue(kLimit, 'i', limit);
        auto form = open();
        dialogs_->clear();
        choose(form->CB_NetProtect, QStringLiteral("Enable"));
        if (std::string(limit) == "1" || std::string(limit) == "3")
            expectOneBox("If Network Access Protection enable,\nLimit Administrator Status will be disable !",
                         "Warning");
        else
            EXPECT_TRUE(dialogs_->shown.isEmpty());
        EXPECT_EQ(form->CB_NetProtect->currentText(), "Enable") << "nothing is changed";
    }

    // The device holds authentication 7 from presetEnterprise, so the form opens at
    // WPA-Enterprise. VLAN and access protection are on.
    sim_->setValue(kLimit, 'i', "0");
    sim_->setValue(kVlan, 'i', "1");
    sim_->setValue(kNetProtect, 'i', "1");
    auto form = open();
    dialogs_->clear();
    // Choosing the authentication already in place is not a departure and shows nothing.
    choose(form->CB_SecurityMode, QStringLiteral("WPA-Enterprise"));
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    choose(form->CB_SecurityMode, QStringLiteral("802.1x"));
    expectOneBox(kVlanOff, "Warning");
    dialogs_->clear();
    // Once the warning has been shown, leaving by another choice or by the mode stays silent for
    // this dialog.
    choose(form->CB_SecurityMode, QStringLiteral("Open System"));
    choose(form->CB_SecurityMode, QStringLiteral("WPA-Enterprise"));
    choose(form->CB_APMode, QStringLiteral("WDS with AP"));
    EXPECT_TRUE(dialogs_->shown.isEmpty()) << "once per dialog";

    // A new dialog warns again, here by leaving WPA-Enterprise through the access point mode.
    form = open();
    dialogs_->clear();
    choose(form->CB_APMode, QStringLiteral("Wireless Client"));
    expectOneBox(kVlanOff, "Warning");

    // Without VLAN, or without access protection, no warning.
    sim_->setValue(kVlan, 'i', "0");
    form = open();
    dialogs_->clear();
    choose(form->CB_SecurityMode, QStringLiteral("Open System"));
    EXPECT_TRUE(dialogs_->shown.isEmpty());
}

// With multi-SSID on, a WEP key that another enabled SSID uses at the same
// index with another value warns once; the save goes on.
TEST_F(WirelessSecurity, KeyInUseBySsidWarnsAndSaves)
{
    struct Case {
        const char* what;
        const char* multi;
        const char* state;   // the second SSID's
        const char* keyIndex;
        const char* key;
        bool warns;
    };
    const Case cases[] = {
        {"another key at the same index", "1", "1", "1", "abcde", true},
        {"the same key", "1", "1", "1", "vwxyz", false},
        {"another index", "1", "1", "2", "abcde", false},
        {"SSID disabled", "1", "0", "1", "abcde", false},
        {"SSID without a key", "1", "1", "1", "", false},
        {"multi-SSID off", "0", "1", "1", "abcde", false},
    };
    // The primary key 1 is ASCII "vwxyz" and is not edited in any case.
    sim_->setValue(kEncryption, 'i', "1");
    sim_->setValue(keyType(1), 'i', "1");
    sim_->setValue(keyValue(1), 's', "vwxyz");
    // The suffix addresses the second SSID's entry. Fields .2, .7 and .8 take that SSID's state,
    // key index and key.
    const std::string second = ".1.2";  // interface 1, SSID 2
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim_->setValue(kMultiState, 'i', c.multi);
        sim_->setValue(kMultiEntry + ".2" + second, 'i', c.state);
        sim_->setValue(kMultiEntry + ".5" + second, 'i', "3");  // Open System / Shared Key
        sim_->setValue(kMultiEntry + ".6" + second, 'i', "1");
        sim_->setValue(kMultiEntry + ".7" + second, 'i', c.keyIndex);
        sim_->setValue(kMultiEntry + ".8" + second, 's', c.key);
        auto form = open();
        // The warning needs all of these: multi-SSID on, the SSID enabled, the same index and a
        // different, non-empty key. The save always goes on. Its key row has only the type because
        // the key was not typed.
        const auto writes = save(*form);
        if (c.warns)
            expectOneBox("Key value is used by SSID! \nTo change Key value affects other SSID settings.", "Warning");
        else
            EXPECT_TRUE(dialogs_->shown.isEmpty());
        ASSERT_EQ(writes.size(), 3u);
        EXPECT_EQ(writes[1], setLine({{keyType(1), "i:1"}}));
        EXPECT_EQ(status(*form), "Setting Success!");
    }
}

}  // namespace
