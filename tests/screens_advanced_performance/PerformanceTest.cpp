// Advanced \ Performance against the simulated access point: the form as
// loaded for each band, mode and security, the checks, the lists the screen
// derives, the coupled controls, and exactly what each Save writes.
#include "Performace.h"
#include "ScreenFixture.h"
#include "VtEdit.h"
#include "VtStatusBar.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

const std::string kRoot = "1.3.6.1.4.1.28687.10.37.40";
// Every radio object below is this prefix plus a column and the ".1" instance, so all of them
// address the same single radio row.
const std::string kRadio = kRoot + ".2.1.3.3.1.1.1.";
const std::string kDataRate = kRadio + "11.1";
const std::string kWMode = kRadio + "16.1";
const std::string kBeacon = kRadio + "17.1";
const std::string kDtim = kRadio + "18.1";
const std::string kFragment = kRadio + "19.1";
const std::string kRts = kRadio + "20.1";
const std::string kPower = kRadio + "21.1";
const std::string kRadioWave = kRadio + "23.1";
const std::string kWmm = kRadio + "25.1";
const std::string kApMode = kRadio + "28.1";
const std::string kWidth = kRadio + "29.1";
const std::string k24Rates = kRadio + "30.1";
const std::string kAck = kRadio + "31.1";
const std::string kShortGI = kRadio + "32.1";
const std::string kIgmp = kRadio + "33.1";
const std::string kBand = kRadio + "34.1";
const std::string k5Rates = kRadio + "35.1";
const std::string kCountry = kRadio + "39.1";
const std::string kMcAList = kRadio + "42.1";
const std::string kMcGList = kRadio + "43.1";
const std::string kMcA = kRadio + "44.1";
const std::string kMcG = kRadio + "45.1";
// The load-balance, user-limit and link objects sit under a separate subtree of kRoot. Only load
// balance and user limit decide whether the connection limit is shown, and whether the user limit
// is written on Save.
const std::string kLoadBalance = kRoot + ".3.2.1.1.1.1";
const std::string kUserLimit = kRoot + ".3.2.1.1.2.1";
const std::string kLink = kRoot + ".3.2.1.1.3.1";
// Authentication, encryption and cipher are read only to decide whether the security is legacy.
// They are never in any SET these tests expect.
const std::string kAuth = kRoot + ".2.1.3.3.2.1.1.1.1";
const std::string kEncryption = kRoot + ".2.1.3.3.2.1.1.2.1";
const std::string kCipher = kRoot + ".2.1.3.3.2.1.1.5.1";

// The multicast rate lists the simulator reports for each band, space separated. The G list is
// twelve legacy rates followed by the eight 802.11n rates that also end the A list.
const char* const kGList = "1 2 5.5 11 6 9 12 18 24 36 48 54 6.5 13 19.5 26 39 52 58.5 65";
const char* const kAList = "6 9 12 18 24 36 48 54 6.5 13 19.5 26 39 52 58.5 65";

