// Status \ WDS Information against the simulated access point, which
// rebuilds its WDS table (two keys) when asked and answers the refresh write
// once it is ready. The visible list is rebuilt only from a completed walk.
#include "ScreenFixture.h"
#include "ScreenLauncher.h"
#include "VtListView.h"
#include "VtMessages.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"
#include "Wdsinfo.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

namespace {

// Root of the enterprise subtree; the radio values, the refresh command and the WDS table all sit
// below it.
const std::string kRoot = "1.3.6.1.4.1.28687.10.37.40";
// The channel and the band are read together in one GET on opening.
const std::string kChannel = kRoot + ".2.1.3.3.1.1.1.3.1";
const std::string kFrequency = kRoot + ".2.1.3.3.1.1.1.10.1";
// Writing i:1 makes the simulator rebuild the WDS table before it answers.
const std::string kRefresh = kRoot + ".2.1.3.3.5.1.1.1.1";
// The table is walked under this prefix; each row is keyed as .1.<slot>.
const std::string kPeers = kRoot + ".2.1.3.3.5.2.1";

// One row of the simulated WDS table; row is the slot, which is the second key, and authentication
// and rssi are raw integers that the list turns into text.
struct Peer {
    int row;
    const char* mac;
    int authentication;
    int rssi;
    const char* name;
    const char* status;
};

using Rows = std::vector<std::vector<std::string>>;

class WdsInformationScreen : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Removes the refusal injected by ARefusedRefreshWriteKeepsTheRows; delay 0 makes the
        // simulator answer at once.
        sim_->injectError(kRefresh, 0);
        sim_->control("delay 0");
        sim_->setValue(kChannel, 'i', "6");
        sim_->setValue(kFrequency, 's', "2.4");
        // The second peer has authentication 0 and rssi 0, which kDefaultRows shows as empty
        // cells.
        setPeers({{1, "00A0C5220001", 7, 57, "north", "on"}, {2, "00A0C5220002", 0, 0, "south", "off"}});
        sim_->clearJournal();
    }

    static void setPeers(const std::vector<Peer>& peers)
    {
        // Empties the table first so rows from the defaults or an earlier call cannot remain.
        sim_->control("table empty " + kPeers);
        for (const Peer& p : peers) {
            // For example, slot 2 puts its MAC at kPeers + ".2.1.2"; columns 2, 4, 5, 7 and 9 hold
            // MAC, authentication, RSSI, name and status.
            const std::string row = ".1." + std::to_string(p.row);
            sim_->setValue(kPeers + ".2" + row, 'x', p.mac);
            sim_->setValue(kPeers + ".4" + row, 'i', std::to_string(p.authentication));
            sim_->setValue(kPeers + ".5" + row, 'i', std::to_string(p.rssi));
            sim_->setValue(kPeers + ".7" + row, 's', p.name);
            sim_->setValue(kPeers + ".9" + row, 's', p.status);
        }
    }

    // Opens the screen and waits for its first refresh to end.
    static std::unique_ptr<TFM_WDSInfo> open()
    {
        auto form = std::make_unique<TFM_WDSInfo>();
        showActive(form.get());
        // The first refresh starts on its own when the form is shown.
        EXPECT_TRUE(waitUntil([&] { return !form->Refreshing; }));
        return form;
    }

    static Rows shownRows(const TFM_WDSInfo& form) { return listedRows(form.WDS_ClientListView); }

    static std::string status(const TFM_WDSInfo& form) { return form.StatusBar1->panelText(0).toStdString(); }
};

// Authentication 7 shows as "wpa2-psk", RSSI 57 as "57%", and status "on"/"off" as "On"/"Off"; 0
// for either number gives an empty cell.
const Rows kDefaultRows = {{"north", "00A0C5220001", "wpa2-psk", "57%", "On"},
                           {"south", "00A0C5220002", "", "", "Off"}};

