// Advanced \ VLAN against the simulated access point: the VLAN list as the
// device gives it, the Add/Edit checks, which slot and which columns each
// write carries, deletion, the locks of dynamic mode and of the SSID ports,
// and the warnings about what enabling VLANs does to the device.
#include "ScreenFixture.h"
#include "Vlansetting.h"
#include "VtEdit.h"
#include "VtListView.h"
#include "VtSNMPRequest2Edits.h"
#include "VtRequest.h"
#include "VtStatusBar.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the VLAN form against a simulated SNMP agent under one OID root. Each test presets agent
// values, opens the form, waits until its three requests are idle, then works its widgets and
// compares the agent's journal of GET, SET and GETNEXT lines, the dialogs shown and the widget
// states with strings built by the same OID helpers. SetUp puts the agent back to VLANs on, static
// mode, AP mode 1, no limit and one default VLAN with every port untagged, and open() clears the
// journal again so it starts at the action under test. Ports are indexed 0 to 17 in one order,
// shared by member strings, Radios, PvidBoxes and the PVID OIDs.
const std::string kRoot = "1.3.6.1.4.1.28687.10.37.40";
const std::string kVlanStatus = kRoot + ".3.6.1.1.0";
const std::string kVlanMode = kRoot + ".3.6.1.2.0";
const std::string kLimit = kRoot + ".4.10.1.1.0";
const std::string kApMode = kRoot + ".2.1.3.3.1.1.1.28.1";
// Row of the VLAN table: column 2 holds the VID, 3 the name, 4 to 21 the memberships of the 18
// ports and 22 the delete flag, which only a delete writes.
const std::string kVlanEntry = kRoot + ".3.6.1.3.1";
const std::string kPvidAuto = kRoot + ".3.6.2.1.0";
const std::string kRefresh = kRoot + ".3.6.3.1.0";
// Row of the port table; the form walks its columns 2, 3 and 4.
const std::string kPortEntry = kRoot + ".3.6.3.2.1";

// PVID of port i (0 .. 17, port order).
std::string pvid(int port) { return kRoot + ".3.6.2.2.1." + std::to_string(port + 2) + ".1"; }

// A column OID without a row starts a GETNEXT walk; vlanCell appends the 1-based slot, so
// vlanCell(3, 2) is kVlanEntry + ".3.2", the name of slot 2.
std::string vlanColumn(int col) { return kVlanEntry + "." + std::to_string(col); }
std::string vlanCell(int col, int row) { return vlanColumn(col) + "." + std::to_string(row); }

// Memberships in port order (Mgmt, LAN, Primary, S-1..S-7, W-1..W-8), one
// letter per port: u untag, t tag, - none.
struct Vlan {
    int vid;
    const char* name;
    // Must hold 18 letters; the helpers index 0 to 17 without checking the length.
    const char* members;
};
const char* const kAllUntag = "uuuuuuuuuuuuuuuuuu";

// Membership as the device stores it: 'u' gives 2, 't' gives 1, and '-' or any other letter gives
// 0.
int memberValue(char letter) { return letter == 'u' ? 2 : letter == 't' ? 1 : 0; }

// The SET of one VLAN slot as the screen writes it: VID, name and the 18
// memberships, no delete column.
std::string slotSet(int row, const Vlan& v)
{
    // For slotSet(3, kGuest) this yields kVlanEntry + ".2.3=i:20", then ".3.3=s:\"guest\"", then
    // columns 4 to 21 of row 3 with 0, 1, 2, 0 and so on; column 22 is left out, so a save never
    // deletes. The name is pasted in without escaping.
    std::string line = "SET v2c " + vlanCell(2, row) + "=i:" + std::to_string(v.vid) + " " + vlanCell(3, row) +
                       "=s:\"" + v.name + "\"";
    for (int i = 0; i < 18; ++i)
        line += " " + vlanCell(4 + i, row) + "=i:" + std::to_string(memberValue(v.members[i]));
    return line;
}

// The SET of the 18 PVIDs in port order.
std::string pvidSet(const std::vector<int>& values)
{
    std::string line = "SET v2c";
    // Reads values[0] to values[17]; a shorter vector is out of range.
    for (int i = 0; i < 18; ++i)
        line += " " + pvid(i) + "=i:" + std::to_string(values[i]);
    return line;
}

std::string pvidGet()
{
    // A single GET for all 18 PVIDs in port order, the form's read of the PVID page.
    std::string line = "GET v2c";
    for (int i = 0; i < 18; ++i)
        line += " " + pvid(i);
    return line;
}

std::string firstPortWalkStep()
{
    // The first step of the port walk: one GETNEXT on the three bare columns.
    return "GETNEXT v2c " + kPortEntry + ".2 " + kPortEntry + ".3 " + kPortEntry + ".4";
}

std::string firstVlanWalkStep()
{
    // The first step of the VLAN walk: one GETNEXT over the 21 bare columns 2 to 22.
    std::string line = "GETNEXT v2c";
    for (int col = 2; col <= 22; ++col)
        line += " " + vlanColumn(col);
    return line;
}

