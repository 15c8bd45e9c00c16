// Status \ Client Information against the simulated access point, which
// rebuilds its client table when asked (every slot reads free meanwhile) and
// answers the refresh write once the table is ready. The list is walked only
// after that answer, once per refresh.
#include "Clientinfo.h"
#include "ScreenFixture.h"
#include "ScreenLauncher.h"
#include "VtListView.h"
#include "VtMessages.h"
#include "VtRequest.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

namespace {

// The OIDs the screen uses are all built from this root: the refresh write, the band read and the
// client table.
const std::string kRoot = "1.3.6.1.4.1.28687.10.37.40";
const std::string kRefresh = kRoot + ".2.1.3.3.4.1.1.1.1";
const std::string kBand = kRoot + ".2.1.3.3.1.1.1.34.1";
const std::string kClients = kRoot + ".2.1.3.3.4.2.1";

// One occupied slot of the simulated client table. The row is the slot index, not the listed
// position: slots 1 and 3 list as rows 1 and 2. Band and authentication are codes the screen turns
// into text (band 2 shows "G", band 3 "N"). A psm of 1 shows "On", 0 shows "Off", and any other
// value is shown as its number.
struct Station {
    int row;
    const char* mac;
    int band;
    int authentication;
    int rssi;
    int psm;
    const char* ssid;
};

using Rows = std::vector<std::vector<std::string>>;

class ClientInformationScreen : public ScreenTest {
protected:
    // Each test starts from the same device: the refresh write set to code 0, no answer delay,
    // band 0 and two stations in slots 1 and 3. The journal is cleared last, so a test sees only
    // the traffic its own screen causes.
    void SetUp() override
    {
        ScreenTest::SetUp();
        sim_->injectError(kRefresh, 0);
        sim_->control("delay 0");
        sim_->setValue(kBand, 'i', "0");
        setStations({{1, "0013CE1A2B01", 2, 6, 62, 1, "office"}, {3, "0013CE1A2B03", 3, 1, 38, 2, "guest"}});
        sim_->clearJournal();
    }

    // The time-out cap and the silent device are set by single tests; they are reset here, before
    // the base tear-down, so later tests get normal answers.
    void TearDown() override
    {
        VtSetTimeoutCapForTests(0);
        sim_->setSilent(false);
        ScreenTest::TearDown();
    }

    // The table is emptied first, so a case sees only its own stations; an empty vector leaves a
    // table with no occupied slot.
    static void setStations(const std::vector<Station>& stations)
    {
        sim_->control("table empty " + kClients);
        for (const Station& s : stations) {
            // The row suffix is the slot number, e.g. slot 3 gives ".3", so its MAC lands at
            // kClients + ".2.3".
            const std::string row = "." + std::to_string(s.row);
            sim_->setValue(kClients + ".2" + row, 'x', s.mac);
            sim_->setValue(kClients + ".3" + row, 'i', std::to_string(s.band));
            sim_->setValue(kClients + ".4" + row, 'i', std::to_string(s.authentication));
            sim_->setValue(kClients + ".5" + row, 'i', std::to_string(s.rssi));
            sim_->setValue(kClients + ".6" + row, 'i', std::to_string(s.psm));
            sim_->setValue(kClients + ".7" + row, 's', s.ssid);
        }
    }

    // Showing the form starts its first refresh at once, so callers must wait for idle() before
    // reading the list.
    static std::unique_ptr<TClientInformation> open()
    {
        auto form = std::make_unique<TClientInformation>();
        showActive(form.get());
        return form;
    }

    // Busy clears only when the whole refresh, including the walk or its failure, has ended.
    static bool idle(const TClientInformation& form) { return !form.Busy; }

    static Rows shownRows(const TClientInformation& form) { return listedRows(form.User_ListView); }

    static std::string status(const TClientInformation& form) { return form.StatusBar->panelText(0).toStdString(); }

