// Advanced \ARP Spoofing Prevention against the simulated access point: the
// form as loaded, the locks of the switch and of wireless-client mode, the
// gateway checks, and exactly what adding, changing, deleting and "Delete
// all" write to the device, each followed by a new walk of the gateways.
#include "Arpspoofing.h"
#include "ScreenFixture.h"
#include "VtEdit.h"
#include "VtListView.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include <map>
#include <memory>
#include <utility>

namespace {

// Every OID below is this root plus a suffix that begins with a dot.
const std::string kRoot = "1.3.6.1.4.1.28687.10.37.40";
// Read first when the form opens. Preset 1 shows as "Access Point"; 4 locks the switch and all
// editing.
const std::string kApMode = kRoot + ".2.1.3.3.1.1.1.28.1";
// The switch on the device: 1 shows as "Enable" and 0 as "Disable". "Save" writes only this value.
const std::string kSwitch = kRoot + ".3.15.1.1.0";
// These three scalars go out together in one SET for each add and each delete. The action is 1 to
// add and 0 to delete, as `command` is called below.
const std::string kCommandIp = kRoot + ".3.15.2.1.0";
const std::string kCommandMac = kRoot + ".3.15.2.2.0";
const std::string kCommandAction = kRoot + ".3.15.2.3.0";
// The gateway table: column 1 holds the row number, column 2 the address and column 3 the MAC, and
// rows count from 1.
const std::string kEntry = kRoot + ".3.15.2.4.1";

using Gateway = std::pair<std::string, std::string>;  // address, MAC
using Gateways = std::vector<Gateway>;

// The default preset. MACs are in upper case, the form's own case, so lists can be compared as
// text.
const Gateways kTwo = {{"192.168.1.254", "00AABB000001"}, {"10.0.0.1", "00AABB000002"}};
const Gateways kThree = {{"192.168.1.254", "00AABB000001"}, {"10.0.0.1", "00AABB000002"},
                         {"172.16.0.1", "00AABB000003"}};

// Builds eight gateways, the most the form accepts. For n = 1..8 it yields "10.1.1.n" and
// "00AABB00000n". A single digit keeps the MAC at twelve characters; n = 10 would make thirteen.
Gateways eight()
{
    Gateways out;
    for (int n = 1; n <= 8; ++n)
        out.push_back({"10.1.1." + std::to_string(n), "00AABB00000" + std::to_string(n)});
    return out;
}

// Matches the journal's text for a SET request.
std::string set(const std::string& assignments) { return "SET v2c " + assignments; }

std::string command(const Gateway& g, int action)
{
    return set(kCommandIp + "=a:" + g.first + " " + kCommandMac + "=x:" + g.second + " " + kCommandAction +
               "=i:" + std::to_string(action));
}

class ArpScreen : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // `sim_` is static, so one simulator serves every test. Several tests inject status 5 into
        // these two OIDs and never reset them, so status 0 is set here before each test.
        for (const std::string& oid : {kSwitch, kCommandAction})
            sim_->injectError(oid, 0);
        // AP mode 1 and switch 1 are needed for the form to open unlocked with "Enable" chosen.
        sim_->setValue(kApMode, 'i', "1");
        sim_->setValue(kSwitch, 'i', "1");
        presetGateways(kTwo);
        // The journal must start empty. OpensWithTheSwitchAndTheGateways expects the form's GET of
        // the AP mode as entry 0.
        sim_->clearJournal();
    }

    // The device's gateway table: rows 1..n in use.
    static void presetGateways(const Gateways& gateways)
    {
        // Drops every existing row first, so a shorter preset leaves none of the earlier rows
        // behind.
        sim_->control("unset " + kEntry);
        for (size_t i = 0; i < gateways.size(); ++i) {
            const std::string row = std::to_string(i + 1);
            sim_->setValue(kEntry + ".1." + row, 'i', row);
            sim_->setValue(kEntry + ".2." + row, 'a', gateways[i].first);
            sim_->setValue(kEntry + ".3." + row, 'x', gateways[i].second);
        }
    }

    // What the device's table holds, row by row.
    static Gateways deviceGateways()
    {
        // A map keyed by the numeric row puts rows in number order whatever order the walk returns
        // them in, so row 10 comes after row 2.
        std::map<int, Gateway> rows;
        for (const std::string& line : sim_->control("walk " + kEntry)) {
            // "<entry>.<col>.<row> <type>:<value>"
            const std::string rest = line.substr(kEntry.size() + 1);
            // std::stoi stops at the first dot, so this reads the column (2 in the example).
            const int column = std::stoi(rest);
            // Reads the row after the dot; stoi stops at the space (3 in the example).
            const int row = std::stoi(rest.substr(rest.find('.') + 1));
            // The +3 skips the space and the two-character type prefix ("a:" or "x:"), which
            // leaves just the value.
            const std::string value = line.substr(line.find(' ') + 3);
            // Column 1, the row number, is not needed because the map key already holds it.
            if (column == 2)
                rows[row].first = value;
            else if (column == 3)
                rows[row].second = value;
        }
        Gateways out;
        for (const auto& [row, g] : rows)
            out.push_back(g);
        return out;
    }

    static bool idle(const TFM_ARPSpoofing& form)
    {
        // A form is idle only when both of its requests have been answered. Walks and commands run
        // asynchronously.
        return !form.CommandRequest->Busy && !form.ListRequest->Busy;
    }

    std::unique_ptr<TFM_ARPSpoofing> open()
    {
        auto form = std::make_unique<TFM_ARPSpoofing>();
        showActive(form.get());
        // EXPECT rather than ASSERT: a timeout is recorded as a failure, but the form is still
        // returned.
        EXPECT_TRUE(waitUntil([&] { return idle(*form); }));
        return form;
    }

    // In gtest, a fatal ASSERT inside a helper returns only from the helper, not from the test
    // that called it.
    static void settle(const TFM_ARPSpoofing& form) { ASSERT_TRUE(waitUntil([&] { return idle(form); })); }

    // The rows shown, each "index address MAC".
    static std::vector<std::string> shown(const TFM_ARPSpoofing& form)
    {
        // Each row's cells are joined with single spaces, giving the same format as `rowsOf`.
        std::vector<std::string> out;
        for (int r = 0; r < form.LV_ListViewUser->rowCount(); ++r)
            out.push_back(form.LV_ListViewUser->rowCells(r).join(' ').toStdString());
        return out;
    }

    static std::vector<std::string> rowsOf(const Gateways& gateways)
    {
        // The expected text of a list: the index counts from 1 in list order, as the form numbers
        // rows.
        std::vector<std::string> out;
        for (size_t i = 0; i < gateways.size(); ++i)
            out.push_back(std::to_string(i + 1) + " " + gateways[i].first + " " + gateways[i].second);
        return out;
    }

    static void clickRow(TFM_ARPSpoofing& form, int row)
    {
        VtListView* list = form.LV_ListViewUser;
        // Clicks the centre of the row in viewport coordinates, as a user does, so the form's
        // selection handling runs.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->topLevelItem(row)).center());
    }

    static void typeGateway(TFM_ARPSpoofing& form, const char* ip, const char* mac)
    {
        typeInto(form.Ed_IpAddress, QString::fromLatin1(ip));
        typeInto(form.Ed_MacAddress, QString::fromLatin1(mac));
    }

    static QString status(const TFM_ARPSpoofing& form) { return form.StatusBar1->simpleText(); }

    // Whether each widget's enabled state is as given.
    static void expectEnabled(std::initializer_list<std::pair<QWidget*, bool>> states)
    {
        for (const auto& [w, enabled] : states)
            EXPECT_EQ(w->isEnabled(), enabled) << w->objectName().toStdString();
    }

    // Journal lines after the last SET.
    static std::vector<std::string> afterLastSet()
    {
        // Scans the whole journal and keeps the last line that starts with "SET ".
        const std::vector<std::string> journal = sim_->journal();
        auto last = journal.end();
        for (auto it = journal.begin(); it != journal.end(); ++it)
            if (it->rfind("SET ", 0) == 0)
                last = it;
        // With no SET, the whole journal is returned. With [GET, SET, GETNEXT a, GETNEXT b], the
        // result is [GETNEXT a, GETNEXT b].
        return last == journal.end() ? journal : std::vector<std::string>(last + 1, journal.end());
    }

    // The number of walks in these journal lines: each starts with a
    // GETNEXT at the columns themselves.
    static int walks(const std::vector<std::string>& lines)
    {
        // Counts only lines equal to this text. The later steps of a walk name row OIDs and never
        // match it.
        const std::string start = "GETNEXT v2c " + kEntry + ".2 " + kEntry + ".3";
        int n = 0;
        for (const std::string& l : lines)
            n += l.rfind(start, 0) == 0 && l.size() == start.size();
        return n;
    }
};

