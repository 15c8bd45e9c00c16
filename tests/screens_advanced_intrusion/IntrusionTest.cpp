// Advanced \ Intrusion against the simulated access point. The device lists
// the access points it has heard in its survey table; a refresh rescans (the
// rows are gone while it scans and come back when it answers), and each
// add-to variable moves the row it names into its class.
#include "Rogueap.h"
#include "ScreenFixture.h"
#include "ScreenLauncher.h"
#include "VtListView.h"
#include "VtMessages.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"
#include "Wait.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kRoot = "1.3.6.1.4.1.28687.10.37.40";
const std::string kRefresh = kRoot + ".3.4.4.1.0";
// Survey table base; the column number is appended after it, then "." and the row, so the channel
// of row 3 is kSurvey + ".3.3". kSurvey + ".3.1" is the first cell a walk reads, and the tests
// inject errors there to make a walk fail.
const std::string kSurvey = kRoot + ".3.4.4.4.1";
const std::string kAddtoValid = kRoot + ".3.4.4.5.0";
const std::string kAddtoNeighbor = kRoot + ".3.4.4.6.0";
const std::string kAddtoRouge = kRoot + ".3.4.4.7.0";
const std::string kAddtoNew = kRoot + ".3.4.4.8.0";
// Only the ".0" instances of these two are looked for, by expectNoPolicyWritten.
const std::string kPolicies = kRoot + ".3.4.4.9";
const std::string kPolicyRogue = kRoot + ".3.4.4.10";

struct AccessPoint {
    // Table index of the row; it is the value shown in the "Index" column and the value each
    // add-to write carries, whatever the list row is under a filter.
    int row;
    int channel;
    const char* bssid;
    int band;  // 2 N, 1 G, 4 B
    const char* ssid;
    const char* lastSeen;
    int type;    // 1 new, 2 valid, 3 neighborhood, 4 rogue
    int status;  // 2 up, 1 down
};

// Heard at the start of every test, in the device's order (channel, BSSID).
const std::vector<AccessPoint> kHeard = {
    {1, 1, "0013CE000001", 2, "office", "01/01/2010 00:10:00", 2, 2},
    {2, 6, "0013CE000002", 1, "cafe", "01/01/2010 00:11:00", 1, 2},
    {3, 6, "0013CE000003", 4, "lobby", "01/01/2010 00:12:00", 3, 1},
    {4, 11, "0013CE000004", 2, "free-wifi", "01/01/2010 00:13:00", 1, 2},
    {5, 11, "0013CE000005", 1, "evil-twin", "01/01/2010 00:14:00", 4, 2},
};

using Rows = std::vector<std::vector<std::string>>;

class IntrusionScreen : public ScreenTest {
protected:
    // Every test starts from the same state: answers without delay, refresh and walk answering
    // without error (code 0), the five rows of kHeard, and an empty journal so the setup writes
    // are not counted by sets().
    void SetUp() override
    {
        ScreenTest::SetUp();
        sim_->control("delay 0");
        for (const std::string& oid : {kRefresh, kSurvey + ".3.1"})
            sim_->injectError(oid, 0);
        setSurvey(kHeard);
        sim_->clearJournal();
    }

    void TearDown() override
    {
        VtSetTimeoutCapForTests(0);
        ScreenTest::TearDown();
    }

    // Empties the table first, so calling it again, as
    // EachSetAsButtonMovesTheCheckedEntryIntoItsClass does, drops the classes earlier writes
    // changed. The BSSID goes in as 'x', the numbers as 'i' and the texts as 's'.
    static void setSurvey(const std::vector<AccessPoint>& heard)
    {
        sim_->control("table empty " + kSurvey);
        for (const AccessPoint& ap : heard) {
            const std::string row = "." + std::to_string(ap.row);
            sim_->setValue(kSurvey + ".3" + row, 'i', std::to_string(ap.channel));
            sim_->setValue(kSurvey + ".5" + row, 'x', ap.bssid);
            sim_->setValue(kSurvey + ".8" + row, 'i', std::to_string(ap.band));
            sim_->setValue(kSurvey + ".9" + row, 's', ap.ssid);
            sim_->setValue(kSurvey + ".10" + row, 's', ap.lastSeen);
            sim_->setValue(kSurvey + ".11" + row, 'i', std::to_string(ap.type));
            sim_->setValue(kSurvey + ".12" + row, 'i', std::to_string(ap.status));
        }
    }

