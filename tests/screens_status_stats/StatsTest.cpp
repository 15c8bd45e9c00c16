// Status \ Stats \ Ethernet and Status \ Stats \ WLAN against the simulated
// access point. One form pattern serves both screens, so every test runs
// over both with each screen's variables and texts.
#include "ScreenFixture.h"
#include "ScreenLauncher.h"
#include "Static.h"
#include "Statwlan.h"
#include "VtEdit.h"
#include "VtListView.h"
#include "VtMessages.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Enterprise subtree root that both screens share; the counter rows and the clear command for each
// screen sit below it.
const std::string kRoot = "1.3.6.1.4.1.28687.10.37.40";

// Describes one screen for the parameterized fixture, which reaches it through screen(): how to
// build and open the form, where its counters live on the device, and every text the tests compare
// verbatim.
struct Screen {
    const char* caption;
    // Builds a standalone form that the test owns; the fixture's open() shows it, which runs the
    // first read.
    std::function<std::unique_ptr<CounterForm>()> create;
    std::function<void()> openFromMenu;  // runs the menu command; the form is closed by the test
    // OpensFromItsMenuCommand reads this while the menu command is still running and expects null
    // once the command has returned.
    std::function<CounterForm*()> open;  // the screen's process-wide reference
    std::string counterRow;              // counter OIDs are counterRow + "<column>.1"
    // Column of the first counter, so counter i sits at column firstColumn + i: Ethernet uses
    // columns 1 to 6 and WLAN uses 19 to 29.
    int firstColumn;
    // Group box titles in findChildren order; the first box must contain the first counter edit
    // and the second box the last.
    const char* groups[2];
    std::vector<const char*> labels;  // in the order of the boxes
    // Object names of the counter edits, in the same order as labels; their count sets how many
    // counter OIDs are read, written and expected.
    std::vector<const char*> names;
    // Clear writes i:1 here; the simulator reads it back as i:0 afterwards.
    std::string clearOid;
    const char* loadOk;
    const char* loadError;
    const char* refreshing;  // "" when the screen shows nothing
    const char* refreshOk;
    const char* refreshError;
    // "" when clearing shows no text of its own; the status then still holds the previous refresh
    // text.
    const char* clearing;
    const char* clearOk;

    // Example for WLAN with i = 2: column 19 + 2 = 21, giving counterRow + "21.1", that is kRoot +
    // ".5.2.2.1.1.1.21.1".
    std::string counterOid(size_t i) const { return counterRow + std::to_string(firstColumn + i) + ".1"; }
};

// Ethernet has six counters in columns 1 to 6 and its clear command in column 16; the texts,
// including odd spellings and trailing spaces, must match the form exactly.
const Screen kEthernet = {
    "Status \\ Stats \\ Ethernet",
    [] { return std::make_unique<TFM_Static>(); },
    [] { openScreen<TFM_Static, FM_Static>(); },
    [] { return static_cast<CounterForm*>(FM_Static); },
    kRoot + ".5.2.1.1.1.1.",
    1,
    {"Transmitted Count", "Recieved Count"},
    {"Transmitted Packet Count", "Trasmitted Bytes Count", "Dropped Packet Count ", "Received Packet Count ",
     "Received Bytes Count ", "Dropped Packet Count"},
    {"Ed_TranPCount", "Edt_TransBCount", "Edt_DropPCount", "Edt_RecPacCount", "Edt_RecByCount", "Edt_DropPacCount"},
    kRoot + ".5.2.1.1.1.1.16.1",
    "Ethernet Info Get OK!",
    "Ethernet Info Get Error!",
    "",
    "Refresh Ethernet Info OK!",
    "Refresh Ethernet Info Error!",
    "Ethernet Info is Clearing!",
    "Clear Ethernet Info is OK!",
};

// WLAN has eleven counters in columns 19 to 29 and its clear command in column 30; the caption
// keeps its trailing space.
const Screen kWlan = {
    "Status \\ Stats \\ WLAN ",
    [] { return std::make_unique<TFM_StatWLAN>(); },
    [] { openScreen<TFM_StatWLAN, FM_StatWLAN>(); },
    [] { return static_cast<CounterForm*>(FM_StatWLAN); },
    kRoot + ".5.2.2.1.1.1.",
    19,
    {"Transmitted Count ", "Received Count"},
    {"Transmitted Packet Count", "Trasmitted Bytes Count", "Dropped Packet Count", "Transmition Retry Count",
     "Received Packet Count ", "Received Bytes Count ", "Dropped Packet Count", "Received CRC Count",
     "Received Decryption Error Count", "Received MIC Error Count", "Received PHY Error Count"},
    {"Ed_TranPCount", "Edt_TransBCount", "Edt_DropPCount", "Ed_TranReCount", "Edt_RecPacCount", "Edt_RecByCount",
     "Edt_DropPacCount", "Edt_RecCRCCount", "Edt_RecDecErrCount", "Edt_RecMICErrCount", "Edt_RecPHYErrCount"},
    kRoot + ".5.2.2.1.1.1.30.1",
    "Wlan Info Get OK!",
    "Wlan Info Get Error!",
    "Wlan Info Refresh...",
    "Refresh Wlan Info OK!",
    "Refresh Wlan Info Error!",
    "",
    "Clear Wlan Info OK!",
};

