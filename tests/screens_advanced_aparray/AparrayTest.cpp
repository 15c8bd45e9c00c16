// Advanced \  AP Array against the simulated access point: what opening
// reads and shows, the array rule (access-point mode only, scanning only when
// the device can), the name checks in their order, "Save" writing all three
// groups whatever the first gives, "Clear all", the scan and the member list.
#include "Aparray.h"
#include "Newrequest.h"
#include "ScreenFixture.h"
#include "VtEdit.h"
#include "VtListView.h"
#include "VtRadioGroup.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every OID the screen uses is built on this prefix; the ones ending in ".0" are single values
// read and written whole, while kScanList and kMembers name table entries whose cells are reached
// through cell().
const std::string kRoot = "1.3.6.1.4.1.28687.10.37.40.";
const std::string kApMode = kRoot + "2.1.3.3.1.1.1.28.1";
const std::string kStatus = kRoot + "3.11.1.1.1.0";
const std::string kRole = kRoot + "3.11.1.1.2.0";
const std::string kName = kRoot + "3.11.1.1.3.0";
const std::string kPassword = kRoot + "3.11.1.1.4.0";
// The scan trigger: opening reads it last among the GETs, and "Scan" writes i:1 here.
const std::string kScan = kRoot + "3.11.1.2.1.1.0";
const std::string kScanStatus = kRoot + "3.11.1.2.1.2.0";
const std::string kScanList = kRoot + "3.11.1.2.1.3.1.1";
const std::string kMembers = kRoot + "3.11.2.1.1";

// Sync switch n; the tests use n from 2 to 34, so there are 33 switches. For example, syncOid(10)
// is kRoot + "3.11.3.1.1.10.1", the switch behind CheckBox13.
std::string syncOid(int n)
{
    return kRoot + "3.11.3.1.1." + std::to_string(n) + ".1";
}

// The column comes before the row: cell(kMembers, 3, 1) gives kMembers + ".3.1", the role of
// member row 1.
std::string cell(const std::string& entry, int column, int row)
{
    return entry + "." + std::to_string(column) + "." + std::to_string(row);
}

// The sync SET with every switch at `value` but those listed at 1.
std::string syncSet(int value, std::vector<int> on = {})
{
    // The switches appear in ascending n, the order the screen is expected to write them in. For
    // example, syncSet(0, {5, 10}) puts i:1 at n = 5 and n = 10 and i:0 at the other 31; a number
    // in `on` outside 2..34 changes nothing.
    std::string line = "SET v2c";
    for (int n = 2; n <= 34; ++n) {
        const bool one = std::find(on.begin(), on.end(), n) != on.end();
        line += " " + syncOid(n) + "=i:" + std::to_string(one ? 1 : value);
    }
    return line;
}

class ApArrayScreen : public ScreenTest {
protected:
    // This seeds a device on which opening enables the array box (mode, status and role all 1;
    // role 1 is the first radio button), with a name and password, scanning allowed and every sync
    // switch off. It then clears the journal, so that a test sees only the traffic its own steps
    // cause.
    void SetUp() override
    {
        ScreenTest::SetUp();
        sim_->setValue(kApMode, 'i', "1");
        sim_->setValue(kStatus, 'i', "1");
        sim_->setValue(kRole, 'i', "1");
        sim_->setValue(kName, 's', "Office");
        sim_->setValue(kPassword, 's', "secret");
        sim_->setValue(kScanStatus, 'i', "1");
        for (int n = 2; n <= 34; ++n)
            sim_->setValue(syncOid(n), 'i', "0");
        // The scan list is unset and the member table emptied before seeding, so that only the
        // rows put by this setup or by the test are there.
        sim_->control("unset " + kScanList);
        putArray(1, "Lobby", "192.168.0.60", "00A0C5224460", 1, 1, 2);
        sim_->control("table empty " + kMembers);
        sim_->clearJournal();
    }

    // This writes one scan-list row in columns 2 to 8 and fills the total column with the sum. For
    // the seeded "Lobby" that is 1 + 1 + 2 = 4, which the list shows as "4".
    static void putArray(int row, const std::string& name, const std::string& ip, const std::string& mac, int masters,
                         int backups, int slaves)
    {
        sim_->setValue(cell(kScanList, 2, row), 's', name);
        sim_->setValue(cell(kScanList, 3, row), 'a', ip);
        sim_->setValue(cell(kScanList, 4, row), 'x', mac);
        sim_->setValue(cell(kScanList, 5, row), 'i', std::to_string(masters));
        sim_->setValue(cell(kScanList, 6, row), 'i', std::to_string(backups));
        sim_->setValue(cell(kScanList, 7, row), 'i', std::to_string(slaves));
        sim_->setValue(cell(kScanList, 8, row), 'i', std::to_string(masters + backups + slaves));
    }