    // Shows the form and returns at once, while its first walk is still running, so callers see
    // the "Refresh..." state; openAndRead waits instead.
    static std::unique_ptr<TFM_RogueAP> open()
    {
        auto form = std::make_unique<TFM_RogueAP>();
        showActive(form.get());
        return form;
    }

    // The last walk has ended and no busy note is up.
    static bool idle(const TFM_RogueAP& form)
    {
        // All four must hold: MayClose alone is not enough after a "Set as" or "Detect", where the
        // refresh request or the note can still be pending.
        return TFM_RogueAP::MayClose && !form.SurveyRequest->Busy && !form.RefreshRequest->Busy &&
               !TFM_Waiting::current();
    }

    static std::unique_ptr<TFM_RogueAP> openAndRead()
    {
        auto form = open();
        // EXPECT rather than ASSERT, so a timeout is reported and the test still goes on with
        // whatever the form shows.
        EXPECT_TRUE(waitUntil([&] { return idle(*form); }));
        return form;
    }

    static std::string status(const TFM_RogueAP& form) { return form.StatusBar->panelText(0).toStdString(); }

    // Rows in view order under the current filter, one string per column as in kAllRows.
    static Rows shownRows(const TFM_RogueAP& form) { return listedRows(form.AP_UserListView); }

    // Class of each listed access point, as "BSSID class".
    static std::vector<std::string> classes(const TFM_RogueAP& form)
    {
        std::vector<std::string> out;
        for (const auto& row : shownRows(form))
            out.push_back(row[TFM_RogueAP::UserBssid] + " " + row[TFM_RogueAP::UserType]);
        return out;
    }

    static std::vector<std::string> listedBssids(const TFM_RogueAP& form)
    {
        std::vector<std::string> out;
        for (const auto& row : shownRows(form))
            out.push_back(row[TFM_RogueAP::UserBssid]);
        return out;
    }

    // Clicks the check box of the entry in list row `row`.
    static void tick(TFM_RogueAP& form, int row)
    {
        VtListView* list = form.AP_UserListView;
        const QModelIndex index = list->model()->index(row, 0);
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.rect = list->visualRect(index);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    }

    // List rows, in ascending order, whose box is checked under the current filter.
    static std::vector<int> checkedRows(const TFM_RogueAP& form)
    {
        std::vector<int> out;
        for (int r = 0; r < form.AP_UserListView->rowCount(); ++r)
            if (form.AP_UserListView->isChecked(r))
                out.push_back(r);
        return out;
    }

    // Builds a journal line as the simulator records it, e.g. set(kRefresh, 1) is "SET v2c " +
    // kRefresh + "=i:1".
    static std::string set(const std::string& oid, int value) { return "SET v2c " + oid + "=i:" + std::to_string(value); }

    // Checks every journaled SET so far, not only the last, for either policy variable.
    static void expectNoPolicyWritten()
    {
        for (const std::string& line : sets())
            for (const std::string& policy : {kPolicies + ".0", kPolicyRogue + ".0"})
                EXPECT_EQ(line.find(policy), std::string::npos) << line;
    }

    // Records, when the refresh write has been answered, whether the busy
    // note is up with its lines and the form locked.
    struct NoteWatch {
        std::vector<std::string> seen;
    };
    // The lambda keeps references to form and watch, so both must live as long as the refresh
    // request may still call AfterSave. Each answered refresh adds one entry, so a count of
    // entries is also a count of refresh answers.
    static void watchBusyNote(TFM_RogueAP& form, NoteWatch& watch)
    {
        form.RefreshRequest->AfterSave = [&form, &watch] {
            TFM_Waiting* note = TFM_Waiting::current();
            watch.seen.push_back(!note ? "no note"
                                       : (note->isVisible() ? "shown " : "hidden ") + note->Label2->text().toStdString() +
                                             " / " + note->Label3->text().toStdString() +
                                             (form.isEnabled() ? ", form enabled" : ", form locked"));
        };
    }

    // Controls expected to be disabled while a save or scan is running and enabled again after the
    // walk or after a failure.
    static std::vector<QWidget*> lockedControls(const TFM_RogueAP& form)
    {
        return {form.Btn_Detect,      form.Btn_SetValid,    form.Btn_SetNeigh,    form.Btn_SetRogue,
                form.Btn_SetNew,      form.Btn_Apply,       form.CB_OperatorType, form.AP_UserListView,
                form.RB_MarkAllValid, form.RB_MarkAllRogue, form.CheckBox_SelectAll};
    }
};