    // Journal lines that start a walk of the client table.
    static int walksStarted(const std::vector<std::string>& journal)
    {
        // A walk starts with a GETNEXT on the bare MAC column; the space after ".2" excludes the
        // later steps, which carry a row suffix such as ".2.1". Thus each walk counts once, and
        // rfind(…, 0) == 0 is a starts-with test.
        int walks = 0;
        for (const std::string& line : journal)
            walks += line.rfind("GETNEXT v2c " + kClients + ".2 ", 0) == 0;
        return walks;
    }
};

TEST_F(ClientInformationScreen, OpensWithTheHeadingAndColumnsAndListsTheStations)
{
    auto form = open();
    EXPECT_EQ(form->windowTitle(), "Status \\ Client Information");
    // Right after the form opens, the first refresh is already running.
    EXPECT_FALSE(idle(*form)) << "the first refresh runs from the start";
    EXPECT_EQ(status(*form), "Detect Client Info...");
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }));

    struct Column {
        const char* caption;
        int width;
    };
    // Width 0 hides the Index column while it keeps its caption.
    const Column columns[] = {{"Index", 0},          {"SSID", 100}, {"MAC", 135},
                              {"Band", 120},         {"Authentication", 120},
                              {"Signal", 50},        {"Power Saving Mode", 50}};
    ASSERT_EQ(form->User_ListView->columnCount(), 7);
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(form->User_ListView->columnCaption(c).toStdString(), columns[c].caption);
        EXPECT_EQ(form->User_ListView->columnWidth(c), columns[c].width) << columns[c].caption;
    }
    EXPECT_EQ(form->Bt_Rfrsh->text(), "Refresh");
    EXPECT_EQ(form->Bt_Close->text(), "Close");
    for (QWidget* hidden : {static_cast<QWidget*>(form->IfGetInfo0), static_cast<QWidget*>(form->CB_Band),
                            static_cast<QWidget*>(form->ClientListView)})
        EXPECT_FALSE(hidden->isVisible());
    QStringList heading;
    // Each heading piece is a label of its own, so each is looked for separately among all labels.
    for (const char* text : {"Client Information ", "Station association", "(", "):"}) {
        bool found = false;
        for (QLabel* l : form->findChildren<QLabel*>())
            found = found || l->text() == text;
        EXPECT_TRUE(found) << text;
    }
    expectTabOrderAndFixedSize(form.get(), {form->User_ListView, form->Bt_Rfrsh, form->Bt_Close});

    EXPECT_EQ(status(*form), VtMapOutcome(0).second);
    EXPECT_EQ(form->Lb_Band->text(), "2.4GHZ");
    EXPECT_EQ(form->NumOfRecord->text(), "2");
    // Rows are numbered 1, 2 in table order, not by slot, and the psm code 2 appears as the
    // number.
    const Rows expected = {{"1", "office", "0013CE1A2B01", "G", "wpa2-psk", "62", "On"},
                           {"2", "guest", "0013CE1A2B03", "N", "opensystem", "38", "2"}};
    EXPECT_EQ(shownRows(*form), expected);

    const auto journal = sim_->journal();
    ASSERT_GE(journal.size(), 3u);
    // The band is read before the refresh write, and the table is walked exactly once after it.
    EXPECT_EQ(journal[0], "GET v2c " + kBand);
    EXPECT_EQ(journal[1], "SET v2c " + kRefresh + "=i:1");
    EXPECT_EQ(walksStarted(journal), 1);
}

TEST_F(ClientInformationScreen, ListsStationsNumberedWithoutFreeSlots)
{
    struct Case {
        const char* what;
        int band;
        std::vector<Station> stations;
        const char* bandText;
        Rows rows;
    };
    const Case cases[] = {
        {"free slot between two stations, power saving on, off and other",
         0,
         {{1, "001122334401", 0, 2, 10, 1, "a"}, {3, "001122334403", 1, 10, 20, 0, "b"},
          {5, "001122334405", 2, 11, 30, 2, "c"}},
         "2.4GHZ",
         {{"1", "a", "001122334401", "A", "sharedkey", "10", "On"},
          {"2", "b", "001122334403", "B", "802.1x/WEP", "20", "Off"},
          {"3", "c", "001122334405", "G", "WEP", "30", "2"}}},
        {"5 GHz, one station in a later slot",
         1,
         {{4, "001122334404", 3, 7, 55, 0, "five"}},
         "5GHZ",
         {{"1", "five", "001122334404", "N", "wpa2-eap", "55", "Off"}}},
        {"no station", 0, {}, "2.4GHZ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim_->setValue(kBand, 'i', std::to_string(c.band));
        setStations(c.stations);
        auto form = open();
        ASSERT_TRUE(waitUntil([&] { return idle(*form); }));
        EXPECT_EQ(form->Lb_Band->text().toStdString(), c.bandText);
        EXPECT_EQ(shownRows(*form), c.rows);
        EXPECT_EQ(form->NumOfRecord->text().toStdString(), std::to_string(c.rows.size()));
    }
}

// Neither "Close" nor the title-bar button nor Escape closes the dialog
// while its first refresh runs; once it has ended, "Close" does.
TEST_F(ClientInformationScreen, RefusesToCloseWhileTheFirstRefreshRuns)
{
    // With a 100 delay the first refresh is still running while all three ways of closing are
    // tried.
    sim_->control("delay 100");
    auto form = open();
    click(form->Bt_Close);
    form->close();
    form->reject();
    EXPECT_TRUE(form->isVisible());
    // The longer wait covers the delayed answers of the whole refresh.
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }, 10000));
    EXPECT_EQ(form->NumOfRecord->text(), "2");
    click(form->Bt_Close);
    EXPECT_FALSE(form->isVisible());
}