// Tests reach the form's widgets and state members directly; sim_, dialogs_ and seam_ belong to
// ScreenTest.
class VlanScreen : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Tests fail these OIDs with code 5 and lift the failure with 0; setting 0 here means
        // every test starts without such a failure.
        for (const std::string& oid : {vlanCell(2, 1), vlanCell(2, 3), kRefresh, pvid(5), kPortEntry + ".2.1"})
            sim_->injectError(oid, 0);
        // Status 1 shows as "Enable" and mode 0 as "Static", as the first test checks.
        sim_->setValue(kVlanStatus, 'i', "1");
        sim_->setValue(kVlanMode, 'i', "0");
        sim_->setValue(kLimit, 'i', "0");
        sim_->setValue(kApMode, 'i', "1");
        sim_->setValue(kPvidAuto, 'i', "0");
        for (int i = 0; i < 18; ++i)
            sim_->setValue(pvid(i), 'i', "1");
        presetVlans({{1, "default", kAllUntag}});
        // The journal must not begin with the preset writes.
        sim_->clearJournal();
    }

    // The VLAN table holds these VLANs in its first slots, the rest free.
    static void presetVlans(const std::vector<Vlan>& vlans)
    {
        // Emptying first keeps rows of an earlier preset from surviving past the new list; rows
        // are then filled from slot 1 upward, so the free slots follow them.
        sim_->control("table empty " + kVlanEntry);
        for (size_t i = 0; i < vlans.size(); ++i) {
            const int row = static_cast<int>(i) + 1;
            sim_->setValue(vlanCell(2, row), 'i', std::to_string(vlans[i].vid));
            sim_->setValue(vlanCell(3, row), 's', vlans[i].name);
            for (int p = 0; p < 18; ++p)
                sim_->setValue(vlanCell(4 + p, row), 'i', std::to_string(memberValue(vlans[i].members[p])));
        }
    }

    // The form once every read of its opening has been answered; the journal
    // then starts empty unless kept.
    std::unique_ptr<TFM_VlanSetting> open(bool keepJournal = false)
    {
        auto form = std::make_unique<TFM_VlanSetting>();
        showActive(form.get());
        // Opening fires reads on all three requests; without this wait the journal and the widgets
        // would still be changing.
        EXPECT_TRUE(settled(*form));
        if (!keepJournal)
            sim_->clearJournal();
        return form;
    }

    // The asynchronous reads and writes have all been answered.
    static bool settled(const TFM_VlanSetting& form)
    {
        // The form is settled only when none of VlanRequest, ApModeRequest and PortRequest is
        // Busy; the result is whatever waitUntil returns for that condition.
        return waitUntil(
            [&] { return !form.VlanRequest->Busy && !form.ApModeRequest->Busy && !form.PortRequest->Busy; });
    }

    static std::string lastSet()
    {
        const std::vector<std::string> all = sets();
        // An empty journal gives a marker text, so a comparison fails legibly instead of calling
        // back() on an empty vector.
        return all.empty() ? std::string("(no SET)") : all.back();
    }

    static QString status(const TFM_VlanSetting& form) { return form.StatusBar->panelText(0); }

    // Entries of LV_VlanListUser as "VID | name | untag ports | tag ports".
    static std::vector<std::string> entries(const TFM_VlanSetting& form)
    {
        std::vector<std::string> out;
        // Cells are joined with " | ", so an empty tag column leaves a trailing " | ", as
        // kDefaultEntry shows.
        for (int r = 0; r < form.LV_VlanListUser->rowCount(); ++r)
            out.push_back(form.LV_VlanListUser->rowCells(r).join(QStringLiteral(" | ")).toStdString());
        return out;
    }

    static void choosePage(TFM_VlanSetting& form, int page)
    {
        QTabBar* bar = form.PageControl1->tabBar();
        // A real click on the tab, so the form's page change handlers run as they would for a
        // user.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
        // In a void helper ASSERT only returns from the helper; the calling test goes on, with the
        // failure recorded.
        ASSERT_EQ(form.PageControl1->currentIndex(), page);
    }

    // A click on entry `row` of a list, or below the last entry when -1.
    static void clickEntry(VtListView* list, int row)
    {
        QPoint at;
        if (row >= 0) {
            // The centre of the row's rectangle, in viewport coordinates, where the click is sent.
            at = list->visualItemRect(list->topLevelItem(row)).center();
        } else {
            // A point 10 pixels from the left and 5 above the bottom of the viewport.
            at = QPoint(10, list->viewport()->height() - 5);
        }
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    // Types a VLAN into the Add/Edit page (radio buttons as given) and saves.
    void addVlan(TFM_VlanSetting& form, const Vlan& v)
    {
        typeInto(form.Ed_VlanID, QString::number(v.vid));
        typeInto(form.Ed_VlanName, QString::fromUtf8(v.name));
        // Every port gets a click, so the radio state left by an earlier step does not matter.
        for (int i = 0; i < 18; ++i) {
            const TFM_VlanSetting::PortRadios& r = form.Radios[i];
            click(v.members[i] == 'u' ? r.Untag : v.members[i] == 't' ? r.Tag : r.Not);
        }
        // AddButton is the Save of the Add/Edit page; it both adds and writes back an edited VLAN.
        click(form.AddButton);
    }

    // Letters of the radio buttons checked, in port order.
    static std::string checkedRadios(const TFM_VlanSetting& form)
    {
        std::string out;
        for (const TFM_VlanSetting::PortRadios& r : form.Radios)
            out += r.Untag->isChecked() ? 'u' : r.Tag->isChecked() ? 't' : r.Not->isChecked() ? '-' : '?';
        return out;
    }

    // Every control of the Add/Edit and PVID pages.
    static std::vector<QWidget*> editingControls(const TFM_VlanSetting& form)
    {
        // The five single controls; the 54 radio buttons, the "All" buttons and the 18 PVID boxes
        // follow.
        std::vector<QWidget*> out = {form.Ed_VlanID, form.Ed_VlanName, form.AddButton, form.CB_PvidAutoStatus,
                                     form.Btn_PvidApply};
        for (const TFM_VlanSetting::PortRadios& r : form.Radios)
            out.insert(out.end(), {r.Untag, r.Tag, r.Not});
        // The "All" buttons are found by their text on the Add/Edit sheet.
        for (QPushButton* all : form.TabSheet_EditVlan->findChildren<QPushButton*>())
            if (all->text() == "All")
                out.push_back(all);
        out.insert(out.end(), form.PvidBoxes.begin(), form.PvidBoxes.end());
        return out;
    }
};

const Vlan kDefault = {1, "default", kAllUntag};
// The untag column names all 18 ports and the tag column is empty.
const std::string kDefaultEntry =
    "1 | default | Mgmt,LAN,Primary,S-1,S-2,S-3,S-4,S-5,S-6,S-7,W-1,W-2,W-3,W-4,W-5,W-6,W-7,W-8 | ";
// Untag Mgmt, LAN and S-2 (index 4); tag W-3 and W-4 (indices 12 and 13).
const Vlan kStaff = {10, "staff", "uu--u-------tt----"};
// Tag LAN; untag Primary and W-7 (index 16).
const Vlan kGuest = {20, "guest", "-tu-------------u-"};