// The list as drawn from kHeard: band 2, 1 and 4 become "N", "G" and "B", type and status become
// words, and the last column repeats the table index.
const Rows kAllRows = {
    {"valid", "N", "1", "office", "0013CE000001", "01/01/2010 00:10:00", "up", "1"},
    {"new", "G", "6", "cafe", "0013CE000002", "01/01/2010 00:11:00", "up", "2"},
    {"neighborhood", "B", "6", "lobby", "0013CE000003", "01/01/2010 00:12:00", "down", "3"},
    {"new", "N", "11", "free-wifi", "0013CE000004", "01/01/2010 00:13:00", "up", "4"},
    {"rogue", "G", "11", "evil-twin", "0013CE000005", "01/01/2010 00:14:00", "up", "5"},
};

TEST_F(IntrusionScreen, OpensWithItsPageAndListsWhatTheDeviceHeard)
{
    // open() rather than openAndRead(), so the first checks see the form while its first walk is
    // still pending.
    auto form = open();
    EXPECT_EQ(form->windowTitle(), "Advanced \\ Intrusion");
    EXPECT_EQ(status(*form), "Refresh...");
    EXPECT_EQ(form->PageControl1->count(), 1);
    EXPECT_EQ(form->PageControl1->tabText(0), "Wireless Intrusion Protection");
    EXPECT_EQ(form->GroupBox1->title(), "AP List");
    EXPECT_EQ(QApplication::focusWidget(), form->Btn_Detect);
    // Select All stays disabled until a walk has listed at least one row;
    // AnEmptySurveyLeavesSelectAllDisabled covers the empty case.
    EXPECT_FALSE(form->CheckBox_SelectAll->isEnabled()) << "no list yet";

    QStringList filters;
    for (int i = 0; i < form->CB_OperatorType->count(); ++i)
        filters << form->CB_OperatorType->itemText(i);
    EXPECT_EQ(filters, QStringList({"All", "Valid", "Neighborhood", "Rogue", "New"}));
    struct Column {
        const char* caption;
        int width;
    };
    const Column columns[] = {{"Type", 90},       {"Band ", 50},       {"CH", 40},      {"SSID", 100},
                              {"BSSID", 100},     {"Last Seen ", 150}, {"Status ", 60}, {"Index", 0}};
    // The eighth column, "Index", has width 0, so the table index travels with each row without
    // being visible.
    ASSERT_EQ(form->AP_UserListView->columnCount(), 8);
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(form->AP_UserListView->columnCaption(c).toStdString(), columns[c].caption);
        EXPECT_EQ(form->AP_UserListView->columnWidth(c), columns[c].width) << columns[c].caption;
    }
    const std::pair<QAbstractButton*, const char*> captions[] = {
        {form->CheckBox_SelectAll, "Select All"},
        {form->Btn_Detect, "Detect"},
        {form->Btn_SetValid, "Set as Valid"},
        {form->Btn_SetNeigh, "Set as Neighborhood"},
        {form->Btn_SetRogue, "Set as Rogue"},
        {form->Btn_SetNew, "Set as New"},
        {form->RB_MarkAllValid, "Mark All New Access Points as Valid Access Points "},
        {form->RB_MarkAllRogue, "Mark All New Access Points as Rogue Access Points "},
        {form->Btn_Apply, "Save"},
    };
    for (const auto& [button, caption] : captions)
        EXPECT_EQ(button->text(), caption);
    EXPECT_TRUE(form->RB_MarkAllValid->isChecked());
    // These widgets exist on the form but are never shown; the hidden mark check boxes are still
    // set by "Save", as the mark-all tests check.
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             form->AP_ListView, form->CB_Refresh, form->Ed_Valid, form->Ed_Neigh, form->Ed_Rogue, form->Ed_New,
             form->CheckBox_MarkAllValid, form->CheckBox_MarkAllRogue})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();

    ASSERT_TRUE(waitUntil([&] { return idle(*form); }));
    // Tab visits the checked one of the two radio buttons.
    expectTabOrderAndFixedSize(form.get(), {form->Btn_Detect, form->CB_OperatorType, form->AP_UserListView,
                                            form->CheckBox_SelectAll, form->Btn_SetValid, form->Btn_SetNeigh,
                                            form->Btn_SetRogue, form->Btn_SetNew, form->RB_MarkAllValid,
                                            form->Btn_Apply});
    EXPECT_EQ(status(*form), "Get OK!");
    EXPECT_EQ(shownRows(*form), kAllRows);
    EXPECT_TRUE(form->CheckBox_SelectAll->isEnabled());
    EXPECT_TRUE(checkedRows(*form).empty());
    // sets() was emptied in SetUp, so anything here would have come from opening the form.
    EXPECT_TRUE(sets().empty()) << "opening only reads";
    EXPECT_TRUE(dialogs_->shown.isEmpty());
}