    // Member columns 3 to 6 hold role, IP, MAC and location. A role of 0 marks a free row that the
    // screen leaves out, and the Index column is the screen's own count, not this row number.
    static void putMember(int row, int role, const std::string& ip, const std::string& mac, const std::string& where)
    {
        sim_->setValue(cell(kMembers, 3, row), 'i', std::to_string(role));
        sim_->setValue(cell(kMembers, 4, row), 'a', ip);
        sim_->setValue(cell(kMembers, 5, row), 'x', mac);
        sim_->setValue(cell(kMembers, 6, row), 's', where);
    }

    // The readiness test used in the waits: none of the three requests may still be busy, because
    // opening and "Scan" finish their reads after the call that started them has returned.
    static bool idle(const TFM_APArray& form)
    {
        return !form.ScanRequest->Busy && !form.ScanListRequest->Busy && !form.MemberRequest->Busy;
    }

    // After the requests settle, the journal is cleared, so a test's sets() holds only what its
    // own clicks write. EXPECT rather than ASSERT lets a timed-out open report and carry on.
    std::unique_ptr<TFM_APArray> open()
    {
        auto form = std::make_unique<TFM_APArray>();
        showActive(form.get());
        EXPECT_TRUE(waitUntil([&] { return idle(*form); }));
        sim_->clearJournal();
        return form;
    }

    // This is the first status-bar panel, where "Save" reports "Save OK!" or "Save fail!".
    static QString status(const TFM_APArray& form) { return form.StatusBar1->panelText(0); }

    static std::vector<QStringList> rows(const VtListView* list)
    {
        std::vector<QStringList> out;
        for (int r = 0; r < list->rowCount(); ++r)
            out.push_back(list->rowCells(r));
        return out;
    }

    // This is the first SET that "Save" sends: status, role, name and password in that order, with
    // the strings quoted. settingsSet(1, 2, "Array_2", "pw 9") gives status i:1 and role i:2.
    static std::string settingsSet(int status, int role, const std::string& name, const std::string& password)
    {
        return "SET v2c " + kStatus + "=i:" + std::to_string(status) + " " + kRole + "=i:" + std::to_string(role) +
               " " + kName + "=s:\"" + name + "\" " + kPassword + "=s:\"" + password + "\"";
    }

    // Every control that the array check box enables.
    static std::vector<QWidget*> dependents(const TFM_APArray& form)
    {
        // The Save button is not in this list, because it stays enabled even when the array cannot
        // be used.
        return {form.Ed_APArrayName, form.Ed_APArrayPW, form.RadioGroup1, form.Btn_Clearall, form.PC_ParameterSet,
                form.Bt_Scan};
    }
};