TEST_F(VlanScreen, OpensOnTheVlanListWithTheDeviceVlans)
{
    presetVlans({kDefault, kStaff, kGuest});
    sim_->clearJournal();
    // The journal is kept so the order of the opening reads can be checked.
    auto form = open(true);

    EXPECT_EQ(form->windowTitle(), "Advanced \\ VLAN");
    EXPECT_EQ(form->PageControl1->currentIndex(), TFM_VlanSetting::PageVlanList);
    const QStringList pages = {"VLAN List", "Port List", "Add/Edit VLAN", "PVID Setting"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(form->PageControl1->tabText(i), pages[i]);
    EXPECT_EQ(form->CB_VlanStatus->currentText(), "Enable");
    EXPECT_EQ(form->LB_VlanMode->text(), "Static");

    // Port names joined by "," without blanks; a VLAN without tagged ports
    // shows an empty text.
    EXPECT_EQ(entries(*form),
              (std::vector<std::string>{
                  kDefaultEntry,
                  "10 | staff | Mgmt,LAN,S-2 | W-3,W-4",
                  "20 | guest | Primary,W-7 | LAN",
              }));
    // The hidden list holds 18 rows though only three VLANs are shown.
    EXPECT_EQ(form->LV_VlanList->rowCount(), 18);
    EXPECT_EQ(status(*form), "Get OK!");
    EXPECT_FALSE(form->Btn_VlanEdit->isEnabled());
    EXPECT_FALSE(form->Btn_VlanDelete->isEnabled());
    // VLANs on: the next free slot is ready for a new VLAN.
    EXPECT_EQ(form->LB_Index->text(), "4");
    EXPECT_EQ(form->EntryMode, TFM_VlanSetting::EntryNew);
    EXPECT_EQ(form->Ed_VlanID->text(), "");
    EXPECT_EQ(checkedRadios(*form), kAllUntag);

    // The port table is recomputed before it is walked.
    const std::vector<std::string> journal = sim_->journal();
    // Nine lines of the opening: AP mode, limit, status with mode, PVID auto status, the 18 PVIDs,
    // then the refresh is read and set to 1 before the port walk, and the VLAN walk comes last.
    ASSERT_GE(journal.size(), 9u);
    EXPECT_EQ(journal[0], "GET v2c " + kApMode);
    EXPECT_EQ(journal[1], "GET v2c " + kLimit);
    EXPECT_EQ(journal[2], "GET v2c " + kVlanStatus + " " + kVlanMode);
    EXPECT_EQ(journal[3], "GET v2c " + kPvidAuto);
    EXPECT_EQ(journal[4], pvidGet());
    EXPECT_EQ(journal[5], "GET v2c " + kRefresh);
    EXPECT_EQ(journal[6], "SET v2c " + kRefresh + "=i:1");
    EXPECT_EQ(journal[7], firstPortWalkStep());
    EXPECT_EQ(journal[8], firstVlanWalkStep());
    // The refresh is the only write of an opening.
    EXPECT_EQ(sets().size(), 1u);

    for (QWidget* hidden : std::initializer_list<QWidget*>{form->LV_VlanList, form->LV_PortList, form->LB_Index,
                                                           form->CB_VlanItemDel, form->CB_PortListRefresh,
                                                           form->CB_VlanMode, form->CB_APMode,
                                                           form->CB_LimitVidStatus, form->Btn_VlanApply})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    // The hidden apply button is also disabled; Btn_Save writes the status instead.
    EXPECT_FALSE(form->Btn_VlanApply->isEnabled());
    for (QComboBox* box : form->PortBoxes)
        EXPECT_TRUE(box->isHidden());
}

TEST_F(VlanScreen, CaptionsColumnsAndRadioGroups)
{
    auto form = open();
    // The captions are compared to the character, blanks included.
    EXPECT_EQ(buddyCaption(form.get(), form->CB_VlanStatus), " VLAN Status  :");
    EXPECT_EQ(buddyCaption(form.get(), form->LB_VlanMode), " VLAN Mode  : ");
    EXPECT_EQ(buddyCaption(form.get(), form->Ed_VlanID), " VLAN ID (VID)");
    EXPECT_EQ(buddyCaption(form.get(), form->Ed_VlanName), "VLAN Name");
    EXPECT_EQ(buddyCaption(form.get(), form->CB_PvidAutoStatus), " PVID Auto Assign Status  ");
    EXPECT_EQ(buddyCaption(form.get(), form->Ed_PvidWdsW3), "PVID");
    EXPECT_EQ(form->GB_Port->title(), "Port");
    EXPECT_EQ(form->GB_MssidPort->title(), "MSSID Port");
    EXPECT_EQ(form->GB_WdsPort->title(), "WDS Port");

    struct Column {
        VtListView* list;
        int column;
        const char* caption;
        int width;
    };
    VtListView* const vlans = form->LV_VlanListUser;
    VtListView* const ports = form->LV_PortListUser;
    // Widths are in the list's own units, as columnWidth returns them.
    for (const Column& c : {Column{vlans, 0, "VID", 30}, Column{vlans, 1, "VLAN Name ", 100},
                            Column{vlans, 2, "Untag VLAN Ports ", 205}, Column{vlans, 3, "Tag VLAN Ports ", 205},
                            Column{ports, 0, "Port Name ", 100}, Column{ports, 1, "Tag VID", 200},
                            Column{ports, 2, "Untag VID ", 200}, Column{ports, 3, "PVID ", 40}}) {
        EXPECT_EQ(c.list->columnCaption(c.column), c.caption);
        EXPECT_EQ(c.list->columnWidth(c.column), c.width) << c.caption;
    }

    // Every port's three buttons under their specified names, excluding
    // each other and nothing else.
    const char* const stems[18] = {"PortMgmt", "PortLan", "MssidPrimary", "MssidS1", "MssidS2", "MssidS3",
                                   "MssidS4",  "MssidS5", "MssidS6",      "MssidS7", "WdsW1",   "WdsW2",
                                   "WdsW3",    "WdsW4",   "WdsW5",        "WdsW6",   "WdsW7",   "WdsW8"};
    // Each radio in Radios must be the very widget of that object name, so a lookup by name and
    // one by index reach the same button.
    for (int i = 0; i < 18; ++i) {
        const QString stem = QString::fromLatin1(stems[i]);
        EXPECT_EQ(form->findChild<QRadioButton*>("RB_" + stem + "Untag"), form->Radios[i].Untag) << stems[i];
        EXPECT_EQ(form->findChild<QRadioButton*>("RB_" + stem + "Tag"), form->Radios[i].Tag) << stems[i];
        EXPECT_EQ(form->findChild<QRadioButton*>("RB_" + stem + "Not"), form->Radios[i].Not) << stems[i];
    }
    choosePage(*form, TFM_VlanSetting::PageEditVlan);
    click(form->RB_PortLanTag);
    click(form->RB_WdsW8Not);
    // LAN tagged and W-8 not a member: each click replaces only its own port's choice.
    EXPECT_EQ(checkedRadios(*form), "utuuuuuuuuuuuuuuu-");
    EXPECT_FALSE(form->RB_PortLanUntag->isChecked());

    // "All" sets its column for its own group only.
    click(form->Btn_VlanWdsNotAll);
    click(form->Btn_VlanPortTagAll);
    EXPECT_EQ(checkedRadios(*form), "ttuuuuuuuu--------");
    click(form->Btn_VlanMssidNotAll);
    click(form->Btn_VlanWdsUntagAll);
    click(form->Btn_VlanPortNotAll);
    // Three "All" clicks in a row; each one touches its own group only.
    EXPECT_EQ(checkedRadios(*form), "----------uuuuuuuu");
    click(form->Btn_VlanMssidUntagAll);
    EXPECT_EQ(checkedRadios(*form), "--uuuuuuuuuuuuuuuu");

    expectTabOrderAndFixedSize(form.get(), {form->CB_VlanStatus, form->Btn_Save, form->PageControl1->tabBar()});
}

TEST_F(VlanScreen, SaveChecksTheVlanInOrder)
{
    presetVlans({kDefault, kStaff});
    auto form = open();
    choosePage(*form, TFM_VlanSetting::PageEditVlan);

    struct Case {
        const char* vid;
        const char* name;
        const char* message;
        const char* caption;
        QWidget* focus;  // null: not checked
    };
    const char* const range = "The VID value range is 1~4094.";
    // Each case fails one check; the expected box shows which check comes first, range, then
    // duplicate VID, then blank name, leading blank, then a character outside the allowed set.
    const Case cases[] = {
        {"0", "guest", range, "Warning", form->Ed_VlanID},
        {"4095", "guest", range, "Warning", form->Ed_VlanID},
        {"abc", "guest", range, "Warning", form->Ed_VlanID},  // letters never reach the box
        {"", "guest", range, "Warning", form->Ed_VlanID},
        {"10", "guest", "There is an existent entry with the same VID.\nPlease change the VID.", "Warning", nullptr},
        {"0010", "guest", "There is an existent entry with the same VID.\nPlease change the VID.", "Warning",
         nullptr},
        {"20", "", "The Name field can not be blank.", "Warning", form->Ed_VlanName},
        {"20", " guest", "The first character can't be blank.", "Error", form->Ed_VlanName},
        {"20", "caf\xC3\xA9", "There are some invalid characters in the VLAN Name faild.please check it", "Error",
         form->Ed_VlanName},
    };
    // The inputs of one case are replaced by the next, so only one check fails each time.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vid) + " / " + c.name);
        dialogs_->clear();
        typeInto(form->Ed_VlanID, QString::fromLatin1(c.vid));
        typeInto(form->Ed_VlanName, QString::fromUtf8(c.name));
        click(form->AddButton);
        expectOneBox(c.message, c.caption);
        if (c.focus)
            EXPECT_EQ(QApplication::focusWidget(), c.focus);
        // A refused save keeps the user on the Add/Edit page.
        EXPECT_EQ(form->PageControl1->currentIndex(), TFM_VlanSetting::PageEditVlan);
    }
    // No case reached the device.
    EXPECT_TRUE(sets().empty());

    // The highest VID passes and goes into the next free slot, 3.
    dialogs_->clear();
    addVlan(*form, {4094, "top", kAllUntag});
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    ASSERT_TRUE(settled(*form));
    // Slots 1 and 2 hold default and staff, so 4094 goes to slot 3, after the status switch is
    // written.
    EXPECT_EQ(sets(), (std::vector<std::string>{"SET v2c " + kVlanStatus + "=i:1",
                                                slotSet(3, {4094, "top", kAllUntag})}));
}

