// Advanced \ Multi-SSID against the simulated access point: the visible list
// as the device gives it, the security lists by AP mode, the SSID, key,
// passphrase and RADIUS checks, the duplicate-name test, a key another
// network uses, exactly what "Save", "Add" and "Delete" write, and refused
// writes and reads.
#include "Multissid2.h"
#include "ScreenFixture.h"
#include "VtEdit.h"
#include "VtListView.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

// The table cells are built from these prefixes. For example, cell(3, 2) is kEntry + ".3.1.2", the
// SSID of index 2, which SetUp sets to "guest".
const std::string kRoot = "1.3.6.1.4.1.28687.10.37.40";
const std::string kApMode = kRoot + ".2.1.3.3.1.1.1.28.1";
const std::string kBand = kRoot + ".2.1.3.3.1.1.1.34.1";
const std::string kState = kRoot + ".3.3.1.1.1.1";
const std::string kPriorityState = kRoot + ".3.3.1.1.2.1";
const std::string kEntry = kRoot + ".3.3.3.1";
const std::string kRadius = kRoot + ".3.3.4.1";

// Cell of the SSID table: column c of SSID index k (1 = primary).
std::string cell(int col, int k) { return kEntry + "." + std::to_string(col) + ".1." + std::to_string(k); }
// Unlike cell(), the index comes before a trailing ".1". For example, radiusCell(2, 4) gives
// kRadius + ".2.4.1".
std::string radiusCell(int col, int k) { return kRadius + "." + std::to_string(col) + "." + std::to_string(k) + ".1"; }

// state is 1 for an enabled row, and only enabled rows are listed. The tests use auth 1 for open
// system, 6 for WPA2-Personal, 7 for WPA-Enterprise and 10 for 802.1x, as their list texts and
// security choices show.
struct Row {
    int k;
    int state;
    const char* ssid;
    int auth;
    int encryption;
};

class MultiSsidScreen : public ScreenTest {
protected:
    // Secrets are read unmasked and the band is 0, which lists as "2.4GHz". Rows 2 to 8 are
    // blanked first, so the presets after the loop override rows 2 and 4.
    void SetUp() override
    {
        ScreenTest::SetUp();
        sim_->control("mask off");
        sim_->setValue(kApMode, 'i', "1");
        sim_->setValue(kBand, 'i', "0");
        sim_->setValue(kState, 'i', "1");
        sim_->setValue(kPriorityState, 'i', "0");
        for (int k = 2; k <= 8; ++k)
            preset({k, 0, "", 1, 0});
        preset({1, 1, "KSR-4710", 1, 0});
        preset({2, 1, "guest", 6, 0});
        preset({4, 0, "old", 1, 0});
        sim_->clearJournal();
    }

    // Besides the row's own fields, this resets key index 1, empties the key and passphrase cells
    // and sets cell 17 to 0, so values a previous case wrote do not leak into the next one.
    static void preset(const Row& r)
    {
        sim_->setValue(cell(2, r.k), 'i', std::to_string(r.state));
        sim_->setValue(cell(3, r.k), 's', r.ssid);
        sim_->setValue(cell(5, r.k), 'i', std::to_string(r.auth));
        sim_->setValue(cell(6, r.k), 'i', std::to_string(r.encryption));
        sim_->setValue(cell(7, r.k), 'i', "1");
        sim_->setValue(cell(8, r.k), 's', "");
        sim_->setValue(cell(11, r.k), 's', "");
        sim_->setValue(cell(17, r.k), 'i', "0");
        sim_->setValue(cell(21, r.k), 's', "");
    }

    // The row's WEP key at key index 1 ("First") .. 4.
    static void presetKey(int k, int keyIndex, const char* key)
    {
        sim_->setValue(cell(7, k), 'i', std::to_string(keyIndex));
        sim_->setValue(cell(8, k), 's', key);
    }

    // An enabled row "radius" at SSID index 4 with this authentication, its
    // RADIUS server 10.0.0.5:1812 with the secret "topsecret", on a device
    // that masks its secrets.
    static void presetRadiusRow(int auth)
    {
        // mask on comes last, so the secret is read masked. "topsecret" shows as nine asterisks.
        preset({4, 1, "radius", auth, 0});
        sim_->setValue(cell(10, 4), 'i', "1");
        sim_->setValue(cell(15, 4), 'i', "3600");
        sim_->setValue(radiusCell(2, 4), 'a', "10.0.0.5");
        sim_->setValue(radiusCell(3, 4), 'i', "1812");
        sim_->setValue(radiusCell(4, 4), 's', "topsecret");
        sim_->setValue(radiusCell(6, 4), 'i', "3600");
        sim_->control("mask on");
    }