// Each TEST_P runs once per Screen pointer; sim_ is used from static members, so simulator state
// carries over from test to test unless SetUp resets it.
class StatsScreen : public ScreenTest, public ::testing::WithParamInterface<const Screen*> {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Tests inject error 5 on the first counter OID and on the clear OID; error 0 brings back
        // normal answers, so every test starts with requests that succeed.
        sim_->injectError(screen().counterOid(0), 0);
        sim_->injectError(screen().clearOid, 0);
        // Gives distinct values 1000, 1001, … so a box that shows the wrong counter is caught.
        setCounters(1000);
        // Clears the setup writes so the journal holds only the form's own requests.
        sim_->clearJournal();
    }

    static const Screen& screen() { return *GetParam(); }

    // Counter i holds base + i.
    static void setCounters(int base)
    {
        for (size_t i = 0; i < screen().names.size(); ++i)
            sim_->setValue(screen().counterOid(i), 'i', std::to_string(base + static_cast<int>(i)));
    }

    // Texts of the form's counter edits in Counters() order, ready to compare with counting() or
    // repeated().
    static std::vector<std::string> shown(const CounterForm& form)
    {
        std::vector<std::string> texts;
        for (VtEdit* e : form.Counters())
            texts.push_back(e->text().toStdString());
        return texts;
    }

    // Expected texts after setCounters(base): for Ethernet, base 3 gives "3" to "8".
    static std::vector<std::string> counting(int base)
    {
        std::vector<std::string> texts;
        for (size_t i = 0; i < screen().names.size(); ++i)
            texts.push_back(std::to_string(base + static_cast<int>(i)));
        return texts;
    }

    // One copy of text per counter, for example "" after a failed load or "0" after a clear.
    static std::vector<std::string> repeated(const char* text)
    {
        return std::vector<std::string>(screen().names.size(), text);
    }

    // Reads panel 0, the only panel the status bar has.
    static std::string status(const CounterForm& form) { return form.StatusBar1->panelText(0).toStdString(); }

    // When this returns, the initial read has already finished, because the tests check its status
    // straight away.
    std::unique_ptr<CounterForm> open()
    {
        auto form = screen().create();
        showActive(form.get());
        return form;
    }
};

TEST_P(StatsScreen, OpensWithTheCountersInTheirGroups)
{
    auto form = open();
    EXPECT_EQ(form->windowTitle().toStdString(), screen().caption);
    // The single read on opening has filled the boxes with 1000 + i.
    EXPECT_EQ(shown(*form), counting(1000));
    EXPECT_EQ(status(*form), screen().loadOk);
    EXPECT_EQ(form->StatusBar1->panelCount(), 1);
    EXPECT_EQ(form->Btn_Refresh->text(), "Refresh");
    EXPECT_EQ(form->Btn_Clear->text(), "Clear");
    EXPECT_FALSE(form->CB_Clear->isVisible());

    ASSERT_EQ(form->Counters().size(), screen().names.size());
    std::vector<QWidget*> order;
    for (size_t i = 0; i < screen().names.size(); ++i) {
        VtEdit* box = form->Counters()[i];
        SCOPED_TRACE(screen().names[i]);
        EXPECT_EQ(box->objectName().toStdString(), screen().names[i]);
        EXPECT_EQ(buddyCaption(form.get(), box).toStdString(), screen().labels[i]);
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_FALSE(box->hasFrame());
        order.push_back(box);
    }
    const QList<QGroupBox*> groups = form->findChildren<QGroupBox*>();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0]->title().toStdString(), screen().groups[0]);
    EXPECT_EQ(groups[1]->title().toStdString(), screen().groups[1]);
    // The first counter is in the first group and the last counter is in the second.
    EXPECT_TRUE(groups[0]->isAncestorOf(form->Counters().front()));
    EXPECT_TRUE(groups[1]->isAncestorOf(form->Counters().back()));

    order.push_back(form->Btn_Refresh);
    order.push_back(form->Btn_Clear);
    // Only the first box is passed here; the loop below walks Tab through the rest of the boxes,
    // then Refresh, then Clear.
    expectTabOrderAndFixedSize(form.get(), {order.front()});
    order.front()->setFocus(Qt::TabFocusReason);
    for (size_t i = 1; i < order.size(); ++i) {
        QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(form->focusWidget(), order[i]) << i;
    }

    // Opening sends exactly one GET that names every counter OID in column order, and nothing
    // else.
    std::string get = "GET v2c";
    for (size_t i = 0; i < screen().names.size(); ++i)
        get += " " + screen().counterOid(i);
    EXPECT_EQ(sim_->journal(), std::vector<std::string>{get});
}