// Each test gets a simulator preset to a 2.4 GHz access point with open security and the
// connection limit off. Tests change single values before open(), and those values persist across
// forms within a test.
class PerformanceScreen : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Error code 0 is also what ARefusedMainWriteShowsSetError uses to restore normal replies.
        // It is reset here so no earlier injection leaks into the preset.
        sim_->injectError(kAck, 0);
        sim_->setValue(kBand, 'i', "0");
        sim_->setValue(kApMode, 'i', "1");
        sim_->setValue(kWidth, 'i', "2");
        sim_->setValue(kWMode, 'i', "6");
        sim_->setValue(kAuth, 'i', "1");
        sim_->setValue(kEncryption, 'i', "0");
        sim_->setValue(kCipher, 'i', "1");
        sim_->setValue(kCountry, 's', "US");
        sim_->setValue(kBeacon, 'i', "100");
        sim_->setValue(kDtim, 'i', "1");
        sim_->setValue(kPower, 'i', "1");
        sim_->setValue(kWmm, 'i', "1");
        sim_->setValue(kShortGI, 'i', "1");
        sim_->setValue(kIgmp, 'i', "0");
        sim_->setValue(kRadioWave, 'i', "1");
        sim_->setValue(kDataRate, 's', "Auto");
        sim_->setValue(kLoadBalance, 'i', "0");
        sim_->setValue(kUserLimit, 'i', "32");
        sim_->setValue(kLink, 'i', "0");
        sim_->setValue(kAck, 'i', "64");
        sim_->setValue(kMcGList, 's', kGList);
        sim_->setValue(kMcAList, 's', kAList);
        sim_->setValue(kMcG, 's', "Disable");
        sim_->setValue(kMcA, 's', "Disable");
        sim_->setValue(kFragment, 'i', "2346");
        sim_->setValue(kRts, 'i', "2347");
        // Clearing the journal drops the setup writes, so only the screen's own GETs and SETs are
        // recorded.
        sim_->clearJournal();
    }

    // Builds and shows a new form, which reads the device as it opens. The journal is cleared
    // afterwards, so sets() holds only what the test's later clicks cause. Assigning the result to
    // an existing pointer destroys the previous form.
    std::unique_ptr<TFM_Performace> open()
    {
        auto form = std::make_unique<TFM_Performace>();
        showActive(form.get());
        sim_->clearJournal();
        return form;
    }

    // Every outcome the screen reports is read from the status bar's simple text, such as "Get
    // OK!", "Save OK!" or "Set Error!".
    static QString status(const TFM_Performace& form) { return form.StatusBar->simpleText(); }

    // The main SET of an access-point save with the preset values and the
    // connection limit off.
    static std::string apMainSet(const std::string& rate = "Auto")
    {
        // The order and encoding must match the journal line exactly: integers as "i:", strings
        // quoted after "s:". kUserLimit is absent because load balance is 0 in the preset.
        return setLine({{kBeacon, "i:100"},
                    {kDtim, "i:1"},
                    {kPower, "i:1"},
                    {kWmm, "i:1"},
                    {kShortGI, "i:1"},
                    {kIgmp, "i:0"},
                    {kRadioWave, "i:1"},
                    {kDataRate, "s:\"" + rate + "\""},
                    {kLoadBalance, "i:0"},
                    {kLink, "i:0"},
                    {kAck, "i:64"}});
    }
};

