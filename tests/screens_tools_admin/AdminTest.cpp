// Tools \ Administration against the simulated access point: the form as
// loaded, the rules that lock and unlock its controls, the input checks of
// Save and Add, and exactly what Save, Add and Delete write, in which order.
#include "Admin2.h"
#include "Newrequest.h"
#include "ScreenFixture.h"
#include "VtEdit.h"
#include "VtListView.h"
#include "VtRequest.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"
#include "VtSession.h"
#include "Wait.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace {

// Every test drives a real TFM_Admin2 form against the shared SNMP simulator sim_. SetUp seeds the
// device through presetDevice, and open() shows the form and waits until its two range walks
// finish. The test then clicks and types into the widgets. Outcomes are read from the widgets,
// from the dialogs_ record of message boxes, and from sim_'s journal of "GET v2c ...", "GETNEXT
// v2c ..." and "SET v2c ..." lines, compared after clearJournal() has dropped what opening sent.
// The constants are the OIDs the form reads and writes, and the helpers build the exact journal
// strings expected.
const std::string kRoot = "1.3.6.1.4.1.28687.10.37.40";
const std::string kMode = kRoot + ".4.10.1.1.0";
const std::string kTag = kRoot + ".4.10.3.0";
const std::string kDelete = kRoot + ".4.10.1.3.0";
const std::string kTelnet = kRoot + ".4.4.1.0";
const std::string kSsh = kRoot + ".4.4.2.0";
const std::string kTimeout = kRoot + ".4.4.3.0";
const std::string kUser = kRoot + ".4.1.1.1.2.1";
const std::string kPassword = kRoot + ".4.1.1.1.3.1";
// kSysName and kLocation lie outside kRoot; the form reads them together and writes them together
// in one request.
const std::string kSysName = "1.3.6.1.2.1.1.5.0";
const std::string kLocation = "1.3.6.1.2.1.1.6.0";
const std::string kVlan = kRoot + ".3.6.1.1.0";
const std::string kNap = kRoot + ".2.1.3.3.2.1.1.22.1";
// kApArray at 1 or kApMode at 4 are the two states that lock the limit boxes in
// ApArrayAndWirelessClientLockTheLimitBoxes; presetDevice leaves them at 0 and 1.
const std::string kApArray = kRoot + ".3.11.1.1.1.0";
const std::string kWebRedirection = kRoot + ".3.14.1.1.0";
const std::string kApMode = kRoot + ".2.1.3.3.1.1.1.28.1";
// Base of the range table, indexed by slot: column 3 holds a row's start address and column 4 its
// end, so startOf(2) is kRangeEntry + ".3.2" and endOf(2) is kRangeEntry + ".4.2". A walk asks for
// both columns in each request, which is why DeletingTheLastRangeLowersTheMode counts requests
// naming ".3" and ".4" together.
const std::string kRangeEntry = kRoot + ".4.10.1.4.1";
std::string startOf(int row) { return kRangeEntry + ".3." + std::to_string(row); }
std::string endOf(int row) { return kRangeEntry + ".4." + std::to_string(row); }

// A device row to seed: slot is the 1-based row index used by startOf and endOf, start and end the
// dotted addresses stored there.
struct Range {
    int slot;
    const char* start;
    const char* end;
};

// Helpers that touch only sim_ are static so they can run inside loops that reopen the form;
// form-level helpers take the form explicitly because a test may hold more than one form at once.
class AdminScreen : public ScreenTest {
protected:
    // The base setup runs first, then the device is reseeded so every test starts from the same
    // values whatever the previous test wrote into sim_.
    void SetUp() override
    {
        ScreenTest::SetUp();
        presetDevice();
    }

    // Console on with Telnet, mode "disable", no ranges.
    static void presetDevice()
    {
        // Sets the injected error code to 0 on each OID a test may make fail (kUser and startOf(1)
        // get 5 below), so a failure injected earlier, or in an earlier loop pass, does not
        // remain.
        for (const std::string& oid : {kUser, kSysName, kMode, kDelete, startOf(1), startOf(2)})
            sim_->injectError(oid, 0);
        // The letter is the type the simulator stores and the journal echoes ('i' integer, 's'
        // string, 'a' address, seen as "=i:", "=s:", "=a:"). Mode 0 is "disable"; kTag 12 is the
        // VLAN ID, reappearing as kTag=i:12 in the Add and Delete writes; kTimeout 3 shows as
        // "5Mins".
        sim_->setValue(kMode, 'i', "0");
        sim_->setValue(kTag, 'i', "12");
        sim_->setValue(kTelnet, 'i', "1");
        sim_->setValue(kSsh, 'i', "0");
        sim_->setValue(kTimeout, 'i', "3");
        sim_->setValue(kUser, 's', "admin");
        sim_->setValue(kPassword, 's', "admin");
        sim_->setValue(kSysName, 's', "ap-lab");
        sim_->setValue(kLocation, 's', "rack 2");
        // VLAN, NAP, AP array and web redirection all off and kApMode at 1, so neither the VID
        // warning nor the limit-box lock applies unless a test turns one on.
        for (const std::string& oid : {kVlan, kNap, kApArray, kWebRedirection})
            sim_->setValue(oid, 'i', "0");
        sim_->setValue(kApMode, 'i', "1");
        setRanges({});
        // Cleared last, so nothing journaled before this point reaches a test's assertions.
        sim_->clearJournal();
    }

    // Slots not named are free (0.0.0.0 in both columns).
    static void setRanges(std::initializer_list<Range> ranges)
    {
        // Every slot up to MaxRanges is reset first, so ranges left by an earlier call vanish; the
        // hidden list then has one row per slot, which is why it shows four rows even when the
        // visible list is empty.
        for (int slot = 1; slot <= TFM_Admin2::MaxRanges; ++slot) {
            sim_->setValue(startOf(slot), 'a', "0.0.0.0");
            sim_->setValue(endOf(slot), 'a', "0.0.0.0");
        }
        // Named slots overwrite the reset; a slot named twice keeps the last pair.
        for (const Range& r : ranges) {
            sim_->setValue(startOf(r.slot), 'a', r.start);
            sim_->setValue(endOf(r.slot), 'a', r.end);
        }
    }

    // The walks finish asynchronously, so their Busy flags are polled; a form counts as settled
    // only when both are down.
    static bool walksDone(const TFM_Admin2& form) { return !form.RangeTable->Busy && !form.RangeList->Busy; }

    std::unique_ptr<TFM_Admin2> open()
    {
        auto form = std::make_unique<TFM_Admin2>();
        showActive(form.get());
        // EXPECT, not ASSERT, because ASSERT_* cannot be used in a function returning a value; a
        // walk that never ends fails the test but the form is still returned.
        EXPECT_TRUE(waitUntil([&] { return walksDone(*form); }));
        return form;
    }