TEST_F(IntrusionScreen, AnEmptySurveyLeavesSelectAllDisabled)
{
    setSurvey({});
    auto form = openAndRead();
    EXPECT_EQ(status(*form), "Get OK!");
    EXPECT_EQ(form->AP_UserListView->rowCount(), 0);
    EXPECT_FALSE(form->CheckBox_SelectAll->isEnabled());
}

// Each class shows only its own access points; the mark-all radio buttons
// are offered for "All" and "New" only, and a change of filter checks
// "Mark All ... as Valid" again.
TEST_F(IntrusionScreen, FiltersListOneClassAndOfferTheMarkButtonsForAllAndNew)
{
    struct Case {
        int item;
        std::vector<std::string> bssids;
        bool marks;
    };
    // FilterNew lists cafe and free-wifi, the two rows of type 1, in table order.
    const Case cases[] = {
        {TFM_RogueAP::FilterValid, {"0013CE000001"}, false},
        {TFM_RogueAP::FilterNeighborhood, {"0013CE000003"}, false},
        {TFM_RogueAP::FilterRogue, {"0013CE000005"}, false},
        {TFM_RogueAP::FilterNew, {"0013CE000002", "0013CE000004"}, true},
        {TFM_RogueAP::FilterAll,
         {"0013CE000001", "0013CE000002", "0013CE000003", "0013CE000004", "0013CE000005"},
         true},
    };
    auto form = openAndRead();
    for (const Case& c : cases) {
        SCOPED_TRACE(form->CB_OperatorType->itemText(c.item).toStdString());
        // Before every filter change the rogue mark and Select All are set, so the checks that
        // follow prove that the change itself resets them.
        click(form->RB_MarkAllRogue);
        click(form->CheckBox_SelectAll);
        choose(form->CB_OperatorType, c.item);
        EXPECT_EQ(listedBssids(*form), c.bssids);
        EXPECT_EQ(form->RB_MarkAllValid->isEnabled(), c.marks);
        EXPECT_EQ(form->RB_MarkAllRogue->isEnabled(), c.marks);
        EXPECT_TRUE(form->RB_MarkAllValid->isChecked());
        EXPECT_FALSE(form->CheckBox_SelectAll->isChecked());
        EXPECT_TRUE(checkedRows(*form).empty());
    }
    EXPECT_TRUE(sets().empty());
}

TEST_F(IntrusionScreen, SelectAllChecksAndUnchecksEveryEntry)
{
    auto form = openAndRead();
    click(form->CheckBox_SelectAll);
    EXPECT_EQ(checkedRows(*form), (std::vector<int>{0, 1, 2, 3, 4}));
    click(form->CheckBox_SelectAll);
    EXPECT_TRUE(checkedRows(*form).empty());
}