    std::unique_ptr<TFM_MultiSSIDNewForm> open()
    {
        auto form = std::make_unique<TFM_MultiSSIDNewForm>();
        showActive(form.get());
        // Opening clears the journal and dialogs only after the first read has settled, so tests
        // see only their own writes.
        EXPECT_TRUE(settled(*form));
        sim_->clearJournal();
        dialogs_->shown.clear();
        return form;
    }

    static bool settled(const TFM_MultiSSIDNewForm& form)
    {
        // Apply being enabled again marks the end of a read-back. written() waits only for the
        // request, which suits checks made right after a write.
        return waitUntil([&] { return !form.TableRequest->Busy && form.ApplyBtn->isEnabled(); });
    }

    static bool written(const TFM_MultiSSIDNewForm& form)
    {
        return waitUntil([&] { return !form.TableRequest->Busy; });
    }

    static QString status(const TFM_MultiSSIDNewForm& form) { return form.StatusBar->panelText(0); }

    static std::vector<std::string> entries(const TFM_MultiSSIDNewForm& form)
    {
        std::vector<std::string> out;
        // Each row's cells are joined with " | ", e.g. "Primary SSID | KSR-4710 | 2.4GHz | None".
        for (int r = 0; r < form.LV_MultiSSID_User->rowCount(); ++r)
            out.push_back(form.LV_MultiSSID_User->rowCells(r).join(QStringLiteral(" | ")).toStdString());
        return out;
    }

    static void clickEntry(VtListView* list, int row)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(row)).center());
    }

    // A new open network at index "SSID n" named `ssid`.
    void fillOpen(TFM_MultiSSIDNewForm& form, int n, const QString& ssid)
    {
        // Choices are made with the keyboard, so the combo boxes' change handling runs as for a
        // user.
        chooseWithKeys(form.CB_Index, QStringLiteral("SSID %1").arg(n));
        typeInto(form.Ed_SSID, ssid);
        chooseWithKeys(form.CB_SSIDSecurityMode, QStringLiteral("Open System"));
    }

    // The same with a 64-bit HEX key at key index "First".
    void fillWep(TFM_MultiSSIDNewForm& form, int n, const QString& ssid, const QString& key)
    {
        fillOpen(form, n, ssid);
        chooseWithKeys(form.CB_MssidEncryption, QStringLiteral("Enabled"));
        chooseWithKeys(form.CB_KeyType, QStringLiteral("HEX"));
        chooseWithKeys(form.CB_WepEncryp, QStringLiteral("64Bits"));
        chooseWithKeys(form.CB_DefaultKey, QStringLiteral("First"));
        typeInto(form.Ed_Key, key);
        typeInto(form.Ed_ConfirmKey, key);
    }
};