    // Waits for the reload that follows a completed range write or delete.
    static void waitForReload(const TFM_Admin2& form)
    {
        // The journal is scanned from the end: lastSet is the newest SET, and the reverse range
        // [rbegin, lastSet) holds only lines journaled after it. Example: in [GETNEXT, SET row,
        // SET mode, GETNEXT] lastSet is "SET mode" and only the trailing GETNEXT counts as the
        // reload.
        ASSERT_TRUE(waitUntil([&] {
            const std::vector<std::string> j = sim_->journal();
            const auto lastSet = std::find_if(j.rbegin(), j.rend(), [](const std::string& line) {
                // rfind from position 0 can only match at the start, so this is a prefix test.
                return line.rfind("SET", 0) == 0;
            });
            const bool walked = std::any_of(j.rbegin(), lastSet, [](const std::string& line) {
                return line.rfind("GETNEXT", 0) == 0;
            });
            // The write itself must be in the journal first: the walks made
            // when the form opened do not count as the reload.
            return lastSet != j.rend() && walked && walksDone(form);
        }));
    }

    // The status bar's plain text, where the form reports "Set OK!", "Delete OK!", "Setting
    // Error!", errors while loading and the failure of a range write.
    static QString status(const TFM_Admin2& form) { return form.StatusBar->simpleText(); }

    // SET lines that carry a varbind.
    static std::vector<std::string> writes()
    {
        // A SET with no assignment is journaled as exactly "SET v2c" and is removed here; several
        // assignments of one request stay on one line separated by blanks, as set() builds them.
        std::vector<std::string> out = sets();
        out.erase(std::remove(out.begin(), out.end(), "SET v2c"), out.end());
        return out;
    }
    // One request's journal line: set(kMode + "=i:0") is "SET v2c " followed by kMode and "=i:0".
    static std::string set(const std::string& assignments) { return "SET v2c " + assignments; }

    // The shown rows of a list: its cells joined with blanks.
    static QStringList rows(const VtListView* list)
    {
        // The first cell is the shown number in ListView_User but the device slot in
        // ListView_IpRange, so the two lists differ once a slot in the middle is free.
        QStringList out;
        for (int r = 0; r < list->rowCount(); ++r)
            out << list->rowCells(r).join(QLatin1Char(' '));
        return out;
    }

    static void clickRow(VtListView* list, int row)
    {
        // ASSERT_NE returns from this helper only; the calling test goes on and fails on its later
        // checks. The item is scrolled into view because visualItemRect is in viewport coordinates
        // and the click must land inside the viewport.
        QTreeWidgetItem* item = list->topLevelItem(row);
        ASSERT_NE(item, nullptr);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }

    static void addRange(TFM_Admin2& form, const char* from, const char* to)
    {
        // Both boxes are filled through typing before Add is clicked, so the form's checks and
        // writes all start from the click.
        typeInto(form.Ed_FromIP, QString::fromLatin1(from));
        typeInto(form.Ed_ToIP, QString::fromLatin1(to));
        click(form.Btn_Add);
    }

    // Records, at the end of each write of Save, whether the busy note was
    // up and the form locked.
    static void watchBusyNote(TFM_Admin2& form, std::vector<std::string>& seen)
    {
        // One entry per write Save performs, listed in the order Save runs them; the name becomes
        // the prefix of each recorded line.
        const std::pair<VtSNMPRequest2Edits*, const char*> watched[] = {
            {form.ConsoleRequest, "console"}, {form.TimeoutRequest, "time-out"}, {form.AccountRequest, "account"},
            {form.SystemRequest, "system"},   {form.LimitRequest, "limit"},
        };
        for (const auto& [request, name] : watched)
            request->AfterSave = [&form, &seen, name = std::string(name)] {
                // current() is null when no busy note exists, which is recorded as "no note".
                TFM_Waiting* note = TFM_Waiting::current();
                std::string line = name + ": ";
                if (!note)
                    line += "no note";
                else
                    line += (note->isVisible() ? "shown " : "hidden ") + note->Label2->text().toStdString() + " / " +
                            note->Label3->text().toStdString() + (form.isEnabled() ? ", form enabled" : ", form locked");
                seen.push_back(line);
            };
    }
};