TEST_F(ArpScreen, OpensWithTheSwitchAndTheGateways)
{
    auto form = open();
    EXPECT_EQ(form->windowTitle(), "Advanced \\ARP Spoofing Prevention");
    EXPECT_EQ(form->GB_AddGateway->title(), "Add Gateway Address");
    EXPECT_EQ(form->GB_GatewayList->title(), "Gateway Address List");
    EXPECT_EQ(buddyCaption(form.get(), form->CB_APPstatus), "ARP Spoofing Prevention");
    EXPECT_EQ(buddyCaption(form.get(), form->Ed_IpAddress), "Gateway IP Address");
    EXPECT_EQ(buddyCaption(form.get(), form->Ed_MacAddress), "Gateway MAC Address");
    QStringList captions;
    for (QPushButton* b : {form->Btn_Add, form->Btn_Clear, form->Btn_Del, form->Btn_Delall, form->Btn_Save})
        captions << b->text();
    EXPECT_EQ(captions, (QStringList{"Add", "Clear", "Delete", "Delete all", "Save"}));

    VtListView* list = form->LV_ListViewUser;
    // ASSERT, because the caption checks below index columns 1 and 2.
    ASSERT_EQ(list->columnCount(), 3);
    EXPECT_EQ(list->columnCaption(0), "Index");
    EXPECT_EQ(list->columnCaption(1), "Gateway IP Address");
    EXPECT_EQ(list->columnCaption(2), "Gateway MAC Address");
    EXPECT_EQ(list->columnWidth(0), 40);
    EXPECT_EQ(list->columnWidth(1), 150);
    EXPECT_EQ(list->columnWidth(2), 150);

    // AP mode, the switch, then the walk of the gateways (two rows and the end).
    const std::vector<std::string> journal = sim_->journal();
    // ASSERT protects the three indexed reads below.
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(journal[0], "GET v2c " + kApMode);
    EXPECT_EQ(journal[1], "GET v2c " + kSwitch);
    EXPECT_EQ(walks({journal.begin() + 2, journal.end()}), 1);
    // Five lines in all: the two GETs, then three GETNEXTs. The first starts from the columns, and
    // one follows each of the two rows, the last of which reaches the end of the table.
    EXPECT_EQ(journal.size(), 5u);
    EXPECT_EQ(shown(*form), rowsOf(kTwo));

    // Switch value 1 is shown as "Enable", item 1; item 0 is "Disable".
    EXPECT_EQ(form->CB_APPstatus->currentText(), "Enable");
    EXPECT_EQ(form->CB_APPstatus->count(), 2);
    EXPECT_EQ(form->CB_APPstatus->itemText(0), "Disable");
    EXPECT_EQ(form->CB_Action->itemText(0), "del");
    EXPECT_EQ(form->CB_Action->itemText(1), "add");
    EXPECT_EQ(form->CB_ApMode->currentText(), "Access Point");
    for (QWidget* hidden : {static_cast<QWidget*>(form->CB_ApMode), static_cast<QWidget*>(form->CB_Action),
                            static_cast<QWidget*>(form->Ed_Index), static_cast<QWidget*>(form->LV_ListViewGet)})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    // "Delete" starts locked because no row is selected yet.
    expectEnabled({{form->CB_APPstatus, true}, {form->GB_AddGateway, true}, {form->GB_GatewayList, true},
                   {form->Btn_Add, true}, {form->Btn_Clear, true}, {form->Btn_Del, false},
                   {form->Btn_Delall, true}});
    // With nothing selected, "Add" adds a new gateway rather than changing one.
    EXPECT_TRUE(form->AddFlag);
    EXPECT_EQ(status(*form), "");

    // The MAC box takes twelve characters, hexadecimal digits only.
    typeInto(form->Ed_MacAddress, "00-aa-bb-cc-dd-ee-ff");
    // The dashes and the "ff" past twelve characters are dropped, and lower case is kept as typed.
    EXPECT_EQ(form->Ed_MacAddress->text(), "00aabbccddee");
    typeInto(form->Ed_IpAddress, "10.0.0.9");
    click(form->Btn_Clear);
    EXPECT_EQ(form->Ed_IpAddress->text(), "");
    EXPECT_EQ(form->Ed_MacAddress->text(), "");

    expectTabOrderAndFixedSize(form.get(), {form->CB_APPstatus, form->Ed_IpAddress, form->Ed_MacAddress,
                                            form->Btn_Add, form->Btn_Clear, form->LV_ListViewUser,
                                            form->Btn_Delall, form->Btn_Save});
    // Loading, typing and clearing write nothing to the device.
    EXPECT_TRUE(sets().empty());
}

