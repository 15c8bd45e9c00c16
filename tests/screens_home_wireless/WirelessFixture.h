/*
 * Presets the simulated access point for the Wireless screen tests and gives them helpers to open
 * the form, press Save and check a refused Save. Every OID is a string built from kRoot, so
 * expected journal lines in the tests are plain concatenations of these constants. SetUp writes
 * each value the form reads, clears injected errors and scan results, resets the static
 * TFM_Wirless::MultiSsidOn and clears the journal last, so a test's journal holds only the form's
 * own traffic. save() clears the dialogs and the journal before clicking, so the SETs it returns
 * belong to that one press.
 */
#pragma once
// Shared set-up of the Wireless screen tests: the variables' OIDs and a
// fixture that presets the simulated access point to a plain access point on
// 2.4 GHz with Open System security.
#include "Wirless.h"
#include "ScreenFixture.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"

#include <QApplication>
#include <QPushButton>
#include <QComboBox>
#include <QStringList>
#include <QTest>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace wirelesstest {

// The radio variables are each one number under kRadio followed by .1, e.g. kChannel is kRadio +
// "3.1".
inline const std::string kRoot = "1.3.6.1.4.1.28687.10.37.40";
inline const std::string kRadio = kRoot + ".2.1.3.3.1.1.1.";
inline const std::string kSsid = kRadio + "1.1";
inline const std::string kBroadcast = kRadio + "2.1";
inline const std::string kChannel = kRadio + "3.1";
inline const std::string kAList = kRadio + "4.1";
inline const std::string kGList = kRadio + "5.1";
inline const std::string kGWdsList = kRadio + "6.1";
inline const std::string kWMode = kRadio + "16.1";
inline const std::string kAutoScan = kRadio + "24.1";
inline const std::string kApMode = kRadio + "28.1";
inline const std::string kWidth = kRadio + "29.1";
inline const std::string kBand = kRadio + "34.1";
inline const std::string kIndoorWdsList = kRadio + "36.1";
inline const std::string kIndoorList = kRadio + "37.1";
inline const std::string kModeStatus = kRadio + "38.1";
inline const std::string kCountry = kRadio + "39.1";
inline const std::string kApplication = kRadio + "40.1";
inline const std::string kOutdoorList = kRadio + "41.1";
inline const std::string kBaseChannel = kRoot + ".5.1.2.1.1.8.1";
inline const std::string kMultiState = kRoot + ".3.3.1.1.1.1";
inline const std::string kMultiEntry = kRoot + ".3.3.3.1";
inline const std::string kVlan = kRoot + ".3.6.1.1.0";
inline const std::string kLimit = kRoot + ".4.10.1.1.0";
inline const std::string kApArray = kRoot + ".3.11.1.1.1.0";
inline const std::string kAuth = kRoot + ".2.1.3.3.2.1.1.1.1";
inline const std::string kKeyIndex = kRoot + ".2.1.3.3.2.1.1.3.1";
inline const std::string kEncryption = kRoot + ".2.1.3.3.2.1.1.2.1";
// Same prefix as kAuth, kEncryption and kKeyIndex above, which end in 1.1, 2.1 and 3.1 under it.
inline const std::string kSecurity = kRoot + ".2.1.3.3.2.1.1.";
inline const std::string kPassphrase = kSecurity + "4.1";
inline const std::string kCipher = kSecurity + "5.1";
inline const std::string kGroupInterval = kSecurity + "6.1";
inline const std::string kRadiusServer = kSecurity + "8.1";
inline const std::string kRadiusPort = kSecurity + "9.1";
inline const std::string kRadiusSecret = kSecurity + "10.1";
inline const std::string kNetProtect = kSecurity + "22.1";
inline const std::string kRadiusInterval = kSecurity + "24.1";
inline const std::string kRekeyControl = kSecurity + "29.1";
inline const std::string kRekeyWeek = kSecurity + "30.1";
inline const std::string kRekeyStart = kSecurity + "31.1";
inline const std::string kRekeyHours = kSecurity + "32.1";
inline const std::string kRekeyPassphrase = kSecurity + "33.1";
// WDS peers, site surveys, MAC clone.
inline const std::string kPeerEntry = kRoot + ".2.1.3.3.1.2.1.1";
// Example: peer(3) is kPeerEntry + ".2.1.3".
inline std::string peer(int k) { return kPeerEntry + ".2.1." + std::to_string(k); }
inline const std::string kDeleteAll = kRoot + ".2.1.3.3.1.2.2.1.3.1";
inline const std::string kSiteScan = kRoot + ".2.1.3.3.1.3.1.1.1.1";
inline const std::string kSiteEntry = kRoot + ".2.1.3.3.1.3.2.1";
inline const std::string kWdsSiteScan = kRoot + ".2.1.3.3.1.4.1.1.1.1";
inline const std::string kWdsSiteEntry = kRoot + ".2.1.3.3.1.4.2.1";
inline const std::string kCloneStatus = kRoot + ".2.1.3.3.6.1.1.1.1";
inline const std::string kCloneSource = kRoot + ".2.1.3.3.6.1.1.2.1";
inline const std::string kCloneMac = kRoot + ".2.1.3.3.6.1.1.3.1";
inline const std::string kCloneScan = kRoot + ".2.1.3.3.6.1.1.4.1";
inline const std::string kCloneEntry = kRoot + ".2.1.3.3.6.2.1";
// WEP key n (1..4): entry method and key.
inline std::string keyType(int n) { return kRoot + ".2.1.3.3.2.2.1.2.1." + std::to_string(n); }
// Example: keyValue(2) is kRoot + ".2.1.3.3.2.2.1.3.1.2"; keyType differs only in the number
// before the key index.
inline std::string keyValue(int n) { return kRoot + ".2.1.3.3.2.2.1.3.1." + std::to_string(n); }