TEST_F(PerformanceScreen, OpensOn24GHzWithEveryReadInOrder)
{
    // The journal is cleared before construction, unlike open(), because this test checks the
    // reads done on opening.
    sim_->clearJournal();
    auto form = std::make_unique<TFM_Performace>();
    showActive(form.get());

    EXPECT_EQ(form->windowTitle(), "Advanced \\ Performance");
    ASSERT_EQ(form->PageControl1->count(), 1);
    EXPECT_EQ(form->PageControl1->tabText(0), "Advanced Wireless Settings");
    EXPECT_EQ(form->GroupBox1->title(), "Advance Wireless Settings");
    EXPECT_EQ(form->Bt_Apply_a->text(), "Save");
    EXPECT_EQ(form->Bt_Refresh_a->text(), "Refresh");
    EXPECT_EQ(status(*form), "Get OK!");

    struct Caption {
        QWidget* field;
        const char* caption;
    };
    // The captions are compared verbatim, including trailing spaces such as "Wireless " and
    // "Connection Limit ".
    for (const Caption& c : {Caption{form->CB_Radio, "Wireless "}, Caption{form->CB_WMode1, "Wireless Mode"},
                             Caption{form->CB_DRate, "Data Rate"}, Caption{form->Ed_BeInta, "Beacon Interval (25-500)"},
                             Caption{form->Ed_DTIMa, "DTIM interval (1-15)"},
                             Caption{form->CB_TranPa, "Transmit Power"},
                             Caption{form->CB_WMM, "WMM(Wi-Fi Multimedia )"},
                             Caption{form->Ed_AckTimeOut, "Ack Time Out (2.4GHz, 64~200)"},
                             Caption{form->CB_ShortGI, "Short GI"}, Caption{form->CB_Grouping, "Connection Limit "},
                             Caption{form->Ed_ULimit, "User Limit(0-64)"},
                             Caption{form->CB_IGMPSnooping, "IGMP Snooping"},
                             Caption{form->CB_RateBand, "Multicast Rate for 2.4G Band"}})
        EXPECT_EQ(buddyCaption(form.get(), c.field), c.caption) << c.caption;
    // CB_DRate and Ed_ULimit are not in the expected order, while both start disabled on this
    // form.
    expectTabOrderAndFixedSize(form.get(), {form->CB_Radio, form->CB_WMode1, form->Ed_BeInta, form->Ed_DTIMa,
                                            form->CB_TranPa, form->CB_WMM, form->Ed_AckTimeOut, form->CB_ShortGI,
                                            form->CB_Grouping, form->CB_IGMPSnooping, form->CB_RateBand,
                                            form->Bt_Apply_a, form->Bt_Refresh_a});

    EXPECT_EQ(items(form->CB_Radio), (QStringList{"Off", "On"}));
    EXPECT_EQ(form->CB_Radio->currentText(), "On");
    EXPECT_FALSE(form->CB_WMode1->isHidden());
    EXPECT_TRUE(form->CB_WMode2->isHidden());
    EXPECT_EQ(items(form->CB_WMode1), (QStringList{"Mixed 802.11n,802.11g and 802.11b", "Mixed 802.11g and 802.11b",
                                                   "802.11n Only"}));
    EXPECT_EQ(form->CB_WMode1->currentIndex(), 0);
    // With the preset 2.4 GHz mixed mode, the first rate entry advertises 300 and the list runs
    // down through the 802.11b rates to 1.
    EXPECT_EQ(items(form->CB_DRate), (QStringList{"Best(up to 300)", "54", "48", "36", "24", "18", "12", "9", "6",
                                                  "11", "5.5", "2", "1"}));
    EXPECT_EQ(form->CB_DRate->currentIndex(), 0);
    EXPECT_FALSE(form->CB_DRate->isEnabled()) << "a mode with 802.11n picks its own rate";
    EXPECT_EQ(form->Ed_BeInta->text(), "100");
    EXPECT_EQ(form->Ed_DTIMa->text(), "1");
    EXPECT_EQ(items(form->CB_TranPa), (QStringList{"100%", "50%", "25%", "12.5%"}));
    EXPECT_EQ(form->CB_WMM->currentText(), "Enable");
    EXPECT_EQ(form->Ed_AckTimeOut->text(), "64");
    EXPECT_EQ(form->CB_ShortGI->currentText(), "Enable");
    EXPECT_TRUE(form->CB_ShortGI->isEnabled());
    EXPECT_EQ(form->CB_Grouping->currentText(), "Disable");
    EXPECT_TRUE(form->CB_Grouping->isEnabled());
    EXPECT_EQ(form->Ed_ULimit->text(), "32");
    EXPECT_FALSE(form->Ed_ULimit->isEnabled());
    EXPECT_EQ(form->CB_IGMPSnooping->currentText(), "Disable");
    // Mixed n/g/b offers the whole G list from the device plus a final "Disable", which is also
    // selected because kMcG is "Disable".
    EXPECT_EQ(items(form->CB_RateBand), QString(kGList).split(' ') << "Disable");
    EXPECT_EQ(form->CB_RateBand->currentText(), "Disable");

    // The band first, then the reads of Refresh in their order.
    EXPECT_EQ(sim_->journal(),
              (std::vector<std::string>{
                  getLine({kBand}),
                  getLine({kCountry}),
                  getLine({kAuth, kEncryption}),
                  getLine({kCipher}),
                  getLine({kBeacon, kDtim, kPower, kWmm, kShortGI, kIgmp, kRadioWave, kDataRate, kLoadBalance, kUserLimit,
                       kLink, kAck, k24Rates, k5Rates, kMcAList, kMcGList, kMcA, kMcG, kFragment, kRts}),
                  getLine({kApMode}),
                  getLine({kWidth}),
                  getLine({kBand}),
                  getLine({kMcAList, kMcGList, kMcA, kMcG}),
                  getLine({kWMode}),
              }));

    // The boxes take no more than their lengths.
    struct Limit {
        VtEdit* box;
        const char* typed;
        const char* kept;
    };
    // Typing four characters into a three-character box keeps the first three, so "1000" becomes
    // "100". DTIM keeps two characters and Ack Time Out keeps three.
    for (const Limit& l : {Limit{form->Ed_BeInta, "1000", "100"}, Limit{form->Ed_DTIMa, "123", "12"},
                           Limit{form->Ed_AckTimeOut, "2000", "200"}}) {
        typeInto(l.box, QString::fromLatin1(l.typed));
        EXPECT_EQ(l.box->text(), l.kept) << l.box->objectName().toStdString();
    }
    // The user limit box is disabled while the connection limit is "Disable", so it is enabled
    // before typing. "640" is then cut to "64".
    choose(form->CB_Grouping, "Enable");
    typeInto(form->Ed_ULimit, "640");
    EXPECT_EQ(form->Ed_ULimit->text(), "64");
}

