// Home \ Wireless against the simulated access point: the form as loaded for
// each mode, band and country, the SSID checks, the channel and width rules,
// the Authentication lists, and exactly what each Save writes in which order.
#include "WirelessFixture.h"
#include "VtEdit.h"
#include "VtListView.h"
#include "VtRequest.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

using namespace wirelesstest;

// Opens the screen against the simulator's default state and checks every caption, list, default
// and enabled state, the tab order, the hidden multi-SSID table, and the exact sequence of reads
// made on opening.
TEST_F(WirelessScreen, OpensInAccessPointModeWithTheLoadSequenceInOrder)
{
    auto form = open();
    EXPECT_EQ(form->windowTitle(), "Home \\ Wireless");
    ASSERT_EQ(form->PageControl1->count(), 1);
    EXPECT_EQ(form->PageControl1->tabText(0), "IEEE 802.11");
    EXPECT_EQ(form->Bt_Apply->text(), "Save");
    EXPECT_EQ(form->Bt_Refresh->text(), "Refresh");
    EXPECT_EQ(form->Bt_Close->text(), "Close");
    EXPECT_EQ(form->GroupBox1->title(), "Wireless Network Settings");

    EXPECT_EQ(items(form->CB_Band), (QStringList{"2.4GHz", "5GHz"}));
    EXPECT_EQ(form->CB_Band->currentText(), "2.4GHz");
    // The band is shown from the device but cannot be changed on this screen.
    EXPECT_FALSE(form->CB_Band->isEnabled());
    // The default simulated country is not Japan; the Japan test sets "JP" to make this row
    // appear.
    EXPECT_TRUE(form->CB_Applicaiton->isHidden()) << "outside Japan";
    EXPECT_EQ(items(form->CB_APMode), (QStringList{"Access Point", "WDS with AP", "WDS", "Wireless Client"}));
    EXPECT_EQ(form->CB_APMode->currentText(), "Access Point");
    EXPECT_EQ(form->Ed_SSID->text(), "office-ap");
    EXPECT_EQ(form->CB_SsidBroadcast->currentText(), "Enable");
    EXPECT_EQ(form->CB_AuSc->currentText(), "Disable");
    // The channel list comes from the device's channel list variable rather than a fixed table:
    // with that list emptied, 2.4 GHz offers thirteen channels, and a later test makes channel 12
    // selectable by putting it in the list.
    EXPECT_EQ(items(form->CB_Chanal), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
    EXPECT_EQ(form->CB_Chanal->currentText(), "6");
    EXPECT_EQ(items(form->CB_ChannelWidth), (QStringList{"20MHz", "Auto 20/40 MHz"}));
    EXPECT_EQ(form->CB_ChannelWidth->currentText(), "Auto 20/40 MHz");
    EXPECT_EQ(items(form->CB_SecurityMode),
              (QStringList{"Open System", "Share Key", "WPA-Personal", "WPA-Enterprise", "802.1x"}));
    EXPECT_EQ(form->CB_SecurityMode->currentText(), "Open System");
    EXPECT_EQ(form->CB_dot11Encryption->currentText(), "Disable");
    // Each pointer is cast to QWidget* so the braced list has a single element type for the
    // range-for.
    for (QWidget* w : {static_cast<QWidget*>(form->CB_APMode), static_cast<QWidget*>(form->Ed_SSID),
                       static_cast<QWidget*>(form->CB_SsidBroadcast), static_cast<QWidget*>(form->CB_AuSc),
                       static_cast<QWidget*>(form->CB_Chanal), static_cast<QWidget*>(form->CB_ChannelWidth)})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();

    // Open System shows the key settings; every other group waits for its
    // controls or its mode.
    EXPECT_FALSE(form->GroupBox5->isHidden());
    // In Open System mode the key group stays visible even though encryption is off; its controls
    // are disabled rather than hidden, which is why Tab skips them below.
    EXPECT_EQ(form->GroupBox5->title(), "Key settings");
    for (QGroupBox* g : {form->GroupBox6, form->GroupBox3, form->GroupBox4, form->GroupBox7})
        EXPECT_TRUE(g->isHidden()) << g->objectName().toStdString();

    // Pairs a field with the text expected on the label tied to it.
    struct Caption {
        QWidget* field;
        const char* caption;
    };
    // Captions are checked even for fields that are hidden or disabled here (Application, Key
    // Index, WPA Mode), so a label exists whatever the visibility.
    for (const Caption& c : {Caption{form->CB_Band, "Wireless Band"}, Caption{form->CB_Applicaiton, "Application"},
                             Caption{form->CB_APMode, "Mode"}, Caption{form->Ed_SSID, "SSID"},
                             Caption{form->CB_SsidBroadcast, "SSID Visibility"},
                             Caption{form->CB_AuSc, "Auto Channel Scan"},
                             Caption{form->CB_Chanal, "Wireless Channel"},
                             Caption{form->CB_ChannelWidth, "Channel Width"},
                             Caption{form->CB_SecurityMode, "Authentication"},
                             Caption{form->CB_dot11Encryption, "Encryption"},
                             Caption{form->CB_DefaultKey, "Key Index"}, Caption{form->CB_WPAMode, "WPA Mode"}})
        EXPECT_EQ(buddyCaption(form.get(), c.field), c.caption);
    // Without encryption the key controls are disabled and Tab passes them.
    expectTabOrderAndFixedSize(form.get(),
                               {form->CB_APMode, form->Ed_SSID, form->CB_SsidBroadcast, form->CB_AuSc,
                                form->CB_Chanal, form->CB_ChannelWidth, form->CB_SecurityMode,
                                form->CB_dot11Encryption, form->Bt_Apply, form->Bt_Refresh, form->Bt_Close});

    // The hidden multi-SSID table: every slot, with this screen's labels.
    ASSERT_EQ(form->LV_Multi2->rowCount(), 8);
    // The first slot mirrors the main radio settings, so it carries the loaded SSID "office-ap".
    EXPECT_EQ(form->LV_Multi2->rowCells(0), (QStringList{"1", "1", "Enabled", "office-ap", "Disabled",
                                                         "Open System", "Disabled", "First", "", "0", "Auto", "",
                                                         "ASCII"}));
    // Column 1 numbers the slots from 1, so the eighth row (index 7) reads "8".
    EXPECT_EQ(form->LV_Multi2->cell(7, 1), "8");
    EXPECT_EQ(form->CB_APArryStatus->currentText(), "Enable");

    // The journal is reduced to a comparable list: WDS peer lines are counted and dropped, every
    // GETNEXT becomes "(walk)", and the first GETNEXT is kept whole for a closer check.
    std::vector<std::string> gets;
    int walkSteps = 0;
    int peerSteps = 0;
    std::string firstStep;
    for (const std::string& line : sim_->journal()) {
        // The WDS peer walk runs asynchronously beside the reads.
        if (line.find(kPeerEntry) != std::string::npos) {
            // Peer steps may land anywhere among the other reads, so they are counted rather than
            // placed in the expected order.
            ++peerSteps;
            continue;
        }
        // rfind with position 0 only matches at the start, making this a prefix test.
        if (line.rfind("GETNEXT ", 0) == 0) {
            // The post-increment compares the old count, so only the very first GETNEXT is stored.
            if (walkSteps++ == 0)
                firstStep = line;
            gets.push_back("(walk)");
        } else {
            gets.push_back(line);
        }
    }
    // std::unique collapses runs of equal entries, so the nine consecutive walk steps become a
    // single "(walk)"; two identical GET lines in a row would also collapse into one.
    gets.erase(std::unique(gets.begin(), gets.end()), gets.end());
    // The table walk sits after the three clone reads and before the AP array read; any reordering
    // of the load fails here.
    EXPECT_EQ(gets, (std::vector<std::string>{
                        getLine({kModeStatus}),
                        getLine({kLimit}),
                        getLine({kVlan}),
                        getLine({kIndoorWdsList}),
                        getLine({kIndoorList}),
                        getLine({kOutdoorList}),
                        getLine({kCountry}),
                        getLine({kApplication}),
                        getLine({kSsid, kBroadcast, kChannel, kAList, kAutoScan, kApMode, kBand, kWidth}),
                        getLine({kBaseChannel}),
                        getLine({kGList, kGWdsList}),
                        getLine({kWMode}),
                        getLine({kMultiState}),
                        getLine({kAuth, kKeyIndex, kEncryption}),
                        getLine({keyType(1), keyValue(1)}),
                        getLine({keyType(2), keyValue(2)}),
                        getLine({keyType(3), keyValue(3)}),
                        getLine({keyType(4), keyValue(4)}),
                        getLine({kPassphrase, kCipher, kGroupInterval, kRekeyControl, kRekeyWeek, kRekeyStart,
                                 kRekeyHours, kRekeyPassphrase}),
                        getLine({kNetProtect, kRadiusServer, kRadiusPort, kRadiusSecret, kRadiusInterval}),
                        getLine({kCloneStatus}),
                        getLine({kCloneScan}),
                        getLine({kCloneSource, kCloneMac}),
                        "(walk)",
                        getLine({kApArray}),
                    }));
    // Eight rows plus the one step past the last row, which tells the walk the table has ended.
    EXPECT_EQ(walkSteps, 9) << "eight rows, then the step that leaves the table";
    EXPECT_EQ(peerSteps, 9) << "the WDS peer walk: eight slots and the end";
    // The status bar keeps the last message posted, which comes from the clone address read rather
    // than from the last read in the journal.
    EXPECT_EQ(status(*form), "Get OK!") << "the clone address read";
    // The first walk step asks for columns 2 through 12 of the table entry in one request, eleven
    // columns in all.
    std::string columns = "GETNEXT v2c";
    for (int c = 2; c <= 12; ++c)
        columns += " " + kMultiEntry + "." + std::to_string(c);
    EXPECT_EQ(firstStep, columns);
    // Opening only reads: no SET and no message box.
    EXPECT_TRUE(sets().empty());
    EXPECT_TRUE(dialogs_->shown.isEmpty());
}

// Each refused SSID: the message with caption "Warning", the box cleared
// and focused, and nothing written. A space inside is accepted.
TEST_F(WirelessScreen, SsidChecksRefuseInOrder)
{
    // One refused or accepted SSID and the warning it should raise.
    struct Case {
        QString ssid;
        const char* message;  // null: accepted
    };
    // The cases run in order against one form; an accented Latin letter is refused with the same
    // message as Chinese characters.
    const Case cases[] = {
        {QString(), "Please Input SSID."},
        {QStringLiteral(" lobby"), "The first character and last character can't be blank."},
        {QStringLiteral("lobby "), "The first character and last character can't be blank."},
        {QStringLiteral(" "), "The first character and last character can't be blank."},
        {QStringLiteral("caf\u00e9"), "Don't support chinese character !"},
        {QStringLiteral("\u65e0\u7ebf"), "Don't support chinese character !"},
        {QStringLiteral("guest lobby"), nullptr},
    };
    // The form is reused across cases, and each case clears dialogs and journal so its checks see
    // only its own Save.
    auto form = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ssid.toStdString());
        dialogs_->clear();
        sim_->clearJournal();
        typeInto(form->Ed_SSID, c.ssid);
        click(form->Bt_Apply);
        if (!c.message) {
            EXPECT_TRUE(dialogs_->shown.isEmpty());
            // An accepted SSID gives exactly two writes: the radio SET carrying the new SSID, then
            // the Open System authentication SET.
            EXPECT_EQ(sets(), (std::vector<std::string>{apRadioSet("guest lobby"), openSystemSet()}));
            EXPECT_EQ(status(*form), "Setting Success!");
            continue;
        }
        expectOneBox(c.message, "Warning");
        // A refusal empties the box rather than trimming it.
        EXPECT_EQ(form->Ed_SSID->text(), "");
        EXPECT_EQ(QApplication::focusWidget(), form->Ed_SSID);
        EXPECT_TRUE(form->Bt_Apply->isEnabled());
        // A refused SSID sends nothing to the device, not even a read.
        EXPECT_TRUE(sim_->journal().empty());
    }
}