// Three entries checked: three writes of the rogue add-to variable, each
// with one row index in list order, then one refresh under the busy note;
// the walk after it shows the three as rogue and closes the note.
TEST_F(IntrusionScreen, SetAsRogueWritesEachCheckedEntryThenRefreshesOnce)
{
    auto form = openAndRead();
    NoteWatch watch;
    watchBusyNote(*form, watch);
    // List rows 0, 1 and 3 hold table indices 1, 2 and 4, which is why the expected writes carry
    // 1, 2, 4 rather than 0, 1, 3.
    for (int row : {0, 1, 3})
        tick(*form, row);
    ASSERT_EQ(checkedRows(*form), (std::vector<int>{0, 1, 3}));
    // Ticking must not write anything, and clearing here keeps the expected list limited to the
    // click's writes.
    sim_->clearJournal();

    click(form->Btn_SetRogue);
    // The filter is back on "All" and the controls are locked right after the click, before any
    // answer is waited for.
    EXPECT_EQ(form->CB_OperatorType->currentIndex(), TFM_RogueAP::FilterAll);
    for (QWidget* w : lockedControls(*form))
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }));

    const std::vector<std::string> expected = {set(kAddtoRouge, 1), set(kAddtoRouge, 2), set(kAddtoRouge, 4),
                                               set(kRefresh, 1)};
    EXPECT_EQ(sets(), expected);
    // Exactly one entry: the refresh was answered once, with the note shown and the form locked at
    // that moment.
    EXPECT_EQ(watch.seen,
              (std::vector<std::string>{"shown Please wait... / The settings are saving now., form locked"}));
    EXPECT_EQ(classes(*form), (std::vector<std::string>{"0013CE000001 rogue", "0013CE000002 rogue",
                                                        "0013CE000003 neighborhood", "0013CE000004 rogue",
                                                        "0013CE000005 rogue"}));
    EXPECT_EQ(status(*form), "Get OK!");
    EXPECT_TRUE(form->isEnabled());
    for (QWidget* w : lockedControls(*form))
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    expectNoPolicyWritten();
}

// Every "Set as" button writes its own variable; in a filtered list the
// entry's own row index goes out.
TEST_F(IntrusionScreen, EachSetAsButtonMovesTheCheckedEntryIntoItsClass)
{
    struct Case {
        const char* what;
        int filter;
        int listRow;
        QPushButton* TFM_RogueAP::*button;
        std::string variable;
        int index;
        std::string after;
    };
    // Traced: under the rogue filter list row 0 is evil-twin (index 5); under the new filter list
    // row 1 is free-wifi (index 4); under the valid filter list row 0 is office (index 1).
    const Case cases[] = {
        {"valid", TFM_RogueAP::FilterRogue, 0, &TFM_RogueAP::Btn_SetValid, kAddtoValid, 5, "0013CE000005 valid"},
        {"neighborhood", TFM_RogueAP::FilterNew, 1, &TFM_RogueAP::Btn_SetNeigh, kAddtoNeighbor, 4,
         "0013CE000004 neighborhood"},
        {"new", TFM_RogueAP::FilterValid, 0, &TFM_RogueAP::Btn_SetNew, kAddtoNew, 1, "0013CE000001 new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh table and a fresh form, since the previous case's write changed
        // the class of one row in the simulator.
        setSurvey(kHeard);
        auto form = openAndRead();
        choose(form->CB_OperatorType, c.filter);
        tick(*form, c.listRow);
        sim_->clearJournal();
        click((*form).*c.button);
        ASSERT_TRUE(waitUntil([&] { return idle(*form); }));
        EXPECT_EQ(sets(), (std::vector<std::string>{set(c.variable, c.index), set(kRefresh, 1)}));
        const auto shown = classes(*form);
        // Only the moved entry is looked for; the other rows keep the classes of kHeard.
        EXPECT_NE(std::find(shown.begin(), shown.end(), c.after), shown.end()) << c.after;
        EXPECT_EQ(form->CB_OperatorType->currentIndex(), TFM_RogueAP::FilterAll);
        EXPECT_EQ(shown.size(), kHeard.size()) << "the whole survey is listed again";
    }
}

// "Mark All New Access Points as Rogue Access Points " checks every "new"
// entry; "Save" then moves them all to the rogue class. The policies are
// prepared but not written.
TEST_F(IntrusionScreen, MarkAllNewAsRogueThenSaveMovesEveryNewEntry)
{
    auto form = openAndRead();
    click(form->RB_MarkAllRogue);
    // The rogue mark ticks rows 1 and 3, cafe and free-wifi, the two "new" entries; their table
    // indices 2 and 4 are what "Save" writes.
    EXPECT_EQ(checkedRows(*form), (std::vector<int>{1, 3}));
    sim_->clearJournal();

    click(form->Btn_Apply);
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }));
    EXPECT_EQ(sets(), (std::vector<std::string>{set(kAddtoRouge, 2), set(kAddtoRouge, 4), set(kRefresh, 1)}));
    EXPECT_EQ(classes(*form), (std::vector<std::string>{"0013CE000001 valid", "0013CE000002 rogue",
                                                        "0013CE000003 neighborhood", "0013CE000004 rogue",
                                                        "0013CE000005 rogue"}));
    // The hidden check boxes keep the mark chosen at save time, while the radio buttons are reset
    // to the valid mark by the walk.
    EXPECT_TRUE(form->CheckBox_MarkAllRogue->isChecked());
    EXPECT_FALSE(form->CheckBox_MarkAllValid->isChecked());
    EXPECT_TRUE(form->RB_MarkAllValid->isChecked()) << "the walk checks the valid mark again";
    expectNoPolicyWritten();
    EXPECT_TRUE(dialogs_->shown.isEmpty());
}