TEST_F(PerformanceScreen, On5GHzShowsTheBandsLabelsModesAndRates)
{
    // Band 1 selects 5 GHz, and wireless mode 7 is shown as "802.11a Only" in the second mode
    // list.
    sim_->setValue(kBand, 'i', "1");
    sim_->setValue(kWMode, 'i', "7");
    sim_->setValue(kDataRate, 's', "36");
    sim_->setValue(kMcA, 's', "24");
    auto form = open();

    EXPECT_TRUE(form->CB_WMode1->isHidden());
    EXPECT_FALSE(form->CB_WMode2->isHidden());
    EXPECT_EQ(buddyCaption(form.get(), form->CB_WMode2), "Wireless Mode");
    EXPECT_EQ(items(form->CB_WMode2), (QStringList{"Mixed 802.11n and 802.11a", "802.11a Only", "802.11n Only"}));
    EXPECT_EQ(form->CB_WMode2->currentText(), "802.11a Only");
    EXPECT_EQ(form->La_AckTimeOut->text(), "Ack Time Out (5GHz, 50~200)");
    EXPECT_EQ(form->La_RateBand->text(), "Multicast Rate for 5G Band");
    // Without 802.11n the rate is the user's: the device's 36 is chosen.
    EXPECT_EQ(items(form->CB_DRate), (QStringList{"Best(up to 54)", "54", "48", "36", "24", "18", "12", "9", "6"}));
    EXPECT_TRUE(form->CB_DRate->isEnabled());
    EXPECT_EQ(form->CB_DRate->currentText(), "36");
    // Without 802.11n, the multicast list keeps only the first eight, legacy entries of kAList
    // plus "Disable". The device's "24" is among them, so it is selected.
    EXPECT_EQ(items(form->CB_RateBand), (QStringList{"6", "9", "12", "18", "24", "36", "48", "54", "Disable"}));
    EXPECT_EQ(form->CB_RateBand->currentText(), "24");
    EXPECT_EQ(status(*form), "Get OK!");
}

TEST_F(PerformanceScreen, ChecksRefuseValuesOutOfRangeAndClearTheBox)
{
    struct Case {
        const char* band;  // "0" 2.4 GHz, "1" 5 GHz
        VtEdit* TFM_Performace::*box;
        const char* typed;
        const char* message;  // null: accepted
    };
    const char* const beacon = "Please input a number between 25 and 500.";
    const char* const dtim = "Please input a number between 1 and 15.";
    // The Ack bound depends on the band. For example, "60" is refused on 2.4 GHz (64~200) but
    // accepted on 5 GHz (50~200). An empty beacon box counts as out of range.
    const Case cases[] = {
        {"0", &TFM_Performace::Ed_BeInta, "24", beacon},
        {"0", &TFM_Performace::Ed_BeInta, "501", beacon},
        {"0", &TFM_Performace::Ed_BeInta, "", beacon},
        {"0", &TFM_Performace::Ed_BeInta, "25", nullptr},
        {"0", &TFM_Performace::Ed_BeInta, "500", nullptr},
        {"0", &TFM_Performace::Ed_DTIMa, "0", dtim},
        {"0", &TFM_Performace::Ed_DTIMa, "16", dtim},
        {"0", &TFM_Performace::Ed_DTIMa, "15", nullptr},
        {"0", &TFM_Performace::Ed_ULimit, "65", "The range of 'User Limit' is from 0 to 64."},
        {"0", &TFM_Performace::Ed_ULimit, "64", nullptr},
        {"0", &TFM_Performace::Ed_AckTimeOut, "60", "The Ack TimeOut value range is 64~200."},
        {"0", &TFM_Performace::Ed_AckTimeOut, "201", "The Ack TimeOut value range is 64~200."},
        {"0", &TFM_Performace::Ed_AckTimeOut, "64", nullptr},
        {"1", &TFM_Performace::Ed_AckTimeOut, "60", nullptr},
        {"1", &TFM_Performace::Ed_AckTimeOut, "49", "The Ack TimeOut value range is 50~200."},
        {"1", &TFM_Performace::Ed_AckTimeOut, "201", "The Ack TimeOut value range is 50~200."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.band) + " " + c.typed + " " + (c.message ? c.message : "accepted"));
        sim_->setValue(kBand, 'i', c.band);
        // Each band is given a wireless mode value belonging to it: 9 for 5 GHz, 6 for 2.4 GHz.
        sim_->setValue(kWMode, 'i', c.band[0] == '1' ? "9" : "6");
        sim_->setValue(kLoadBalance, 'i', "1");  // the user limit box is open
        auto form = open();
        // Dialogs from earlier cases or from opening are discarded, so expectOneBox sees only this
        // Save.
        dialogs_->clear();
        VtEdit* box = (*form).*c.box;
        typeInto(box, QString::fromLatin1(c.typed));
        click(form->Bt_Apply_a);
        // A refused value shows an Error box, empties the offending box, focuses it and writes
        // nothing. An accepted one produces the usual three SETs: mode, main and multicast.
        if (c.message) {
            expectOneBox(c.message, "Error");
            EXPECT_TRUE(box->text().isEmpty());
            EXPECT_TRUE(box->hasFocus());
            EXPECT_TRUE(sets().empty());
        } else {
            EXPECT_TRUE(dialogs_->shown.isEmpty());
            EXPECT_EQ(sets().size(), 3u);
            EXPECT_EQ(status(*form), "Save OK!");
        }
    }
}