TEST_F(ApArrayScreen, OpensWithTheSettingsTheListsAndTheSyncPages)
{
    sim_->setValue(syncOid(2), 'i', "1");   // SSID
    sim_->setValue(syncOid(21), 'i', "1");  // QoS
    sim_->setValue(syncOid(34), 'i', "1");  // band (hidden)
    putMember(1, 1, "192.168.0.2", "00A0C5123450", "Office");
    putMember(3, 3, "192.168.0.61", "00A0C5224461", "Hall");
    // The form is built directly rather than through open(), so the journal still holds the reads
    // made while it opened.
    auto form = std::make_unique<TFM_APArray>();
    showActive(form.get());
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }));

    // Opening reads in its order; the scan trigger blocking, then the walks.
    std::vector<std::string> reads;
    // This keeps the text between "GET v2c " and the next space, so a GET of several OIDs counts
    // only by its first one. When there is no further space, npos makes substr take the rest of
    // the line.
    for (const std::string& line : sim_->journal())
        if (line.rfind("GET v2c ", 0) == 0)
            reads.push_back(line.substr(8, line.find(' ', 8) - 8));
    // Only the first five GETs are checked in order; the list walks use GETNEXT and are not
    // collected here.
    ASSERT_GE(reads.size(), 5u);
    EXPECT_EQ(reads[0], kStatus);
    EXPECT_EQ(reads[1], kScanStatus);
    EXPECT_EQ(reads[2], kApMode);
    EXPECT_EQ(reads[3], syncOid(2));
    EXPECT_EQ(reads[4], kScan);
    EXPECT_TRUE(sets().empty());

    EXPECT_EQ(form->windowTitle(), "Advanced \\  AP Array");
    EXPECT_TRUE(form->Chk_APArray->isChecked());
    EXPECT_EQ(form->Chk_APArray->text(), "Enable AP Array ");
    EXPECT_EQ(form->RadioGroup1->itemIndex(), 0);
    EXPECT_EQ(form->RadioGroup1->items(), (QStringList{"Master", "Backup Master", "Slave"}));
    EXPECT_EQ(form->Ed_APArrayName->text(), "Office");
    EXPECT_EQ(form->Ed_APArrayPW->text(), "secret");
    EXPECT_EQ(form->Ed_APArrayPW->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form->Ed_APArrayPW->displayText(), "******");
    // Both edits accept at most 32 characters, so 40 typed characters leave 32.
    for (VtEdit* box : {form->Ed_APArrayName, form->Ed_APArrayPW}) {
        typeInto(box, QString(40, QLatin1Char('a')));
        EXPECT_EQ(box->text().size(), 32);
    }
    EXPECT_EQ(buddyCaption(form.get(), form->Ed_APArrayName), "AP Array name ");
    EXPECT_EQ(buddyCaption(form.get(), form->Ed_APArrayPW), "AP Array password ");
    EXPECT_EQ(buddyCaption(form.get(), form->Bt_Scan), "Scan AP Array List ");
    EXPECT_EQ(buddyCaption(form.get(), form->LV_ApArrayListUser), "AP Array List ");
    EXPECT_EQ(buddyCaption(form.get(), form->LV_CurrentMem), "Current Array Members ");
    EXPECT_EQ(buddyCaption(form.get(), form->PC_ParameterSet), "Synchronized Parameters Setting ");
    EXPECT_EQ(form->Bt_Scan->text(), "Scan");
    EXPECT_EQ(form->Btn_Clearall->text(), "Clear all");
    EXPECT_EQ(form->Bt_ArraySave->text(), "Save");
    for (QWidget* w : dependents(*form))
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();

    EXPECT_EQ(rows(form->LV_ApArrayListUser),
              (std::vector<QStringList>{{"Lobby", "192.168.0.60", "00A0C5224460", "1", "1", "2", "4"}}));
    const char* arrayColumns[] = {"Array name ", "Master IP ", "MAC ", "Master", "Backup Master", "Slave ", "Total   "};
    ASSERT_EQ(form->LV_ApArrayListUser->columnCount(), 7);
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(form->LV_ApArrayListUser->columnCaption(c), arrayColumns[c]);
    EXPECT_EQ(form->LV_ApArrayListUser->columnWidth(2), 98);
    const char* memberColumns[] = {"Index ", "Role", "IP address ", "MAC address ", "Location "};
    const int memberWidths[] = {70, 85, 98, 135, 100};
    ASSERT_EQ(form->LV_CurrentMem->columnCount(), 5);
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(form->LV_CurrentMem->columnCaption(c), memberColumns[c]);
        EXPECT_EQ(form->LV_CurrentMem->columnWidth(c), memberWidths[c]);
    }
    // Row 2 is free (role 0): the numbers count only the members listed.
    EXPECT_EQ(rows(form->LV_CurrentMem),
              (std::vector<QStringList>{{"1", "Master", "192.168.0.2", "00A0C5123450", "Office"},
                                        {"2", "Slave", "192.168.0.61", "00A0C5224461", "Hall"}}));
    // "Connect" follows from at least one member being listed.
    EXPECT_EQ(form->Lb_ConnectStatus->text(), "Connect");

    // In tab text "&&" shows a single ampersand rather than marking a shortcut key.
    const char* pages[] = {"Wireless Basic ", "Wireless Advanced ", "Multiple SSID && VLAN  ", "Advanced Functions  ",
                           "Administration"};
    ASSERT_EQ(form->PC_ParameterSet->count(), 5);
    for (int p = 0; p < 5; ++p)
        EXPECT_EQ(form->PC_ParameterSet->tabText(p), pages[p]);
    struct Box {
        const char* name;
        const char* caption;
        int page;
        bool checked;
    };
    // The checked states follow the seeded switches: n = 2 behind CheckBox1, n = 21 behind
    // CheckBox25 and n = 34 behind chk_Band are on, and the other boxes are off.
    for (const Box& b : {Box{"CheckBox1", "Network Name (SSID) ", 0, true}, Box{"CheckBox4", "SSID Visibility ", 0, false},
                         Box{"CheckBox25", "QoS Settings ", 3, true}, Box{"CheckBox8", "WMM (Wi-Fi Multimedia)", 1, false},
                         Box{"CheckBox19", "VLAN ", 2, false}, Box{"CheckBox28", "Login Settings ", 4, false},
                         Box{"chk_Band", "Band", 0, true}}) {
        SCOPED_TRACE(b.name);
        QCheckBox* box = form->SyncBox(b.name);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->objectName(), b.name);
        EXPECT_EQ(box->text(), b.caption);
        EXPECT_EQ(box->isChecked(), b.checked);
        EXPECT_EQ(box->parentWidget(), form->PC_ParameterSet->widget(b.page));
    }
    // Each page is made current in turn, because a box on a page that is not showing is invisible
    // anyway; this way hiddenness is shown on the box's own page too.
    for (const char* hidden : {"chk_Band", "CheckBox27", "CheckBox32"})
        for (int p = 0; p < 5; ++p) {
            form->PC_ParameterSet->setCurrentIndex(p);
            EXPECT_FALSE(form->SyncBox(hidden)->isVisible()) << hidden;
        }
    for (QWidget* w : std::initializer_list<QWidget*>{form->Cbox_apmode, form->Cbox_ArrayMode, form->CB_ScanStatus,
                                                      form->Cbox_Scan, form->LV_ApArrayList, form->Cbox_Role})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_EQ(form->Cbox_Scan->currentText(), "nothing");
    EXPECT_EQ(form->MemberRequest->Request.Timeout, 10000);
    EXPECT_TRUE(form->ScanRequest->Asynchronous) << "blocking only for the read at opening";
    // Equal minimum and maximum sizes mean the form cannot be resized.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
}