// With the valid mark, "Save" moves the new entries (and whatever else is
// checked) to the valid class.
TEST_F(IntrusionScreen, MarkAllNewAsValidThenSaveMovesThemToValid)
{
    auto form = openAndRead();
    click(form->RB_MarkAllValid);
    // Row 4 is evil-twin, table index 5, ticked on top of the two new entries, so three valid
    // writes go out.
    tick(*form, 4);
    EXPECT_EQ(checkedRows(*form), (std::vector<int>{1, 3, 4}));
    sim_->clearJournal();
    click(form->Btn_Apply);
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }));
    EXPECT_EQ(sets(), (std::vector<std::string>{set(kAddtoValid, 2), set(kAddtoValid, 4), set(kAddtoValid, 5),
                                                set(kRefresh, 1)}));
    EXPECT_TRUE(form->CheckBox_MarkAllValid->isChecked());
    EXPECT_FALSE(form->CheckBox_MarkAllRogue->isChecked());
    expectNoPolicyWritten();
}

// Nothing checked: "No entry click!" and nothing written; "Save" also puts
// the filter back to "All" with the whole list.
TEST_F(IntrusionScreen, NothingCheckedIsRefusedWithNoEntryClick)
{
    struct Case {
        const char* what;
        QPushButton* TFM_RogueAP::*button;
        int filterAfter;
    };
    // Only "Save" puts the filter back to "All"; the four "Set as" buttons leave the rogue filter
    // and its single row in place.
    const Case cases[] = {
        {"Save", &TFM_RogueAP::Btn_Apply, TFM_RogueAP::FilterAll},
        {"Set as Valid", &TFM_RogueAP::Btn_SetValid, TFM_RogueAP::FilterRogue},
        {"Set as Neighborhood", &TFM_RogueAP::Btn_SetNeigh, TFM_RogueAP::FilterRogue},
        {"Set as Rogue", &TFM_RogueAP::Btn_SetRogue, TFM_RogueAP::FilterRogue},
        {"Set as New", &TFM_RogueAP::Btn_SetNew, TFM_RogueAP::FilterRogue},
    };
    auto form = openAndRead();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The filter is chosen again in every iteration because the "Save" case has moved it back
        // to "All".
        choose(form->CB_OperatorType, TFM_RogueAP::FilterRogue);
        dialogs_->clear();
        sim_->clearJournal();
        click((*form).*c.button);
        expectOneBox("No entry click!", "Warning");
        EXPECT_TRUE(sets().empty());
        EXPECT_EQ(form->CB_OperatorType->currentIndex(), c.filterAfter);
        // One row under the rogue filter (evil-twin), five after "Save" has gone back to "All".
        EXPECT_EQ(shownRows(*form).size(), c.filterAfter == TFM_RogueAP::FilterAll ? kHeard.size() : 1u);
        EXPECT_TRUE(form->RB_MarkAllValid->isChecked());
        EXPECT_EQ(TFM_Waiting::current(), nullptr);
    }
}

// "Detect" rescans under the busy note; the list is walked again once the
// device has answered.
TEST_F(IntrusionScreen, DetectScansUnderTheBusyNote)
{
    auto form = openAndRead();
    choose(form->CB_OperatorType, TFM_RogueAP::FilterNew);
    // The 300 delay keeps the refresh unanswered long enough for the note and the locked controls
    // to be seen; the wait below allows 10000 for the same reason.
    sim_->control("delay 300");
    sim_->clearJournal();

    click(form->Btn_Detect);
    EXPECT_EQ(form->CB_OperatorType->currentIndex(), TFM_RogueAP::FilterAll);
    TFM_Waiting* note = TFM_Waiting::current();
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->Label2->text(), "Please wait...");
    EXPECT_EQ(note->Label3->text(), "The device is scanning.");
    EXPECT_FALSE(form->isEnabled());
    for (QWidget* w : lockedControls(*form))
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    ASSERT_TRUE(waitUntil([&] { return idle(*form); }, 10000));
    EXPECT_EQ(status(*form), "Get OK!");
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(listedBssids(*form).size(), kHeard.size());
    const auto journal = sim_->journal();
    ASSERT_FALSE(journal.empty());
    // The refresh write comes first in the journal and is the only SET; the rest of the journal is
    // the walk that follows.
    EXPECT_EQ(journal[0], set(kRefresh, 1));
    EXPECT_EQ(sets().size(), 1u);
}