TEST_F(WdsInformationScreen, OpensWithTheChannelLineAndListsThePeers)
{
    auto form = open();
    EXPECT_EQ(form->windowTitle(), "Status \\ WDS Information");
    EXPECT_EQ(form->Lb_Channel->text(), "6");
    EXPECT_EQ(form->Lb_Band->text(), "2.4");
    // Each caption only has to appear on some label of the form.
    for (const char* text : {"WDS Information", "Channel : ", "(", "GHZ", ")"}) {
        bool found = false;
        for (QLabel* l : form->findChildren<QLabel*>())
            found = found || l->text() == text;
        EXPECT_TRUE(found) << text;
    }
    struct Column {
        const char* caption;
        int width;
    };
    // The Status caption keeps its trailing space.
    const Column columns[] = {{"Name", 100}, {"MAC", 145}, {"Authentication", 130}, {"Signal", 120}, {"Status ", 80}};
    ASSERT_EQ(form->WDS_ClientListView->columnCount(), 5);
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(form->WDS_ClientListView->columnCaption(c).toStdString(), columns[c].caption);
        EXPECT_EQ(form->WDS_ClientListView->columnWidth(c), columns[c].width) << columns[c].caption;
    }
    EXPECT_EQ(form->Btn_Refresh->text(), "Refresh");
    EXPECT_EQ(form->Btn_Close->text(), "Close");
    EXPECT_FALSE(form->IfGetInfo1->isVisible());
    EXPECT_FALSE(form->WDS_ListView->isVisible());
    expectTabOrderAndFixedSize(form.get(), {form->WDS_ClientListView, form->Btn_Refresh, form->Btn_Close});

    EXPECT_EQ(status(*form), "OK");
    EXPECT_EQ(shownRows(*form), kDefaultRows);

    // Radio read, refresh write, then the walk with both keys in each OID.
    const auto journal = sim_->journal();
    // At least four requests are needed; only the first two walk steps are checked.
    ASSERT_GE(journal.size(), 4u);
    EXPECT_EQ(journal[0], "GET v2c " + kChannel + " " + kFrequency);
    EXPECT_EQ(journal[1], "SET v2c " + kRefresh + "=i:1");
    // rfind at 0 checks a prefix: the walk starts at columns .2 and .3 of the table.
    EXPECT_EQ(journal[2].rfind("GETNEXT v2c " + kPeers + ".2 " + kPeers + ".3 ", 0), 0u) << journal[2];
    // The next step continues from index .1.1, the first row.
    EXPECT_EQ(journal[3].rfind("GETNEXT v2c " + kPeers + ".2.1.1 " + kPeers + ".3.1.1 ", 0), 0u) << journal[3];

    click(form->Btn_Close);
    EXPECT_FALSE(form->isVisible());
}

// One peer per slot, in slot order; the list keeps that order.
TEST_F(WdsInformationScreen, RowsShowWhatThePeerHasAndSkipFreeSlots)
{
    struct Case {
        const char* what;
        Peer peer;
        std::vector<std::string> row;  // empty: not listed
    };
    // Status "empty" marks a free slot that is not listed; a status other than on/off gives an
    // empty Status cell, and an all-zero MAC gives an empty MAC cell.
    const Case cases[] = {
        {"link on", {1, "00A0C5220001", 7, 57, "north", "on"}, {"north", "00A0C5220001", "wpa2-psk", "57%", "On"}},
        {"free slot", {2, "00A0C5220009", 7, 57, "gone", "empty"}, {}},
        {"link off", {3, "00A0C5220003", 3, 12, "south", "off"}, {"south", "00A0C5220003", "wpa-eap", "12%", "Off"}},
        {"other status",
         {4, "00A0C5220004", 9, 57, "east", "up"},
         {"east", "00A0C5220004", "wpa2-auto-psk", "57%", ""}},
        {"no signal", {5, "00A0C5220005", 1, 0, "west", "on"}, {"west", "00A0C5220005", "opensystem", "", "On"}},
        {"no authentication", {6, "00A0C5220006", 0, 40, "up", "on"}, {"up", "00A0C5220006", "", "40%", "On"}},
        {"no MAC address", {7, "000000000000", 4, 40, "down", "off"}, {"down", "", "wpa-psk", "40%", "Off"}},
    };
    std::vector<Peer> peers;
    Rows expected;
    for (const Case& c : cases) {
        peers.push_back(c.peer);
        if (!c.row.empty())
            expected.push_back(c.row);
    }
    setPeers(peers);
    auto form = open();
    const Rows shown = shownRows(*form);
    EXPECT_EQ(shown, expected);
    // r advances only for listed cases, so each shown row is matched with the case that produced
    // it.
    for (size_t i = 0, r = 0; i < std::size(cases); ++i) {
        if (cases[i].row.empty())
            continue;
        SCOPED_TRACE(cases[i].what);
        ASSERT_LT(r, shown.size());
        EXPECT_EQ(shown[r++], cases[i].row);
    }
}

