// Binding objects end to end: values travel between the simulated access
// point (real SNMP over loopback) and real Qt controls.
#include "Dialogs.h"
#include "Newrequest.h"
#include "SimulatedDevice.h"
#include "WaitUntil.h"
#include "SnmpEventProcessor.h"
#include "VtEdit.h"
#include "VtListView.h"
#include "VtMessages.h"
#include "VtRadioGroup.h"
#include "VtSNMPRequest2Edits.h"
#include "VtSession.h"
#include "VtStatusBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

// A macro so that it can be pasted into the string literals of the variable tables below. kRoot is
// the same prefix for building object names at run time: .1 holds the scalars and .2.1 the table
// entry.
#define T_ROOT VT_DEVICE_ROOT ".99"
const std::string kRoot = T_ROOT;

// Each option table ends with a {0, nullptr} entry. kSwitchTable gives 0 the label "Disable".
// kModeTable and kNoZeroTable have no label for 0, so a write of 0 through them has no text to
// stand for it.
const VtOptionPair kModeTable[] = {{1, "Access Point"}, {2, "WDS with AP"}, {3, "WDS"}, {4, "Wireless Client"}, {0, nullptr}};
const VtOptionPair kSwitchTable[] = {{0, "Disable"}, {1, "Enable"}, {0, nullptr}};
const VtOptionPair kNoZeroTable[] = {{1, "One"}, {2, "Two"}, {0, nullptr}};
const VtOptionList kMode(kModeTable);
const VtOptionList kSwitch(kSwitchTable);
const VtOptionList kNoZero(kNoZeroTable);