TEST_F(VlanScreen, AddingWritesTheSwitchThenTheNextFreeSlotThenWalks)
{
    presetVlans({kDefault, kStaff});
    auto form = open();
    choosePage(*form, TFM_VlanSetting::PageEditVlan);
    EXPECT_EQ(form->LB_Index->text(), "3");
    sim_->clearJournal();
    addVlan(*form, kGuest);
    ASSERT_TRUE(settled(*form));

    const std::vector<std::string> journal = sim_->journal();
    ASSERT_GE(journal.size(), 3u);
    // The status switch goes first; the slot write follows and a new walk rebuilds the list.
    EXPECT_EQ(journal[0], "SET v2c " + kVlanStatus + "=i:1");  // the mode is never written
    EXPECT_EQ(journal[1], slotSet(3, kGuest));
    EXPECT_EQ(journal[2], firstVlanWalkStep());
    // Only the two SETs; the walk that follows reads.
    EXPECT_EQ(sets().size(), 2u);

    EXPECT_EQ(form->PageControl1->currentIndex(), TFM_VlanSetting::PageVlanList);
    ASSERT_EQ(entries(*form).size(), 3u);
    EXPECT_EQ(entries(*form)[2], "20 | guest | Primary,W-7 | LAN");
    EXPECT_EQ(status(*form), "Get OK!");
    // Ready for the next one.
    EXPECT_EQ(form->LB_Index->text(), "4");
    EXPECT_FALSE(form->Btn_VlanEdit->isEnabled());
}

TEST_F(VlanScreen, EditLoadsTheVlanAndWritesItBackInItsSlotKeepingItsVid)
{
    // VLANs off on the device, so Edit has to switch them on.
    sim_->setValue(kVlanStatus, 'i', "0");
    presetVlans({kDefault, kStaff, kGuest});
    auto form = open();

    // Row 1 is staff, in slot 2.
    clickEntry(form->LV_VlanListUser, 1);
    EXPECT_TRUE(form->Btn_VlanEdit->isEnabled());
    EXPECT_TRUE(form->Btn_VlanDelete->isEnabled());
    EXPECT_EQ(form->EntryMode, TFM_VlanSetting::EntrySelected);
    click(form->Btn_VlanEdit);

    // Edit switches VLANs on (unwritten until a Save).
    EXPECT_EQ(form->CB_VlanStatus->currentText(), "Enable");
    EXPECT_EQ(form->PageControl1->currentIndex(), TFM_VlanSetting::PageEditVlan);
    EXPECT_EQ(form->Ed_VlanID->text(), "10");
    // The VID of an edited VLAN is locked; only its name and memberships can change.
    EXPECT_FALSE(form->Ed_VlanID->isEnabled());
    EXPECT_EQ(form->Ed_VlanName->text(), "staff");
    EXPECT_TRUE(form->Ed_VlanName->isEnabled());
    EXPECT_EQ(checkedRadios(*form), kStaff.members);
    EXPECT_TRUE(form->Editing);

    // A look at another page keeps what is being edited.
    choosePage(*form, TFM_VlanSetting::PagePvid);
    choosePage(*form, TFM_VlanSetting::PageEditVlan);
    EXPECT_EQ(form->Ed_VlanID->text(), "10");

    typeInto(form->Ed_VlanName, "staff-2");
    // W-1 (index 10) becomes tagged, which turns staff's letters into the ones in edited.
    click(form->RB_WdsW1Tag);
    click(form->AddButton);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    ASSERT_TRUE(settled(*form));
    const Vlan edited = {10, "staff-2", "uu--u-----t-tt----"};
    // The write goes to slot 2, where staff already was, not to the free slot 4.
    EXPECT_EQ(sets(), (std::vector<std::string>{"SET v2c " + kVlanStatus + "=i:1", slotSet(2, edited)}));
    EXPECT_EQ(entries(*form)[1], "10 | staff-2 | Mgmt,LAN,S-2 | W-1,W-3,W-4");
    // Saving ends editing and unlocks the VID for the next new VLAN.
    EXPECT_FALSE(form->Editing);
    EXPECT_TRUE(form->Ed_VlanID->isEnabled());
}