TEST_F(ArpScreen, WirelessClientModeLocksTheSwitchAndTheEditing)
{
    sim_->setValue(kApMode, 'i', "4");
    auto form = open();
    // The device's switch is 1, yet the combo shows "Disable" in this mode. The gateways are still
    // walked and listed.
    EXPECT_EQ(form->CB_APPstatus->currentText(), "Disable");
    EXPECT_EQ(shown(*form), rowsOf(kTwo));
    expectEnabled({{form->CB_APPstatus, false}, {form->GB_AddGateway, false}, {form->GB_GatewayList, false},
                   {form->Btn_Add, false}, {form->Btn_Clear, false}, {form->Btn_Del, false},
                   {form->Btn_Delall, false}, {form->Ed_IpAddress, false}, {form->LV_ListViewUser, false}});
}

// "Disable" locks the editing; "Enable" opens it, with "Delete all" only
// while gateways are listed and "Delete" only while one is selected.
TEST_F(ArpScreen, SwitchRuleFollowsTheChoice)
{
    // The switch starts at 0, so the form opens with editing locked.
    sim_->setValue(kSwitch, 'i', "0");
    auto form = open();
    EXPECT_EQ(form->CB_APPstatus->currentText(), "Disable");
    expectEnabled({{form->CB_APPstatus, true}, {form->GB_AddGateway, false}, {form->GB_GatewayList, false},
                   {form->Btn_Add, false}, {form->Btn_Clear, false}, {form->Btn_Delall, false}});

    // Choosing in the combo changes the locks at once, without a Save.
    chooseWithKeys(form->CB_APPstatus, "Enable");
    expectEnabled({{form->GB_AddGateway, true}, {form->GB_GatewayList, true}, {form->Btn_Add, true},
                   {form->Btn_Clear, true}, {form->Btn_Del, false}, {form->Btn_Delall, true}});
    clickRow(*form, 0);
    EXPECT_TRUE(form->Btn_Del->isEnabled());
    // "Disable" also locks "Delete" while a row is still selected.
    chooseWithKeys(form->CB_APPstatus, "Disable");
    expectEnabled({{form->GB_AddGateway, false}, {form->Btn_Del, false}, {form->Btn_Delall, false}});

    // Without gateways "Delete all" stays locked.
    presetGateways({});
    // Restores the switch, which was set to 0 at the start of this test, so the second form opens
    // unlocked.
    sim_->setValue(kSwitch, 'i', "1");
    auto empty = open();
    EXPECT_TRUE(shown(*empty).empty());
    expectEnabled({{empty->GB_AddGateway, true}, {empty->Btn_Add, true}, {empty->Btn_Delall, false}});
    // Neither combo choice wrote anything.
    EXPECT_TRUE(sets().empty());
}