// The position in this array is the index that Bind*(n, …) and VarList.Item(n) use: 0 name, 1
// mode, 2 switch, 3 count. The all-null row ends the array.
const VtSNMPVariable kScalars[] = {
    {T_ROOT ".1.1", "name", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {T_ROOT ".1.2", "mode", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &kMode},
    {T_ROOT ".1.3", "switch", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &kSwitch},
    {T_ROOT ".1.4", "count", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

// A walked table: key, two columns, and an entry left out of every request.
const VtSNMPVariable kTable[] = {
    {T_ROOT ".2.1.1", "Index", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS, nullptr},
    {T_ROOT ".2.1.2", "Host Name", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {T_ROOT ".2.1.3", "Lease", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {T_ROOT ".2.1.4", "Unused", VT_SYNTAX_INTEGER, VT_ACCESS_INVALID, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

using testsupport::waitUntil;

// One simulated device is shared by every test of the suite. The SNMP engine and the event
// processor are started once per process. Each test gets a fresh window, and its widgets go away
// with that window.
class Binding : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Static, so the session directory lives until the program ends. The started flag keeps
        // VtStartSNMP and the event processor from being started a second time when SetUpTestSuite
        // runs again.
        static QTemporaryDir sessionDir;
        static bool started = false;
        if (!started) {
            VtStartSNMP(sessionDir.path().toStdString());
            SnmpEventProcessor::start();
            started = true;
        }
        // Created per suite and deleted in TearDownTestSuite, which also resets the pointer.
        sim_ = new simtest::SimulatedDevice();
    }
    static void TearDownTestSuite()
    {
        delete sim_;
        sim_ = nullptr;
    }

    // Every test starts from the same state. The message tables are reset and the engine is
    // pointed at the simulator with v2c. The four scalars get known values: "ap-office", mode 2,
    // switch 1 and count 7. The journal is cleared, so a test sees only its own PDUs.
    void SetUp() override
    {
        VtResetMessageTables();
        VtSNMPDevice.address = sim_->address();
        VtSNMPDevice.port = sim_->port();
        VtSNMPSecurity.version = 1;  // v2c
        // The test subtree is unset before the scalars are set again, so values earlier tests
        // wrote do not carry over.
        sim_->control("unset " + kRoot);
        sim_->setValue(kRoot + ".1.1.0", 's', "ap-office");
        sim_->setValue(kRoot + ".1.2.0", 'i', "2");
        sim_->setValue(kRoot + ".1.3.0", 'i', "1");
        sim_->setValue(kRoot + ".1.4.0", 'i', "7");
        sim_->clearJournal();
        // The layout is built on the window, so widgets added through it end up owned by the
        // window. They are destroyed when window_ is released with the fixture.
        window_ = std::make_unique<QWidget>();
        layout_ = new QVBoxLayout(window_.get());
    }

    // Places the widget and hands back the same typed pointer, so a test can create and place a
    // control in one expression.
    template <class W>
    W* add(W* w)
    {
        layout_->addWidget(w);
        return w;
    }

    // Rows 1..n of the test table: host "h<row>", lease values given.
    void fillTable(const std::vector<int>& leases)
    {
        // Rows are numbered from 1. For example {100, 200} sets .2.1.2.1="h1", .2.1.3.1=100,
        // .2.1.2.2="h2" and .2.1.3.2=200. The index column .2.1.1 is never set, because the row's
        // key is the last part of the object name.
        for (size_t r = 0; r < leases.size(); ++r) {
            const std::string row = std::to_string(r + 1);
            sim_->setValue(kRoot + ".2.1.2." + row, 's', "h" + row);
            sim_->setValue(kRoot + ".2.1.3." + row, 'i', std::to_string(leases[r]));
        }
        // Clearing the journal here keeps these setup writes out of what the test counts.
        sim_->clearJournal();
    }

    // rfind(…, 0) == 0 is a prefix test. The trailing space keeps "GET" from also matching
    // "GETNEXT" lines.
    std::vector<std::string> journalWith(const std::string& op)
    {
        std::vector<std::string> out;
        for (const std::string& line : sim_->journal())
            if (line.rfind(op + " ", 0) == 0)
                out.push_back(line);
        return out;
    }

    // Static, so the static SetUpTestSuite can create it.
    static simtest::SimulatedDevice* sim_;
    std::unique_ptr<QWidget> window_;
    QVBoxLayout* layout_ = nullptr;
};

simtest::SimulatedDevice* Binding::sim_ = nullptr;

TEST_F(Binding, ScalarListShownInEditComboRadioAndLabel)
{
    auto* name = add(new VtEdit);
    auto* mode = add(new QComboBox);
    auto* modeRadio = add(new VtRadioGroup);
    auto* count = add(new QLabel);
    VtSNMPRequest2Edits b(window_.get());
    b.Request.VarList = VtSNMPVarList(kScalars, SVT_SV);
    b.Asynchronous = false;
    std::vector<VtSNMPError> results;
    b.Request.OnResult = [&](VtSNMPError* e) { results.push_back(*e); };
    // The mode item is bound to two controls, a combo box and a radio group, and both must follow
    // it. The count goes to a plain label.
    b.BindFormatted(0, "%s", name);
    b.BindComboBox(1, mode);
    b.BindControl(1, modeRadio);
    b.BindControl(3, count);

    // The option list fills the controls at bind time, before any load. The combo box gets four
    // fixed items.
    EXPECT_EQ(mode->count(), 4);
    EXPECT_EQ(mode->itemText(3), "Wireless Client");
    EXPECT_FALSE(mode->isEditable());
    EXPECT_EQ(modeRadio->items(), QStringList({"Access Point", "WDS with AP", "WDS", "Wireless Client"}));

    // With Asynchronous false, Load returns only after the answer came. OnResult fires once, with
    // code 0 and number -1.
    ASSERT_TRUE(b.Load());
    EXPECT_EQ(name->text(), "ap-office");
    EXPECT_EQ(mode->currentIndex(), 1);
    EXPECT_EQ(modeRadio->itemIndex(), 1);
    EXPECT_EQ(count->text(), "7");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Code, 0);
    EXPECT_EQ(results[0].Message, "(VtSNMP++) Ok!");
    EXPECT_EQ(results[0].Number, -1);
    // Only the readable variables were asked for, in one get.
    const auto gets = journalWith("GET");
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_NE(gets[0].find(kRoot + ".1.4.0"), std::string::npos);

    // A number with a label selects by number; a text matching neither leaves no selection.
    struct Case {
        const char* value;
        int index;
    };
    // Shown results: "4" matches the value 4 and gives index 3. "wds" matches the label "WDS" and
    // gives index 2. A number with no label ("9") and "(NULL)" leave both controls with no
    // selection (-1).
    for (const Case& c : {Case{"4", 3}, Case{"wds", 2}, Case{"9", -1}, Case{"(NULL)", -1}}) {
        SCOPED_TRACE(c.value);
        b.Request.VarList.Item(1).Value = c.value;
        b.ShowValues();
        EXPECT_EQ(mode->currentIndex(), c.index);
        EXPECT_EQ(modeRadio->itemIndex(), c.index);
    }

    // A switched-off item keeps whatever its controls show.
    b.Request.VarList.Item(3).Access = VT_ACCESS_INVALID;
    // Item 3 is made invalid, so ShowValues skips it and the label keeps "7" even though the
    // item's Value is now "8".
    b.Request.VarList.Item(3).Value = "8";
    b.ShowValues();
    EXPECT_EQ(count->text(), "7");
}

TEST_F(Binding, CheckBoxWithDisableEnableIsShownAndCollected)
{
    auto* box = add(new QCheckBox("Enable"));
    VtSNMPRequest2Edits b(window_.get());
    b.Request.VarList = VtSNMPVarList(kScalars, SVT_SV);
    for (int i : {0, 1, 3})
        b.Request.VarList.Item(i).Access = VT_ACCESS_INVALID;  // write the switch alone
    b.Asynchronous = false;
    b.BindControl(2, box);
    // The window must be shown for the simulated mouse click to reach the check box.
    window_->show();

    ASSERT_TRUE(b.Load());
    EXPECT_TRUE(box->isChecked());

    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_FALSE(box->isChecked());
    ASSERT_TRUE(b.Save(true, true));
    // The device receives the number i:0, while the item's Value afterwards holds the label
    // "Disable".
    EXPECT_EQ(sim_->value(kRoot + ".1.3.0"), "i:0");
    EXPECT_EQ(b.Request.VarList.Item(2).Value, "Disable");

    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_TRUE(b.Save(true, true));
    EXPECT_EQ(sim_->value(kRoot + ".1.3.0"), "i:1");

    // The value is changed on the device behind the binding's back, so the next Load must bring it
    // into the box.
    sim_->setValue(kRoot + ".1.3.0", 'i', "0");
    ASSERT_TRUE(b.Load());
    EXPECT_FALSE(box->isChecked());
}

TEST_F(Binding, ComboBoxWithNoSelectionIsCollectedAsZero)
{
    struct Case {
        const VtOptionList* options;
        const char* stored;  // the item's Value afterwards
    };
    // With kNoZero the item keeps a bare "0", because no label exists for it. With kSwitch it
    // keeps "Disable". In both cases an empty drop-down is written to the device as i:0.
    for (const Case& c : {Case{&kNoZero, "0"}, Case{&kSwitch, "Disable"}}) {
        SCOPED_TRACE(c.stored);
        // A new combo box is made on each pass. The one from the previous pass stays in the window
        // until the test ends.
        auto* combo = add(new QComboBox);
        VtSNMPRequest2Edits b(window_.get());
        b.Request.VarList = VtSNMPVarList(kScalars, SVT_SV);
        for (int i : {0, 1, 3})
            b.Request.VarList.Item(i).Access = VT_ACCESS_INVALID;
        b.Request.VarList.Item(2).OptionList = c.options;
        b.Asynchronous = false;
        b.BindComboBox(2, combo);
        // The switch is set to 1 first, so the later i:0 shows that the empty selection was
        // written.
        sim_->setValue(kRoot + ".1.3.0", 'i', "1");
        ASSERT_TRUE(b.Load());
        combo->setCurrentIndex(-1);
        ASSERT_TRUE(b.Save(false, true));
        EXPECT_EQ(b.Request.VarList.Item(2).Value, c.stored);
        EXPECT_EQ(sim_->value(kRoot + ".1.3.0"), "i:0");
    }
}

TEST_F(Binding, RadioGroupIsCollectedFromTheClickedItem)
{
    auto* group = add(new VtRadioGroup);
    VtSNMPRequest2Edits b(window_.get());
    b.Request.VarList = VtSNMPVarList(kScalars, SVT_SV);
    for (int i : {0, 2, 3})
        b.Request.VarList.Item(i).Access = VT_ACCESS_INVALID;
    b.Asynchronous = false;
    b.BindControl(1, group);
    window_->show();
    // Waiting for the window to be exposed gives the radio buttons their real geometry before a
    // click at a point inside one of them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    ASSERT_TRUE(b.Load());
    EXPECT_EQ(group->itemIndex(), 1);

    // On the button's indicator: a stretched button takes clicks only there and on its text.
    QTest::mouseClick(group->button(2), Qt::LeftButton, {}, QPoint(8, group->button(2)->height() / 2));
    // The options start at 1, so the item at index 2 is written as the value 3 ("WDS").
    ASSERT_EQ(group->itemIndex(), 2);
    ASSERT_TRUE(b.Save(true, true));
    EXPECT_EQ(sim_->value(kRoot + ".1.2.0"), "i:3");

    // No item selected: nothing to take, written as 0 like an empty drop-down.
    group->setItemIndex(-1);
    ASSERT_TRUE(b.Save(true, true));
    EXPECT_EQ(sim_->value(kRoot + ".1.2.0"), "i:0");
}

// The binding is destroyed while its answer is held back 300 ms. The 400 ms wait outlasts that
// delay, yet neither OnLoadDone nor the edit is touched. Resetting the delay right away keeps
// later traffic fast.
TEST_F(Binding, DestroyingTheObjectDropsAnAnswerStillOnItsWay)
{
    auto* name = add(new VtEdit);
    bool done = false;
    sim_->control("delay 300");
    {
        VtSNMPRequest2Edits b(window_.get());
        b.Request.VarList = VtSNMPVarList(kScalars, SVT_SV);
        b.OnLoadDone = [&](VtSNMPRequest2Controls*, VtSNMPError&) { done = true; };
        b.BindControl(0, name);
        ASSERT_TRUE(b.Load());
    }
    sim_->control("delay 0");
    QTest::qWait(400);
    EXPECT_FALSE(done);
    EXPECT_EQ(name->text(), "");
}

TEST_F(Binding, FailedBlockingReadShowsNullValues)
{
    auto* name = add(new VtEdit);
    auto* count = add(new VtEdit);
    VtSNMPRequest2Edits b(window_.get());
    b.Request.VarList = VtSNMPVarList(kScalars, SVT_SV);
    // With no retries, a silent device makes the single request time out quickly.
    b.Request.Timeout = 10;
    b.Request.Retries = 0;
    b.Asynchronous = false;
    std::vector<int> codes;
    b.Request.OnResult = [&](VtSNMPError* e) { codes.push_back(e->Code); };
    b.BindFormatted(0, "%s", name);
    b.BindFormatted(3, "%u", count);
    name->setText("old");
    sim_->setSilent(true);
    // The failure replaces the old text. The %s binding shows an empty string and the %u binding
    // shows "(NULL)". Only one result, -405, is reported.
    const bool loaded = b.Load();
    sim_->setSilent(false);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(b.Busy);
    EXPECT_EQ(codes, std::vector<int>({-405}));
    EXPECT_EQ(name->text(), "");
    EXPECT_EQ(count->text(), "(NULL)");
}

TEST_F(Binding, FmvTableInListViewEnablesControlsOnSelection)
{
    fillTable({100, 200, 300});
    auto* list = add(new VtListView);
    auto* host = add(new VtEdit);
    auto* lease = add(new VtEdit);
    VtSNMPRequest2Edits b(window_.get());
    // In an FMV table the controls edit the selected row. The key (Index) is part of the list, but
    // it is never written back.
    b.Request.VarList = VtSNMPVarList(kTable, MVT_FMV, 1);
    b.Asynchronous = false;
    std::vector<std::pair<int, bool>> screenSelections;
    list->OnSelectItem = [&](int row, bool selected) { screenSelections.push_back({row, selected}); };
    int afterLoads = 0;
    b.AfterLoad = [&] { ++afterLoads; };
    b.BindFormatted(1, "%s", host);
    b.BindFormatted(2, "%u", lease);
    b.BindListView(list);
    window_->show();

    // The invalid column comes first with width 0, so each row's first cell is blank. The key
    // comes from the object name: row 1 reads "", "2", "h2", "200". The edits stay disabled until
    // a row is selected.
    ASSERT_TRUE(b.Load());
    // The excluded entry gets a zero-width column ahead of the shown ones.
    ASSERT_EQ(list->columnCount(), 4);
    EXPECT_EQ(list->columnCaption(0), "Unused");
    EXPECT_EQ(list->columnWidth(0), 0);
    EXPECT_EQ(list->columnCaption(1), "Index");
    EXPECT_GT(list->columnWidth(1), 0);
    ASSERT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->rowCells(1), QStringList({"", "2", "h2", "200"}));
    EXPECT_FALSE(host->isEnabled());
    EXPECT_FALSE(lease->isEnabled());
    EXPECT_EQ(afterLoads, 1);

    // Clicking the centre of row 1 selects it. OnSelectItem reports (1, true) and the edits are
    // filled from that row.
    const QRect rect = list->visualItemRect(list->topLevelItem(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(list->selectedRow(), 1);
    EXPECT_EQ(screenSelections, (std::vector<std::pair<int, bool>>{{1, true}}));
    EXPECT_TRUE(host->isEnabled());
    EXPECT_TRUE(lease->isEnabled());
    EXPECT_EQ(host->text(), "h2");
    EXPECT_EQ(lease->text(), "200");

    // Saving writes at the selected row's key, then walks the table again.
    host->clear();
    // The single SET writes both columns at key 2, with the unchanged lease sent again as i:200.
    // After it the table is walked again: AfterLoad runs a second time, the cell shows the new
    // name, and with no row selected the edits are disabled.
    QTest::keyClicks(host, "renamed");
    ASSERT_TRUE(b.Save(true, true));
    const auto sets = journalWith("SET");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_NE(sets[0].find(kRoot + ".2.1.2.2=s:\"renamed\""), std::string::npos) << sets[0];
    EXPECT_NE(sets[0].find(kRoot + ".2.1.3.2=i:200"), std::string::npos) << sets[0];
    EXPECT_EQ(sets[0].find(".2.1.1."), std::string::npos) << "keys are not written";
    EXPECT_EQ(sets[0].find(".2.1.4."), std::string::npos) << "excluded entries are not written";
    EXPECT_EQ(afterLoads, 2);
    EXPECT_EQ(list->cell(1, 2), "renamed");
    EXPECT_FALSE(host->isEnabled());
}

TEST_F(Binding, ListViewKeepsItsColumnsAcrossLoads)
{
    fillTable({100, 200});
    auto* list = add(new VtListView);
    VtSNMPRequest2Edits b(window_.get());
    b.Request.VarList = VtSNMPVarList(kTable, MVT_UMV, 1);
    b.Asynchronous = false;
    b.BindListView(list);

    // Too few columns: they are made anew.
    list->addColumn("stale", 50);
    ASSERT_TRUE(b.Load());
    ASSERT_EQ(list->columnCount(), 4);
    EXPECT_EQ(list->columnCaption(3), "Lease");

    // Once the count matches, a user's width and caption survive the next load, while the rows are
    // rebuilt (three now).
    list->setColumnWidth(2, 123);
    list->headerItem()->setText(3, "Lease time ");
    fillTable({100, 200, 300});
    ASSERT_TRUE(b.Load());
    EXPECT_EQ(list->columnCount(), 4);
    EXPECT_EQ(list->columnWidth(2), 123);
    EXPECT_EQ(list->columnCaption(3), "Lease time ");
    EXPECT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->cell(2, 3), "300");
}

TEST_F(Binding, NumberedTableLeavesOutFreeRows)
{
    // TestColumn 2 (Lease) marks a row with value 0 as free. From {0, 3, 0, 5} only keys 2 and 4
    // are listed, numbered 1 and 2 in place of their keys. RowNumber starts at 1 and ends at 3,
    // one past the last number given.
    fillTable({0, 3, 0, 5});
    auto* list = add(new VtListView);
    New_req2Edit b(window_.get());
    b.Request.VarList = VtSNMPVarList(kTable, MVT_UMV, 1);
    // Access 0 drops the Unused entry, so the first list column holds the row number.
    b.Request.VarList.Item(3).Access = 0;  // no column: the key comes first
    b.TestColumn = 2;
    b.BindListView(list);
    b.RowNumber = 1;
    // New_req2Edit loads asynchronously unless told otherwise, so Busy stays set until the walk
    // ends.
    ASSERT_TRUE(b.Load());  // asynchronous
    EXPECT_TRUE(b.Busy);
    waitUntil([&] { return !b.Busy; });
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->rowCells(0), QStringList({"1", "h2", "3"}));
    EXPECT_EQ(list->cell(0, 0), "1");
    EXPECT_EQ(list->cell(1, 0), "2");
    EXPECT_EQ(list->cell(0, 1), "h2");
    EXPECT_EQ(list->cell(1, 1), "h4");
    EXPECT_EQ(b.RowNumber, 3);
}

TEST_F(Binding, SavingATableWithNoSelectedRowWritesAtKeyZero)
{
    fillTable({100});
    auto* list = add(new VtListView);
    auto* lease = add(new VtEdit);
    VtSNMPRequest2Edits b(window_.get());
    b.Request.VarList = VtSNMPVarList(kTable, MVT_UMV, 1);
    // Host is made read-only, so only the lease is written.
    b.Request.VarList.Item(1).Access = VT_ACCESS_READONLY;
    b.Asynchronous = false;
    b.BindFormatted(2, "%u", lease);
    b.BindListView(list);
    ASSERT_TRUE(b.Load());
    ASSERT_EQ(list->selectedRow(), -1);
    lease->setText("42");
    sim_->clearJournal();
    // Its return value is not checked: only the PDU that went out matters here. With no row
    // selected, that PDU is .2.1.3.0=i:42.
    b.Save(false, true);
    const auto sets = journalWith("SET");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_NE(sets[0].find(kRoot + ".2.1.3.0=i:42"), std::string::npos) << sets[0];
}

TEST_F(Binding, AsynchronousLoadAndSaveEndInTheirEvents)
{
    auto* name = add(new VtEdit);
    auto* mode = add(new QComboBox);
    VtSNMPRequest2Edits b(window_.get());
    b.Request.VarList = VtSNMPVarList(kScalars, SVT_SV);
    // Switch and count are read-only, so the SET carries only name and mode.
    b.Request.VarList.Item(2).Access = VT_ACCESS_READONLY;
    b.Request.VarList.Item(3).Access = VT_ACCESS_READONLY;
    std::vector<std::string> events;
    b.Request.OnResult = [&](VtSNMPError* e) { events.push_back("result " + std::to_string(e->Code)); };
    b.OnLoadDone = [&](VtSNMPRequest2Controls* sender, VtSNMPError& e) {
        EXPECT_EQ(sender, &b);
        EXPECT_FALSE(b.Busy);
        events.push_back("load " + std::to_string(e.Code));
    };
    b.OnSaveDone = [&](VtSNMPRequest2Controls*, VtSNMPError& e) { events.push_back("save " + std::to_string(e.Code)); };
    b.BeforeSave = [&] { events.push_back("before save " + name->text().toStdString()); };
    b.AfterSave = [&] { events.push_back("after save"); };
    b.BindFormatted(0, "%s", name);
    b.BindComboBox(1, mode);

    // An asynchronous Load returns at once with Busy set. The controls stay untouched until the
    // answer is shown.
    ASSERT_TRUE(b.Load());
    EXPECT_TRUE(b.Busy);
    EXPECT_EQ(name->text(), "");
    waitUntil([&] { return !b.Busy; });
    EXPECT_EQ(name->text(), "ap-office");
    EXPECT_EQ(mode->currentText(), "WDS with AP");

    name->setText("lab");
    mode->setCurrentIndex(3);
    ASSERT_TRUE(b.Save(true, true));
    waitUntil([&] { return !b.Busy; });
    EXPECT_EQ(sim_->value(kRoot + ".1.1.0"), "s:\"lab\"");
    EXPECT_EQ(sim_->value(kRoot + ".1.2.0"), "i:4");
    // The order of events: for a load, OnResult comes before OnLoadDone. For a save, BeforeSave
    // sees the edited text, and AfterSave runs before the save's OnResult and OnSaveDone. Combo
    // index 3 is written as i:4.
    EXPECT_EQ(events, (std::vector<std::string>{"result 0", "load 0", "before save lab", "after save", "result 0",
                                                "save 0"}));

    // A device error reaches the event with its code, without the success report.
    events.clear();
    // An injected status 10 on the name reaches OnSaveDone as -110. Neither AfterSave nor OnResult
    // fires for the failed save. The injection is removed afterwards (status 0).
    sim_->injectError(kRoot + ".1.1.0", 10);
    b.Save(true, true);
    waitUntil([&] { return !b.Busy; });
    sim_->injectError(kRoot + ".1.1.0", 0);
    EXPECT_EQ(events, (std::vector<std::string>{"before save lab", "save -110"}));
}

TEST_F(Binding, AsynchronousLoadAndSaveWithEveryItemLeftOutStillEnd)
{
    auto* name = add(new VtEdit);
    for (uint8_t type : {SVT_SV, MVT_UMV}) {
        sim_->clearJournal();
        VtSNMPRequest2Edits b(window_.get());
        b.Request.VarList = type == SVT_SV ? VtSNMPVarList(kScalars, SVT_SV) : VtSNMPVarList(kTable, MVT_UMV, 1);
        // With every item invalid, nothing is named, yet each call still sends one PDU: GET for
        // scalars, GETNEXT for the table, then SET. Both events fire with code 0.
        for (int i = 0; i < b.Request.VarList.Count(); ++i)
            b.Request.VarList.Item(i).Access = VT_ACCESS_INVALID;
        b.BindControl(1, name);
        std::vector<std::string> events;
        b.OnLoadDone = [&](VtSNMPRequest2Controls*, VtSNMPError& e) { events.push_back("load " + std::to_string(e.Code)); };
        b.OnSaveDone = [&](VtSNMPRequest2Controls*, VtSNMPError& e) { events.push_back("save " + std::to_string(e.Code)); };
        ASSERT_TRUE(b.Load());
        EXPECT_TRUE(waitUntil([&] { return !b.Busy; }));
        ASSERT_TRUE(b.Save(false, true));
        EXPECT_TRUE(waitUntil([&] { return !b.Busy; }));
        EXPECT_EQ(events, (std::vector<std::string>{"load 0", "save 0"}));
        EXPECT_EQ(sim_->journal(), (std::vector<std::string>{type == SVT_SV ? "GET v2c" : "GETNEXT v2c", "SET v2c"}));
    }
}

TEST_F(Binding, HandlerThatRaisesInsideAnAsynchronousCompletionIsReportedAndTheNextLoadEnds)
{
    auto* name = add(new VtEdit);
    auto* bar = add(new VtStatusBar);
    VtSNMPRequest2Edits b(window_.get());
    b.Request.VarList = VtSNMPVarList(kScalars, SVT_SV);
    b.BindControl(0, name);
    b.SetLogTarget(bar);
    // A handler that throws inside the completion does not stop the values being shown. Its
    // message goes to the status bar as "Get: <text>. Receive at …".
    b.OnLoadDone = [](VtSNMPRequest2Controls*, VtSNMPError&) { throw std::runtime_error("handler failed"); };
    ASSERT_TRUE(b.Load());
    EXPECT_TRUE(waitUntil([&] { return !b.Busy; }));
    EXPECT_TRUE(bar->simpleText().startsWith("Get: handler failed. Receive at ")) << bar->simpleText().toStdString();
    EXPECT_EQ(name->text(), "ap-office");

    // A save's handler too, also without a log target (then a message box).
    DialogRecorder dialogs;
    b.SetLogTarget(nullptr);
    // An exception that is not std (an int) is reported as "Unknown error code!". With no log
    // target it appears in a message box, which DialogRecorder records.
    b.OnSaveDone = [](VtSNMPRequest2Controls*, VtSNMPError&) { throw 7; };
    ASSERT_TRUE(b.Save(false, true));
    EXPECT_TRUE(waitUntil([&] { return !b.Busy; }));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text.toStdString(), "(VtSNMP++) Unknown error code!");

    // The pump goes on.
    EXPECT_TRUE(SnmpEventProcessor::instance()->timer()->isActive());
    sim_->setValue(kRoot + ".1.1.0", 's', "ap-lab");
    bool done = false;
    b.OnLoadDone = [&](VtSNMPRequest2Controls*, VtSNMPError& e) { done = e.Code == 0; };
    ASSERT_TRUE(b.Load());
    EXPECT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(name->text(), "ap-lab");
}

TEST_F(Binding, TableSaveWithoutKeysReportsAnInvalidObjectIdentifierThroughOnResult)
{
    auto* host = add(new VtEdit);
    for (bool asynchronous : {false, true}) {
        VtSNMPRequest2Edits b(window_.get());
        // kTable + 1 starts at Host Name, leaving the table without its key entry. In both modes
        // the save reports -417 through OnResult once, throws nothing, sends no SET and leaves
        // Busy cleared. Only the asynchronous call returns true.
        b.Request.VarList = VtSNMPVarList(kTable + 1, MVT_FMV, 0);
        b.Asynchronous = asynchronous;
        std::vector<VtSNMPError> results;
        b.Request.OnResult = [&](VtSNMPError* e) { results.push_back(*e); };
        b.BindFormatted(0, "%s", host);
        host->setText("h9");
        bool saved = true;
        EXPECT_NO_THROW(saved = b.Save(false, true));
        EXPECT_EQ(saved, asynchronous);  // an asynchronous Save returns at once
        EXPECT_FALSE(b.Busy);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].Code, -417);
        EXPECT_EQ(results[0].Message, "(SNMPClass) Invalid Object Identifier!");
    }
    EXPECT_TRUE(journalWith("SET").empty());
}