TEST_F(AdminScreen, OpensWithTheDeviceSettings)
{
    // Mode 3 with ranges in slots 1 and 3 turns every part of the form on, so one open checks the
    // loaded values, both lists and the hidden holders together.
    sim_->setValue(kMode, 'i', "3");
    setRanges({{1, "192.168.1.10", "192.168.1.20"}, {3, "10.0.0.1", "10.0.0.9"}});
    sim_->clearJournal();
    auto form = open();

    EXPECT_EQ(form->windowTitle(), "Tools \\ Administration");
    EXPECT_EQ(form->LB_Heading->text(), "    Administration Settings ");
    EXPECT_TRUE(form->LB_Heading->font().bold());
    EXPECT_EQ(form->LB_Heading->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
    EXPECT_EQ(form->GB_Login->title(), " Login");
    EXPECT_EQ(form->GB_Console->title(), "Console");
    EXPECT_EQ(form->GB_Limit->title(), " Limit Administrator");
    EXPECT_EQ(form->GB_System->title(), "System Name Settings ");
    EXPECT_EQ(status(*form), "");

    // The blocking reads, in their order (the two walks run between them).
    std::vector<std::string> gets;
    // Only lines starting with "GET " (blank included) are kept, leaving out the walks' GETNEXT
    // lines; a request that reads two OIDs shows both on one line.
    for (const std::string& line : sim_->journal())
        if (line.rfind("GET ", 0) == 0)
            gets.push_back(line);
    EXPECT_EQ(gets, (std::vector<std::string>{
                        "GET v2c " + kMode + " " + kTag, "GET v2c " + kVlan, "GET v2c " + kNap,
                        "GET v2c " + kTelnet + " " + kSsh, "GET v2c " + kTimeout,
                        "GET v2c " + kSysName + " " + kLocation, "GET v2c " + kUser + " " + kPassword,
                        "GET v2c " + kApArray, "GET v2c " + kWebRedirection, "GET v2c " + kApMode}));

    // Account: the current password fills the three password boxes.
    EXPECT_EQ(form->Ed_Usr->text(), "admin");
    EXPECT_EQ(form->Ed_Pwd->text(), "admin");
    // Old, new and confirm all start as the device password, which is why an unchanged form passes
    // the password checks and rewrites the same account.
    for (VtEdit* e : {form->Ed_OPwd, form->Ed_NPwd, form->Ed_CNP}) {
        EXPECT_EQ(e->text(), "admin") << e->objectName().toStdString();
        EXPECT_EQ(e->echoMode(), QLineEdit::Password);
    }
    EXPECT_EQ(form->Ed_Usr->echoMode(), QLineEdit::Normal);

    // Console on with Telnet, "5Mins".
    EXPECT_TRUE(form->CheckBox_Console->isChecked());
    EXPECT_TRUE(form->RB_Telnet->isChecked());
    EXPECT_FALSE(form->RB_SHH->isChecked());
    // The device value is the item index plus one: 3 picks "5Mins" (index 2), and in
    // SaveWritesTheChosenConsoleAccountAndMode "15Mins" (index 4) is written as 5.
    EXPECT_EQ(form->CB_Timeout->currentText(), "5Mins");
    for (QWidget* w : {static_cast<QWidget*>(form->RB_Telnet), static_cast<QWidget*>(form->RB_SHH),
                       static_cast<QWidget*>(form->CB_Timeout)})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();

    // Mode "both": both limit boxes, the VLAN ID and the range boxes open.
    EXPECT_EQ(form->CB_managerIpAddressStatus->currentText(), "both");
    EXPECT_TRUE(form->CheckBox_VID->isChecked());
    EXPECT_TRUE(form->CkBx_ManagerState->isChecked());
    EXPECT_EQ(form->Ed_VID->text(), "12");
    for (QWidget* w : {static_cast<QWidget*>(form->Ed_VID), static_cast<QWidget*>(form->Ed_FromIP),
                       static_cast<QWidget*>(form->Ed_ToIP), static_cast<QWidget*>(form->Btn_Add)})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // Delete stays off until a row of the visible list is clicked.
    EXPECT_FALSE(form->Btn_Del->isEnabled());
    EXPECT_EQ(form->Ed_FromIP->text(), "");

    // The visible list numbers the ranges in use; the hidden one has every slot.
    EXPECT_EQ(rows(form->ListView_User), (QStringList{"1 192.168.1.10 192.168.1.20", "2 10.0.0.1 10.0.0.9"}));
    EXPECT_EQ(rows(form->ListView_IpRange), (QStringList{"1 192.168.1.10 192.168.1.20", "2 0.0.0.0 0.0.0.0",
                                                         "3 10.0.0.1 10.0.0.9", "4 0.0.0.0 0.0.0.0"}));

    EXPECT_EQ(form->Ed_SysName->text(), "ap-lab");
    EXPECT_EQ(form->Ed_Location->text(), "rack 2");

    // Hidden holders and the two groups that are never shown.
    for (QWidget* w : std::initializer_list<QWidget*>{
             form->Ed_Pwd, form->CB_Telnet, form->CB_SHH, form->CB_managerIpAddressStatus, form->ListView_IpRange,
             form->LA_Index, form->Ed_From, form->Ed_To, form->Ed_delete, form->CB_VlanStatus, form->CB_NapStatus,
             form->CB_APArryStatus, form->Ckb_WebRedirecitonStatus, form->CB_APModeForAdmin, form->GB_Trap,
             form->GB_Control})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_EQ(form->GB_Trap->title(), "Trap");
    EXPECT_EQ(form->GB_Control->title(), "Control Setting");
    // No gap where they would sit: the buttons follow the system group.
    const int gap = form->OK->geometry().top() - form->GB_System->geometry().bottom();
    EXPECT_GE(gap, 0);
    EXPECT_LT(gap, 24);
}

TEST_F(AdminScreen, CaptionsListsLengthsAndTabOrder)
{
    auto form = open();
    struct Row {
        QWidget* field;
        const char* caption;
    };
    // Each field is paired with the text of the label it is buddy of; the trailing blanks of
    // "System Name  " and "Location " are part of those label texts.
    for (const Row& r : {Row{form->Ed_Usr, "User Name"}, Row{form->Ed_OPwd, "Old Password"},
                         Row{form->Ed_NPwd, "New Password"}, Row{form->Ed_CNP, "Confirm New Password"},
                         Row{form->CheckBox_Console, "Status"}, Row{form->RB_Telnet, "Console Protocol"},
                         Row{form->CB_Timeout, "Timeout"}, Row{form->CheckBox_VID, "Limit Administrator VID"},
                         Row{form->CkBx_ManagerState, "Limit Administrator IP"}, Row{form->Ed_FromIP, "From:"},
                         Row{form->Ed_ToIP, "To:"}, Row{form->Ed_SysName, "System Name  "},
                         Row{form->Ed_Location, "Location "}})
        EXPECT_EQ(buddyCaption(form.get(), r.field), r.caption);
    QStringList plain;
    // Labels in the limit group with no buddy; only the caption over the range list may be such a
    // plain label.
    for (QLabel* label : form->GB_Limit->findChildren<QLabel*>())
        if (!label->buddy())
            plain << label->text();
    EXPECT_EQ(plain, QStringList{"IP Range"});
    EXPECT_EQ(form->CheckBox_Console->text(), "Enable");
    EXPECT_EQ(form->RB_Telnet->text(), "Telnet");
    EXPECT_EQ(form->RB_SHH->text(), "SSH");
    EXPECT_EQ(form->Btn_Add->text(), "Add");
    EXPECT_EQ(form->Btn_Del->text(), "Delete");
    EXPECT_EQ(form->OK->text(), "Save");
    EXPECT_EQ(form->Cancel->text(), "Cancel");
    QStringList timeouts;
    for (int i = 0; i < form->CB_Timeout->count(); ++i)
        timeouts << form->CB_Timeout->itemText(i);
    EXPECT_EQ(timeouts.join(' '), "1Min 3Mins 5Mins 10Mins 15Mins Never");
    EXPECT_FALSE(form->CB_Timeout->isEditable());
    QStringList columns;
    for (int c = 0; c < form->ListView_User->columnCount(); ++c)
        columns << form->ListView_User->columnCaption(c);
    EXPECT_EQ(columns.join(' '), "Index Start End");

    // Typing stops at the maximum length (the VLAN ID box opens with its check box).
    click(form->CheckBox_VID);
    struct Limit {
        VtEdit* box;
        int length;
        char letter;
    };
    // Each box gets three characters over its limit and must stop at exactly the limit: 67 'u'
    // typed into Ed_Usr leave 64.
    for (const Limit& l : {Limit{form->Ed_Usr, 64, 'u'}, Limit{form->Ed_NPwd, 64, 'p'}, Limit{form->Ed_VID, 4, '7'},
                           Limit{form->Ed_SysName, 32, 'n'}, Limit{form->Ed_Location, 32, 'l'}}) {
        typeInto(l.box, QString(l.length + 3, QLatin1Char(l.letter)));
        EXPECT_EQ(l.box->text(), QString(l.length, QLatin1Char(l.letter))) << l.box->objectName().toStdString();
    }

    // With "Limit Administrator IP" off the range boxes are passed over.
    EXPECT_FALSE(form->CkBx_ManagerState->isChecked());
    // Ed_VID is in the order because the VID box was ticked above; the disabled range boxes and
    // Add are skipped.
    expectTabOrderAndFixedSize(form.get(),
                               {form->Ed_Usr, form->Ed_OPwd, form->Ed_NPwd, form->Ed_CNP, form->CheckBox_Console,
                                form->RB_Telnet, form->CB_Timeout, form->CheckBox_VID, form->Ed_VID,
                                form->CkBx_ManagerState, form->ListView_User, form->Ed_SysName, form->Ed_Location,
                                form->OK, form->Cancel});
    click(form->CkBx_ManagerState);
    // Only the stretch around the range boxes is rechecked: with the IP limit on they come between
    // its check box and the list.
    expectTabOrderAndFixedSize(form.get(), {form->CkBx_ManagerState, form->Ed_FromIP, form->Ed_ToIP, form->Btn_Add,
                                            form->ListView_User, form->Ed_SysName});

    // Cancel closes the form and writes nothing.
    click(form->Cancel);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(sets().empty());
}

// Each limit mode shows as the two check boxes, which open the VLAN ID box
// and the range boxes.
TEST_F(AdminScreen, LimitModeShowsAsTheTwoCheckBoxes)
{
    struct Case {
        const char* mode;
        bool vid;
        bool ip;
    };
    // The cases follow mode = vid + 2 * ip: 1 is VID only, 2 is IP only, 3 both.
    for (const Case& c : {Case{"0", false, false}, Case{"1", true, false}, Case{"2", false, true},
                          Case{"3", true, true}}) {
        SCOPED_TRACE(c.mode);
        // Only the mode changes between passes; no ranges exist, so the IP modes open with an
        // empty list.
        sim_->setValue(kMode, 'i', c.mode);
        auto form = open();
        EXPECT_EQ(form->CheckBox_VID->isChecked(), c.vid);
        EXPECT_EQ(form->CkBx_ManagerState->isChecked(), c.ip);
        EXPECT_EQ(form->Ed_VID->isEnabled(), c.vid);
        EXPECT_EQ(form->Ed_FromIP->isEnabled(), c.ip);
        EXPECT_EQ(form->Ed_ToIP->isEnabled(), c.ip);
        EXPECT_EQ(form->Btn_Add->isEnabled(), c.ip);
    }
}

// With the AP array on, or in wireless-client mode, no limit can be set: the
// two boxes are off and locked, and Save writes the mode "disable".
TEST_F(AdminScreen, ApArrayAndWirelessClientLockTheLimitBoxes)
{
    struct Case {
        const char* name;
        std::string oid;
        const char* value;
    };
    // The locking value is restored at the end of each pass (kApMode back to 1, kApArray to 0)
    // because this loop does not call presetDevice.
    for (const Case& c : {Case{"AP array", kApArray, "1"}, Case{"wireless client", kApMode, "4"}}) {
        SCOPED_TRACE(c.name);
        // Mode 3 and a range on the device: the form must still show both boxes off, whatever the
        // device says.
        sim_->setValue(kMode, 'i', "3");
        sim_->setValue(c.oid, 'i', c.value);
        setRanges({{1, "192.168.1.10", "192.168.1.20"}});
        auto form = open();
        for (QWidget* w : {static_cast<QWidget*>(form->CheckBox_VID), static_cast<QWidget*>(form->CkBx_ManagerState),
                           static_cast<QWidget*>(form->Ed_VID), static_cast<QWidget*>(form->Ed_FromIP),
                           static_cast<QWidget*>(form->Ed_ToIP), static_cast<QWidget*>(form->Btn_Add)})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_FALSE(form->CheckBox_VID->isChecked());
        EXPECT_FALSE(form->CkBx_ManagerState->isChecked());

        // Deleting the last range keeps them off.
        clickRow(form->ListView_User, 0);
        EXPECT_TRUE(form->Btn_Del->isEnabled());
        sim_->clearJournal();
        click(form->Btn_Del);
        EXPECT_FALSE(form->CheckBox_VID->isChecked());
        EXPECT_FALSE(form->CheckBox_VID->isEnabled());
        waitForReload(*form);
        EXPECT_EQ(writes(), (std::vector<std::string>{set(kMode + "=i:0"), set(kDelete + "=i:1")}));

        sim_->clearJournal();
        click(form->OK);
        EXPECT_EQ(status(*form), "Set OK!");
        // The last write of Save is still mode 0: the locked form never writes a limit.
        EXPECT_EQ(writes().back(), set(kMode + "=i:0"));
        sim_->setValue(c.oid, 'i', c.oid == kApMode ? "1" : "0");
    }
}

// The VID rule only warns when a feature that conflicts with it is on.
TEST_F(AdminScreen, LimitingTheVidWarnsWhileVlanNapOrWebRedirectionIsOn)
{
    struct Case {
        const char* name;
        std::string oid;
        bool warns;
    };
    // "none" leaves every feature off and expects no box; each other case switches one on before
    // opening and back to 0 after.
    for (const Case& c : {Case{"none", "", false}, Case{"VLAN", kVlan, true}, Case{"NAP", kNap, true},
                          Case{"web redirection", kWebRedirection, true}}) {
        SCOPED_TRACE(c.name);
        if (!c.oid.empty())
            sim_->setValue(c.oid, 'i', "1");
        auto form = open();
        // Boxes raised while opening are dropped so only the one raised by ticking counts.
        dialogs_->clear();
        click(form->CheckBox_VID);
        EXPECT_TRUE(form->Ed_VID->isEnabled());
        if (c.warns)
            expectOneBox("If Limit Administrator Status enable, VLAN Status and \nNetwork Access Protection Status "
                         "will be disable!",
                         "Warning");
        else
            EXPECT_TRUE(dialogs_->shown.isEmpty());
        dialogs_->clear();
        click(form->CheckBox_VID);
        EXPECT_FALSE(form->Ed_VID->isEnabled());
        EXPECT_TRUE(dialogs_->shown.isEmpty());
        EXPECT_TRUE(sets().empty()) << "the screen only warns";
        if (!c.oid.empty())
            sim_->setValue(c.oid, 'i', "0");
    }
}

TEST_F(AdminScreen, ConsoleRuleLocksTheProtocolAndTimeout)
{
    // Telnet 0 with SSH 0 from presetDevice means the console is off.
    sim_->setValue(kTelnet, 'i', "0");
    auto form = open();
    EXPECT_FALSE(form->CheckBox_Console->isChecked());
    EXPECT_FALSE(form->RB_Telnet->isChecked());
    EXPECT_FALSE(form->RB_SHH->isChecked());
    for (QWidget* w : {static_cast<QWidget*>(form->RB_Telnet), static_cast<QWidget*>(form->RB_SHH),
                       static_cast<QWidget*>(form->CB_Timeout)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    // Enabling with no protocol chosen picks Telnet.
    click(form->CheckBox_Console);
    EXPECT_TRUE(form->RB_Telnet->isChecked());
    EXPECT_TRUE(form->RB_SHH->isEnabled());
    // CB_Telnet and CB_SHH hold the per-protocol switch that Save writes, index 1 meaning on;
    // ticking the console sets Telnet's to 1 and SSH's to 0, and picking SSH swaps them.
    EXPECT_EQ(form->CB_Telnet->currentIndex(), 1);
    EXPECT_EQ(form->CB_SHH->currentIndex(), 0);
    click(form->RB_SHH);
    EXPECT_EQ(form->CB_Telnet->currentIndex(), 0);
    EXPECT_EQ(form->CB_SHH->currentIndex(), 1);

    // Disabling keeps the choice but switches both off.
    click(form->CheckBox_Console);
    EXPECT_FALSE(form->RB_SHH->isEnabled());
    EXPECT_TRUE(form->RB_SHH->isChecked());
    EXPECT_EQ(form->CB_Telnet->currentIndex(), 0);
    EXPECT_EQ(form->CB_SHH->currentIndex(), 0);
    EXPECT_TRUE(sets().empty());
}

TEST_F(AdminScreen, SaveChecksRefuseBeforeAnyWrite)
{
    // Each case changes one thing on a form that would otherwise save. focus names the box member
    // expected to get focus, cleared whether that box is emptied, rangeBoxesCleared whether
    // From/To are emptied and Delete switched off.
    struct Case {
        const char* name;
        std::function<void(TFM_Admin2&)> change;
        const char* message;
        VtEdit* TFM_Admin2::*focus;  // null: the focus stays
        bool cleared;
        bool rangeBoxesCleared;
        bool noRange = false;  // the device has no range and the mode "disable"
    };
    const Case cases[] = {
        {"VLAN ID 4096", [](TFM_Admin2& f) { click(f.CheckBox_VID); typeInto(f.Ed_VID, "4096"); },
         "Please input a number between 0 and 4095!", &TFM_Admin2::Ed_VID, true, false},
        {"VLAN ID empty", [](TFM_Admin2& f) { click(f.CheckBox_VID); typeInto(f.Ed_VID, ""); },
         "Please input a number between 0 and 4095!", &TFM_Admin2::Ed_VID, true, false},
        {"IP limit without a range", [](TFM_Admin2& f) { click(f.CkBx_ManagerState); },
         "Please add Limit Admin IP rule!", &TFM_Admin2::Ed_FromIP, false, false, true},
        {"system name empty", [](TFM_Admin2& f) { typeInto(f.Ed_SysName, ""); },
         "The System Name field can not be blank!", &TFM_Admin2::Ed_SysName, false, false},
        {"system name blank-led", [](TFM_Admin2& f) { typeInto(f.Ed_SysName, " ap"); },
         "The first character of System Name can't be blank.", &TFM_Admin2::Ed_SysName, false, false},
        {"location blank-led", [](TFM_Admin2& f) { typeInto(f.Ed_Location, " hall"); },
         "The first character of Location can't be blank.", &TFM_Admin2::Ed_Location, false, false},
        {"user name empty", [](TFM_Admin2& f) { typeInto(f.Ed_Usr, ""); }, "Please input the Login Name.",
         &TFM_Admin2::Ed_Usr, false, false},
        {"wrong old password", [](TFM_Admin2& f) { typeInto(f.Ed_OPwd, "guess"); },
         "Please input the current password correctly!", nullptr, false, false},
        {"user name with #", [](TFM_Admin2& f) { typeInto(f.Ed_Usr, "ad#min"); }, "Invaild UserName!",
         &TFM_Admin2::Ed_Usr, true, true},
        {"user name with a blank", [](TFM_Admin2& f) { typeInto(f.Ed_Usr, "ad min"); }, "Invaild UserName!",
         &TFM_Admin2::Ed_Usr, true, true},
        {"confirmation differs",
         [](TFM_Admin2& f) { typeInto(f.Ed_NPwd, "s3cret"); typeInto(f.Ed_CNP, "s3cre"); },
         "Please input the confirm new password correctly!", &TFM_Admin2::Ed_NPwd, false, true},
        // The first failing check in order is the one shown.
        {"name and user empty", [](TFM_Admin2& f) { typeInto(f.Ed_Usr, ""); typeInto(f.Ed_SysName, ""); },
         "The System Name field can not be blank!", &TFM_Admin2::Ed_SysName, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Mode 2 with a range in slot 2 satisfies the IP-limit check, so only the case's own
        // change can fail; noRange gives mode 0 and no ranges, so ticking the IP box there leaves
        // a limit with no rule.
        sim_->setValue(kMode, 'i', c.noRange ? "0" : "2");
        if (c.noRange)
            setRanges({});
        else
            setRanges({{2, "192.168.1.10", "192.168.1.20"}});
        auto form = open();
        c.change(*form);
        // A selected range and typed range boxes, to see what the check clears.
        if (form->ListView_User->rowCount() > 0)
            clickRow(form->ListView_User, 0);
        form->Ed_FromIP->setText("192.168.9.1");
        form->Ed_ToIP->setText("192.168.9.2");
        // Delete is on only where a row was clicked; kept to see afterwards whether the check
        // switched it off.
        const bool deleteWasEnabled = form->Btn_Del->isEnabled();
        // A pointer to member lets one case table serve each freshly opened form; the text is kept
        // to tell an emptied box from an untouched one.
        VtEdit* focus = c.focus ? (*form).*(c.focus) : nullptr;
        const QString before = focus ? focus->text() : QString();
        dialogs_->clear();
        sim_->clearJournal();
        click(form->OK);

        expectOneBox(c.message, "Warning");
        EXPECT_TRUE(sets().empty());
        // No busy note either: the checks run before any write starts.
        EXPECT_EQ(TFM_Waiting::current(), nullptr);
        EXPECT_EQ(status(*form), "");
        if (focus) {
            EXPECT_EQ(QApplication::focusWidget(), focus);
            EXPECT_EQ(focus->text(), c.cleared ? QString() : before);
        }
        // Checks that empty the range boxes also switch Delete off; the others leave both as they
        // were.
        EXPECT_EQ(form->Ed_FromIP->text().isEmpty(), c.rangeBoxesCleared);
        EXPECT_EQ(form->Btn_Del->isEnabled(), deleteWasEnabled && !c.rangeBoxesCleared);
    }
}

// Typing cannot pass 64 characters, but the device's own account can: such a
// name or password is refused, the box emptied.
TEST_F(AdminScreen, OverlongAccountFromTheDeviceIsRefused)
{
    struct Case {
        std::string oid;
        const char* message;
        VtEdit* TFM_Admin2::*box;
    };
    // The loaded password lands in Ed_NPwd as in every password box, and that is the box Save
    // empties.
    for (const Case& c : {Case{kUser, "Please limit user name to 64 characters!", &TFM_Admin2::Ed_Usr},
                          Case{kPassword, "Please limit password to 64 characters!", &TFM_Admin2::Ed_NPwd}}) {
        SCOPED_TRACE(c.message);
        // Reseeded in each pass, so the 65-character value of the previous pass is undone.
        presetDevice();
        sim_->setValue(c.oid, 's', std::string(65, 'a'));
        auto form = open();
        // 65 characters show although typing stops at 64 (see CaptionsListsLengthsAndTabOrder);
        // only Save's check catches it.
        EXPECT_EQ(((*form).*(c.box))->text().size(), 65);
        dialogs_->clear();
        sim_->clearJournal();
        click(form->OK);
        expectOneBox(c.message, "Warning");
        EXPECT_EQ(((*form).*(c.box))->text(), "");
        EXPECT_EQ(QApplication::focusWidget(), (*form).*(c.box));
        EXPECT_TRUE(sets().empty());
    }
}

// An unchanged form saves without a password message: the console with
// Telnet alone, the time-out, the same account, the system, the mode.
TEST_F(AdminScreen, UnchangedFormSavesEverythingUnderTheBusyNote)
{
    auto form = open();
    std::vector<std::string> seen;
    // Hooks are set after open, so they record Save's writes only.
    watchBusyNote(*form, seen);
    sim_->clearJournal();
    click(form->OK);

    EXPECT_TRUE(dialogs_->shown.isEmpty());
    // Five separate requests: with Telnet chosen only kTelnet is written, and mode 0 goes without
    // kTag since the VID limit is off.
    EXPECT_EQ(writes(), (std::vector<std::string>{
                            set(kTelnet + "=i:1"), set(kTimeout + "=i:3"),
                            set(kUser + "=s:\"admin\" " + kPassword + "=s:\"admin\""),
                            set(kSysName + "=s:\"ap-lab\" " + kLocation + "=s:\"rack 2\""), set(kMode + "=i:0")}));
    const std::string shown = ": shown Please wait... / The settings are saving now., form locked";
    EXPECT_EQ(seen, (std::vector<std::string>{"console" + shown, "time-out" + shown, "account" + shown,
                                              "system" + shown, "limit" + shown}));
    EXPECT_EQ(TFM_Waiting::current(), nullptr) << "the note is gone";
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(status(*form), "Set OK!");
    // The console is read again after the writes.
    const std::vector<std::string> journal = sim_->journal();
    ASSERT_FALSE(journal.empty());
    // Save's last request is the console reread, after the limit write.
    EXPECT_EQ(journal.back(), "GET v2c " + kTelnet + " " + kSsh);
}

// What goes out for each console choice, a new password and a limited VID.
TEST_F(AdminScreen, SaveWritesTheChosenConsoleAccountAndMode)
{
    struct Case {
        const char* name;
        std::function<void(TFM_Admin2&)> change;
        std::vector<std::string> expected;
    };
    // Shared by the cases that leave account or system unchanged.
    const std::string account = set(kUser + "=s:\"admin\" " + kPassword + "=s:\"admin\"");
    const std::string system = set(kSysName + "=s:\"ap-lab\" " + kLocation + "=s:\"rack 2\"");
    const Case cases[] = {
        {"SSH, 15 minutes",
         [](TFM_Admin2& f) {
             click(f.RB_SHH);
             // End then Up selects the second-to-last item, "15Mins" (index 4), which is written
             // as 5.
             f.CB_Timeout->setFocus();
             QTest::keyClick(f.CB_Timeout, Qt::Key_End);
             QTest::keyClick(f.CB_Timeout, Qt::Key_Up);
         },
         {set(kSsh + "=i:1"), set(kTimeout + "=i:5"), account, system, set(kMode + "=i:0")}},
        {"console off", [](TFM_Admin2& f) { click(f.CheckBox_Console); },
         {set(kTelnet + "=i:0 " + kSsh + "=i:0"), account, system, set(kMode + "=i:0")}},
        {"new password and user",
         [](TFM_Admin2& f) {
             // Dot, underscore, at sign and hyphen pass in the user name and a blank in the
             // password; a '#' or blank in the user name is refused (see
             // SaveChecksRefuseBeforeAnyWrite).
             typeInto(f.Ed_Usr, "ops.admin_2@lab-x");
             typeInto(f.Ed_NPwd, "n3w pass");
             typeInto(f.Ed_CNP, "n3w pass");
         },
         {set(kTelnet + "=i:1"), set(kTimeout + "=i:3"),
          set(kUser + "=s:\"ops.admin_2@lab-x\" " + kPassword + "=s:\"n3w pass\""), system, set(kMode + "=i:0")}},
        {"VID limited",
         [](TFM_Admin2& f) {
             // 4095 is the highest accepted VLAN ID; mode 1 goes with kTag in the same request.
             click(f.CheckBox_VID);
             typeInto(f.Ed_VID, "4095");
         },
         {set(kTelnet + "=i:1"), set(kTimeout + "=i:3"), account, system,
          set(kMode + "=i:1 " + kTag + "=i:4095")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous pass's Save changed the simulator's values; reseeding starts each case from
        // Telnet, time-out 3 and the admin account.
        presetDevice();
        auto form = open();
        c.change(*form);
        sim_->clearJournal();
        click(form->OK);
        EXPECT_TRUE(dialogs_->shown.isEmpty());
        EXPECT_EQ(writes(), c.expected);
        EXPECT_EQ(status(*form), "Set OK!");
    }
}

TEST_F(AdminScreen, RefusedWriteEndsInSettingError)
{
    auto form = open();
    // Only the account write fails; the hooks show whether the other four still run.
    sim_->injectError(kUser, 5);
    std::vector<std::string> seen;
    watchBusyNote(*form, seen);
    sim_->clearJournal();
    click(form->OK);
    // Every write still goes; the note is closed and the form unlocked.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(writes().size(), 5u);
    EXPECT_EQ(TFM_Waiting::current(), nullptr);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(status(*form), "Setting Error!");
}

TEST_F(AdminScreen, AddChecksRefuseBeforeAnyWrite)
{
    struct Case {
        const char* name;
        int listed;  // ranges in use before
        const char* from;
        const char* to;
        const char* message;
        VtEdit* TFM_Admin2::*focus;
        bool fromCleared;
        bool toCleared;
    };
    const Case cases[] = {
        // Refused before the addresses are looked at.
        {"fifth range", 4, "bad", "", "Maximum number of IP Range List is 4!!", nullptr, true, true},
        {"From not an address", 1, "10.0.0", "192.168.1.2", "Please input valid IP address", &TFM_Admin2::Ed_FromIP,
         true, false},
        {"From loopback", 1, "127.0.0.1", "127.0.0.2", "Please input valid IP address", &TFM_Admin2::Ed_FromIP, true,
         false},
        {"To broadcast", 1, "192.168.7.1", "192.168.7.255", "Please input valid IP address", &TFM_Admin2::Ed_ToIP,
         false, true},
        {"two networks", 1, "192.168.1.10", "192.168.2.20", "The IP range is not right!\nPlease check.",
         &TFM_Admin2::Ed_ToIP, false, false},
        {"reversed", 1, "192.168.1.20", "192.168.1.10", "Invalid IP address range for Administrator!",
         &TFM_Admin2::Ed_FromIP, false, false},
        {"From on an existing end", 1, "10.0.0.9", "10.0.0.30", "Invalid IP address range for Administrator!",
         &TFM_Admin2::Ed_FromIP, false, false},
        {"To inside an existing range", 1, "10.0.0.0", "10.0.0.4", "Invalid IP address range for Administrator!",
         &TFM_Admin2::Ed_FromIP, false, false},
    };
    const Range used[] = {{1, "10.0.0.1", "10.0.0.9"}, {2, "10.0.1.1", "10.0.1.9"}, {3, "10.0.2.1", "10.0.2.9"},
                          {4, "10.0.3.1", "10.0.3.9"}};
    // Set once for all passes: Add is enabled only with the IP limit on.
    sim_->setValue(kMode, 'i', "2");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Frees every slot before this pass's seeds are written.
        setRanges({});
        for (int i = 0; i < c.listed; ++i) {
            sim_->setValue(startOf(used[i].slot), 'a', used[i].start);
            sim_->setValue(endOf(used[i].slot), 'a', used[i].end);
        }
        auto form = open();
        ASSERT_EQ(form->ListView_User->rowCount(), c.listed);
        dialogs_->clear();
        sim_->clearJournal();
        addRange(*form, c.from, c.to);
        expectOneBox(c.message, "Warning");
        EXPECT_TRUE(sets().empty());
        EXPECT_EQ(form->Ed_FromIP->text().isEmpty(), c.fromCleared);
        EXPECT_EQ(form->Ed_ToIP->text().isEmpty(), c.toCleared);
        if (c.focus)
            EXPECT_EQ(QApplication::focusWidget(), (*form).*(c.focus));
        EXPECT_EQ(status(*form), "");
    }
}

// The range goes into the first free slot of the device's table, then the
// mode is written; both lists are walked again once the row is written.
TEST_F(AdminScreen, AddWritesTheFirstFreeRowAndTheMode)
{
    sim_->setValue(kMode, 'i', "2");
    // Slots 1 and 3 used, so slot 2 is the first free one and takes the new range.
    setRanges({{1, "192.168.1.10", "192.168.1.20"}, {3, "10.0.0.1", "10.0.0.9"}});
    auto form = open();
    sim_->clearJournal();
    addRange(*form, "192.168.1.21", "192.168.1.30");

    EXPECT_TRUE(dialogs_->shown.isEmpty());
    // The status and the emptied boxes come right after the click; the reload is waited for
    // separately.
    EXPECT_EQ(status(*form), "Set OK!");
    EXPECT_EQ(form->Ed_FromIP->text(), "");
    EXPECT_EQ(form->Ed_ToIP->text(), "");
    waitForReload(*form);
    EXPECT_EQ(writes(), (std::vector<std::string>{set(startOf(2) + "=a:192.168.1.21 " + endOf(2) + "=a:192.168.1.30"),
                                                  set(kMode + "=i:2")}));
    // Slot 2 now sits between slots 1 and 3 in the visible list.
    EXPECT_EQ(rows(form->ListView_User), (QStringList{"1 192.168.1.10 192.168.1.20", "2 192.168.1.21 192.168.1.30",
                                                      "3 10.0.0.1 10.0.0.9"}));
    EXPECT_EQ(rows(form->ListView_IpRange).size(), 4);

    // The next one goes to slot 4; with VID limited too the mode is "both".
    click(form->CheckBox_VID);
    sim_->clearJournal();
    // From equal to To is accepted: a range may hold a single address.
    addRange(*form, "172.16.0.1", "172.16.0.1");
    waitForReload(*form);
    EXPECT_EQ(writes(), (std::vector<std::string>{set(startOf(4) + "=a:172.16.0.1 " + endOf(4) + "=a:172.16.0.1"),
                                                  set(kMode + "=i:3 " + kTag + "=i:12")}));
    EXPECT_EQ(form->ListView_User->rowCount(), 4);
}

// Every slot of the device's table in use while fewer than four ranges are
// listed: there is no row to write, and nothing is written.
TEST_F(AdminScreen, AddWithNoFreeDeviceRowIsRefused)
{
    sim_->setValue(kMode, 'i', "2");
    setRanges({{1, "10.0.0.1", "10.0.0.9"}, {2, "10.0.1.1", "10.0.1.9"}, {3, "10.0.2.1", "10.0.2.9"}});
    // Slot 4 is removed from the simulator, so the walk finds three rows: three are listed, below
    // the limit of four, yet none is free.
    sim_->control("unset " + kRangeEntry + ".3.4");
    sim_->control("unset " + kRangeEntry + ".4.4");
    auto form = open();
    EXPECT_EQ(form->ListView_User->rowCount(), 3);
    EXPECT_EQ(form->ListView_IpRange->rowCount(), 3);
    // A row selected earlier in the hidden list must not take the write.
    form->ListView_IpRange->setSelectedRow(1);
    sim_->clearJournal();
    addRange(*form, "192.168.1.1", "192.168.1.5");
    expectOneBox("The IP range list is full!", "Warning");
    EXPECT_TRUE(sets().empty());
    // Slot 2 still holds its range, so the selected hidden row took no write.
    EXPECT_EQ(sim_->value(startOf(2)), "a:10.0.1.1");
}

TEST_F(AdminScreen, FailedRangeWriteIsReportedAndNotReloaded)
{
    sim_->setValue(kMode, 'i', "2");
    auto form = open();
    // Makes the row write fail at slot 1, the first free slot of an empty table.
    sim_->injectError(startOf(1), 5);
    sim_->clearJournal();
    addRange(*form, "192.168.1.1", "192.168.1.5");
    EXPECT_EQ(status(*form), "Set OK!") << "the write was started";
    // The error text replaces the status once the write's answer returns.
    ASSERT_TRUE(waitUntil([&] { return status(*form) != "Set OK!"; }));
    EXPECT_TRUE(status(*form).startsWith("Set: ")) << status(*form).toStdString();
    EXPECT_TRUE(status(*form).contains("General Error")) << status(*form).toStdString();
    // Gives a reload, had one started, time to journal its GETNEXT.
    QTest::qWait(100);
    for (const std::string& line : sim_->journal())
        EXPECT_NE(line.rfind("GETNEXT", 0), 0u) << line;
    EXPECT_EQ(form->ListView_User->rowCount(), 0);
}

// Deleting a range writes the device's index of its row, which the hidden
// list gives (the visible list numbers its rows from 1).
TEST_F(AdminScreen, DeleteWritesTheDeviceIndexOfTheRow)
{
    sim_->setValue(kMode, 'i', "2");
    setRanges({{1, "192.168.1.10", "192.168.1.20"}, {3, "10.0.0.1", "10.0.0.9"}});
    auto form = open();
    EXPECT_FALSE(form->Btn_Del->isEnabled());
    // Visible row 1 is the second listed range, slot 3; the delete writes 3, not 2.
    clickRow(form->ListView_User, 1);
    EXPECT_TRUE(form->Btn_Del->isEnabled());
    sim_->clearJournal();
    click(form->Btn_Del);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    EXPECT_EQ(status(*form), "Delete OK!");
    waitForReload(*form);
    EXPECT_EQ(writes(), std::vector<std::string>{set(kDelete + "=i:3")});
    EXPECT_EQ(rows(form->ListView_User), QStringList{"1 192.168.1.10 192.168.1.20"});
    // The simulator frees the deleted row, both columns back to 0.0.0.0.
    EXPECT_EQ(sim_->value(startOf(3)), "a:0.0.0.0");
    EXPECT_EQ(sim_->value(endOf(3)), "a:0.0.0.0");
}

// A range the device's table no longer holds where the visible list shows it
// (the table changed between the two walks) has no row index: nothing is
// deleted, not even the row a delete before used.
TEST_F(AdminScreen, DeleteWithoutTheRowInTheDeviceTableWritesNothing)
{
    sim_->setValue(kMode, 'i', "2");
    setRanges({{1, "192.168.1.10", "192.168.1.20"}, {3, "10.0.0.1", "10.0.0.9"}, {4, "10.0.1.1", "10.0.1.9"}});
    auto form = open();
    clickRow(form->ListView_User, 1);
    sim_->clearJournal();
    click(form->Btn_Del);
    // First delete: visible row 1 is slot 3, and Ed_delete keeps "3" afterwards.
    waitForReload(*form);
    ASSERT_EQ(form->Ed_delete->text(), "3");

    form->ListView_IpRange->setCell(3, 1, "10.0.1.2");  // slot 4 as another walk saw it
    clickRow(form->ListView_User, 1);
    sim_->clearJournal();
    click(form->Btn_Del);
    EXPECT_EQ(status(*form), "Delete Error!");
    QTest::qWait(100);
    // Neither the "3" left in Ed_delete nor any other index is written.
    EXPECT_TRUE(sets().empty());
    EXPECT_EQ(sim_->value(startOf(3)), "a:0.0.0.0");
    EXPECT_EQ(sim_->value(startOf(4)), "a:10.0.1.1");
}

// The last range goes while the mode is "both": the IP limit is switched off
// first (mode "vlanID"), then the row is deleted and both lists walked again.
TEST_F(AdminScreen, DeletingTheLastRangeLowersTheMode)
{
    sim_->setValue(kMode, 'i', "3");
    setRanges({{2, "192.168.1.10", "192.168.1.20"}});
    auto form = open();
    clickRow(form->ListView_User, 0);
    sim_->clearJournal();
    click(form->Btn_Del);

    expectOneBox("Limit Admin IP will be disabled if the Limit Admin IP rule list is null!", "Warning");
    EXPECT_FALSE(form->CkBx_ManagerState->isChecked());
    EXPECT_TRUE(form->CheckBox_VID->isChecked());
    EXPECT_FALSE(form->Ed_FromIP->isEnabled());
    EXPECT_FALSE(form->Btn_Add->isEnabled());
    EXPECT_EQ(status(*form), "Delete OK!");
    waitForReload(*form);
    // The lowered mode 1 keeps kTag 12 and goes before the delete index 2.
    EXPECT_EQ(writes(), (std::vector<std::string>{set(kMode + "=i:1 " + kTag + "=i:12"), set(kDelete + "=i:2")}));
    // Both lists are walked again after the delete.
    const std::vector<std::string> journal = sim_->journal();
    // Only requests after the delete are counted; a walk's first request names the bare column
    // OIDs, so 2 means both walks restarted once.
    const auto deleted = std::find(journal.begin(), journal.end(), set(kDelete + "=i:2"));
    EXPECT_EQ(std::count(deleted, journal.end(), "GETNEXT v2c " + kRangeEntry + ".3 " + kRangeEntry + ".4"), 2);
    EXPECT_EQ(form->ListView_User->rowCount(), 0);
    EXPECT_EQ(rows(form->ListView_IpRange).size(), 4);

    // Mode "ipaddress" goes to "disable".
    sim_->setValue(kMode, 'i', "2");
    setRanges({{1, "192.168.1.10", "192.168.1.20"}});
    auto second = open();
    clickRow(second->ListView_User, 0);
    sim_->clearJournal();
    click(second->Btn_Del);
    EXPECT_FALSE(second->CheckBox_VID->isChecked());
    EXPECT_FALSE(second->Ed_VID->isEnabled());
    waitForReload(*second);
    EXPECT_EQ(writes(), (std::vector<std::string>{set(kMode + "=i:0"), set(kDelete + "=i:1")}));
}

// An error raised while opening (here: no agent address)
// stops the loading; its text is in the status bar and the form still opens.
TEST_F(AdminScreen, ErrorWhileOpeningGoesToTheStatusBar)
{
    // With an empty agent address opening stops before any request: the journal stays empty and
    // the status bar holds the error.
    VtSNMPDevice.address = "";
    auto form = std::make_unique<TFM_Admin2>();
    showActive(form.get());
    EXPECT_FALSE(status(*form).isEmpty());
    EXPECT_EQ(form->Ed_Usr->text(), "");
    EXPECT_FALSE(form->CheckBox_Console->isChecked());
    EXPECT_FALSE(form->CB_Timeout->isEnabled());
    EXPECT_FALSE(form->Btn_Del->isEnabled());
    EXPECT_TRUE(sim_->journal().empty());
}

// A device that does not answer: every read times out (capped for the test),
// the form opens empty and the status bar says why.
TEST_F(AdminScreen, SilentDeviceOpensWithTheTimeOutInTheStatusBar)
{
    // Caps each read's time-out at 10 so the silent reads end quickly; cap and silence are lifted
    // before the checks so nothing later runs with them.
    VtSetTimeoutCapForTests(10);
    sim_->setSilent(true);
    auto form = std::make_unique<TFM_Admin2>();
    showActive(form.get());
    EXPECT_TRUE(waitUntil([&] { return walksDone(*form); }));
    VtSetTimeoutCapForTests(0);
    sim_->setSilent(false);
    EXPECT_FALSE(status(*form).isEmpty());
    EXPECT_EQ(form->Ed_Usr->text(), "");
    EXPECT_EQ(form->ListView_User->rowCount(), 0);
    EXPECT_FALSE(form->CheckBox_VID->isChecked());
}

}  // namespace