TEST_F(ArpScreen, SaveWritesTheSwitchAlone)
{
    auto form = open();
    chooseWithKeys(form->CB_APPstatus, "Disable");
    // Clears the journal so that `sets()` shows only what Save sends.
    sim_->clearJournal();
    click(form->Btn_Save);
    // Exactly one SET, holding only the switch; the gateway list is not written.
    EXPECT_EQ(sets(), std::vector<std::string>{set(kSwitch + "=i:0")});
    EXPECT_EQ(status(*form), "Save OK!");
    EXPECT_EQ(sim_->value(kSwitch), "i:0");

    // From here the device refuses every write of the switch with status 5.
    sim_->injectError(kSwitch, 5);
    chooseWithKeys(form->CB_APPstatus, "Enable");
    click(form->Btn_Save);
    EXPECT_EQ(status(*form), "Save Error!");
    // A refused write leaves the device's value at 0.
    EXPECT_EQ(sim_->value(kSwitch), "i:0");
}

TEST_F(ArpScreen, GatewayChecksRefuseBeforeAnythingIsWritten)
{
    enum Box { Ip, Mac, None };
    struct Case {
        const char* name;
        // Filling the list to eight gives the "ninth gateway" case, which has no box to focus.
        bool full;  // eight gateways listed
        const char* ip;
        const char* mac;
        const char* message;
        const char* caption;
        // The box that has focus after the warning.
        Box focus;
        // What each box holds after the refusal. An empty or loopback address clears the address
        // box, and an eleven-digit MAC clears the MAC box; the other cases keep what was typed.
        const char* ipAfter;
        const char* macAfter;
    };
    // The device holds 00AABB000002, so the lower-case "00aabb000002" shows that the MAC duplicate
    // check ignores case. "01..." has the lowest bit of its first octet set, which marks a group
    // address.
    const Case cases[] = {
        {"empty address", false, "", "00AABB000009", "The IP Address can not be blank!", "Warning", Ip, "",
         "00AABB000009"},
        {"loopback address", false, "127.0.0.1", "00AABB000009", "Please input valid IP Address.", "Warning", Ip, "",
         "00AABB000009"},
        {"eleven digits", false, "192.168.2.1", "00AABB00000", "The length is 12 MAC Address.", "Error", Mac,
         "192.168.2.1", ""},
        {"group MAC", false, "192.168.2.1", "01AABB000009", "Invalid MAC Address.", "Warning", Mac, "192.168.2.1",
         "01AABB000009"},
        {"ninth gateway", true, "192.168.2.1", "00AABB000009", "The Max number is 8,is full now!", "Warning", None,
         "192.168.2.1", "00AABB000009"},
        {"listed address", false, "10.0.0.1", "00AABB000009", "The IP Address has already been added in the list!",
         "Warning", Ip, "10.0.0.1", "00AABB000009"},
        {"listed MAC in lower case", false, "192.168.2.1", "00aabb000002",
         "The MAC Address has already been added in the list!", "Warning", Mac, "192.168.2.1", "00aabb000002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own preset and a fresh form.
        presetGateways(c.full ? eight() : kTwo);
        auto form = open();
        typeGateway(*form, c.ip, c.mac);
        // Moving focus away first shows that the form itself moves focus to the refused box.
        form->Btn_Clear->setFocus();
        // Empties the dialog record so `expectOneBox` sees only the box raised by Add.
        dialogs_->clear();
        sim_->clearJournal();
        click(form->Btn_Add);
        expectOneBox(c.message, c.caption);
        EXPECT_EQ(form->Ed_IpAddress->text(), c.ipAfter);
        EXPECT_EQ(form->Ed_MacAddress->text(), c.macAfter);
        if (c.focus != None)
            EXPECT_EQ(QApplication::focusWidget(), c.focus == Ip ? form->Ed_IpAddress : form->Ed_MacAddress);
        // Every check runs before any request is sent, not even a read.
        EXPECT_TRUE(sim_->journal().empty());
    }
}

TEST_F(ArpScreen, AddWritesTheCommandThenWalks)
{
    auto form = open();
    // The MAC is typed in lower case.
    typeGateway(*form, "192.168.2.1", "00aabb000003");
    dialogs_->clear();
    sim_->clearJournal();
    click(form->Btn_Add);
    settle(*form);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    // The SET carries the MAC in upper case, so the form converts it before writing.
    EXPECT_EQ(sets(), std::vector<std::string>{command({"192.168.2.1", "00AABB000003"}, 1)});
    // The add is followed by exactly one new walk, which refreshes the list.
    EXPECT_EQ(walks(afterLastSet()), 1);
    // The device appends the new gateway as row 3.
    const Gateways now = {kTwo[0], kTwo[1], {"192.168.2.1", "00AABB000003"}};
    EXPECT_EQ(deviceGateways(), now);
    EXPECT_EQ(shown(*form), rowsOf(now));
    EXPECT_EQ(form->Ed_IpAddress->text(), "");
    EXPECT_EQ(form->Ed_MacAddress->text(), "");
    EXPECT_TRUE(form->AddFlag);
    // Adds report this text. Changes to a row report "Set OK!" (see below).
    EXPECT_EQ(status(*form), "(VtSNMP++) Ok!");
}

// With an entry selected, "Add" rewrites that entry's row in place; the
// duplicate checks skip the entry itself. Eight listed gateways do not stop
// a change.
TEST_F(ArpScreen, ChangingASelectedGatewayWritesItsRow)
{
    Gateways gateways = eight();
    presetGateways(gateways);
    auto form = open();
    clickRow(*form, 1);
    EXPECT_EQ(form->Ed_IpAddress->text(), "10.1.1.2");
    EXPECT_EQ(form->Ed_MacAddress->text(), "00AABB000002");
    // The index is the row number that the change writes to, as in the OIDs ".2.2" and ".3.2"
    // below.
    EXPECT_EQ(form->Ed_Index->text(), "2");
    // With a row selected, "Add" changes that row instead of adding a gateway.
    EXPECT_FALSE(form->AddFlag);
    EXPECT_TRUE(form->Btn_Del->isEnabled());

    // Its own address and MAC pass.
    sim_->clearJournal();
    // The unchanged pair is accepted, and the full list of eight does not block it.
    click(form->Btn_Add);
    settle(*form);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    EXPECT_EQ(sets(), std::vector<std::string>{
                          set(kEntry + ".2.2=a:10.1.1.2 " + kEntry + ".3.2=x:00AABB000002")});
    EXPECT_EQ(walks(afterLastSet()), 1);
    EXPECT_EQ(status(*form), "Set OK!");
    // After the change, the selection is gone and the boxes are cleared, so the next "Add" adds
    // again.
    EXPECT_TRUE(form->AddFlag);
    EXPECT_EQ(form->Ed_IpAddress->text(), "");

    // Another entry's address or MAC is refused.
    struct Refusal {
        const char* ip;
        const char* mac;
        const char* message;
    };
    // The first refusal reuses row 1's address; the second reuses row 8's MAC in lower case.
    for (const Refusal& r : {Refusal{"10.1.1.1", "00AABB000002", "The IP Address has already been added in the list!"},
                             Refusal{"10.1.1.2", "00aabb000008",
                                     "The MAC Address has already been added in the list!"}}) {
        SCOPED_TRACE(r.ip);
        // The row is selected again because the earlier change cleared the selection.
        clickRow(*form, 1);
        typeGateway(*form, r.ip, r.mac);
        dialogs_->clear();
        sim_->clearJournal();
        click(form->Btn_Add);
        expectOneBox(r.message, "Warning");
        EXPECT_TRUE(sets().empty());
    }

    // A new pair for the selected entry.
    clickRow(*form, 1);
    typeGateway(*form, "10.1.1.20", "00aabb000020");
    dialogs_->clear();
    sim_->clearJournal();
    click(form->Btn_Add);
    settle(*form);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    EXPECT_EQ(sets(), std::vector<std::string>{
                          set(kEntry + ".2.2=a:10.1.1.20 " + kEntry + ".3.2=x:00AABB000020")});
    // Only row 2 changes; the other seven stay as they were.
    gateways[1] = {"10.1.1.20", "00AABB000020"};
    EXPECT_EQ(deviceGateways(), gateways);
    EXPECT_EQ(shown(*form), rowsOf(gateways));
    EXPECT_EQ(status(*form), "Set OK!");
}

TEST_F(ArpScreen, DeleteRemovesTheSelectedGateway)
{
    presetGateways(kThree);
    auto form = open();
    clickRow(*form, 1);
    sim_->clearJournal();
    click(form->Btn_Del);
    settle(*form);
    // A delete sends the row's address and MAC with action 0, not the row's index.
    EXPECT_EQ(sets(), std::vector<std::string>{command(kThree[1], 0)});
    EXPECT_EQ(walks(afterLastSet()), 1);
    // The gateway after it moved up.
    const Gateways now = {kThree[0], kThree[2]};
    EXPECT_EQ(deviceGateways(), now);
    EXPECT_EQ(shown(*form), rowsOf(now));
    EXPECT_FALSE(form->Btn_Del->isEnabled());
    EXPECT_TRUE(form->AddFlag);
    EXPECT_EQ(form->Ed_IpAddress->text(), "");
}

TEST_F(ArpScreen, DeleteAllAsksThenDeletesEveryGatewayAndWalksOnce)
{
    presetGateways(kThree);
    auto form = open();
    sim_->clearJournal();
    // The confirmation is answered "no" this time.
    dialogs_->confirmAnswers = {false};
    click(form->Btn_Delall);
    ASSERT_EQ(dialogs_->shown.size(), 1);
    EXPECT_EQ(dialogs_->shown[0].kind, "confirm");
    EXPECT_EQ(dialogs_->shown[0].caption, "Warning");
    EXPECT_EQ(dialogs_->shown[0].text, "Are you sure delete all the rules?");
    // Declining sends nothing and leaves the list as it was.
    EXPECT_TRUE(sim_->journal().empty());
    EXPECT_EQ(shown(*form), rowsOf(kThree));

    dialogs_->clear();
    click(form->Btn_Delall);
    settle(*form);
    EXPECT_EQ(dialogs_->shown.size(), 1);
    // One delete command per gateway, in list order.
    EXPECT_EQ(sets(), (std::vector<std::string>{command(kThree[0], 0), command(kThree[1], 0), command(kThree[2], 0)}));
    EXPECT_EQ(walks(afterLastSet()), 1);
    // There is one walk in the whole journal, so none runs between the deletes.
    EXPECT_EQ(walks(sim_->journal()), 1);
    EXPECT_TRUE(deviceGateways().empty());
    EXPECT_TRUE(shown(*form).empty());
    // With the list empty, "Delete all" is locked again.
    EXPECT_FALSE(form->Btn_Delall->isEnabled());
    EXPECT_TRUE(form->CommandRequest->Asynchronous);
    EXPECT_TRUE(form->AddFlag);
}

// A "del" the device refuses (its gateway changed meanwhile) is reported;
// the others are still deleted and the list shows what is left.
TEST_F(ArpScreen, DeleteAllGoesOnPastARefusal)
{
    presetGateways(kThree);
    auto form = open();
    sim_->setValue(kEntry + ".2.2", 'a', "10.9.9.9");
    sim_->clearJournal();
    click(form->Btn_Delall);
    settle(*form);
    // All three deletes are still sent.
    EXPECT_EQ(sets().size(), 3u);
    EXPECT_EQ(walks(afterLastSet()), 1);
    EXPECT_EQ(status(*form), "Set Error!");
    // The refused row remains, with its new address and its original MAC, and is now the only row.
    const Gateways left = {{"10.9.9.9", kThree[1].second}};
    EXPECT_EQ(deviceGateways(), left);
    EXPECT_EQ(shown(*form), rowsOf(left));
}

TEST_F(ArpScreen, RefusedCommandShowsSetErrorWithoutAWalk)
{
    auto form = open();
    // The device refuses every write to the action scalar with status 5.
    sim_->injectError(kCommandAction, 5);
    typeGateway(*form, "192.168.2.1", "00AABB000003");
    sim_->clearJournal();
    click(form->Btn_Add);
    settle(*form);
    // The journal holds only the refused SET; no walk follows a failure.
    EXPECT_EQ(sim_->journal(), std::vector<std::string>{command({"192.168.2.1", "00AABB000003"}, 1)});
    EXPECT_EQ(status(*form), "Set Error!");
    // The boxes are cleared even though the add failed.
    EXPECT_EQ(form->Ed_IpAddress->text(), "");
    EXPECT_EQ(form->Ed_MacAddress->text(), "");
    EXPECT_TRUE(form->AddFlag);
    // The device's table is unchanged.
    EXPECT_EQ(deviceGateways(), kTwo);
}

// A click beside the rows clears the selection: "Add" adds again.
TEST_F(ArpScreen, ClickBesideTheRowsReturnsToAdding)
{
    auto form = open();
    clickRow(*form, 0);
    EXPECT_FALSE(form->AddFlag);
    VtListView* list = form->LV_ListViewUser;
    const QRect last = list->visualItemRect(list->topLevelItem(1));
    // Clicks 30 pixels below the last row's bottom edge, where the viewport has no item.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 30));
    // -1 means no row is selected.
    EXPECT_EQ(list->selectedRow(), -1);
    EXPECT_TRUE(form->AddFlag);
    EXPECT_FALSE(form->Btn_Del->isEnabled());

    typeGateway(*form, "192.168.2.1", "00AABB000003");
    sim_->clearJournal();
    click(form->Btn_Add);
    settle(*form);
    // Action 1 shows this is an add, not a rewrite of the row selected earlier.
    EXPECT_EQ(sets(), std::vector<std::string>{command({"192.168.2.1", "00AABB000003"}, 1)});
}

// A switch that cannot be read leaves its result line and the editing locked.
TEST_F(ArpScreen, UnreadableSwitchLocksTheEditing)
{
    // The GET of the switch fails with status 5.
    sim_->injectError(kSwitch, 5);
    auto form = open();
    // startsWith, because the status text continues past this prefix.
    EXPECT_TRUE(status(*form).startsWith("Get: (SNMP) Cannot perform operation, General Error!"))
        << status(*form).toStdString();
    // -1: no item is chosen, since no value was read.
    EXPECT_EQ(form->CB_APPstatus->currentIndex(), -1);
    expectEnabled({{form->GB_AddGateway, false}, {form->Btn_Add, false}, {form->Btn_Delall, false}});
    // The gateways are still walked and listed even though the switch could not be read.
    EXPECT_EQ(shown(*form), rowsOf(kTwo));
}

}  // namespace