TEST_F(MultiSsidScreen, ListsTheEnabledRowsWithTheirEncryption)
{
    // Row 3 uses open system with encryption, listed as "OpenSystem". Row 5 uses auth 10, listed
    // as "802.1x". The disabled row 4 "old" is left out, and index k is named Multi-SSID k-1.
    preset({3, 1, "wep", 1, 1});
    preset({5, 1, "radius", 10, 0});
    auto form = open();
    EXPECT_EQ(entries(*form), (std::vector<std::string>{"Primary SSID | KSR-4710 | 2.4GHz | None",
                                                        "Multi-SSID1 | guest | 2.4GHz | WPA2-Personal",
                                                        "Multi-SSID2 | wep | 2.4GHz | OpenSystem",
                                                        "Multi-SSID4 | radius | 2.4GHz | 802.1x"}));
    EXPECT_EQ(form->StatusBar->panelText(0), QStringLiteral("Get OK!"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Advanced \\ Multi-SSID"));
    EXPECT_EQ(buddyCaption(form.get(), form->Ed_SSID), QStringLiteral("SSID:"));
}

TEST_F(MultiSsidScreen, SelectingARowFillsTheControlsAndTheDeleteRule)
{
    auto form = open();
    // List row 1 is index 2 ("guest"), shown as "SSID 1". Its auth 6 maps to WPA-Personal with
    // WPA2 Only.
    clickEntry(form->LV_MultiSSID_User, 1);
    EXPECT_EQ(form->CB_Index->currentText(), QStringLiteral("SSID 1"));
    EXPECT_EQ(form->Ed_SSID->text(), QStringLiteral("guest"));
    EXPECT_EQ(form->CB_SSIDSecurityMode->currentText(), QStringLiteral("WPA-Personal"));
    EXPECT_EQ(form->CB_WPAMode->currentText(), QStringLiteral("WPA2 Only"));
    EXPECT_TRUE(form->DelButton->isEnabled());
    EXPECT_TRUE(form->Ed_SSID->isEnabled());
    clickEntry(form->LV_MultiSSID_User, 0);
    EXPECT_EQ(form->CB_Index->currentIndex(), 0);
    // For the primary row, the index is 0, and both Delete and the SSID edit are disabled.
    EXPECT_FALSE(form->DelButton->isEnabled());
    EXPECT_FALSE(form->Ed_SSID->isEnabled());
}

TEST_F(MultiSsidScreen, SaveInWdsModeSwitchesToAccessPointFirst)
{
    sim_->setValue(kApMode, 'i', "3");
    auto form = open();
    click(form->ApplyBtn);
    // Both writes are already in the journal right after the click. AP mode 1 is written before
    // the state in WDS mode 3.
    EXPECT_EQ(sets(), (std::vector<std::string>{"SET v2c " + kApMode + "=i:1",
                                                 "SET v2c " + kState + "=i:1 " + kPriorityState + "=i:0"}));
    EXPECT_EQ(form->StatusBar->panelText(0), QStringLiteral("Save OK!"));
    EXPECT_TRUE(settled(*form));
}

TEST_F(MultiSsidScreen, PrimaryWithoutPriorityWritesNothing)
{
    auto form = open();
    // Add on the primary with no priority change refuses with a warning instead of writing.
    click(form->AddButton);
    expectOneBox("Settings is not changed.", "Warning");
    EXPECT_TRUE(sets().empty());
}

TEST_F(MultiSsidScreen, DeleteAsksFirstAndWritesOnlyTheState)
{
    auto form = open();
    clickEntry(form->LV_MultiSSID_User, 1);
    dialogs_->confirmAnswers = {false};
    click(form->DelButton);
    EXPECT_TRUE(sets().empty());
    dialogs_->confirmAnswers = {true};
    click(form->DelButton);
    EXPECT_EQ(dialogs_->shown.back().text, QStringLiteral("Are you sure that you want to delete this SSID?"));
    ASSERT_TRUE(written(*form));
    // Deleting "guest" writes only its state cell as 0. After the read-back, only the primary is
    // listed.
    EXPECT_EQ(sets(), (std::vector<std::string>{"SET v2c " + cell(2, 2) + "=i:0"}));
    ASSERT_TRUE(settled(*form));
    EXPECT_EQ(entries(*form), (std::vector<std::string>{"Primary SSID | KSR-4710 | 2.4GHz | None"}));
}

TEST_F(MultiSsidScreen, AddWpa2PersonalWritesOneSetAtItsRowWithThePassphraseOnlyWhenTyped)
{
    struct Case {
        const char* typed;  // null: the passphrase read from the device stays
        std::string passphraseCell;
    };
    // The passphrase piece ends with a space, so it fits between the cell 10 and cell 14 parts of
    // the expected set. An empty piece leaves cell 11 out entirely.
    const Case cases[] = {
        {"secret123", cell(11, 3) + "=s:\"secret123\" "},
        {nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "not typed");
        preset({3, 0, "", 6, 0});
        sim_->setValue(cell(11, 3), 's', "devicepass1");
        auto form = open();
        chooseWithKeys(form->CB_Index, QStringLiteral("SSID 2"));
        // The confirm box starts out holding the passphrase read from the device.
        EXPECT_EQ(form->Ed_ConfirmPass->text(), QStringLiteral("devicepass1"));
        typeInto(form->Ed_SSID, QStringLiteral("staff"));
        chooseWithKeys(form->CB_SSIDSecurityMode, QStringLiteral("WPA-Personal"));
        chooseWithKeys(form->CB_WPAMode, QStringLiteral("WPA2 Only"));
        chooseWithKeys(form->CB_CipherType, QStringLiteral("AES"));
        typeInto(form->Ed_UpdateInterval, QStringLiteral("600"));
        if (c.typed) {
            typeInto(form->Ed_Passphrase, QString::fromLatin1(c.typed));
            typeInto(form->Ed_ConfirmPass, QString::fromLatin1(c.typed));
        }
        click(form->AddButton);
        EXPECT_TRUE(dialogs_->shown.isEmpty()) << dialogs_->texts().join(QLatin1Char('/')).toStdString();
        ASSERT_TRUE(written(*form));
        // The whole row goes out as one SET in column order. The passphrase is included only when
        // it was typed.
        EXPECT_EQ(sets(), (std::vector<std::string>{"SET v2c " + cell(2, 3) + "=i:1 " + cell(3, 3) + "=s:\"staff\" " +
                                                     cell(4, 3) + "=i:0 " + cell(5, 3) + "=i:6 " + cell(10, 3) +
                                                     "=i:2 " + c.passphraseCell + cell(14, 3) + "=i:0 " +
                                                     cell(15, 3) + "=i:600 " + cell(17, 3) + "=i:0"}));
        ASSERT_TRUE(settled(*form));
        EXPECT_EQ(entries(*form).back(), "Multi-SSID2 | staff | 2.4GHz | WPA2-Personal");
    }
}

TEST_F(MultiSsidScreen, AWepRowIsSentTwice)
{
    auto form = open();
    // "SSID 3" is index 4. The same SET goes out twice, carrying the key at cell 8 and 2 at cell
    // 12.
    fillWep(*form, 3, QStringLiteral("wep"), QStringLiteral("0123456789"));
    click(form->AddButton);
    EXPECT_TRUE(dialogs_->shown.isEmpty()) << dialogs_->texts().join(QLatin1Char('/')).toStdString();
    ASSERT_TRUE(written(*form));
    const std::vector<std::string> all = sets();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], all[1]);
    EXPECT_NE(all[0].find(cell(8, 4) + "=s:\"0123456789\""), std::string::npos) << all[0];
    EXPECT_NE(all[0].find(cell(12, 4) + "=i:2"), std::string::npos) << all[0];
}