// A refused refresh: its error text, the controls back, the note closed,
// and the list as it was.
TEST_F(IntrusionScreen, ARefusedRefreshShowsItsErrorAndUnlocksTheScreen)
{
    auto form = openAndRead();
    // Error 5 on the refresh; the status bar must show the text VtMapOutcome gives for that code.
    sim_->injectError(kRefresh, 5);
    click(form->Btn_Detect);
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }));
    EXPECT_EQ(status(*form), VtMapOutcome(5).second);
    EXPECT_EQ(TFM_Waiting::current(), nullptr);
    EXPECT_TRUE(form->isEnabled());
    for (QWidget* w : lockedControls(*form))
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // The list is the one from the first walk, unchanged.
    EXPECT_EQ(shownRows(*form), kAllRows);
}

// Neither "Close" of the title bar nor Escape closes the dialog before the
// first walk has ended; afterwards it closes.
TEST_F(IntrusionScreen, RefusesToCloseUntilTheFirstWalkHasEnded)
{
    // With a delay of 150 the first walk is still pending when the three ways of closing are
    // tried.
    sim_->control("delay 150");
    auto form = open();
    form->close();
    form->reject();
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }, 10000));
    EXPECT_EQ(status(*form), "Get OK!");
    form->close();
    EXPECT_FALSE(form->isVisible());
}

// A first walk the device refuses: its error text, and the dialog closes.
TEST_F(IntrusionScreen, AFailedFirstWalkShowsItsErrorAndLetsTheDialogClose)
{
    // The walk fails on its first cell, so no row is listed, and the dialog must still close
    // afterwards.
    sim_->injectError(kSurvey + ".3.1", 5);
    auto form = openAndRead();
    EXPECT_EQ(status(*form), VtMapOutcome(5).second);
    EXPECT_EQ(form->AP_UserListView->rowCount(), 0);
    form->close();
    EXPECT_FALSE(form->isVisible());
}

// A walk after a reclassification that fails: the error text, the note
// closed and the controls back, so that the user can scan again.
TEST_F(IntrusionScreen, AFailedWalkAfterASetAsUnlocksTheScreen)
{
    auto form = openAndRead();
    tick(*form, 0);
    // The error goes on the walk only; the new-class write itself still reaches the simulator, as
    // the last check shows.
    sim_->injectError(kSurvey + ".3.1", 5);
    click(form->Btn_SetNew);
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }));
    EXPECT_EQ(status(*form), VtMapOutcome(5).second);
    EXPECT_EQ(TFM_Waiting::current(), nullptr);
    EXPECT_TRUE(form->Btn_Detect->isEnabled());
    EXPECT_TRUE(form->isEnabled());

    // Code 0 lifts the error again, so the next scan walks normally and shows office as "new".
    sim_->injectError(kSurvey + ".3.1", 0);
    click(form->Btn_Detect);
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }));
    EXPECT_EQ(status(*form), "Get OK!");
    EXPECT_EQ(classes(*form)[0], "0013CE000001 new");
}

TEST_F(IntrusionScreen, OpensFromItsMenuCommand)
{
    size_t rows = 0;
    // openScreen does not return while the screen is open, so the checks run from the event loop
    // and close the form from there; an ASSERT here only leaves the lambda.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(FM_RogueAP);
        EXPECT_TRUE(waitUntil([&] { return idle(*FM_RogueAP); }));
        rows = static_cast<size_t>(FM_RogueAP->AP_UserListView->rowCount());
        FM_RogueAP->close();
    });
    openScreen<TFM_RogueAP, FM_RogueAP>();
    // Once closed, the screen's global pointer is null again.
    EXPECT_EQ(FM_RogueAP, nullptr);
    EXPECT_EQ(rows, kHeard.size());
    EXPECT_TRUE(dialogs_->shown.isEmpty());
}

}  // namespace