TEST_F(VlanScreen, WithEighteenVlansOnlyAnEditedOneCanBeSaved)
{
    // The simulator fills all 18 rows; row 5 holds VID 5 and name "r5c3", as the expected write
    // shows.
    sim_->control("table fill " + kVlanEntry + " 18");
    auto form = open();
    ASSERT_EQ(form->LV_VlanListUser->rowCount(), 18);
    EXPECT_EQ(form->EntryMode, TFM_VlanSetting::EntryFull);

    choosePage(*form, TFM_VlanSetting::PageEditVlan);
    typeInto(form->Ed_VlanID, "100");
    typeInto(form->Ed_VlanName, "more");
    click(form->AddButton);
    // With every slot taken a new VID is refused before anything is written.
    expectOneBox("Maximum number of VLAN List is 18!", "Warning");
    EXPECT_TRUE(sets().empty());

    dialogs_->clear();
    choosePage(*form, TFM_VlanSetting::PageVlanList);
    // Row 4 of the list is slot 5.
    clickEntry(form->LV_VlanListUser, 4);
    click(form->Btn_VlanEdit);
    EXPECT_EQ(form->Ed_VlanID->text(), "5");
    click(form->AddButton);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    ASSERT_TRUE(settled(*form));
    // The filled slots hold no membership the screen knows: none.
    EXPECT_EQ(sets(), (std::vector<std::string>{"SET v2c " + kVlanStatus + "=i:1",
                                                slotSet(5, {5, "r5c3", "------------------"})}));
}

TEST_F(VlanScreen, DeleteAsksAndWritesOnlyTheDeleteColumnOfThatSlot)
{
    presetVlans({kDefault, kStaff, kGuest});
    auto form = open();

    // Cancel writes nothing and drops the selection.
    clickEntry(form->LV_VlanListUser, 1);
    dialogs_->confirmAnswers = {false};
    click(form->Btn_VlanDelete);
    ASSERT_EQ(dialogs_->shown.size(), 1);
    EXPECT_EQ(dialogs_->shown[0].kind, "confirm");
    EXPECT_EQ(dialogs_->shown[0].caption, "warning");
    EXPECT_EQ(dialogs_->shown[0].text, "Are you sure you want to delete staff?");
    // Cancel also drops the selection, which disables Delete again.
    EXPECT_EQ(form->LV_VlanListUser->selectedRow(), -1);
    EXPECT_FALSE(form->Btn_VlanDelete->isEnabled());
    EXPECT_TRUE(sets().empty());

    // Having looked at another page in between changes nothing.
    clickEntry(form->LV_VlanListUser, 1);
    choosePage(*form, TFM_VlanSetting::PageEditVlan);
    choosePage(*form, TFM_VlanSetting::PageVlanList);
    dialogs_->clear();
    click(form->Btn_VlanDelete);
    EXPECT_EQ(dialogs_->texts(), QStringList{"Are you sure you want to delete staff?"});
    ASSERT_TRUE(settled(*form));
    // A delete writes 1 into column 22 of the slot, nothing else.
    EXPECT_EQ(sets(), std::vector<std::string>{"SET v2c " + vlanCell(22, 2) + "=i:1"});
    // The device moved guest up into slot 2.
    EXPECT_EQ(entries(*form), (std::vector<std::string>{kDefaultEntry, "20 | guest | Primary,W-7 | LAN"}));
    EXPECT_EQ(sim_->value(vlanCell(2, 3)), "i:0");
    EXPECT_EQ(status(*form), "Get OK!");

    // The next add goes into slot 3 with every column again.
    sim_->clearJournal();
    choosePage(*form, TFM_VlanSetting::PageEditVlan);
    addVlan(*form, kStaff);
    ASSERT_TRUE(settled(*form));
    // Slot 3 is free again, and a save writes all its columns, with no delete flag.
    EXPECT_EQ(lastSet(), slotSet(3, kStaff));
}

TEST_F(VlanScreen, FailedWalkAndWriteShowTheErrorAndLeaveTheListAsItWas)
{
    // Both walks fail, so whichever answer comes last leaves an error.
    sim_->injectError(vlanCell(2, 1), 5);
    sim_->injectError(kPortEntry + ".2.1", 5);
    {
        auto form = open();
        // A failed walk leaves the list with no entries and a status other than "Get OK!".
        EXPECT_EQ(form->LV_VlanListUser->rowCount(), 0);
        EXPECT_FALSE(status(*form).isEmpty());
        EXPECT_NE(status(*form), "Get OK!");
    }
    sim_->injectError(vlanCell(2, 1), 0);
    sim_->injectError(kPortEntry + ".2.1", 0);

    presetVlans({kDefault, kStaff});
    auto form = open();
    // The write of slot 3 fails at its VID cell.
    sim_->injectError(vlanCell(2, 3), 5);
    sim_->clearJournal();
    choosePage(*form, TFM_VlanSetting::PageEditVlan);
    addVlan(*form, kGuest);
    ASSERT_TRUE(settled(*form));
    EXPECT_NE(status(*form), "Get OK!");
    // The list keeps the two VLANs it had.
    EXPECT_EQ(entries(*form).size(), 2u);
    sim_->injectError(vlanCell(2, 3), 0);

    // The failed write left no column switched off.
    sim_->clearJournal();
    choosePage(*form, TFM_VlanSetting::PageEditVlan);
    addVlan(*form, kGuest);
    ASSERT_TRUE(settled(*form));
    // A retry writes every column of slot 3 again, so the failed write left no column switched
    // off.
    EXPECT_EQ(lastSet(), slotSet(3, kGuest));
    EXPECT_EQ(entries(*form).size(), 3u);
}

TEST_F(VlanScreen, DynamicModeLocksTheEditingPagesWhateverTheSwitch)
{
    // Mode 1 shows as "Dynamic".
    sim_->setValue(kVlanMode, 'i', "1");
    presetVlans({kDefault, kStaff});
    for (const char* on : {"0", "1"}) {
        SCOPED_TRACE(std::string("status ") + on);
        sim_->setValue(kVlanStatus, 'i', on);
        auto form = open();
        EXPECT_EQ(form->LB_VlanMode->text(), "Dynamic");
        // Every editing control must stay disabled after each step, whatever the status box holds.
        auto expectLocked = [&](const char* after) {
            for (QWidget* w : editingControls(*form))
                EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString() << " after " << after;
        };
        expectLocked("opening");
        chooseWithKeys(form->CB_VlanStatus, "Enable");
        expectLocked("Enable");
        choosePage(*form, TFM_VlanSetting::PageEditVlan);
        expectLocked("a page change");
        choosePage(*form, TFM_VlanSetting::PageVlanList);
        clickEntry(form->LV_VlanListUser, 1);
        expectLocked("a click on an entry");
        // Edit is clicked with an entry selected; it must still not unlock anything.
        click(form->Btn_VlanEdit);
        expectLocked("Edit");
        chooseWithKeys(form->CB_VlanStatus, "Disable");
        expectLocked("Disable");
    }
}