TEST_F(PerformanceScreen, LegacySecurityOffersNoRateAbove54)
{
    struct Case {
        const char* what;
        const char* auth;
        const char* encryption;
        const char* cipher;
    };
    // Each case pairs authentication, encryption and cipher values that the screen treats as
    // legacy. With any of them, it refuses the 802.11n-only modes and rates above 54.
    for (const Case& c : {Case{"WEP", "1", "1", "1"}, Case{"shared key", "2", "1", "1"}, Case{"TKIP", "6", "0", "3"},
                          Case{"802.1x", "10", "0", "1"}}) {
        SCOPED_TRACE(c.what);
        sim_->setValue(kAuth, 'i', c.auth);
        sim_->setValue(kEncryption, 'i', c.encryption);
        sim_->setValue(kCipher, 'i', c.cipher);
        // The stored value 2 is "802.11n Only" on 2.4 GHz. Legacy security removes that entry from
        // both mode lists, so index 0 is selected instead.
        sim_->setValue(kWMode, 'i', "2");  // 802.11n only, which legacy security cannot use
        auto form = open();
        EXPECT_EQ(items(form->CB_WMode1), (QStringList{"Mixed 802.11n,802.11g and 802.11b", "Mixed 802.11g and 802.11b"}));
        EXPECT_EQ(items(form->CB_WMode2), (QStringList{"Mixed 802.11n and 802.11a", "802.11a Only"}));
        EXPECT_EQ(form->CB_WMode1->currentIndex(), 0);
        EXPECT_EQ(form->CB_DRate->itemText(0), "Best(up to 54)");
        EXPECT_FALSE(form->CB_ShortGI->isEnabled());
        const QStringList rates = items(form->CB_RateBand);
        // The multicast list keeps only the twelve legacy rates of kGList, from 1 to 54, plus
        // "Disable", which makes 13 entries.
        EXPECT_EQ(rates.mid(rates.size() - 2), (QStringList{"54", "Disable"}));
        EXPECT_EQ(rates.size(), 13);
    }
    // Open system without encryption and AES are not legacy.
    sim_->setValue(kAuth, 'i', "1");
    sim_->setValue(kEncryption, 'i', "0");
    // kWMode is still 2 from the loop, so with non-legacy security the restored third entry,
    // "802.11n Only", is the one selected.
    sim_->setValue(kCipher, 'i', "2");
    auto form = open();
    EXPECT_EQ(form->CB_WMode1->count(), 3);
    EXPECT_EQ(form->CB_WMode1->currentText(), "802.11n Only");
    EXPECT_EQ(form->CB_DRate->itemText(0), "Best(up to 300)");
}