// With the device refusing the read, opening fills no counter; a refresh
// that fails keeps the counts shown.
TEST_P(StatsScreen, AFailedReadLeavesTheBoxesAsTheyWere)
{
    // One refused OID fails the whole GET, so no box gets a value.
    sim_->injectError(screen().counterOid(0), 5);
    auto form = open();
    EXPECT_EQ(status(*form), screen().loadError);
    EXPECT_EQ(shown(*form), repeated(""));

    sim_->injectError(screen().counterOid(0), 0);
    click(form->Btn_Refresh);
    EXPECT_EQ(status(*form), screen().refreshOk);
    EXPECT_EQ(shown(*form), counting(1000));

    // The device now holds 2000 + i, but the refresh fails, so the boxes must still show 1000 + i.
    setCounters(2000);
    sim_->injectError(screen().counterOid(0), 5);
    click(form->Btn_Refresh);
    EXPECT_EQ(status(*form), screen().refreshError);
    EXPECT_EQ(shown(*form), counting(1000));
    EXPECT_TRUE(sets().empty());
}

TEST_P(StatsScreen, ClearResetsTheDeviceCountersAndRefreshShowsTheNewCounts)
{
    auto form = open();
    click(form->Btn_Clear);
    // Clear sends one SET with the value 1.
    EXPECT_EQ(sets(), std::vector<std::string>{"SET v2c " + screen().clearOid + "=i:1"});
    // The boxes show 0 straight after the clear, with no read of the device.
    EXPECT_EQ(shown(*form), repeated("0"));
    EXPECT_EQ(status(*form), screen().clearOk);
    for (size_t i = 0; i < screen().names.size(); ++i)
        EXPECT_EQ(sim_->value(screen().counterOid(i)), "i:0") << screen().names[i];
    EXPECT_EQ(sim_->value(screen().clearOid), "i:0") << "the command reads back idle";

    // New counts after the clear show up only through Refresh.
    setCounters(3);
    click(form->Btn_Refresh);
    EXPECT_EQ(shown(*form), counting(3));
    EXPECT_EQ(status(*form), screen().refreshOk);
}

// A clear the device refuses: the counts it still holds stay on screen with
// the request's error text, and no success text.
TEST_P(StatsScreen, ARefusedClearKeepsTheCounters)
{
    auto form = open();
    sim_->injectError(screen().clearOid, 5);
    click(form->Btn_Clear);
    EXPECT_EQ(shown(*form), counting(1000));
    // The status shows the generic text for error 5 instead of the screen's clearOk.
    EXPECT_EQ(status(*form), VtMapOutcome(5).second);
    // The device counters were not reset.
    EXPECT_EQ(sim_->value(screen().counterOid(0)), "i:1000");
}

// What the user sees while the blocking requests run: the WLAN screen marks
// a refresh and disables both buttons; the Ethernet screen marks a clear.
TEST_P(StatsScreen, TextsAndButtonsWhileTheRequestsRun)
{
    auto form = open();
    std::string atLoad, atSave;
    bool refreshEnabled = true, clearEnabled = true;
    // Requests block, so these hooks capture the status and the button states at the moment each
    // request starts.
    form->CounterRequest->BeforeLoad = [&] {
        atLoad = status(*form);
        refreshEnabled = form->Btn_Refresh->isEnabled();
        clearEnabled = form->Btn_Clear->isEnabled();
    };
    form->ClearRequest->BeforeSave = [&] { atSave = status(*form); };

    click(form->Btn_Refresh);
    // Only WLAN sets a refreshing text; for Ethernet the status still shows loadOk from opening,
    // and the buttons stay enabled.
    const bool marked = *screen().refreshing != '\0';
    EXPECT_EQ(atLoad, marked ? screen().refreshing : screen().loadOk);
    EXPECT_EQ(refreshEnabled, !marked);
    EXPECT_EQ(clearEnabled, !marked);
    // Both buttons are enabled again once the refresh has ended.
    EXPECT_TRUE(form->Btn_Refresh->isEnabled());
    EXPECT_TRUE(form->Btn_Clear->isEnabled());

    click(form->Btn_Clear);
    // Ethernet shows its clearing text; WLAN shows nothing, so the status still holds refreshOk
    // from the refresh above.
    EXPECT_EQ(atSave, *screen().clearing ? screen().clearing : screen().refreshOk);
}

TEST_P(StatsScreen, OpensFromItsMenuCommand)
{
    std::vector<std::string> seen;
    // Fires inside the event loop of the menu command, reads the global form, and closes it so
    // that openFromMenu returns.
    QTimer::singleShot(0, [&] {
        CounterForm* form = screen().open();
        ASSERT_TRUE(form);
        seen = shown(*form);
        form->close();
    });
    screen().openFromMenu();
    EXPECT_EQ(screen().open(), nullptr);
    EXPECT_EQ(seen, counting(1000));
    EXPECT_TRUE(dialogs_->shown.isEmpty());
}

// Runs every test for both screens, with the suffix "Ethernet" or "Wlan" in the test name.
INSTANTIATE_TEST_SUITE_P(Counters, StatsScreen, ::testing::Values(&kEthernet, &kWlan),
                         [](const ::testing::TestParamInfo<const Screen*>& info) {
                             return info.param == &kEthernet ? std::string("Ethernet") : std::string("Wlan");
                         });

}  // namespace