TEST_F(ApArrayScreen, NoMembersReadsDisconnect)
{
    // The only member row has role 0, so nothing is listed and the status reads "Disconnect".
    putMember(4, 0, "192.168.0.9", "00A0C5123459", "Gone");
    auto form = open();
    EXPECT_EQ(form->LV_CurrentMem->rowCount(), 0);
    EXPECT_EQ(form->Lb_ConnectStatus->text(), "Disconnect");
}

TEST_F(ApArrayScreen, OnlyAnAccessPointTakesPart)
{
    // In modes 3 and 4 the array box is cleared and locked along with every dependent control, but
    // "Save" can still be pressed.
    for (const char* mode : {"3", "4"}) {
        SCOPED_TRACE(mode);
        sim_->setValue(kApMode, 'i', mode);
        auto form = open();
        EXPECT_FALSE(form->Chk_APArray->isChecked());
        EXPECT_FALSE(form->Chk_APArray->isEnabled());
        for (QWidget* w : dependents(*form))
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(form->Bt_ArraySave->isEnabled());
    }
}

// With scanning reported as impossible, "Scan" stays disabled even while the array box is checked;
// ticking the box again re-enables the other controls but not "Scan".
TEST_F(ApArrayScreen, ArrayRuleFollowsTheCheckBoxAndScanNeedsTheDevice)
{
    sim_->setValue(kScanStatus, 'i', "0");
    auto form = open();
    EXPECT_TRUE(form->Ed_APArrayName->isEnabled());
    EXPECT_FALSE(form->Bt_Scan->isEnabled()) << "the device cannot scan";
    click(form->Chk_APArray);
    EXPECT_FALSE(form->Chk_APArray->isChecked());
    for (QWidget* w : dependents(*form))
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    click(form->Chk_APArray);
    EXPECT_TRUE(form->PC_ParameterSet->isEnabled());
    EXPECT_FALSE(form->Bt_Scan->isEnabled());

    sim_->setValue(kScanStatus, 'i', "1");
    auto scanning = open();
    EXPECT_TRUE(scanning->Bt_Scan->isEnabled());
    click(scanning->Chk_APArray);
    EXPECT_FALSE(scanning->Bt_Scan->isEnabled());
    EXPECT_TRUE(sets().empty()) << "nothing is written until Save";
}