TEST_F(PerformanceScreen, TheModeDecidesTheRateListsAndShortGI)
{
    sim_->setValue(kDataRate, 's', "5.5");
    auto form = open();

    // A mode without 802.11n enables the data rate list, which is capped at 54. It also forces
    // Short GI to "Disable" and locks it, and drops the n rates from the multicast list.
    choose(form->CB_WMode1, "Mixed 802.11g and 802.11b");
    EXPECT_TRUE(form->CB_DRate->isEnabled());
    EXPECT_EQ(form->CB_DRate->itemText(0), "Best(up to 54)");
    EXPECT_EQ(form->CB_DRate->currentText(), "5.5") << "the device's rate is chosen";
    EXPECT_EQ(form->CB_ShortGI->currentText(), "Disable");
    EXPECT_FALSE(form->CB_ShortGI->isEnabled());
    QStringList rates = items(form->CB_RateBand);
    EXPECT_EQ(rates.mid(rates.size() - 2), (QStringList{"54", "Disable"}));

    // 802.11n only disables the data rate, resets it to the first "Best" entry, unlocks Short GI,
    // and offers only the eight n multicast rates.
    choose(form->CB_WMode1, "802.11n Only");
    EXPECT_FALSE(form->CB_DRate->isEnabled());
    EXPECT_EQ(form->CB_DRate->currentText(), "Best(up to 300)");
    EXPECT_TRUE(form->CB_ShortGI->isEnabled());
    EXPECT_EQ(items(form->CB_RateBand),
              (QStringList{"6.5", "13", "19.5", "26", "39", "52", "58.5", "65", "Disable"}));

    choose(form->CB_WMode1, "Mixed 802.11n,802.11g and 802.11b");
    EXPECT_EQ(items(form->CB_RateBand), QString(kGList).split(' ') << "Disable");
}

TEST_F(PerformanceScreen, On5GHzTheNOnlyModeLeavesOutTheRatesUpTo54)
{
    sim_->setValue(kBand, 'i', "1");
    // Wireless mode 8 on 5 GHz is "802.11n Only". The legacy A rates 6 to 54 are left out, leaving
    // 6.5 through 65 and "Disable".
    sim_->setValue(kWMode, 'i', "8");
    sim_->setValue(kMcA, 's', "65");
    auto form = open();
    EXPECT_EQ(form->CB_WMode2->currentText(), "802.11n Only");
    EXPECT_EQ(items(form->CB_RateBand),
              (QStringList{"6.5", "13", "19.5", "26", "39", "52", "58.5", "65", "Disable"}));
    EXPECT_EQ(form->CB_RateBand->currentText(), "65");
}

TEST_F(PerformanceScreen, ACurrentMulticastRateNotOfferedSelectsDisable)
{
    // "300" appears in neither multicast list, so the form falls back to the final "Disable"
    // entry.
    sim_->setValue(kMcG, 's', "300");
    auto form = open();
    EXPECT_EQ(form->CB_RateBand->currentText(), "Disable");
    // Left out by the list the mode allows: "Disable" too.
    sim_->setValue(kMcG, 's', "65");
    // Mode 3 is "Mixed 802.11g and 802.11b", whose list ends at 54. The device's "65" is therefore
    // not offered.
    sim_->setValue(kWMode, 'i', "3");
    form = open();
    EXPECT_EQ(form->CB_RateBand->currentText(), "Disable");
}

TEST_F(PerformanceScreen, IgmpSnoopingAndTheMulticastRateExcludeEachOther)
{
    sim_->setValue(kMcG, 's', "54");
    auto form = open();
    EXPECT_EQ(form->CB_RateBand->currentText(), "54");

    // Enabling IGMP snooping resets the multicast rate to "Disable", and choosing a real rate
    // turns snooping back to "Disable". Choosing "Disable" as the rate leaves snooping alone.
    choose(form->CB_IGMPSnooping, "Enable");
    EXPECT_EQ(form->CB_RateBand->currentText(), "Disable");

    choose(form->CB_RateBand, "11");
    EXPECT_EQ(form->CB_IGMPSnooping->currentText(), "Disable");
    choose(form->CB_RateBand, "Disable");
    EXPECT_EQ(form->CB_IGMPSnooping->currentText(), "Disable");

    // The connection limit is what opens and closes the user limit box.
    choose(form->CB_Grouping, "Enable");
    EXPECT_TRUE(form->Ed_ULimit->isEnabled());
    choose(form->CB_Grouping, "Disable");
    EXPECT_FALSE(form->Ed_ULimit->isEnabled());
}