TEST_F(MultiSsidScreen, SsidAndKeyChecksRefuseBeforeWriting)
{
    struct Case {
        const char* ssid;
        const char* deviceSsid;  // read from the device instead of typed
        const char* keyType;
        const char* size;
        const char* key;
        const char* confirm;
        const char* message;
    };
    // A 33-character SSID cannot be typed (the edit stops at 32), so that case reads it from the
    // device through deviceSsid.
    const std::string longSsid(33, 'a');
    const Case cases[] = {
        {"", nullptr, nullptr, nullptr, nullptr, nullptr, "Please input SSID!"},
        {" lead", nullptr, nullptr, nullptr, nullptr, nullptr, "The first character and last character can't be blank!"},
        {nullptr, longSsid.c_str(), nullptr, nullptr, nullptr, nullptr, "The Max Length of SSID is 32!"},
        {"caf\xc3\xa9", nullptr, nullptr, nullptr, nullptr, nullptr,
         "There are some invalid characters in the SSID field.Please check it."},
        {"net", nullptr, "HEX", "64Bits", "012345678", "012345678", "The Length of the key  must be 10!"},
        {"net", nullptr, "ASCII", "128Bits", "abcdefghijkl", "abcdefghijkl",
         "The Length of the key in IEEE802.11g must be 13!"},
        {"net", nullptr, "HEX", "64Bits", "012345678g", "012345678g", "The legal character are 0~9,A~F or a~f."},
        {"net", nullptr, "ASCII", "64Bits", "abcde", "abcdf", "Please input the confirm new password correctly!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Row 6 ("SSID 5") is preset fresh in each case, holding the device SSID or nothing.
        preset({6, 0, c.deviceSsid ? c.deviceSsid : "", 1, 0});
        auto form = open();
        chooseWithKeys(form->CB_Index, QStringLiteral("SSID 5"));
        if (c.ssid)
            typeInto(form->Ed_SSID, QString::fromUtf8(c.ssid));
        chooseWithKeys(form->CB_SSIDSecurityMode, QStringLiteral("Open System"));
        if (c.key) {
            chooseWithKeys(form->CB_MssidEncryption, QStringLiteral("Enabled"));
            chooseWithKeys(form->CB_KeyType, QString::fromLatin1(c.keyType));
            chooseWithKeys(form->CB_WepEncryp, QString::fromLatin1(c.size));
            typeInto(form->Ed_Key, QString::fromLatin1(c.key));
            typeInto(form->Ed_ConfirmKey, QString::fromLatin1(c.confirm));
        }
        click(form->AddButton);
        expectOneBox(c.message, "Warning");
        EXPECT_TRUE(sets().empty());
        EXPECT_TRUE(form->isEnabled());
    }
}

TEST_F(MultiSsidScreen, PassphraseAndRadiusChecks)
{
    struct Case {
        const char* security;
        const char* interval;
        const char* passphrase;  // null: not typed
        const char* devicePassphrase;  // the row's passphrase as read
        const char* server;
        const char* port;
        const char* secret;
        const char* message;
        const char* caption;
    };
    const std::string longPassphrase(64, 'p');
    const Case cases[] = {
        {"WPA-Personal", "299", "password", "", nullptr, nullptr, nullptr,
         "Please input a number between 300 and 9999999.", "Warning"},
        {"WPA-Personal", "300", "pass123", "", nullptr, nullptr, nullptr, "The Passphrase length is between 8 and 63.",
         "Warning"},
        {"WPA-Personal", "300", nullptr, longPassphrase.c_str(), nullptr, nullptr, nullptr,
         "The max length of Passphrase is 63.", "Warning"},
        {"WPA-Enterprise", "300", nullptr, "", "10.0.0.1", "0", "secret", "Please input a number between 1 and 65535.",
         "Warning"},
        {"WPA-Enterprise", "300", nullptr, "", "10.0.0.1", "1812", "   ",
         "The shared secret of radius server can not be empty.", "Error"},
        {"802.1x", "300", nullptr, "", "0.0.0.0", "1812", "secret", "The Radius server's IP is illegal.", "Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // This is the passphrase cell of index 4 ("SSID 3"), set before opening so the form reads
        // it.
        sim_->setValue(cell(11, 4), 's', c.devicePassphrase);
        auto form = open();
        chooseWithKeys(form->CB_Index, QStringLiteral("SSID 3"));
        typeInto(form->Ed_SSID, QStringLiteral("net"));
        chooseWithKeys(form->CB_SSIDSecurityMode, QString::fromLatin1(c.security));
        // For 802.1x the interval is typed into Ed_KeyUpdate, and for the WPA modes into
        // Ed_UpdateInterval.
        typeInto(QString::fromLatin1(c.security) == QLatin1String("802.1x") ? form->Ed_KeyUpdate
                                                                           : form->Ed_UpdateInterval,
                 QString::fromLatin1(c.interval));
        if (c.passphrase) {
            typeInto(form->Ed_Passphrase, QString::fromLatin1(c.passphrase));
            typeInto(form->Ed_ConfirmPass, QString::fromLatin1(c.passphrase));
        }
        if (c.server) {
            typeInto(form->Edt_RadiusServer, QString::fromLatin1(c.server));
            typeInto(form->Edt_RadiusPort, QString::fromLatin1(c.port));
            typeInto(form->Edt_RadiusSecret, QString::fromLatin1(c.secret));
        }
        click(form->AddButton);
        expectOneBox(c.message, c.caption);
        EXPECT_TRUE(sets().empty());
    }
}

TEST_F(MultiSsidScreen, DuplicateNamesOfEnabledRowsAreRefused)
{
    struct Case {
        const char* ssid;
        const char* message;  // null: accepted
    };
    const Case cases[] = {
        {"KSR-4710", "The 11g SSID 3's SSID is same as Primary SSID"},
        {"guest", "The 11g SSID 3's SSID is same as SSID 1"},
        {"old", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ssid);
        auto form = open();
        fillOpen(*form, 3, QString::fromLatin1(c.ssid));
        click(form->AddButton);
        if (c.message) {
            expectOneBox(c.message, "Warning");
            EXPECT_TRUE(sets().empty());
        } else {
            EXPECT_TRUE(dialogs_->shown.isEmpty());
            ASSERT_TRUE(written(*form));
            EXPECT_EQ(sets().size(), 2u);
            ASSERT_TRUE(settled(*form));
        }
        // Row 4 is put back as disabled "old", since an accepted case enabled it.
        preset({4, 0, "old", 1, 0});
    }
}

TEST_F(MultiSsidScreen, PeriodicalRekeyingNotesTheNewKeyOnceAfterTheReadBack)
{
    auto form = open();
    chooseWithKeys(form->CB_Index, QStringLiteral("SSID 2"));
    typeInto(form->Ed_SSID, QStringLiteral("rekeyed"));
    chooseWithKeys(form->CB_SSIDSecurityMode, QStringLiteral("WPA-Personal"));
    typeInto(form->Ed_UpdateInterval, QStringLiteral("3600"));
    chooseWithKeys(form->CB_AutoRekeyType, QStringLiteral("Periodical Key Change "));
    typeInto(form->Ed_TimeInterval, QStringLiteral("24"));
    click(form->AddButton);
    // The status shows the write under way. The rekey note appears only after the read-back.
    EXPECT_EQ(form->StatusBar->panelText(0), QStringLiteral("Save SSID...!"));
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    ASSERT_TRUE(written(*form));
    ASSERT_TRUE(waitUntil([&] { return !dialogs_->shown.isEmpty(); }));
    ASSERT_TRUE(settled(*form));
    expectOneBox("Please check the Log or E-mail for the new security key!", "Warning");
    // After the read-back, the rekey passphrase for list row 2 is 16 characters long.
    EXPECT_EQ(form->MulSSIDListView->cell(2, TFM_MultiSSIDNewForm::ColRekeyPassphrase).size(), 16);
    // The next read of the table says nothing more.
    dialogs_->shown.clear();
    click(form->ApplyBtn);
    ASSERT_TRUE(settled(*form));
    EXPECT_TRUE(dialogs_->shown.isEmpty());
}

TEST_F(MultiSsidScreen, Dot1xWritesTheRadiusRowWithoutAnUntypedMaskedSecretThenTheRowThenTheState)
{
    presetRadiusRow(10);
    auto form = open();
    // List row 2 is the "radius" row (index 4), after the primary and "guest". Its secret shows
    // masked.
    clickEntry(form->LV_MultiSSID_User, 2);
    EXPECT_EQ(form->CB_Index->currentText(), QStringLiteral("SSID 3"));
    EXPECT_EQ(form->Edt_RadiusSecret->text(), QStringLiteral("*********"));
    typeInto(form->Ed_KeyUpdate, QStringLiteral("600"));
    click(form->AddButton);
    EXPECT_TRUE(dialogs_->shown.isEmpty()) << dialogs_->texts().join(QLatin1Char('/')).toStdString();
    ASSERT_TRUE(written(*form));
    const std::string row = "SET v2c " + cell(2, 4) + "=i:1 " + cell(3, 4) + "=s:\"radius\" " + cell(4, 4) + "=i:0 " +
                            cell(5, 4) + "=i:10 " + cell(14, 4) + "=i:0";
    // The masked secret, left untyped, is not written. The RADIUS row carries the typed 600 in
    // column 6, followed by the SSID row twice and then the state.
    EXPECT_EQ(sets(), (std::vector<std::string>{
                          "SET v2c " + radiusCell(2, 4) + "=a:10.0.0.5 " + radiusCell(3, 4) + "=i:1812 " +
                              radiusCell(6, 4) + "=i:600",
                          row, row, "SET v2c " + kState + "=i:1 " + kPriorityState + "=i:0"}));
    ASSERT_TRUE(settled(*form));
}

TEST_F(MultiSsidScreen, EnablingInWdsModeWarnsOnceAndThePrimaryWritesOnlyItsPriority)
{
    sim_->setValue(kApMode, 'i', "3");
    sim_->setValue(kState, 'i', "0");
    auto form = open();
    // Checking and unchecking twice warns only once across both rounds.
    for (int round = 0; round < 2; ++round) {
        click(form->IfEnabMuSSID);
        EXPECT_TRUE(form->IfEnabMuSSID->isChecked());
        click(form->IfEnabMuSSID);
    }
    expectOneBox("If you enable Multi-SSID, AP Mode will be set to 'Access Point'!", "Warning");
    click(form->IfEnabMuSSID);
    click(form->Chk_MultiPri);
    chooseWithKeys(form->Cbox_Priority, QStringLiteral("5"));
    click(form->AddButton);
    ASSERT_TRUE(written(*form));
    // AP mode is switched to 1 first. The primary then writes only the chosen priority at cell 16.
    EXPECT_EQ(sets(), (std::vector<std::string>{"SET v2c " + kApMode + "=i:1", "SET v2c " + cell(16, 1) + "=i:5"}));
    ASSERT_TRUE(settled(*form));
}

// WDS with AP offers fewer choices; WDS and client mode get the access
// point's lists, since "Add" switches the device to "Access Point" first.
TEST_F(MultiSsidScreen, SecurityListsFollowTheApMode)
{
    const QStringList apSecurity{"Open System", "WPA-Personal", "WPA-Enterprise", "802.1x"};
    const QStringList apWpa{"AUTO(WPA or WPA2)", "WPA2 Only", "WPA Only"};
    const QStringList apCipher{"Auto", "AES", "TKIP"};
    struct Case {
        const char* apMode;
        QStringList security, wpa, cipher;
        bool rekeyRows;
    };
    const Case cases[] = {
        {"1", apSecurity, apWpa, apCipher, true},
        {"2", {"Open System", "WPA-Personal"}, {"AUTO(WPA or WPA2)", "WPA2 Only"}, {"Auto", "AES"}, false},
        {"3", apSecurity, apWpa, apCipher, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.apMode);
        sim_->setValue(kApMode, 'i', c.apMode);
        auto form = open();
        chooseWithKeys(form->CB_Index, QStringLiteral("SSID 1"));
        EXPECT_EQ(items(form->CB_SSIDSecurityMode), c.security);
        EXPECT_EQ(items(form->CB_WPAMode), c.wpa);
        EXPECT_EQ(items(form->CB_CipherType), c.cipher);
        // The row's wpa2-psk maps back onto the lists.
        EXPECT_EQ(form->CB_SSIDSecurityMode->currentText(), QStringLiteral("WPA-Personal"));
        EXPECT_EQ(form->CB_WPAMode->currentText(), QStringLiteral("WPA2 Only"));
        // The rekey controls are shown only where the case expects rekey rows, hidden for AP mode
        // 2 and shown for 1 and 3.
        EXPECT_EQ(form->CB_AutoRekeyType->isVisibleTo(form.get()), c.rekeyRows);
    }
}

TEST_F(MultiSsidScreen, TypingAnSsidStopsAt32Characters)
{
    auto form = open();
    chooseWithKeys(form->CB_Index, QStringLiteral("SSID 5"));
    typeInto(form->Ed_SSID, QString(33, QLatin1Char('a')));
    // The 33rd character is dropped on input rather than refused at Add.
    EXPECT_EQ(form->Ed_SSID->text(), QString(32, QLatin1Char('a')));
}

// WPA-Enterprise writes the RADIUS row first (server and port, the secret
// only when typed, no key update interval), then the SSID row twice; a
// refused RADIUS row stops before the SSID row.
TEST_F(MultiSsidScreen, EnterpriseWritesTheRadiusRowWithTheSecretOnlyWhenTyped)
{
    struct Case {
        const char* name;
        const char* typedSecret;  // null: the masked secret read stays
        bool refused;
    };
    const Case cases[] = {
        {"secret kept", nullptr, false},
        {"secret typed", "newsecret", false},
        {"radius refused", nullptr, true},
    };
    // Unlike 802.1x, this row carries cells 10 and 15 from the device.
    const std::string row = "SET v2c " + cell(2, 4) + "=i:1 " + cell(3, 4) + "=s:\"radius\" " + cell(4, 4) + "=i:0 " +
                            cell(5, 4) + "=i:7 " + cell(10, 4) + "=i:1 " + cell(14, 4) + "=i:0 " + cell(15, 4) +
                            "=i:3600";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presetRadiusRow(7);
        auto form = open();
        // Refusing the server cell makes the RADIUS SET fail, and no SSID row follows it.
        if (c.refused)
            inject(radiusCell(2, 4), 5);
        clickEntry(form->LV_MultiSSID_User, 2);
        ASSERT_EQ(form->CB_SSIDSecurityMode->currentText(), QStringLiteral("WPA-Enterprise"));
        if (c.typedSecret)
            typeInto(form->Edt_RadiusSecret, QString::fromLatin1(c.typedSecret));
        click(form->AddButton);
        EXPECT_TRUE(dialogs_->shown.isEmpty()) << dialogs_->texts().join(QLatin1Char('/')).toStdString();
        const std::string radius = "SET v2c " + radiusCell(2, 4) + "=a:10.0.0.5 " + radiusCell(3, 4) + "=i:1812" +
                                   (c.typedSecret ? " " + radiusCell(4, 4) + "=s:\"" + c.typedSecret + "\"" : "");
        if (c.refused) {
            EXPECT_EQ(sets(), std::vector<std::string>{radius});
            EXPECT_FALSE(status(*form).isEmpty());
            EXPECT_NE(status(*form), QStringLiteral("Save SSID...!"));
            EXPECT_TRUE(form->isEnabled());
        } else {
            EXPECT_EQ(status(*form), QStringLiteral("Save SSID...!"));
            ASSERT_TRUE(written(*form));
            EXPECT_EQ(sets(), (std::vector<std::string>{radius, row, row}));
            ASSERT_TRUE(settled(*form));
        }
        // presetRadiusRow turned masking on, and SetUp runs only once for all three cases, so
        // masking is switched off again for the next case.
        sim_->control("mask off");
    }
}

// Key slots are shared by all networks: a WEP key for "SSID 5" at the slot
// another enabled WEP network uses with a different key is refused.
TEST_F(MultiSsidScreen, AKeyAtASlotAnotherNetworkUsesIsRefused)
{
    // The two messages differ in wording and line breaks. The cases show which one each
    // combination of the other row's index and auth gets.
    const char* listed = "Key value is used by SSID!\n\n  To change Key value affects other SSID settings.";
    const char* unlisted = "Key value is used by SSID! \nTo change Key value affects other SSID settings.";
    struct Case {
        const char* name;
        int k;  // the other network's row (1 = primary)
        int auth;
        int encryption;
        int keyIndex;
        const char* key;
        const char* message;  // null: written
    };
    const Case cases[] = {
        {"open system, same slot, other key", 3, 1, 1, 1, "0123456789", listed},
        {"shared key, same slot, other key", 3, 2, 1, 1, "0123456789", listed},
        {"primary, open system", 1, 1, 1, 1, "0123456789", listed},
        {"primary, shared key", 1, 2, 1, 1, "0123456789", unlisted},
        {"open system / shared key", 3, 3, 1, 1, "0123456789", unlisted},
        {"same key", 3, 1, 1, 1, "ABCDEF0123", nullptr},
        {"other slot", 3, 1, 1, 2, "0123456789", nullptr},
        {"encryption off", 3, 1, 0, 1, "0123456789", nullptr},
        {"WPA network", 3, 6, 1, 1, "0123456789", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The other network is enabled with its key at the given slot. Row 6 ("SSID 5") is blanked
        // so the new WEP row starts clean.
        preset({c.k, 1, c.k == 1 ? "KSR-4710" : "other", c.auth, c.encryption});
        presetKey(c.k, c.keyIndex, c.key);
        preset({6, 0, "", 1, 0});
        auto form = open();
        fillWep(*form, 5, QStringLiteral("wep5"), QStringLiteral("ABCDEF0123"));
        click(form->AddButton);
        if (c.message) {
            expectOneBox(c.message, "Warning");
            EXPECT_TRUE(sets().empty());
            EXPECT_TRUE(form->isEnabled());
        } else {
            EXPECT_TRUE(dialogs_->shown.isEmpty()) << dialogs_->texts().join(QLatin1Char('/')).toStdString();
            ASSERT_TRUE(written(*form));
            EXPECT_EQ(sets().size(), 2u);
            ASSERT_TRUE(settled(*form));
        }
        // The row is restored: the primary as it was in SetUp, any other index blanked and
        // disabled.
        preset(c.k == 1 ? Row{1, 1, "KSR-4710", 1, 0} : Row{c.k, 0, "", 1, 0});
    }
}

// A refused row write is shown, and the controls still follow the index
// chosen afterwards.
TEST_F(MultiSsidScreen, ARefusedRowWriteIsShownAndTheFormStaysUsable)
{
    auto form = open();
    // Index 3 is "SSID 2", so the row write is refused. The list keeps its two rows.
    inject(cell(2, 3), 5);
    fillOpen(*form, 2, QStringLiteral("refused"));
    click(form->AddButton);
    ASSERT_TRUE(written(*form));
    EXPECT_FALSE(status(*form).isEmpty());
    EXPECT_NE(status(*form), QStringLiteral("Save SSID...!"));
    EXPECT_NE(status(*form), QStringLiteral("Get OK!"));
    EXPECT_EQ(entries(*form).size(), 2u);
    // After the refusal, choosing an index still loads that row's values into the controls.
    chooseWithKeys(form->CB_Index, QStringLiteral("SSID 1"));
    EXPECT_EQ(form->Ed_SSID->text(), QStringLiteral("guest"));
    EXPECT_EQ(form->CB_SSIDSecurityMode->currentText(), QStringLiteral("WPA-Personal"));
}

// "Save" reports a refused state write; a failed read-back shows its error
// and keeps the list as it was.
TEST_F(MultiSsidScreen, SaveReportsARefusalAndAFailedReadBackKeepsTheList)
{
    auto form = open();
    // A refused state write shows "Save Fail!".
    inject(kState, 5);
    click(form->ApplyBtn);
    EXPECT_EQ(status(*form), QStringLiteral("Save Fail!"));
    ASSERT_TRUE(settled(*form));

    // Refusing the SSID cell of "guest" makes the read-back fail. The status shows neither success
    // nor "Save Fail!", and the old list stays.
    inject(cell(3, 2), 5);
    click(form->ApplyBtn);
    ASSERT_TRUE(written(*form));
    EXPECT_FALSE(status(*form).isEmpty());
    EXPECT_NE(status(*form), QStringLiteral("Get OK!"));
    EXPECT_NE(status(*form), QStringLiteral("Save Fail!"));
    EXPECT_EQ(entries(*form), (std::vector<std::string>{"Primary SSID | KSR-4710 | 2.4GHz | None",
                                                        "Multi-SSID1 | guest | 2.4GHz | WPA2-Personal"}));
}

}  // namespace