// "Refresh" keeps the rows shown until the new walk has completed, then
// shows the peers the device reports now; pressed again meanwhile it starts
// nothing.
TEST_F(WdsInformationScreen, RefreshKeepsTheRowsUntilTheNewWalkCompleted)
{
    auto form = open();
    ASSERT_EQ(shownRows(*form), kDefaultRows);
    setPeers({{4, "00A0C5220044", 7, 80, "new", "on"}});
    // Delays the answers so the in-progress status and rows can be watched.
    sim_->control("delay 20");

    click(form->Btn_Refresh);
    EXPECT_EQ(status(*form), "Refresh WDS Info...");
    click(form->Btn_Refresh);  // ignored: a refresh is under way
    bool keptMeanwhile = true, sawGetOk = false;
    // Polls until "OK"; every earlier poll checks that the old rows are still shown and notes
    // whether "Get Ok!" appeared.
    ASSERT_TRUE(waitUntil([&] {
        const std::string s = status(*form);
        sawGetOk = sawGetOk || s == "Get Ok!";
        if (s != "OK")
            keptMeanwhile = keptMeanwhile && shownRows(*form) == kDefaultRows;
        return s == "OK";
    }, 10000));
    EXPECT_TRUE(keptMeanwhile);
    EXPECT_TRUE(sawGetOk);
    EXPECT_EQ(shownRows(*form), (Rows{{"new", "00A0C5220044", "wpa2-psk", "80%", "On"}}));
    EXPECT_EQ(sets().size(), 2u) << "one write on opening, one for both presses of Refresh";
}

// The device refuses the refresh write: the error follows "Get timed out!",
// nothing is walked and the list keeps its rows.
TEST_F(WdsInformationScreen, ARefusedRefreshWriteKeepsTheRows)
{
    auto form = open();
    sim_->injectError(kRefresh, 5);
    sim_->clearJournal();
    click(form->Btn_Refresh);
    ASSERT_TRUE(waitUntil([&] { return !form->Refreshing; }));
    // The error text for code 5 is appended right after "Get timed out!".
    EXPECT_EQ(status(*form), "Get timed out!" + VtMapOutcome(5).second);
    EXPECT_EQ(shownRows(*form), kDefaultRows);
    // No request may be a GETNEXT, because the walk runs only after an accepted refresh write.
    for (const std::string& line : sim_->journal())
        EXPECT_EQ(line.rfind("GETNEXT", 0), std::string::npos) << line;
}

TEST_F(WdsInformationScreen, OpensFromItsMenuCommand)
{
    size_t rows = 0;
    // Runs inside the event loop of openScreen, waits for the first refresh, and closes the form
    // so that openScreen returns.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(FM_WDSInfo);
        EXPECT_TRUE(waitUntil([&] { return !FM_WDSInfo->Refreshing; }));
        rows = static_cast<size_t>(FM_WDSInfo->WDS_ClientListView->rowCount());
        FM_WDSInfo->close();
    });
    openScreen<TFM_WDSInfo, FM_WDSInfo>();
    // Closing the form resets the global reference.
    EXPECT_EQ(FM_WDSInfo, nullptr);
    EXPECT_EQ(rows, kDefaultRows.size());
    EXPECT_TRUE(dialogs_->shown.isEmpty());
}

}  // namespace