TEST_F(VlanScreen, WithVlansOnNoSsidPortCanBeTagged)
{
    sim_->setValue(kVlanStatus, 'i', "0");
    auto form = open();
    // Off: nothing can be changed.
    for (QWidget* w : editingControls(*form))
        if (w != form->Btn_PvidApply)
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    chooseWithKeys(form->CB_VlanStatus, "Enable");
    choosePage(*form, TFM_VlanSetting::PageEditVlan);
    for (int i = 0; i < 18; ++i) {
        // Indices 2 to 9 are the MSSID ports: their Tag button is off, Untag and Not stay usable.
        const bool ssid = i >= 2 && i <= 9;
        EXPECT_EQ(form->Radios[i].Tag->isEnabled(), !ssid) << i;
        EXPECT_TRUE(form->Radios[i].Untag->isEnabled()) << i;
        EXPECT_TRUE(form->Radios[i].Not->isEnabled()) << i;
    }
    EXPECT_FALSE(form->Btn_VlanMssidTagAll->isEnabled());
    for (QPushButton* b : {form->Btn_VlanPortTagAll, form->Btn_VlanWdsTagAll, form->Btn_VlanMssidUntagAll,
                           form->Btn_VlanMssidNotAll, form->AddButton})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

    // Clicks on disabled buttons do nothing, so the MSSID ports keep their untag.
    click(form->RB_MssidS3Tag);
    click(form->Btn_VlanMssidTagAll);
    click(form->Btn_VlanPortTagAll);
    click(form->Btn_VlanWdsTagAll);
    // Port and WDS groups tagged, MSSID still untagged.
    EXPECT_EQ(checkedRadios(*form), "ttuuuuuuuutttttttt");
}

TEST_F(VlanScreen, EnablingWarnsOncePerOpeningAboutWhatTheDeviceWillChange)
{
    // The texts are compared to the character, the blank before the line break included.
    const char* const toAccessPoint = "If you enable VLAN, AP Mode will be set to 'Access Point'!";
    const char* const both = "If you enable VLAN, AP Mode will be set to 'Access Point' \n"
                             "and Limit Administrator Status will be disable!";
    const char* const limitOff = "If you enable VLAN, Limit Administrator Status will be disable!";
    struct Case {
        const char* apMode;
        const char* limit;
        const char* warning;  // null: none
        bool pageFirst;       // the user looks at another page before enabling
    };
    // AP mode and limit as the device gives them when Enable is chosen, with the box expected:
    // modes 3 and 4 always warn about Access Point, mode 1 warns about the limit at 1 and 3 but
    // not at 0 or 2, and mode 2 with limit 1 warns of nothing.
    const Case cases[] = {
        {"4", "0", toAccessPoint, false}, {"4", "2", both, false},   {"3", "3", both, false},
        {"3", "0", toAccessPoint, true},  {"1", "1", limitOff, false}, {"1", "3", limitOff, true},
        {"1", "2", nullptr, false},       {"1", "0", nullptr, false},  {"2", "1", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mode ") + c.apMode + ", limit " + c.limit);
        sim_->setValue(kVlanStatus, 'i', "0");
        sim_->setValue(kApMode, 'i', c.apMode);
        sim_->setValue(kLimit, 'i', "0");
        auto form = open();
        // The limit is read again when the warning is due.
        sim_->setValue(kLimit, 'i', c.limit);
        // A look at other pages before Enable must not use up or bring forward the warning.
        if (c.pageFirst) {
            choosePage(*form, TFM_VlanSetting::PagePortList);
            choosePage(*form, TFM_VlanSetting::PageVlanList);
        }
        EXPECT_TRUE(dialogs_->shown.isEmpty());
        chooseWithKeys(form->CB_VlanStatus, "Enable");
        if (c.warning)
            expectOneBox(c.warning, "Warning");
        else
            EXPECT_TRUE(dialogs_->shown.isEmpty());

        // Off and on again in the same opening, then a page change: no second box.
        dialogs_->clear();
        chooseWithKeys(form->CB_VlanStatus, "Disable");
        chooseWithKeys(form->CB_VlanStatus, "Enable");
        choosePage(*form, TFM_VlanSetting::PageEditVlan);
        EXPECT_TRUE(dialogs_->shown.isEmpty());
        dialogs_->clear();
    }
}

TEST_F(VlanScreen, WritesOnAWirelessClientShowTheArpSpoofingItem)
{
    enum Action { Add, TopSave, PvidSave };
    struct Case {
        const char* apMode;
        const char* status;
        Action action;
        bool shown;
    };
    // The item is shown only for AP mode 4 with VLANs on; any of the three writes can show it, and
    // with VLANs off or mode 1 it stays hidden.
    const Case cases[] = {
        {"4", "1", Add, true},       {"4", "1", TopSave, true},  {"4", "0", TopSave, false},
        {"4", "1", PvidSave, true},  {"4", "0", PvidSave, false}, {"1", "1", Add, false},
        {"1", "1", TopSave, false},  {"1", "1", PvidSave, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mode ") + c.apMode + ", status " + c.status + ", action " +
                     std::to_string(c.action));
        sim_->setValue(kApMode, 'i', c.apMode);
        sim_->setValue(kVlanStatus, 'i', c.status);
        presetVlans({kDefault});
        // Reset before each case, so only this opening's write can show the item.
        seam_.arpSpoofingVisible = false;
        auto form = open();
        dialogs_->clear();
        switch (c.action) {
        case Add:
            choosePage(*form, TFM_VlanSetting::PageEditVlan);
            addVlan(*form, kStaff);
            ASSERT_TRUE(settled(*form));
            // The status switch and the slot write.
            EXPECT_EQ(sets().size(), 2u);
            break;
        case TopSave:
            click(form->Btn_Save);
            // The top Save writes only the status, as the device already has it.
            EXPECT_EQ(sets(), std::vector<std::string>{"SET v2c " + kVlanStatus + "=i:" + c.status});
            EXPECT_EQ(form->PageControl1->currentIndex(), TFM_VlanSetting::PageVlanList);
            break;
        case PvidSave:
            choosePage(*form, TFM_VlanSetting::PagePvid);
            click(form->Btn_PvidApply);
            // The PVID save writes more than one line; test 17 checks them.
            EXPECT_FALSE(sets().empty());
            break;
        }
        EXPECT_EQ(seam_.arpSpoofingVisible, c.shown);
    }
}

TEST_F(VlanScreen, EnablingVlansEndsClientAndWdsModeAndTheVlanLimitOfTheDevice)
{
    struct Case {
        const char* apMode;
        const char* limit;
        const char* apModeAfter;
        const char* limitAfter;
    };
    const Case cases[] = {
        {"4", "1", "i:1", "i:0"}, {"3", "3", "i:1", "i:2"}, {"2", "1", "i:2", "i:0"}, {"1", "2", "i:1", "i:2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mode ") + c.apMode + ", limit " + c.limit);
        sim_->setValue(kVlanStatus, 'i', "0");
        sim_->setValue(kApMode, 'i', c.apMode);
        sim_->setValue(kLimit, 'i', c.limit);
        auto form = open();
        chooseWithKeys(form->CB_VlanStatus, "Enable");
        click(form->Btn_Save);
        EXPECT_EQ(sim_->value(kApMode), c.apModeAfter);
        EXPECT_EQ(sim_->value(kLimit), c.limitAfter);
    }
}