TEST_F(ApArrayScreen, NameChecksStopAtTheFirstFailure)
{
    const char* invalid = "There are some invalid characters in the AP Array Name field.Please check it.";
    struct Case {
        const char* name;
        const char* message;  // null: passes
        const char* caption;
    };
    // The cases follow the order of the checks. A blank name fails first; " Office" fails on its
    // leading blank before the trailing-blank check; then come inner spaces, non-ASCII characters
    // and "/". Underscore, hyphen, "@" and "." pass, and a passing name leads to all three SETs.
    const Case cases[] = {
        {"", "The AP Array Name field can not be blank.", "Warning"},
        {" Office", "The first character can't be blank.", "Error"},
        {"Office ", "The first character and last character can't be blank.", "Error"},
        {"Main office", invalid, "Warning"},
        {"Caf\u00e9", invalid, "Warning"},
        {"office/2", invalid, "Warning"},
        {"Array_2-b", nullptr, nullptr},
        {"ap@lab.example", nullptr, nullptr},
    };
    // One form serves all cases; the dialogs and journal are reset for each, and typeInto replaces
    // the name.
    auto form = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs_->clear();
        sim_->clearJournal();
        typeInto(form->Ed_APArrayName, QString::fromUtf8(c.name));
        click(form->Bt_ArraySave);
        if (!c.message) {
            EXPECT_TRUE(dialogs_->shown.isEmpty());
            EXPECT_EQ(sets().size(), 3u);
            continue;
        }
        expectOneBox(c.message, c.caption);
        EXPECT_EQ(form->focusWidget(), form->Ed_APArrayName);
        EXPECT_EQ(form->Ed_APArrayName->text(), QString::fromUtf8(c.name)) << "the box keeps the name";
        EXPECT_TRUE(sets().empty());
    }
}

// "Save": the array settings with the role chosen, an empty write of the scan
// list (walked again at once), the 33 sync switches in OID order; then the
// settings are read again.
TEST_F(ApArrayScreen, SaveWritesSettingsScanListAndSyncSwitches)
{
    // Switch 5 is on from the start, so every expected sync line has i:1 at n = 5.
    sim_->setValue(syncOid(5), 'i', "1");
    auto form = open();
    for (int role = 1; role <= 3; ++role) {
        SCOPED_TRACE(role);
        sim_->clearJournal();
        // Role r is radio button r - 1, clicked near its left edge at mid-height.
        QRadioButton* choice = form->RadioGroup1->button(role - 1);
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2));
        typeInto(form->Ed_APArrayName, QStringLiteral("Array_2"));
        typeInto(form->Ed_APArrayPW, QStringLiteral("pw 9"));
        // The box flips on each pass, so the expected sync line is chosen from its state after the
        // click rather than fixed.
        click(form->SyncBox("CheckBox13"));  // transmit power, n = 10
        click(form->Bt_ArraySave);
        const bool powerOn = form->SyncBox("CheckBox13")->isChecked();
        // The bare "SET v2c" in the middle is the scan-list write with no bindings.
        EXPECT_EQ(sets(), (std::vector<std::string>{settingsSet(1, role, "Array_2", "pw 9"), "SET v2c",
                                                    powerOn ? syncSet(0, {5, 10}) : syncSet(0, {5})}));
        EXPECT_EQ(status(*form), "Save OK!");
        // The scan list was walked right after its write, and the settings
        // read again at the end.
        const auto journal = sim_->journal();
        const auto emptySet = std::find(journal.begin(), journal.end(), "SET v2c");
        ASSERT_NE(emptySet, journal.end());
        ASSERT_NE(emptySet + 1, journal.end());
        // The very next request must be a GETNEXT starting at column 2 of the scan list, which is
        // the walk that follows its write.
        EXPECT_EQ(emptySet[1].rfind("GETNEXT v2c " + kScanList + ".2", 0), 0u) << emptySet[1];
        // The last request re-reads the four settings in one GET.
        EXPECT_EQ(journal.back(), "GET v2c " + kStatus + " " + kRole + " " + kName + " " + kPassword);
        EXPECT_EQ(form->RadioGroup1->itemIndex(), role - 1);
        EXPECT_TRUE(form->ScanListRequest->Asynchronous);
    }
}

TEST_F(ApArrayScreen, ClearAllThenSaveWritesZeroToEverySwitch)
{
    // With every switch on, "Clear all" has to clear each box, the hidden ones included.
    for (int n = 2; n <= 34; ++n)
        sim_->setValue(syncOid(n), 'i', "1");
    auto form = open();
    EXPECT_TRUE(form->SyncBox("CheckBox27")->isChecked()) << "a hidden one";
    click(form->Btn_Clearall);
    for (QCheckBox* box : form->SyncBoxes)
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_TRUE(sets().empty()) << "nothing written before Save";
    click(form->Bt_ArraySave);
    ASSERT_EQ(sets().size(), 3u);
    EXPECT_EQ(sets()[2], syncSet(0));
    // The device now holds i:0 for the hidden band switch, so the hidden boxes are written as
    // well.
    EXPECT_EQ(sim_->value(syncOid(34)), "i:0");
}