// The device refuses the refresh write: the error is shown after "Detect
// timed out!", nothing is walked, the count reads 0 and the dialog closes.
TEST_F(ClientInformationScreen, AFailedRefreshWriteEndsTheRefresh)
{
    sim_->injectError(kRefresh, 5);
    auto form = open();
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }));
    // The status joins "Detect timed out!" with the mapped text of the refusal code, here 5.
    EXPECT_EQ(status(*form), "Detect timed out!" + VtMapOutcome(5).second);
    EXPECT_EQ(form->NumOfRecord->text(), "0");
    EXPECT_EQ(form->User_ListView->rowCount(), 0);
    EXPECT_EQ(walksStarted(sim_->journal()), 0);
    click(form->Bt_Close);
    EXPECT_FALSE(form->isVisible());
}

// A device that does not answer at all: the refresh ends with the time-out
// after "Detect timed out!", and the dialog can be closed.
TEST_F(ClientInformationScreen, ASilentDeviceEndsTheRefreshWithTheTimeOut)
{
    VtSetTimeoutCapForTests(20);  // 0.2 s a try instead of 100 s
    sim_->setSilent(true);
    auto form = open();
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }));
    // Code -5 is the outcome mapped for a request that got no answer.
    EXPECT_EQ(status(*form), "Detect timed out!" + VtMapOutcome(-5).second);
    EXPECT_EQ(form->Lb_Band->text(), "") << "a band that could not be read is not named";
    EXPECT_EQ(form->NumOfRecord->text(), "0");
    click(form->Bt_Close);
    EXPECT_FALSE(form->isVisible());
}

// "Refresh" writes the command and walks once, after the device has
// answered the write; pressing it again meanwhile starts nothing.
TEST_F(ClientInformationScreen, RefreshWalksOnceAfterTheWriteIsAnswered)
{
    auto form = open();
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }));
    // Slots 2 and 6 replace the seeded table, so the listing can only come from the walk after
    // this refresh.
    setStations({{2, "0013CE1A2B02", 2, 4, 70, 1, "office"}, {6, "0013CE1A2B06", 2, 4, 40, 0, "office"}});
    sim_->clearJournal();

    click(form->Bt_Rfrsh);
    EXPECT_EQ(status(*form), "Detect Client Info...");
    EXPECT_EQ(form->User_ListView->rowCount(), 0) << "the list is emptied first";
    // This second press arrives while the refresh runs; sets() holding a single write below shows
    // it started nothing.
    click(form->Bt_Rfrsh);
    // The first step of the walk leaves only once the write was answered.
    bool writeAnswered = false;
    // Busy is sampled at the moment the first walk step appears in the journal; if the write
    // request is no longer busy then, the walk began only after the write was answered.
    ASSERT_TRUE(waitUntil([&] {
        const bool walking = walksStarted(sim_->journal()) > 0;
        if (walking)
            writeAnswered = !form->RefreshRequest->Busy;
        return walking;
    }));
    EXPECT_TRUE(writeAnswered);
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }));

    const auto journal = sim_->journal();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal[0], "SET v2c " + kRefresh + "=i:1");
    EXPECT_EQ(sets().size(), 1u);
    EXPECT_EQ(walksStarted(journal), 1);
    // Apart from the single write, every line is a step of the client-table walk, so a refresh
    // does not read the band again.
    for (size_t i = 1; i < journal.size(); ++i)
        EXPECT_EQ(journal[i].rfind("GETNEXT v2c " + kClients, 0), 0u) << journal[i];
    const Rows expected = {{"1", "office", "0013CE1A2B02", "G", "wpa-psk", "70", "On"},
                           {"2", "office", "0013CE1A2B06", "G", "wpa-psk", "40", "Off"}};
    EXPECT_EQ(shownRows(*form), expected);
    EXPECT_EQ(form->NumOfRecord->text(), "2");
}

TEST_F(ClientInformationScreen, OpensFromItsMenuCommand)
{
    std::string count;
    // The queued check runs while openScreen is still showing the screen. It waits for the first
    // refresh, records the count and closes the screen; openScreen then returns, and the global
    // pointer is null again.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(ClientInformation);
        EXPECT_TRUE(waitUntil([&] { return idle(*ClientInformation); }));
        count = ClientInformation->NumOfRecord->text().toStdString();
        ClientInformation->close();
    });
    openScreen<TClientInformation, ClientInformation>();
    EXPECT_EQ(ClientInformation, nullptr);
    EXPECT_EQ(count, "2");
    EXPECT_TRUE(dialogs_->shown.isEmpty());
}

}  // namespace