// ---------------------------------------------------------------------------
// Port list and PVIDs

TEST_F(VlanScreen, PortListShowsThePortsInPortOrderWithTheirVlansAndPvids)
{
    presetVlans({kDefault, kStaff, kGuest});
    for (int i = 0; i < 18; ++i)
        sim_->setValue(pvid(i), 'i', std::to_string(i == 1 ? 20 : 1));
    auto form = open();
    ASSERT_EQ(form->LV_PortListUser->rowCount(), 18);

    // A change of the device since opening shows once the page is chosen.
    choosePage(*form, TFM_VlanSetting::PageEditVlan);
    // Changed on the device while another page is shown.
    sim_->setValue(pvid(0), 'i', "10");
    sim_->clearJournal();
    choosePage(*form, TFM_VlanSetting::PagePortList);
    ASSERT_TRUE(settled(*form));
    const std::vector<std::string> journal = sim_->journal();
    ASSERT_GE(journal.size(), 5u);
    // Choosing the Port List sets the refresh first, then reads the limit, the refresh, the PVIDs
    // and walks the table.
    EXPECT_EQ(journal[0], "SET v2c " + kRefresh + "=i:1");
    EXPECT_EQ(journal[1], "GET v2c " + kLimit);
    EXPECT_EQ(journal[2], "GET v2c " + kRefresh);
    EXPECT_EQ(journal[3], pvidGet());
    EXPECT_EQ(journal[4], firstPortWalkStep());

    // Tag and untag VIDs as the device gives them (in VLAN table order).
    std::vector<std::string> rows;
    for (int r = 0; r < form->LV_PortListUser->rowCount(); ++r)
        rows.push_back(form->LV_PortListUser->rowCells(r).join(QStringLiteral(" | ")).toStdString());
    // Tag VIDs, then untag VIDs, in VLAN table order, then the PVID; Mgmt shows 10, the value
    // changed after opening.
    const std::vector<std::string> expected = {
        "Mgmt |  | 1,10 | 10", "LAN | 20 | 1,10 | 20", "Primary |  | 1,20 | 1", "S-1 |  | 1 | 1",
        "S-2 |  | 1,10 | 1",    "S-3 |  | 1 | 1",       "S-4 |  | 1 | 1",       "S-5 |  | 1 | 1",
        "S-6 |  | 1 | 1",      "S-7 |  | 1 | 1",       "W-1 |  | 1 | 1",       "W-2 |  | 1 | 1",
        "W-3 | 10 | 1 | 1",    "W-4 | 10 | 1 | 1",    "W-5 |  | 1 | 1",       "W-6 |  | 1 | 1",
        "W-7 |  | 1,20 | 1",   "W-8 |  | 1 | 1",
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(form->Ed_PvidMgmt->text(), "10");
    EXPECT_EQ(status(*form), "Get OK!");
}

TEST_F(VlanScreen, PortListStaysEmptyUnlessTheDeviceGivesAllEighteenPorts)
{
    // Slot 7 of the port table is gone: 17 rows.
    for (int col = 2; col <= 4; ++col)
        sim_->control("unset " + kPortEntry + "." + std::to_string(col) + ".7");
    auto form = open();
    // The hidden list holds the 17 rows, but the visible one needs all 18 ports and stays empty
    // while the status still reads "Get OK!".
    EXPECT_EQ(form->LV_PortList->rowCount(), 17);
    EXPECT_EQ(form->LV_PortListUser->rowCount(), 0);
    EXPECT_EQ(status(*form), "Get OK!");
    for (int col = 2; col <= 4; ++col)
        sim_->setValue(kPortEntry + "." + std::to_string(col) + ".7", 's', col == 4 ? "S-4" : "");

    // A refused refresh: the table is not walked.
    choosePage(*form, TFM_VlanSetting::PageVlanList);
    sim_->injectError(kRefresh, 5);
    sim_->clearJournal();
    choosePage(*form, TFM_VlanSetting::PagePortList);
    ASSERT_TRUE(settled(*form));
    for (const std::string& line : sim_->journal())
        EXPECT_EQ(line.rfind("GETNEXT", 0), std::string::npos) << line;
    EXPECT_EQ(form->LV_PortListUser->rowCount(), 0);

    // Taken again: all 18.
    sim_->injectError(kRefresh, 0);
    // Leaving and choosing the page again retries the refresh.
    choosePage(*form, TFM_VlanSetting::PageVlanList);
    choosePage(*form, TFM_VlanSetting::PagePortList);
    ASSERT_TRUE(settled(*form));
    EXPECT_EQ(form->LV_PortListUser->rowCount(), 18);
}

TEST_F(VlanScreen, PvidSaveRefusesAnOutOfRangeBoxInCheckOrder)
{
    auto form = open();
    choosePage(*form, TFM_VlanSetting::PagePvid);
    struct Case {
        VtEdit* box;
        const char* text;
    };
    // Each case puts one bad text into a box; the box turns back to "1" after its warning, so the
    // next case faces only its own bad box.
    const Case cases[] = {
        {form->Ed_PvidMgmt, "0"},     {form->Ed_PvidLan, "-5"},    {form->Ed_PvidWdsW8, "5000"},
        {form->Ed_PvidMssidS2, ""},   {form->Ed_PvidWdsW4, "1x"},  {form->Ed_PvidMssidS7, "4095"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString() + " = " + c.text);
        dialogs_->clear();
        typeInto(c.box, QString::fromLatin1(c.text));
        click(form->Btn_PvidApply);
        expectOneBox("The PVID value range is 1~4094.", "Warning");
        // The bad box is reset to 1 and gets the focus.
        EXPECT_EQ(c.box->text(), "1");
        EXPECT_EQ(QApplication::focusWidget(), c.box);
        EXPECT_EQ(form->PageControl1->currentIndex(), TFM_VlanSetting::PagePvid);
    }
    EXPECT_TRUE(sets().empty());

    // S-4 comes after W-1 .. W-4.
    dialogs_->clear();
    typeInto(form->Ed_PvidMssidS4, "0");
    typeInto(form->Ed_PvidWdsW1, "9999");
    click(form->Btn_PvidApply);
    expectOneBox("The PVID value range is 1~4094.", "Warning");
    EXPECT_EQ(form->Ed_PvidWdsW1->text(), "1");
    EXPECT_EQ(form->Ed_PvidMssidS4->text(), "0");
    EXPECT_TRUE(sets().empty());

    // The boxes take four characters.
    typeInto(form->Ed_PvidMgmt, "123456");
    // Input past the fourth character is dropped.
    EXPECT_EQ(form->Ed_PvidMgmt->text(), "1234");
}

TEST_F(VlanScreen, PvidSaveWritesTheSwitchTheAutoStatusThenThePvidsAndReadsThemAgain)
{
    auto form = open();
    choosePage(*form, TFM_VlanSetting::PagePvid);
    std::vector<int> values(18, 1);
    for (int i = 0; i < 18; ++i) {
        // Ports get 100 to 117 in port order, except W-8 which ends at 4094, the top of the range.
        values[i] = 100 + i;
        typeInto(form->PvidBoxes[i], QString::number(values[i]));
    }
    values[17] = 4094;
    typeInto(form->Ed_PvidWdsW8, "4094");
    sim_->clearJournal();
    click(form->Btn_PvidApply);

    EXPECT_TRUE(dialogs_->shown.isEmpty());
    const std::vector<std::string> journal = sim_->journal();
    // Status, auto status, the 18 PVIDs in one SET, then a GET of all 18.
    ASSERT_GE(journal.size(), 4u);
    EXPECT_EQ(journal[0], "SET v2c " + kVlanStatus + "=i:1");
    EXPECT_EQ(journal[1], "SET v2c " + kPvidAuto + "=i:0");
    EXPECT_EQ(journal[2], pvidSet(values));
    EXPECT_EQ(journal[3], pvidGet());
    EXPECT_EQ(status(*form), "Set OK!");
    EXPECT_EQ(form->PageControl1->currentIndex(), TFM_VlanSetting::PageVlanList);
    // The port list's PVID column shows the read-back values, Mgmt first and W-8 last.
    EXPECT_EQ(form->LV_PortListUser->cell(0, 3), "100");
    EXPECT_EQ(form->LV_PortListUser->cell(17, 3), "4094");

    // A refused PVID write.
    sim_->injectError(pvid(5), 5);
    choosePage(*form, TFM_VlanSetting::PagePvid);
    sim_->clearJournal();
    click(form->Btn_PvidApply);
    // The status and auto status writes pass; the refused PVID write is the third SET and the
    // status reads "Set Error!".
    EXPECT_EQ(sets().size(), 3u);
    EXPECT_EQ(status(*form), "Set Error!");
}

TEST_F(VlanScreen, PvidSaveWithAutoAssignOrVlansOffWritesLess)
{
    {
        // Auto assign: the boxes are locked and not written.
        auto form = open();
        choosePage(*form, TFM_VlanSetting::PagePvid);
        // Auto assign locks all 18 boxes.
        chooseWithKeys(form->CB_PvidAutoStatus, "Enable");
        for (VtEdit* box : form->PvidBoxes)
            EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
        click(form->Btn_PvidApply);
        // Status and auto status only; the boxes are not written.
        EXPECT_EQ(sets(),
                  (std::vector<std::string>{"SET v2c " + kVlanStatus + "=i:1", "SET v2c " + kPvidAuto + "=i:1"}));
        EXPECT_EQ(status(*form), "Set OK!");
        EXPECT_EQ(form->PageControl1->currentIndex(), TFM_VlanSetting::PageVlanList);

        choosePage(*form, TFM_VlanSetting::PagePvid);
        chooseWithKeys(form->CB_PvidAutoStatus, "Disable");
        for (VtEdit* box : form->PvidBoxes)
            EXPECT_TRUE(box->isEnabled()) << box->objectName().toStdString();
    }
    {
        // VLANs off: the switch alone, whatever the boxes hold.
        auto form = open();
        chooseWithKeys(form->CB_VlanStatus, "Disable");
        choosePage(*form, TFM_VlanSetting::PagePvid);
        EXPECT_FALSE(form->Ed_PvidLan->isEnabled());
        // setText bypasses the disabled box, so it holds a value the range check would refuse.
        form->Ed_PvidLan->setText(QStringLiteral("0"));
        sim_->clearJournal();
        click(form->Btn_PvidApply);
        EXPECT_TRUE(dialogs_->shown.isEmpty());
        // With VLANs off only the status is written and the boxes are not checked.
        EXPECT_EQ(sets(), std::vector<std::string>{"SET v2c " + kVlanStatus + "=i:0"});
        EXPECT_EQ(form->PageControl1->currentIndex(), TFM_VlanSetting::PageVlanList);
    }
}

TEST_F(VlanScreen, SilentDeviceOpensEmptyAndAPvidSaveReportsTheError)
{
    // Its destructor lifts the cap when the test ends, also when an ASSERT returns early.
    struct Uncap {
        ~Uncap() { VtSetTimeoutCapForTests(0); }
    } uncap;
    // A short cap on request timeouts keeps the silent device from stalling the test.
    VtSetTimeoutCapForTests(10);
    sim_->setSilent(true);
    auto form = open();
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    EXPECT_EQ(form->LV_VlanListUser->rowCount(), 0);
    EXPECT_EQ(form->LV_PortListUser->rowCount(), 0);
    EXPECT_FALSE(status(*form).isEmpty());
    // Timed out reads leave both lists empty and a status other than "Get OK!", with no dialog.
    EXPECT_NE(status(*form), "Get OK!");
    // Nothing read: VLANs count as off and nothing can be edited.
    EXPECT_FALSE(form->AddButton->isEnabled());

    chooseWithKeys(form->CB_VlanStatus, "Enable");
    choosePage(*form, TFM_VlanSetting::PagePvid);
    for (VtEdit* box : form->PvidBoxes)
        typeInto(box, "5");
    // Unanswered writes end in "Set Error!" on the status bar without a dialog.
    click(form->Btn_PvidApply);
    EXPECT_EQ(status(*form), "Set Error!");
    EXPECT_TRUE(dialogs_->shown.isEmpty());
}

}  // namespace