TEST_F(PerformanceScreen, TheApModeLocksWhatItDoesNotUse)
{
    struct Case {
        const char* mode;
        const char* width;
        bool beacon, grouping, userLimit, igmp, modeList;
        const char* shortGI;  // forced value, or null
    };
    // Columns in order: the expected enabled state of beacon/DTIM, connection limit, user limit,
    // IGMP snooping and the mode list. The last column is the value Short GI is forced to, if any.
    // In mode 4, Short GI follows the width: width 2 gives "Enable", width 1 gives "Disable".
    const Case cases[] = {
        {"1", "2", true, true, true, true, true, nullptr},
        {"2", "2", true, false, false, true, true, nullptr},
        {"3", "2", true, false, false, false, true, nullptr},
        {"4", "2", false, true, false, false, false, "Enable"},
        {"4", "1", false, true, false, false, false, "Disable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mode ") + c.mode + " width " + c.width);
        sim_->setValue(kApMode, 'i', c.mode);
        sim_->setValue(kWidth, 'i', c.width);
        sim_->setValue(kLoadBalance, 'i', "1");
        sim_->setValue(kWMode, 'i', "3");
        auto form = open();
        EXPECT_EQ(form->Ed_BeInta->isEnabled(), c.beacon);
        EXPECT_EQ(form->Ed_DTIMa->isEnabled(), c.beacon);
        // Where the beacon and DTIM boxes are locked, they are also left blank rather than showing
        // the device values.
        EXPECT_EQ(form->Ed_BeInta->text().isEmpty(), !c.beacon);
        EXPECT_EQ(form->Ed_DTIMa->text().isEmpty(), !c.beacon);
        EXPECT_EQ(form->CB_Grouping->isEnabled(), c.grouping);
        EXPECT_EQ(form->CB_Grouping->currentText(), std::string(c.mode) == "1" ? "Enable" : "Disable");
        EXPECT_EQ(form->Ed_ULimit->isEnabled(), c.userLimit);
        EXPECT_EQ(form->CB_IGMPSnooping->isEnabled(), c.igmp);
        EXPECT_TRUE(form->CB_RateBand->isEnabled());
        EXPECT_EQ(form->CB_WMode1->isEnabled(), c.modeList);
        if (!c.modeList) {
            EXPECT_EQ(form->CB_WMode1->currentIndex(), 0);
            EXPECT_FALSE(form->CB_DRate->isEnabled());
        }
        if (c.shortGI) {
            EXPECT_EQ(form->CB_ShortGI->currentText(), c.shortGI);
            EXPECT_FALSE(form->CB_ShortGI->isEnabled());
        }
    }
}

TEST_F(PerformanceScreen, RadioOffWritesTheSwitchWithTheBeaconOnly)
{
    auto form = open();
    // Turning the radio off skips the DTIM check, so 99 neither raises an error nor reaches the
    // device.
    typeInto(form->Ed_DTIMa, "99");  // not checked, not written
    typeInto(form->Ed_BeInta, "200");
    choose(form->CB_Radio, "Off");
    click(form->Bt_Apply_a);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    // With the radio off, Save writes one SET: the typed beacon followed by the radio switch at 0.
    EXPECT_EQ(sets(), (std::vector<std::string>{setLine({{kBeacon, "i:200"}, {kRadioWave, "i:0"}})}));
    EXPECT_EQ(status(*form), "Save OK!");
    // Read again.
    EXPECT_EQ(form->CB_Radio->currentText(), "Off");
    EXPECT_EQ(form->Ed_DTIMa->text(), "1");

    // A client shows no beacon interval: the switch goes alone.
    sim_->setValue(kApMode, 'i', "4");
    sim_->setValue(kRadioWave, 'i', "1");
    form = open();
    choose(form->CB_Radio, "Off");
    click(form->Bt_Apply_a);
    EXPECT_EQ(sets(), (std::vector<std::string>{setLine({{kRadioWave, "i:0"}})}));
    EXPECT_EQ(sim_->value(kBeacon), "i:200");
}