// Only the device can put 33 characters in the box: shown whole, refused
// first of all; the user can neither type nor paste past 32.
TEST_F(WirelessScreen, OverlongSsidFromTheDeviceIsRefusedAndTheBoxStopsAt32)
{
    // The device value bypasses the edit's input limit, so the loaded text keeps all 33
    // characters.
    sim_->setValue(kSsid, 's', std::string(33, 'a'));
    auto form = open();
    EXPECT_EQ(form->Ed_SSID->text().size(), 33);
    click(form->Bt_Apply);
    expectOneBox("The Max Length of SSID is 32.!", "Warning");
    EXPECT_EQ(form->Ed_SSID->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), form->Ed_SSID);
    EXPECT_TRUE(sets().empty());

    // Typing 33 characters keeps the first 32.
    typeInto(form->Ed_SSID, QString(33, QLatin1Char('t')));
    EXPECT_EQ(form->Ed_SSID->text(), QString(32, QLatin1Char('t')));

    typeInto(form->Ed_SSID, QString());
    QApplication::clipboard()->setText(QString(33, QLatin1Char('p')));
    QTest::keyClick(form->Ed_SSID, Qt::Key_V, Qt::ControlModifier);
    // Only an upper bound is checked: the paste may be cut to 32 or refused outright.
    EXPECT_LE(form->Ed_SSID->text().size(), 32) << "a paste cannot make the SSID longer than 32";
    QApplication::clipboard()->setText(QString(32, QLatin1Char('p')));
    QTest::keyClick(form->Ed_SSID, Qt::Key_V, Qt::ControlModifier);
    // Either outcome of the first paste ends here with 32 'p': an empty box takes the 32-character
    // paste whole, and a box already holding 32 'p' stays at the limit.
    EXPECT_EQ(form->Ed_SSID->text(), QString(32, QLatin1Char('p')));
}