TEST_F(ApArrayScreen, RefusedSettingsWriteStillWritesTheOtherTwo)
{
    auto form = open();
    // The device refuses the write carrying the name; the scan-list and sync writes still follow,
    // and the status shows the failure.
    inject(kName, 5);
    click(form->Bt_ArraySave);
    const auto written = sets();
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0], settingsSet(1, 1, "Office", "secret"));
    EXPECT_EQ(written[1], "SET v2c");
    EXPECT_EQ(written[2], syncSet(0));
    EXPECT_EQ(status(*form), "Save fail!");
}

// A role the device reports outside the three (none shown) is not written
// as 0: the device keeps its own.
TEST_F(ApArrayScreen, RoleNotShownIsLeftOutOfTheWrite)
{
    // Role 0 selects no radio button (index -1), so kRole is missing from the first SET.
    sim_->setValue(kRole, 'i', "0");
    auto form = open();
    EXPECT_EQ(form->RadioGroup1->itemIndex(), -1);
    click(form->Bt_ArraySave);
    ASSERT_FALSE(sets().empty());
    EXPECT_EQ(sets()[0], "SET v2c " + kStatus + "=i:1 " + kName + "=s:\"Office\" " + kPassword + "=s:\"secret\"");
    EXPECT_EQ(status(*form), "Save OK!");
}

// "Scan" writes the trigger at its ".0" instance; only once the device has
// answered are both lists walked again.
TEST_F(ApArrayScreen, ScanWalksBothListsOnceTheDeviceAnswered)
{
    // Setup leaves the member table empty, so the status starts at "Disconnect".
    auto form = open();
    EXPECT_EQ(form->Lb_ConnectStatus->text(), "Disconnect");
    click(form->Bt_Scan);
    // Only the trigger request is running right after the click; the two walks wait for the
    // device's answer.
    EXPECT_TRUE(form->ScanRequest->Busy) << "the device is scanning";
    EXPECT_FALSE(form->ScanListRequest->Busy);
    EXPECT_FALSE(form->MemberRequest->Busy);
    ASSERT_TRUE(waitUntil([&] { return idle(*form) && form->LV_CurrentMem->rowCount() == 2; }));

    EXPECT_EQ(sets(), (std::vector<std::string>{"SET v2c " + kScan + "=i:1"}));
    bool walkedScanList = false, walkedMembers = false;
    for (const std::string& line : sim_->journal()) {
        // rfind(prefix, 0) == 0 is a prefix test: it looks for a GETNEXT into each table.
        walkedScanList = walkedScanList || line.rfind("GETNEXT v2c " + kScanList + ".", 0) == 0;
        walkedMembers = walkedMembers || line.rfind("GETNEXT v2c " + kMembers + ".", 0) == 0;
    }
    EXPECT_TRUE(walkedScanList);
    EXPECT_TRUE(walkedMembers);
    // The simulated device found its own array (two members) and "Lobby".
    ASSERT_EQ(form->LV_ApArrayListUser->rowCount(), 2);
    EXPECT_EQ(form->LV_ApArrayListUser->rowCells(0),
              (QStringList{"Office", "127.0.0.2", "00A0C5123450", "1", "0", "1", "2"}));
    EXPECT_EQ(form->LV_ApArrayListUser->cell(1, 0), "Lobby");
    EXPECT_EQ(form->LV_CurrentMem->cell(0, 0), "1");
    EXPECT_EQ(form->LV_CurrentMem->cell(1, 0), "2");
    EXPECT_EQ(form->LV_CurrentMem->cell(1, 2), "192.168.0.61");
    EXPECT_EQ(form->Lb_ConnectStatus->text(), "Connect");

    // A refused trigger starts no walk.
    inject(kScan, 5);
    sim_->clearJournal();
    click(form->Bt_Scan);
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }));
    for (const std::string& line : sim_->journal())
        EXPECT_EQ(line.rfind("GETNEXT", 0), std::string::npos) << line;
    EXPECT_EQ(form->LV_CurrentMem->rowCount(), 2);
}

}  // namespace