TEST_F(PerformanceScreen, AccessPointSaveWritesModeMainListAndTheGBandRate)
{
    auto form = open();
    click(form->Bt_Apply_a);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    // An access-point Save sends three SETs in order: the wireless mode, the main group, then the
    // multicast rate of the current band. kFragment and kRts are read but never written.
    EXPECT_EQ(sets(), (std::vector<std::string>{setLine({{kWMode, "i:6"}}), apMainSet(), setLine({{kMcG, "s:\"Disable\""}})}));
    EXPECT_EQ(status(*form), "Save OK!");
    EXPECT_EQ(sim_->value(kFragment), "i:2346");
    EXPECT_EQ(sim_->value(kRts), "i:2347");

    // The user limit goes with the connection limit; a rate chosen without
    // 802.11n goes as its text; the chosen multicast rate of the band.
    choose(form->CB_WMode1, "Mixed 802.11g and 802.11b");
    choose(form->CB_DRate, "11");
    choose(form->CB_Grouping, "Enable");
    typeInto(form->Ed_ULimit, "20");
    choose(form->CB_RateBand, "5.5");
    sim_->clearJournal();
    click(form->Bt_Apply_a);
    // After switching to g/b, Short GI goes as 0 because that mode forced it off. The rate goes as
    // the text "11", and the user limit 20 follows load balance 1.
    EXPECT_EQ(sets(), (std::vector<std::string>{setLine({{kWMode, "i:3"}}),
                                                setLine({{kBeacon, "i:100"},
                                                     {kDtim, "i:1"},
                                                     {kPower, "i:1"},
                                                     {kWmm, "i:1"},
                                                     {kShortGI, "i:0"},
                                                     {kIgmp, "i:0"},
                                                     {kRadioWave, "i:1"},
                                                     {kDataRate, "s:\"11\""},
                                                     {kLoadBalance, "i:1"},
                                                     {kUserLimit, "i:20"},
                                                     {kLink, "i:0"},
                                                     {kAck, "i:64"}}),
                                                setLine({{kMcG, "s:\"5.5\""}})}));
    // Only the G-band multicast object was written, so the A-band value is still the preset one.
    EXPECT_EQ(sim_->value(kMcA), "s:\"Disable\"");
    EXPECT_EQ(sim_->value(kFragment), "i:2346");
    EXPECT_EQ(sim_->value(kRts), "i:2347");
}

TEST_F(PerformanceScreen, OtherModesLeaveOutWhatTheyDoNotUse)
{
    struct Case {
        const char* mode;
        const char* band;
        std::vector<std::string> sets;
    };
    // Each case's expected SETs are built in the table so they can be compared with the journal in
    // one check.
    const Case cases[] = {
        // WDS with AP: no connection or user limit.
        {"2", "0",
         {setLine({{kWMode, "i:6"}}),
          setLine({{kBeacon, "i:100"}, {kDtim, "i:1"}, {kPower, "i:1"}, {kWmm, "i:1"}, {kShortGI, "i:1"}, {kIgmp, "i:0"},
               {kRadioWave, "i:1"}, {kDataRate, "s:\"Auto\""}, {kLink, "i:0"}, {kAck, "i:64"}}),
          setLine({{kMcG, "s:\"Disable\""}})}},
        // Client on 5 GHz: no 802.11 mode, beacon, DTIM, data rate or IGMP
        // snooping; the A-band multicast rate.
        {"4", "1",
         {setLine({{kPower, "i:1"}, {kWmm, "i:1"}, {kShortGI, "i:1"}, {kRadioWave, "i:1"}, {kLink, "i:0"}, {kAck, "i:64"}}),
          setLine({{kMcA, "s:\"Disable\""}})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mode ") + c.mode);
        sim_->setValue(kApMode, 'i', c.mode);
        sim_->setValue(kBand, 'i', c.band);
        sim_->setValue(kWMode, 'i', c.band[0] == '1' ? "9" : "6");
        auto form = open();
        click(form->Bt_Apply_a);
        EXPECT_TRUE(dialogs_->shown.isEmpty());
        EXPECT_EQ(sets(), c.sets);
        EXPECT_EQ(status(*form), "Save OK!");
    }
}

TEST_F(PerformanceScreen, ARefusedMainWriteShowsSetError)
{
    auto form = open();
    // The error is injected after opening, so the reads succeed and only the main SET, which
    // includes kAck, is refused.
    sim_->injectError(kAck, 5);
    click(form->Bt_Apply_a);
    EXPECT_EQ(status(*form), "Set Error!");
    // Once the error is cleared, Refresh alone restores "Get OK!".
    sim_->injectError(kAck, 0);
    click(form->Bt_Refresh_a);
    EXPECT_EQ(status(*form), "Get OK!");
}

TEST_F(PerformanceScreen, AFailedReadIsNotReportedAsGetOk)
{
    // Injected before the form exists, the error hits the opening read of kAck. The test checks
    // only that some status other than "Get OK!" is shown.
    sim_->injectError(kAck, 5);
    auto form = open();
    EXPECT_NE(status(*form), "Get OK!");
    EXPECT_FALSE(status(*form).isEmpty());
}

}  // namespace