TEST_F(Binding, DisabledRequestSendsNothing)
{
    auto* name = add(new VtEdit);
    VtSNMPRequest2Edits b(window_.get());
    b.Request.VarList = VtSNMPVarList(kScalars, SVT_SV);
    bool done = false;
    b.OnLoadDone = [&](VtSNMPRequest2Controls*, VtSNMPError&) { done = true; };
    b.BindControl(0, name);
    // A disabled request sends nothing. The asynchronous Load and Save still return true, the
    // blocking Load returns false, and OnLoadDone never fires (checked after 100 ms).
    b.Request.Enabled = false;

    EXPECT_TRUE(b.Load());
    EXPECT_FALSE(b.Busy);
    EXPECT_TRUE(b.Save(true, true));
    EXPECT_FALSE(b.Busy);
    b.Asynchronous = false;
    EXPECT_FALSE(b.Load());
    EXPECT_FALSE(b.Busy);
    QTest::qWait(100);
    EXPECT_FALSE(done);
    EXPECT_TRUE(sim_->journal().empty());
}

TEST_F(Binding, BindingErrorsRaiseTheirCodes)
{
    auto* combo = add(new QComboBox);
    auto* radio = add(new VtRadioGroup);
    VtSNMPRequest2Edits b(window_.get());
    b.Request.VarList = VtSNMPVarList(kScalars, SVT_SV);
    auto codeOf = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const VtException& e) {
            return e.code();
        }
        return 0;
    };
    // Some errors show at bind time, when an integer without options is bound to a combo box or a
    // radio group (-520).
    EXPECT_EQ(codeOf([&] { b.BindComboBox(0, combo); }), -520);
    EXPECT_EQ(codeOf([&] { b.BindControl(3, radio); }), -520);

    // Check box on an integer without options; a control of no known class.
    b.Asynchronous = false;
    // A check box on an integer without options (-517) and a control of no known class (-521) are
    // accepted at bind time. They fail only when Load or Save touch them. Both throw the code with
    // VtCodeText as its text and leave Busy cleared.
    for (QWidget* control : std::initializer_list<QWidget*>{add(new QCheckBox), add(new QPushButton)}) {
        VtSNMPRequest2Edits bad(window_.get());
        bad.Request.VarList = VtSNMPVarList(kScalars, SVT_SV);
        bad.Asynchronous = false;
        bad.BindControl(3, control);
        const int expected = qobject_cast<QCheckBox*>(control) ? -517 : -521;
        try {
            bad.Load();
            ADD_FAILURE() << "no exception";
        } catch (const VtException& e) {
            EXPECT_EQ(e.code(), expected);
            EXPECT_EQ(e.what(), VtCodeText(expected));
        }
        EXPECT_FALSE(bad.Busy);
        EXPECT_EQ(codeOf([&] { bad.Save(true, true); }), expected);
        EXPECT_FALSE(bad.Busy);
    }
}