// Expected box texts, compared character for character, so they must match the form's messages
// exactly.
inline const char* const kMultiOff =
    "Multi-SSID will be disabled when KSR-4710 is configured in 'WDS' or 'Wireless Client'.";
inline const char* const kEnterpriseRules =
    "WPA-Enterprise and 802.1x in multi-ssid rules would set to Open System with Encryption disabled if mode is "
    "WDS with AP!";

class WirelessScreen : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Error code 0 clears any refusal a previous test injected on the SSID.
        sim_->injectError(kSsid, 0);
        sim_->setValue(kSsid, 's', "office-ap");
        sim_->setValue(kBroadcast, 'i', "1");
        sim_->setValue(kChannel, 'i', "6");
        sim_->setValue(kAList, 's', "1 2 3 4 5 6 7 8 9 10 11");
        sim_->setValue(kAutoScan, 'i', "0");
        sim_->setValue(kApMode, 'i', "1");
        sim_->setValue(kWidth, 'i', "2");
        sim_->setValue(kBand, 'i', "0");
        sim_->setValue(kWMode, 'i', "6");
        sim_->setValue(kIndoorWdsList, 's', "36 40 44 48");
        sim_->setValue(kIndoorList, 's', "36 40 44 48 149 153");
        sim_->setValue(kOutdoorList, 's', "");
        sim_->setValue(kModeStatus, 's', "");
        sim_->setValue(kCountry, 's', "US");
        sim_->setValue(kApplication, 'i', "1");
        sim_->setValue(kBaseChannel, 'i', "6");
        sim_->setValue(kMultiState, 'i', "0");
        // The multi-SSID table is emptied first so that the one row set below is its only row.
        sim_->control("table empty " + kMultiEntry);
        sim_->setValue(kMultiEntry + ".2.1.1", 'i', "1");
        sim_->setValue(kMultiEntry + ".3.1.1", 's', "office-ap");
        sim_->setValue(kVlan, 'i', "0");
        sim_->setValue(kLimit, 'i', "0");
        sim_->setValue(kApArray, 'i', "1");
        sim_->setValue(kAuth, 'i', "1");
        sim_->setValue(kKeyIndex, 'i', "1");
        sim_->setValue(kEncryption, 'i', "0");
        // All four WEP keys start with the same entry method and an empty key.
        for (int n = 1; n <= 4; ++n) {
            sim_->setValue(keyType(n), 'i', "2");
            sim_->setValue(keyValue(n), 's', "");
        }
        sim_->setValue(kPassphrase, 's', "");
        sim_->setValue(kCipher, 'i', "1");
        sim_->setValue(kGroupInterval, 'i', "3600");
        sim_->setValue(kRadiusServer, 'a', "0.0.0.0");
        sim_->setValue(kRadiusPort, 'i', "1812");
        sim_->setValue(kRadiusSecret, 's', "");
        sim_->setValue(kNetProtect, 'i', "0");
        sim_->setValue(kRadiusInterval, 'i', "3600");
        sim_->setValue(kRekeyControl, 'i', "0");
        sim_->setValue(kRekeyWeek, 'i', "0");
        sim_->setValue(kRekeyStart, 's', "00:00");
        sim_->setValue(kRekeyHours, 'i', "24");
        sim_->setValue(kRekeyPassphrase, 's', "");
        // Clears any refusal injected on these variables by earlier tests.
        for (const std::string& oid : {kPassphrase, kRadiusServer, keyValue(1), keyValue(2)})
            sim_->injectError(oid, 0);
        // Simulator settings are passed as text commands through control().
        sim_->control("mask off");
        sim_->control("table empty " + kPeerEntry);
        // The survey and clone tables are removed so each scan starts with no results.
        for (const std::string& oid : {kSiteEntry, kWdsSiteEntry, kCloneEntry})
            sim_->control("unset " + oid);
        sim_->control("survey-delay 50");
        sim_->setValue(kCloneStatus, 'i', "0");
        sim_->setValue(kCloneSource, 'i', "1");
        // The clone MAC is typed 'x' and given as twelve hex digits.
        sim_->setValue(kCloneMac, 'x', "000000000000");
        for (const std::string& oid : {kDeleteAll, kSiteScan, kWdsSiteScan, kCloneScan, peer(1), peer(3)})
            sim_->injectError(oid, 0);
        // A static flag outlives each form, so it is reset here to keep one test's multi-SSID
        // state out of the next.
        TFM_Wirless::MultiSsidOn = false;
        sim_->clearJournal();
    }

    // Opens the form and waits for the WDS peer walk, which runs on after
    // the form is shown.
    std::unique_ptr<TFM_Wirless> open()
    {
        auto form = std::make_unique<TFM_Wirless>();
        showActive(form.get());
        // The form is only returned once the peer request is no longer busy, so tests never race
        // that walk.
        EXPECT_TRUE(waitUntil([&] { return !form->WdsTableRequest->Busy; }));
        return form;
    }

    static QString status(const TFM_Wirless& form) { return form.StatusBar->panelText(0); }

    // Presses Save; the SETs the device received meanwhile.
    std::vector<std::string> save(TFM_Wirless& form)
    {
        dialogs_->clear();
        sim_->clearJournal();
        click(form.Bt_Apply);
        // Returns only the SET lines; the GETs the press caused stay in the journal.
        return sets();
    }

    // Save is refused: one box, the focus in `focus`, nothing written.
    void expectRefused(TFM_Wirless& form, const char* message, const char* caption, QWidget* focus)
    {
        EXPECT_TRUE(save(form).empty());
        expectOneBox(message, caption);
        // The widget's name is streamed for the failure message, so focus must not be null here.
        EXPECT_EQ(QApplication::focusWidget(), focus) << focus->objectName().toStdString();
        // The journal being empty means the refusal sent no request of any kind, not even a read.
        EXPECT_TRUE(sim_->journal().empty());
        // The Save button must be enabled again after the refusal.
        EXPECT_TRUE(form.Bt_Apply->isEnabled());
    }

    // The radio SET of an access-point save with the preset values.
    static std::string apRadioSet(const std::string& ssid = "office-ap", const std::string& channel = "6")
    {
        // setLine joins the pairs in this order into one SET line; the defaults and the fixed
        // values match the SetUp preset.
        return setLine({{kSsid, "s:\"" + ssid + "\""},
                        {kBroadcast, "i:1"},
                        {kChannel, "i:" + channel},
                        {kAutoScan, "i:0"},
                        {kApMode, "i:1"},
                        {kWidth, "i:2"}});
    }
    // Authentication 1 with encryption 0, the security values SetUp presets.
    static std::string openSystemSet() { return setLine({{kAuth, "i:1"}, {kEncryption, "i:0"}}); }
};

}  // namespace wirelesstest