TEST_F(WirelessScreen, ChannelWidthFollowsModeChannelAnd80211Mode)
{
    // One device state and the width it should produce: the current width text and whether the
    // user may change it.
    struct Case {
        const char* what;
        const char* apMode;
        const char* channel;
        const char* channelList;
        const char* wifiMode;
        const char* width;
        bool enabled;
    };
    // Modes 1 and 4 are Access Point and Wireless Client, as the mode list order shows; an empty
    // channel list falls back to thirteen 2.4 GHz channels, so channel 13 is still selectable in
    // the second case.
    const Case cases[] = {
        {"client mode", "4", "6", "1 2 3 4 5 6 7 8 9 10 11", "6", "Auto 20/40 MHz", false},
        {"channel 13 with 11n", "1", "13", "", "6", "20MHz", false},
        {"mixed g and b", "1", "6", "1 2 3 4 5 6 7 8 9 10 11", "3", "20MHz", false},
        {"11n on channel 6", "1", "6", "1 2 3 4 5 6 7 8 9 10 11", "6", "Auto 20/40 MHz", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim_->setValue(kApMode, 'i', c.apMode);
        sim_->setValue(kChannel, 'i', c.channel);
        sim_->setValue(kAList, 's', c.channelList);
        sim_->setValue(kWMode, 'i', c.wifiMode);
        // Each case sets all four values it depends on before opening a fresh form, so values left
        // behind by the previous case do not matter.
        auto form = open();
        EXPECT_EQ(form->CB_Chanal->currentText(), c.channel);
        EXPECT_EQ(form->CB_ChannelWidth->currentText(), c.width);
        EXPECT_EQ(form->CB_ChannelWidth->isEnabled(), c.enabled);
    }

    // Choosing a narrow channel forces 20 MHz; a wide one frees the choice.
    auto form = open();
    // Channel 11 is wide enough that the width stays free.
    choose(form->CB_Chanal, QStringLiteral("11"));
    EXPECT_TRUE(form->CB_ChannelWidth->isEnabled());
    // A thirteen-entry list is needed so that channel 12 is offered at all.
    sim_->setValue(kAList, 's', "1 2 3 4 5 6 7 8 9 10 11 12 13");
    form = open();
    // Channel 12 forces the width to 20MHz and locks the box.
    choose(form->CB_Chanal, QStringLiteral("12"));
    EXPECT_EQ(form->CB_ChannelWidth->currentText(), "20MHz");
    EXPECT_FALSE(form->CB_ChannelWidth->isEnabled());
    // Going back to a wide channel unlocks the box; the width text is not checked after this.
    choose(form->CB_Chanal, QStringLiteral("1"));
    EXPECT_TRUE(form->CB_ChannelWidth->isEnabled());
}

TEST_F(WirelessScreen, ChannelListsByBandModeAndApplication)
{
    // The expected channel list, the selected channel and the number of modes for one band, mode,
    // country and application.
    struct Case {
        const char* what;
        const char* band;
        const char* apMode;
        const char* country;
        const char* application;
        const char* channel;
        QStringList channels;
        const char* selected;
        int modes;
    };
    // With every list emptied each case shows its fallback list: four channels for 5 GHz WDS,
    // nineteen for the 5 GHz access point or Japan indoor, eleven for Japan outdoor with only two
    // modes, and thirteen for 2.4 GHz.
    const Case cases[] = {
        {"2.4 GHz, empty list", "0", "1", "US", "1", "6",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"}, "6", 4},
        {"5 GHz WDS, empty WDS list", "1", "3", "US", "1", "40", {"36", "40", "44", "48"}, "40", 4},
        {"5 GHz access point, empty indoor list", "1", "1", "US", "1", "44",
         {"36", "40", "44", "48", "52", "56", "60", "64", "100", "104", "108", "112", "116", "120", "124", "128",
          "132", "136", "140"},
         "44", 4},
        {"Japan 5 GHz outdoor, empty outdoor list", "1", "1", "JP", "2", "116",
         {"100", "104", "108", "112", "116", "120", "124", "128", "132", "136", "140"}, "116", 2},
        {"Japan 5 GHz indoor uses the indoor list", "1", "1", "JP", "1", "36",
         {"36", "40", "44", "48", "52", "56", "60", "64", "100", "104", "108", "112", "116", "120", "124", "128",
          "132", "136", "140"},
         "36", 4},
        {"a channel not in the list selects the first", "0", "1", "US", "1", "14",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"}, "1", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim_->setValue(kBand, 'i', c.band);
        sim_->setValue(kApMode, 'i', c.apMode);
        sim_->setValue(kCountry, 's', c.country);
        sim_->setValue(kApplication, 'i', c.application);
        sim_->setValue(kChannel, 'i', c.channel);
        // Every list is emptied so each case shows the fallback rather than a device list.
        for (const std::string& list : {kAList, kIndoorList, kIndoorWdsList, kOutdoorList})
            sim_->setValue(list, 's', "");
        auto form = open();
        EXPECT_EQ(items(form->CB_Chanal), c.channels);
        // In the last case channel 14 is absent from the thirteen 2.4 GHz channels, so the first
        // entry is selected.
        EXPECT_EQ(form->CB_Chanal->currentText(), c.selected);
        EXPECT_EQ(form->CB_APMode->count(), c.modes);
    }

    // Auto scan shows the channel it chose, and the list cannot be changed.
    sim_->setValue(kBand, 'i', "0");
    // The mode, application and emptied lists left by the last loop case still apply here.
    sim_->setValue(kCountry, 's', "US");
    sim_->setValue(kAutoScan, 'i', "1");
    sim_->setValue(kChannel, 'i', "6");
    // The base channel differs from the configured one so the check can tell which one auto scan
    // displays: it shows 11, the base channel.
    sim_->setValue(kBaseChannel, 'i', "11");
    auto form = open();
    EXPECT_EQ(form->CB_Chanal->currentText(), "11");
    // Turning auto scan off is enough to unlock the channel list, without a Save.
    EXPECT_FALSE(form->CB_Chanal->isEnabled());
    choose(form->CB_AuSc, QStringLiteral("Disable"));
    EXPECT_TRUE(form->CB_Chanal->isEnabled());
}

// Japan on 5 GHz: the outdoor application offers two modes and the outdoor
// channels; choosing the indoor one brings back all four and the indoor list.
// Saving writes the application before the radio.
TEST_F(WirelessScreen, JapanApplicationRebuildsModesAndChannelsAndIsWritten)
{
    // Japan on 5 GHz with the outdoor application (2) and Wireless Client mode (4), using a
    // three-entry outdoor list that contains the loaded channel 104.
    sim_->setValue(kBand, 'i', "1");
    sim_->setValue(kCountry, 's', "JP");
    sim_->setValue(kApplication, 'i', "2");
    sim_->setValue(kApMode, 'i', "4");
    sim_->setValue(kOutdoorList, 's', "100 104 108");
    sim_->setValue(kChannel, 'i', "104");
    auto form = open();
    EXPECT_FALSE(form->CB_Applicaiton->isHidden());
    EXPECT_EQ(buddyCaption(form.get(), form->CB_Applicaiton), "Application");
    EXPECT_EQ(items(form->CB_Applicaiton), (QStringList{"Concurrent 11a/n on W52/W53/W56 for indoor",
                                                        "Concurrent 11a/n on W56 for outdoor"}));
    // The device value is one above the index: application 2 selects index 1, the outdoor entry.
    EXPECT_EQ(form->CB_Applicaiton->currentIndex(), 1);
    EXPECT_EQ(items(form->CB_APMode), (QStringList{"Access Point", "Wireless Client"}));
    EXPECT_EQ(form->CB_APMode->currentText(), "Wireless Client");
    // A non-empty outdoor list is used as given instead of the eleven-channel fallback.
    EXPECT_EQ(items(form->CB_Chanal), (QStringList{"100", "104", "108"}));

    // Choosing the indoor application rebuilds both the mode list and the channel list at once.
    choose(form->CB_Applicaiton, QStringLiteral("Concurrent 11a/n on W52/W53/W56 for indoor"));
    EXPECT_EQ(form->CB_APMode->count(), 4);
    // After the rebuild the selection returns to the loaded mode, not to the new list's first
    // entry.
    EXPECT_EQ(form->CB_APMode->currentText(), "Wireless Client") << "the loaded mode is chosen again";
    EXPECT_EQ(items(form->CB_Chanal).first(), "36");

    choose(form->CB_APMode, QStringLiteral("Access Point"));
    sim_->clearJournal();
    click(form->Bt_Apply);
    const auto writes = sets();
    ASSERT_GE(writes.size(), 1u);
    // The indoor entry at index 0 goes out as 1 in a SET of its own, ahead of every other write.
    EXPECT_EQ(writes[0], setLine({{kApplication, "i:1"}}));
    EXPECT_EQ(status(*form), "Setting Success!");
    EXPECT_EQ(sim_->value(kApplication), "i:1");

    // Outside Japan the application row stays hidden and is never written.
    sim_->setValue(kCountry, 's', "US");
    form = open();
    EXPECT_TRUE(form->CB_Applicaiton->isHidden());
    sim_->clearJournal();
    click(form->Bt_Apply);
    EXPECT_EQ(status(*form), "Setting Success!");
    // Every SET line is searched for the application variable.
    for (const std::string& line : sets())
        EXPECT_EQ(line.find(kApplication), std::string::npos) << line;
}

// The form fits the rows it shows: hiding the application row makes it lower.
TEST_F(WirelessScreen, FormHeightFollowsTheVisibleRows)
{
    // Both forms stay open together; the second differs only by country.
    auto us = open();
    sim_->setValue(kCountry, 's', "JP");
    auto jp = open();
    EXPECT_LT(us->height(), jp->height());
}

// Access point -> WDS with multi-SSID on: the warning when the mode is
// chosen; the save switches multi-SSID off before the radio, writes the
// radio without auto scan, and turns the AP array off.
TEST_F(WirelessScreen, WdsModeWithMultiSsidWarnsAndSwitchesItOffFirst)
{
    // Multi-SSID is on before the form opens, so the load sets the shared flag below.
    sim_->setValue(kMultiState, 'i', "1");
    auto form = open();
    // MultiSsidOn is a static on the form class, so its value outlives any single form.
    EXPECT_TRUE(TFM_Wirless::MultiSsidOn);
    // Multi-SSID drops Share Key from the access point list.
    EXPECT_EQ(items(form->CB_SecurityMode), (QStringList{"Open System", "WPA-Personal", "WPA-Enterprise", "802.1x"}))
        << "no shared key beside multi-SSID";

    // The warning comes as soon as the mode is chosen; auto scan is forced off and locked for WDS.
    choose(form->CB_APMode, QStringLiteral("WDS"));
    expectOneBox(kMultiOff, "Warning");
    EXPECT_EQ(form->CB_AuSc->currentText(), "Disable");
    EXPECT_FALSE(form->CB_AuSc->isEnabled());
    // The WDS list ignores multi-SSID and keeps Share Key.
    EXPECT_EQ(items(form->CB_SecurityMode), (QStringList{"Open System", "Share Key", "WPA-Personal"}));

    dialogs_->clear();
    sim_->clearJournal();
    // The warning is not repeated at Save time.
    click(form->Bt_Apply);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    EXPECT_EQ(status(*form), "Setting Success!");
    // Multi-SSID goes off first; the radio SET then leaves out auto scan, channel list and band.
    // The unchanged "Auto 20/40 MHz" width is written as 2 and WDS as mode 3. A SET with no
    // variables comes between the delete-all and the AP array write.
    EXPECT_EQ(sets(), (std::vector<std::string>{
                          setLine({{kMultiState, "i:0"}}),
                          setLine({{kSsid, "s:\"office-ap\""},
                                   {kBroadcast, "i:1"},
                                   {kChannel, "i:6"},
                                   {kApMode, "i:3"},
                                   {kWidth, "i:2"}}),
                          openSystemSet(),
                          setLine({{kDeleteAll, "i:1"}}),
                          "SET v2c",
                          setLine({{kApArray, "i:0"}}),
                      }));
    // The full Refresh after the writes shows the device's new state.
    EXPECT_EQ(form->Ed_APModeChange->text(), "changed");
    // The multi-SSID box reads Disable because the Refresh reads state 0 back from the device.
    EXPECT_EQ(form->CB_MultEnable->currentText(), "Disable");
    // The shared flag follows the state read back, not only the chosen mode.
    EXPECT_FALSE(TFM_Wirless::MultiSsidOn);
    EXPECT_EQ(form->CB_APMode->currentText(), "WDS");
    // ARP spoofing prevention stays visible in WDS, unlike the client save below.
    EXPECT_TRUE(seam_.arpSpoofingVisible);
}

// Before the first Save only: choosing WDS with AP warns when a multi-SSID
// row uses WPA-Enterprise or 802.1X.
TEST_F(WirelessScreen, WdsWithApWarnsAboutEnterpriseRulesBeforeTheFirstSave)
{
    // Rows 1..4 get authentications 1..4: open, shared and personal only.
    sim_->control("table fill " + kMultiEntry + " 4");
    // None of the four filled rows uses an enterprise authentication, so the first choice raises
    // no warning.
    auto form = open();
    choose(form->CB_APMode, QStringLiteral("WDS with AP"));
    EXPECT_TRUE(dialogs_->shown.isEmpty());

    // 5, 9 and 10 are the WPA-Enterprise and 802.1x values in the pair table further down; 7 must
    // warn as well.
    for (int auth : {5, 7, 9, 10}) {
        SCOPED_TRACE(auth);
        // Changes one further cell of the multi-SSID table to the authentication under test.
        sim_->setValue(kMultiEntry + ".5.1.3", 'i', std::to_string(auth));
        // The table is read only when the form opens, so a fresh form is needed to see the changed
        // cell.
        form = open();
        dialogs_->clear();
        choose(form->CB_APMode, QStringLiteral("WDS with AP"));
        expectOneBox(kEnterpriseRules, "Warning");
    }

    // Once Save was pressed the warning is not shown again.
    dialogs_->clear();
    // Even a Save refused by the SSID check counts as the first Save for this warning.
    typeInto(form->Ed_SSID, QString());
    click(form->Bt_Apply);  // refused: empty SSID
    // Leaving the mode and returning raises no enterprise warning; the one box is the SSID refusal
    // from the Save, since dialogs were cleared before it.
    choose(form->CB_APMode, QStringLiteral("Access Point"));
    choose(form->CB_APMode, QStringLiteral("WDS with AP"));
    expectOneBox("Please Input SSID.", "Warning");
}

// A client-mode save leaves broadcast, channel and auto scan out of the
// radio write, then writes the 2.4 GHz mixed mode and turns the AP array off,
// and hides "ARP Spoofing Prevention". An access point save shows it again
// and writes neither.
TEST_F(WirelessScreen, ClientSaveWritesItsExtrasAndHidesArpSpoofing)
{
    // The loaded 802.11 mode is 2, so the client save's write of 6 is a change rather than the
    // loaded value.
    sim_->setValue(kWMode, 'i', "2");
    auto form = open();
    // No warning because multi-SSID is off in the default state.
    choose(form->CB_APMode, QStringLiteral("Wireless Client"));
    EXPECT_TRUE(dialogs_->shown.isEmpty()) << "multi-SSID is off";
    EXPECT_EQ(form->CB_SsidBroadcast->currentText(), "Enable");
    EXPECT_FALSE(form->CB_SsidBroadcast->isEnabled());
    EXPECT_EQ(form->CB_AuSc->currentText(), "Enable");
    EXPECT_FALSE(form->CB_AuSc->isEnabled());
    EXPECT_FALSE(form->CB_Chanal->isEnabled());
    EXPECT_EQ(form->CB_ChannelWidth->currentText(), "Auto 20/40 MHz");
    EXPECT_FALSE(form->CB_ChannelWidth->isEnabled());
    // Client mode offers only Open System and WPA-Personal.
    EXPECT_EQ(items(form->CB_SecurityMode), (QStringList{"Open System", "WPA-Personal"}));

    sim_->clearJournal();
    click(form->Bt_Apply);
    EXPECT_EQ(status(*form), "Setting Success!");
    // The clone status is switched off before the radio. The radio SET carries only SSID, mode 4
    // and width 2, and the 802.11 mode and AP array writes come last.
    EXPECT_EQ(sets(), (std::vector<std::string>{
                          setLine({{kCloneStatus, "i:0"}}),
                          setLine({{kSsid, "s:\"office-ap\""}, {kApMode, "i:4"}, {kWidth, "i:2"}}),
                          openSystemSet(),
                          setLine({{kWMode, "i:6"}}),
                          setLine({{kApArray, "i:0"}}),
                      }));
    // Hidden only after a client save; the access point save below shows it again.
    EXPECT_FALSE(seam_.arpSpoofingVisible);

    // The radio SET is followed by the authentication SET and the full
    // Refresh, before the two extras.
    const auto journal = sim_->journal();
    // std::find returns end() when a line is missing, so if both lines were absent the iterators
    // would be equal and the check would fail.
    const auto radioRead = std::find(journal.begin(), journal.end(),
                                     getLine({kSsid, kBroadcast, kChannel, kAList, kAutoScan, kApMode, kBand, kWidth}));
    const auto wmodeWrite = std::find(journal.begin(), journal.end(), setLine({{kWMode, "i:6"}}));
    // Shows the extras come after the full Refresh read of the radio variables.
    EXPECT_LT(radioRead, wmodeWrite);

    // Back to access point mode with a fresh form: the save then writes only radio and
    // authentication, with no clone, 802.11 mode or AP array writes.
    sim_->setValue(kApMode, 'i', "1");
    form = open();
    sim_->clearJournal();
    click(form->Bt_Apply);
    // A single AP-mode save does not undo the setting left by the client save before it.
    EXPECT_EQ(sets(), (std::vector<std::string>{apRadioSet(), openSystemSet()}));
    EXPECT_TRUE(seam_.arpSpoofingVisible);
}

// A refused radio write: "Setting error!", no Refresh, the user's entries
// stay. Refresh then reads every radio variable again.
TEST_F(WirelessScreen, RefusedRadioWriteKeepsTheEntries)
{
    // The SSID and channel are both changed so it is visible that neither is reverted by the
    // failure.
    auto form = open();
    typeInto(form->Ed_SSID, QStringLiteral("renamed"));
    choose(form->CB_Chanal, QStringLiteral("11"));
    // Makes the simulator refuse writes to the SSID variable; the 0 given later removes the error.
    sim_->injectError(kSsid, 5);
    sim_->clearJournal();
    click(form->Bt_Apply);
    EXPECT_EQ(status(*form), "Setting error!");
    EXPECT_EQ(form->Ed_SSID->text(), "renamed");
    EXPECT_EQ(form->CB_Chanal->currentText(), "11");
    EXPECT_TRUE(form->Bt_Apply->isEnabled());
    // The authentication SET is still sent after the radio SET fails; only the Refresh reads are
    // skipped.
    EXPECT_EQ(sim_->journal(), (std::vector<std::string>{apRadioSet("renamed", "11"), openSystemSet()}))
        << "no read follows a failed branch";
    // The refused write leaves the device's stored SSID unchanged.
    EXPECT_EQ(sim_->value(kSsid), "s:\"office-ap\"");

    // Clears the injected error so the Refresh reads succeed.
    sim_->injectError(kSsid, 0);
    sim_->clearJournal();
    // The Refresh button is enabled again once its reads finish.
    click(form->Bt_Refresh);
    EXPECT_TRUE(form->Bt_Refresh->isEnabled());
    EXPECT_EQ(form->Ed_SSID->text(), "office-ap");
    EXPECT_EQ(form->CB_Chanal->currentText(), "6");
    const auto journal = sim_->journal();
    EXPECT_NE(std::find(journal.begin(), journal.end(),
                        getLine({kSsid, kBroadcast, kChannel, kAList, kAutoScan, kApMode, kBand, kWidth})),
              journal.end());
    EXPECT_NE(std::find(journal.begin(), journal.end(), getLine({kAuth, kKeyIndex, kEncryption})), journal.end());
    // Neither the Refresh nor the failed Save reads the multi-SSID table.
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                            [](const std::string& l) { return l.find(kMultiEntry) != std::string::npos; }),
              0)
        << "the multi-SSID table is read on opening only";
    EXPECT_TRUE(sets().empty());
}

TEST_F(WirelessScreen, AuthenticationListsByModeAndMultiSsid)
{
    // The Authentication and WPA mode lists expected for one mode and multi-SSID state, and
    // whether the WPA mode box is enabled.
    struct Case {
        const char* apMode;
        const char* multi;
        QStringList authentication;
        QStringList wpaModes;
        bool wpaEnabled;
    };
    // All three WPA modes, in list order.
    const QStringList all = {"AUTO(WPA or WPA2)", "WPA2 Only", "WPA Only"};
    // Multi-SSID removes Share Key only in modes 1 and 2. WDS (3) keeps WPA2 Only alone and locks
    // the box; WDS with AP (2) drops WPA Only.
    const Case cases[] = {
        {"1", "0", {"Open System", "Share Key", "WPA-Personal", "WPA-Enterprise", "802.1x"}, all, true},
        {"1", "1", {"Open System", "WPA-Personal", "WPA-Enterprise", "802.1x"}, all, true},
        {"2", "0", {"Open System", "Share Key", "WPA-Personal"}, {"AUTO(WPA or WPA2)", "WPA2 Only"}, true},
        {"2", "1", {"Open System", "WPA-Personal"}, {"AUTO(WPA or WPA2)", "WPA2 Only"}, true},
        {"3", "0", {"Open System", "Share Key", "WPA-Personal"}, {"WPA2 Only"}, false},
        {"3", "1", {"Open System", "Share Key", "WPA-Personal"}, {"WPA2 Only"}, false},
        {"4", "0", {"Open System", "WPA-Personal"}, all, true},
        {"4", "1", {"Open System", "WPA-Personal"}, all, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mode ") + c.apMode + ", multi-SSID " + c.multi);
        sim_->setValue(kApMode, 'i', c.apMode);
        sim_->setValue(kMultiState, 'i', c.multi);
        auto form = open();
        EXPECT_EQ(items(form->CB_SecurityMode), c.authentication);
        EXPECT_EQ(items(form->CB_WPAMode), c.wpaModes);
        // Each case opens a fresh form, because the lists are built when the device values are
        // loaded.
        EXPECT_EQ(form->CB_WPAMode->isEnabled(), c.wpaEnabled);
    }
}

// The device's dot11Authentication selects the pair by the table; a value
// the mode's lists cannot show falls back by mode.
TEST_F(WirelessScreen, DeviceAuthenticationSelectsThePair)
{
    // One device dot11Authentication value and the Authentication and WPA mode pair it should
    // select.
    struct Case {
        const char* apMode;
        const char* multi;
        const char* value;
        const char* authentication;  // "" = no selection
        const char* wpaMode;
    };
    // In mode 1, values 4, 6 and 8 give WPA-Personal with WPA Only, WPA2 Only and AUTO. With
    // multi-SSID on, Share Key (2) is missing from the list, so nothing is selected in either box.
    // Mode 4 with 7 leaves Authentication empty yet selects WPA Only.
    const Case cases[] = {
        {"1", "0", "4", "WPA-Personal", "WPA Only"},
        {"1", "0", "6", "WPA-Personal", "WPA2 Only"},
        {"1", "0", "8", "WPA-Personal", "AUTO(WPA or WPA2)"},
        {"1", "0", "5", "WPA-Enterprise", "WPA Only"},
        {"1", "0", "9", "WPA-Enterprise", "AUTO(WPA or WPA2)"},
        {"1", "0", "10", "802.1x", "AUTO(WPA or WPA2)"},
        {"1", "0", "2", "Share Key", "AUTO(WPA or WPA2)"},
        {"1", "1", "2", "", ""},
        {"2", "0", "7", "Open System", "AUTO(WPA or WPA2)"},
        {"2", "0", "4", "Open System", "AUTO(WPA or WPA2)"},
        {"3", "0", "6", "WPA-Personal", "WPA2 Only"},
        {"3", "0", "8", "Open System", "WPA2 Only"},
        {"4", "0", "7", "", "WPA Only"},
        {"4", "0", "2", "Open System", "AUTO(WPA or WPA2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mode ") + c.apMode + ", multi-SSID " + c.multi + ", value " + c.value);
        sim_->setValue(kApMode, 'i', c.apMode);
        sim_->setValue(kMultiState, 'i', c.multi);
        sim_->setValue(kAuth, 'i', c.value);
        auto form = open();
        // A combo box with no selection reports an empty currentText, which the "" cases rely on.
        EXPECT_EQ(form->CB_SecurityMode->currentText(), c.authentication);
        EXPECT_EQ(form->CB_WPAMode->currentText(), c.wpaMode);
    }
}

// Going back to a WDS mode restores the Authentication last chosen in it;
// the access point lists show the device's choice again.
TEST_F(WirelessScreen, ModeFamiliesKeepTheirLastAuthentication)
{
    // Each WDS mode remembers its own Authentication separately from the other, while the access
    // point lists fall back to the device's value.
    auto form = open();
    choose(form->CB_APMode, QStringLiteral("WDS"));
    choose(form->CB_SecurityMode, QStringLiteral("WPA-Personal"));
    choose(form->CB_APMode, QStringLiteral("WDS with AP"));
    // WDS with AP has no remembered choice yet, so it shows the first entry.
    EXPECT_EQ(form->CB_SecurityMode->currentText(), "Open System") << "nothing chosen in WDS with AP yet";
    choose(form->CB_SecurityMode, QStringLiteral("Share Key"));
    choose(form->CB_APMode, QStringLiteral("Access Point"));
    EXPECT_EQ(form->CB_SecurityMode->currentText(), "Open System");
    choose(form->CB_APMode, QStringLiteral("WDS"));
    // The WPA-Personal chosen in WDS comes back, and the group title follows the mode.
    EXPECT_EQ(form->CB_SecurityMode->currentText(), "WPA-Personal");
    EXPECT_EQ(form->GroupBox3->title(), "WDS");
    choose(form->CB_APMode, QStringLiteral("WDS with AP"));
    // Share Key chosen earlier in WDS with AP is restored, independently of the WDS choice.
    EXPECT_EQ(form->CB_SecurityMode->currentText(), "Share Key");
    EXPECT_EQ(form->GroupBox3->title(), "WDS with AP");
}

// A device that does not answer: the form opens without a message, with
// what failed reads leave (empty boxes, the first mode, the 2.4 GHz default
// channels, no Authentication); a Save the user completes by hand reports
// "Setting error!". Requests are capped at 0.1 s per try.
TEST_F(WirelessScreen, SilentDeviceOpensEmptyAndSaveReportsTheError)
{
    // The destructor puts the cap back to 0 on every way out of the test.
    struct Uncap {
        ~Uncap() { VtSetTimeoutCapForTests(0); }
    } uncap;
    // The cap is set before open so every request made while opening is bounded.
    VtSetTimeoutCapForTests(10);
    // Set by hand beforehand to show that failed reads leave the flag as it was.
    TFM_Wirless::MultiSsidOn = true;
    sim_->setSilent(true);
    auto form = open();
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    EXPECT_EQ(status(*form), "Get Error!") << "the clone address read";
    EXPECT_EQ(form->Ed_SSID->text(), "");
    // With no band read, the band box has no selection.
    EXPECT_EQ(form->CB_Band->currentIndex(), -1);
    EXPECT_EQ(form->CB_APMode->currentText(), "Access Point");
    // A failed channel list read leaves the thirteen-channel 2.4 GHz fallback.
    EXPECT_EQ(items(form->CB_Chanal).size(), 13);
    EXPECT_EQ(form->CB_SecurityMode->currentIndex(), -1);
    EXPECT_TRUE(form->GroupBox5->isHidden());
    EXPECT_TRUE(form->GroupBox6->isHidden());
    EXPECT_EQ(form->LV_Multi2->rowCount(), 0);
    // Nothing was read, so the flag keeps the true set above.
    EXPECT_TRUE(TFM_Wirless::MultiSsidOn) << "a failed read keeps the last known state";

    typeInto(form->Ed_SSID, QStringLiteral("lab"));
    // Choosing Open System by hand brings back the key group the failed read left hidden.
    choose(form->CB_SecurityMode, QStringLiteral("Open System"));
    EXPECT_FALSE(form->GroupBox5->isHidden());
    choose(form->CB_dot11Encryption, QStringLiteral("Disable"));
    click(form->Bt_Apply);
    // The failed write keeps the typed SSID and shows no message box, only the status text.
    EXPECT_EQ(status(*form), "Setting error!");
    EXPECT_EQ(form->Ed_SSID->text(), "lab");
    EXPECT_TRUE(dialogs_->shown.isEmpty());
}

}  // namespace