TEST_F(Binding, ErrorWhileShowingAnAsynchronousAnswerGoesToTheLogTarget)
{
    const std::string text = VtCodeText(-521);
    auto* memo = add(new QPlainTextEdit);
    auto* bar = add(new VtStatusBar);
    VtStatusPanel* panel = add(new VtStatusBar)->addPanel(50);

    struct Case {
        QObject* target;
        std::function<QString()> shown;
    };
    // For an asynchronous load, the -521 from showing the answer is written to the log target: a
    // status bar's simple text, one of its panels, or a plain-text edit. It is prefixed "Get: "
    // and followed by ". Receive at ". OnLoadDone is skipped and no dialog appears.
    const Case cases[] = {
        {bar, [&] { return bar->simpleText(); }},
        {panel, [&] { return panel->text(); }},
        {memo, [&] { return memo->toPlainText(); }},
    };
    for (const Case& c : cases) {
        DialogRecorder dialogs;
        VtSNMPRequest2Edits b(window_.get());
        b.Request.VarList = VtSNMPVarList(kScalars, SVT_SV);
        bool done = false;
        b.OnLoadDone = [&](VtSNMPRequest2Controls*, VtSNMPError&) { done = true; };
        b.BindControl(0, add(new QPushButton));
        b.SetLogTarget(c.target);
        ASSERT_TRUE(b.Load());
        waitUntil([&] { return !b.Busy; });
        const QString line = c.shown();
        EXPECT_TRUE(line.startsWith(QString::fromStdString("Get: " + text + ". Receive at "))) << line.toStdString();
        EXPECT_FALSE(done);
        EXPECT_TRUE(dialogs.shown.isEmpty());
    }

    // Without a log target: a message box captioned with the executable's name.
    DialogRecorder dialogs;
    VtSNMPRequest2Edits b(window_.get());
    b.Request.VarList = VtSNMPVarList(kScalars, SVT_SV);
    b.BindControl(0, add(new QPushButton));
    ASSERT_TRUE(b.Load());
    waitUntil([&] { return !b.Busy; });
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text.toStdString(), text);
    EXPECT_EQ(dialogs.shown[0].caption, VtExecutableFileName());
}

}  // namespace
