// Advanced \ Qos Setting against the simulated access point: the rules table
// as walked and listed, the rule checks in their order, a new rule written in
// the next free row (with the items an empty optional field leaves out), a
// listed rule changed in place, deleting through the device's delete
// variable, and "Save" writing the listed rules' states, the switch and the
// classifiers.
#include "Qossetting.h"
#include "ScreenFixture.h"
#include "VtEdit.h"
#include "VtListView.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"
#include "Wait.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// All of the device variables these tests touch are built from this prefix. Because the prefix
// ends in a dot, each constant only appends its own suffix.
const std::string kRoot = "1.3.6.1.4.1.28687.10.37.40.";
// SetUp writes 1 here, which leaves QoS usable. WirelessClientLocksQosOffAndEveryRuleControl
// writes 4, which forces the switch to "Disable" and disables the rule controls.
const std::string kApMode = kRoot + "2.1.3.3.1.1.1.28.1";
// The QoS switch. Every Add writes i:1 here before writing its row. Save with QoS off writes only
// this variable.
const std::string kStatus = kRoot + "3.7.1.0";
// The HTTP and Automatic classifiers are always written together, in one SET, as the last step of
// Save with QoS on.
const std::string kHttp = kRoot + "3.7.2.1.0";
const std::string kAutomatic = kRoot + "3.7.2.2.0";
// Delete writes the selected rule's row number here, for example i:2 for the second entry. The
// device then moves the later rules up.
const std::string kDelete = kRoot + "3.7.2.4.0";
// Each cell of the rules table is this prefix followed by ".column.row".
const std::string kRules = kRoot + "3.7.2.5.1";

std::string cell(int column, int row)
{
    // Rows count from 1. For example, cell(2, 3) is kRules + ".2.3", the state column of row 3,
    // which Save writes from the third check box.
    return kRules + "." + std::to_string(column) + "." + std::to_string(row);
}

// A rule as the device keeps it; columns left at their free value are 0.
struct Rule {
    std::string name;
    int state;
    int priority;  // 3 BK, 2 BE, 1 VI, 0 VO
    // This is the number written in column 5. The tests use 17 for UDP, 6 for TCP and 256 for Any,
    // the same numbers the protocol box fills in.
    int protocol;
    int type;      // 0 Any .. 5 Other
    // The host-1 range is written with type 'a'. Putting the same address in both fields makes a
    // one-address range.
    std::string from1, to1;
    // A port of 0 shows as "Any" in the list (camera's 554 to 0 shows "554/Any") and as an empty
    // box when the rule is loaded.
    int port1From = 0, port1To = 0;
    std::string from2 = "0.0.0.0", to2 = "0.0.0.0";
    int port2From = 0, port2To = 0;
};

// Each test starts with QoS on, HTTP ticked, Automatic unticked, an empty rules table and a
// cleared journal. The helpers drive the form only through clicks and typing, then read the
// simulator's journal.
class QosScreen : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // These values are written before the journal is cleared, so the expectations never see
        // the setup's own SETs.
        sim_->setValue(kApMode, 'i', "1");
        sim_->setValue(kStatus, 'i', "1");
        sim_->setValue(kHttp, 'i', "1");
        sim_->setValue(kAutomatic, 'i', "0");
        // This empties every row, so the first free row is 1 unless a test puts rules.
        sim_->control("table empty " + kRules);
        sim_->clearJournal();
    }

    void TearDown() override
    {
        // CannotBeClosedBeforeTheFirstWalkHasEnded slows the simulator with "delay 20". The delay
        // is reset here before the base teardown.
        sim_->control("delay 0");
        ScreenTest::TearDown();
    }

    // Writes one row column by column, each with its type letter. Columns 1, 9, 12 and 15 are
    // never written here; the Add tests show 9, 12 and 15 holding the range sizes the form
    // computes.
    static void putRule(int row, const Rule& r)
    {
        // The lambda captures the row by value, so each put call only names a column, a type and a
        // value.
        auto put = [row](int column, char type, const std::string& value) {
            sim_->setValue(cell(column, row), type, value);
        };
        put(2, 'i', std::to_string(r.state));
        put(3, 's', r.name);
        put(4, 'i', std::to_string(r.priority));
        put(5, 'i', std::to_string(r.protocol));
        put(6, 'i', std::to_string(r.type));
        put(7, 'a', r.from1);
        put(8, 'a', r.to1);
        put(10, 'i', std::to_string(r.port1From));
        put(11, 'i', std::to_string(r.port1To));
        put(13, 'a', r.from2);
        put(14, 'a', r.to2);
        put(16, 'i', std::to_string(r.port2From));
        put(17, 'i', std::to_string(r.port2To));
    }

    // Three rules: VoIP (UDP, enabled), camera (TCP, enabled), backup (any
    // protocol between two hosts, disabled).
    static void putThreeRules()
    {
        // Addresses .50 to .59 with ports 5060 to 5061, listed as "UDP 5060/5061 Any".
        putRule(1, {"voip", 1, 0, 17, 2, "192.168.0.50", "192.168.0.59", 5060, 5061});
        putRule(2, {"camera", 1, 1, 6, 1, "192.168.0.21", "192.168.0.21", 554, 0});
        // The only rule that sets host 2. Its zero ports list as "Any Any Any", and its state 0
        // leaves its check box unticked.
        putRule(3, {"backup", 0, 3, 256, 0, "192.168.0.30", "192.168.0.30", 0, 0, "192.168.0.200", "192.168.0.200"});
    }

    // No walk, write or busy note under way.
    static bool idle(const TFM_QosSetting& form)
    {
        // MayClose stays false until the first walk has ended. A null TFM_Waiting::current() means
        // no busy note is shown.
        return form.MayClose && !form.RulesRequest->Busy && !TFM_Waiting::current();
    }

    // Waits for the first walk, then clears the journal so that sets() holds only what the test
    // triggers. The check is an EXPECT, so a timeout still returns the form.
    std::unique_ptr<TFM_QosSetting> open()
    {
        auto form = std::make_unique<TFM_QosSetting>();
        showActive(form.get());
        EXPECT_TRUE(waitUntil([&] { return idle(*form); }));
        sim_->clearJournal();
        return form;
    }

    static QString status(const TFM_QosSetting& form) { return form.StatusBar->panelText(0); }

    static void clickEntry(TFM_QosSetting& form, int entry)
    {
        // The click goes to the middle of the item's rectangle so the selection takes the same
        // path a user's click does. The ASSERT only returns from this helper.
        QTreeWidgetItem* item = form.LV_QosRulesUser->topLevelItem(entry);
        ASSERT_TRUE(item);
        QTest::mouseClick(form.LV_QosRulesUser->viewport(), Qt::LeftButton, {},
                          form.LV_QosRulesUser->visualItemRect(item).center());
        ASSERT_EQ(form.LV_QosRulesUser->selectedRow(), entry);
    }

    // Clicks the check box of an entry, as a user ticks it.
    static void tickEntry(TFM_QosSetting& form, int entry)
    {
        VtListView* list = form.LV_QosRulesUser;
        // The option gets the check-indicator feature so that the style returns the box's own
        // rectangle. The click then toggles the tick and does not land on the text.
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.rect = list->visualRect(list->model()->index(entry, 0));
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    }

    static std::vector<QStringList> entries(const TFM_QosSetting& form)
    {
        std::vector<QStringList> out;
        for (int r = 0; r < form.LV_QosRulesUser->rowCount(); ++r)
            out.push_back(form.LV_QosRulesUser->rowCells(r));
        return out;
    }

    static std::vector<bool> ticks(const TFM_QosSetting& form)
    {
        std::vector<bool> out;
        for (int r = 0; r < form.LV_QosRulesUser->rowCount(); ++r)
            out.push_back(form.LV_QosRulesUser->isChecked(r));
        return out;
    }

    // The order is Add, Clear, Delete, Save. For example, {true, true, false, true} is a new rule
    // with nothing selected.
    static std::vector<bool> buttons(const TFM_QosSetting& form)
    {
        return {form.Btn_Add->isEnabled(), form.Btn_Clear->isEnabled(), form.Btn_Del->isEnabled(),
                form.Btn_Apply->isEnabled()};
    }

    // Presses a button and waits until the work it started has ended.
    static void press(TFM_QosSetting& form, QPushButton* button)
    {
        click(button);
        // Writes disable the form while they run, so waiting for idle alone could return before
        // the form is usable again.
        ASSERT_TRUE(waitUntil([&] { return idle(form) && form.isEnabled(); }));
    }

    // The journal holds a walk of the rules table started after the last SET.
    static bool walkedAfterLastSet() { return ScreenTest::walkedAfterLastSet(kRules + "."); }
};

TEST_F(QosScreen, OpensWithTheRulesListedAndTheNextFreeRowDescribed)
{
    putThreeRules();
    auto form = open();
    EXPECT_EQ(form->windowTitle(), "Advanced \\ Qos Setting");
    EXPECT_EQ(form->CB_EnableQos->currentText(), "Enable");
    EXPECT_TRUE(form->CheckBox_Http->isChecked());
    EXPECT_FALSE(form->CheckBox_Automatic->isChecked());

    // The hidden full table always has 64 rows, one per device row, while the visible list holds
    // only the three rules.
    EXPECT_EQ(form->LV_QosRules->rowCount(), 64);
    EXPECT_EQ(entries(*form),
              (std::vector<QStringList>{
                  {"voip", "Voice(VO)", "192.168.0.50~192.168.0.59", "0.0.0.0~0.0.0.0", "UDP 5060/5061 Any"},
                  {"camera", "Video(VI)", "192.168.0.21~192.168.0.21", "0.0.0.0~0.0.0.0", "TCP 554/Any Any"},
                  {"backup", "Background(BK)", "192.168.0.30~192.168.0.30", "192.168.0.200~192.168.0.200",
                   "Any Any Any"}}));
    // The ticks follow each rule's state column: 1, 1, 0.
    EXPECT_EQ(ticks(*form), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(form->RuleCount, 3);

    // The next free row, as "Clear" leaves it: a new rule goes to row 4.
    EXPECT_EQ(form->EntryMode, TFM_QosSetting::ModeNew);
    // The free row is RuleCount + 1. Here that is 3 + 1 = 4.
    EXPECT_EQ(form->LB_Index->text(), "4");
    EXPECT_EQ(form->Ed_QosName->text(), "");
    EXPECT_EQ(form->CB_Priority->currentText(), "Background(BK)");
    EXPECT_EQ(form->CB_Protocol->currentText(), "Any");
    EXPECT_EQ(form->Ed_ProtocolName->text(), "256");
    EXPECT_FALSE(form->Ed_ProtocolName->isEnabled());
    for (VtEdit* box : {form->Ed_IpFrom1, form->Ed_IpTo1, form->Ed_IpFrom2, form->Ed_IpTo2}) {
        EXPECT_EQ(box->text(), "");
        EXPECT_TRUE(box->isEnabled());
    }
    for (VtEdit* box : {form->Ed_PortFrom1, form->Ed_PortTo1, form->Ed_PortFrom2, form->Ed_PortTo2})
        EXPECT_FALSE(box->isEnabled()) << "no ports for protocol Any";
    EXPECT_EQ(buttons(*form), (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(status(*form), "Get OK!");

    // Labels, lengths, list columns, tab order, hidden holders.
    EXPECT_EQ(buddyCaption(form.get(), form->CB_EnableQos), "Enable Qos(Quality of Service)");
    EXPECT_EQ(form->CheckBox_Http->text(), "HTTP");
    EXPECT_EQ(form->CheckBox_Automatic->text(), "Automatic ");
    struct Box {
        VtEdit* edit;
        const char* label;
        int maxLength;
    };
    // Choosing TCP first enables the port boxes, so text can be typed into them below.
    choose(form->CB_Protocol, TFM_QosSetting::ProtocolTcp);
    for (const Box& b : {Box{form->Ed_QosName, "Name", 32}, Box{form->Ed_IpFrom1, "Host 1 IP Range ", 15},
                         Box{form->Ed_IpTo1, "---", 15}, Box{form->Ed_PortFrom1, "Host 1 Port Range", 5},
                         Box{form->Ed_IpFrom2, "Host 2 IP Range", 15}, Box{form->Ed_PortFrom2, "Host 2 Port Range", 5},
                         Box{form->Ed_PortTo2, "---", 5}}) {
        SCOPED_TRACE(b.label);
        EXPECT_EQ(buddyCaption(form.get(), b.edit), b.label);
        // Forty characters are typed, so the box keeps exactly its maximum length: 32 for the
        // name, 15 for addresses, 5 for ports.
        typeInto(b.edit, QString(40, QLatin1Char('1')));
        EXPECT_EQ(b.edit->text().size(), b.maxLength);
    }
    choose(form->CB_Protocol, TFM_QosSetting::ProtocolOther);
    typeInto(form->Ed_ProtocolName, QStringLiteral("12345"));
    // The protocol number box keeps only 3 characters, so "12345" becomes "123".
    EXPECT_EQ(form->Ed_ProtocolName->text(), "123");
    EXPECT_EQ(buddyCaption(form.get(), form->CB_Priority), "Priority ");
    EXPECT_EQ(buddyCaption(form.get(), form->CB_Protocol), "Protocol");
    const char* columns[] = {"Name ", "Priority", "Host 1 IP Range", "Host 2 IP Range ", "Protocol / Ports "};
    const int widths[] = {70, 100, 130, 130, 130};
    ASSERT_EQ(form->LV_QosRulesUser->columnCount(), 5);
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(form->LV_QosRulesUser->columnCaption(c), columns[c]);
        EXPECT_EQ(form->LV_QosRulesUser->columnWidth(c), widths[c]);
    }
    EXPECT_EQ(form->Btn_Apply->text(), "Save");
    EXPECT_EQ(form->Btn_Del->text(), "Delete");
    expectTabOrderAndFixedSize(form.get(), {form->CB_EnableQos, form->CheckBox_Http, form->CheckBox_Automatic,
                                            form->Ed_QosName, form->CB_Priority, form->CB_Protocol,
                                            form->Ed_ProtocolName, form->Ed_IpFrom1, form->Ed_IpTo1});
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             form->CB_ApMode, form->LV_QosRules, form->LB_Index, form->CB_QosRulesState, form->Ed_HostOneIpRange,
             form->Ed_HostOnePortRange, form->Ed_HostTowIpRange, form->Ed_HostTowPortRange, form->Ed_QosRuleDel})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    // The table walk gets 10000 and the mode read gets 3000.
    EXPECT_EQ(form->RulesRequest->Request.Timeout, 10000);
    EXPECT_EQ(form->ApModeRequest->Request.Timeout, 3000);
}

TEST_F(QosScreen, ProtocolRuleSetsTheNumberAndWhichBoxesCanBeUsed)
{
    auto form = open();
    struct Case {
        int item;
        const char* number;
        bool numberBox;
        bool ports;
    };
    // "1" is typed before the loop. Choosing TCP replaces it with 6, and choosing "Other" then
    // keeps that 6 and only enables the box.
    typeInto(form->Ed_ProtocolName, QStringLiteral("1"));
    for (const Case& c : {Case{TFM_QosSetting::ProtocolTcp, "6", false, true},
                          Case{TFM_QosSetting::ProtocolOther, "6", true, false},
                          Case{TFM_QosSetting::ProtocolUdp, "17", false, true},
                          Case{TFM_QosSetting::ProtocolBoth, "257", false, true},
                          Case{TFM_QosSetting::ProtocolIcmp, "1", false, false},
                          Case{TFM_QosSetting::ProtocolAny, "256", false, false}}) {
        SCOPED_TRACE(c.item);
        choose(form->CB_Protocol, c.item);
        EXPECT_EQ(form->Ed_ProtocolName->text(), c.number);
        EXPECT_EQ(form->Ed_ProtocolName->isEnabled(), c.numberBox);
        for (VtEdit* box : {form->Ed_PortFrom1, form->Ed_PortTo1, form->Ed_PortFrom2, form->Ed_PortTo2})
            EXPECT_EQ(box->isEnabled(), c.ports);
    }
}

TEST_F(QosScreen, CannotBeClosedBeforeTheFirstWalkHasEnded)
{
    // The slowed simulator keeps the first walk running while the close attempts below are made.
    sim_->control("delay 20");
    TFM_QosSetting form;
    showActive(&form);
    EXPECT_FALSE(form.MayClose);
    EXPECT_FALSE(form.isEnabled());
    // Neither reject() nor Escape closes the form while MayClose is false. After the walk ends,
    // reject() closes it.
    form.reject();
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    ASSERT_TRUE(waitUntil([&] { return idle(form); }));
    EXPECT_TRUE(form.isEnabled());
    form.reject();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(QosScreen, FailedWalkAllowsClosingAndSaving)
{
    // The injected error on row 1's state makes the first walk fail. The form must still be usable
    // and must not show "Get OK!".
    inject(cell(2, 1), 5);
    auto form = open();
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(form->MayClose);
    EXPECT_TRUE(form->Btn_Apply->isEnabled());
    EXPECT_NE(status(*form), "Get OK!");
    EXPECT_FALSE(status(*form).isEmpty());
}

TEST_F(QosScreen, WirelessClientLocksQosOffAndEveryRuleControl)
{
    putThreeRules();
    // Mode 4 is read by the first walk and forces the switch to "Disable". Save stays enabled.
    sim_->setValue(kApMode, 'i', "4");
    auto form = open();
    EXPECT_EQ(form->CB_EnableQos->currentText(), "Disable");
    EXPECT_FALSE(form->CB_EnableQos->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{
             form->CheckBox_Http, form->CheckBox_Automatic, form->Ed_QosName, form->CB_Priority, form->CB_Protocol,
             form->Ed_ProtocolName, form->Ed_IpFrom1, form->Ed_IpTo1, form->Ed_PortFrom1, form->Ed_PortTo1,
             form->Ed_IpFrom2, form->Ed_IpTo2, form->Ed_PortFrom2, form->Ed_PortTo2, form->LV_QosRulesUser,
             form->Btn_Add, form->Btn_Clear, form->Btn_Del})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(form->Btn_Apply->isEnabled());

    // Switching QoS off by hand disables the same controls.
    sim_->setValue(kApMode, 'i', "1");
    // A second form is opened with mode 1. Choosing TCP first enables the port boxes, so that
    // switching QoS off is shown to disable them.
    auto usable = open();
    choose(usable->CB_Protocol, TFM_QosSetting::ProtocolTcp);
    choose(usable->CB_EnableQos, TFM_QosSetting::ItemDisable);
    for (QWidget* w : std::initializer_list<QWidget*>{usable->Ed_QosName, usable->Ed_PortFrom1, usable->Btn_Add,
                                                      usable->LV_QosRulesUser, usable->CheckBox_Http})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(QosScreen, WithEveryRowInUseAddIsDisabled)
{
    // This fills all 64 rows, so no free row is left and the form opens in ModeFull with Add
    // disabled.
    sim_->control("table fill " + kRules + " 64");
    auto form = open();
    EXPECT_EQ(form->RuleCount, 64);
    EXPECT_EQ(form->EntryMode, TFM_QosSetting::ModeFull);
    EXPECT_EQ(buttons(*form), (std::vector<bool>{false, true, false, true}));
    click(form->Btn_Clear);
    EXPECT_EQ(buttons(*form), (std::vector<bool>{false, true, false, true}));
    // Selecting a listed rule enables Add, because Add then changes that row instead of needing a
    // free one. Clear brings back the full state.
    clickEntry(*form, 5);
    EXPECT_EQ(form->EntryMode, TFM_QosSetting::ModeSelected);
    EXPECT_TRUE(form->Btn_Add->isEnabled()) << "a listed rule can still be changed";
    click(form->Btn_Clear);
    EXPECT_FALSE(form->Btn_Add->isEnabled());
}

// Each case fills every box with a rule that passes the checks before the one it breaks. The cases
// therefore follow the order of the checks, and each case expects exactly one message box.
struct CheckCase {
    const char* trace;
    int protocol;
    const char* name;
    const char* number;  // typed for "Other"; null keeps the rule's number
    const char* from1;
    const char* to1;
    const char* port1From;
    const char* port1To;
    const char* from2;
    const char* to2;
    const char* message;
    const char* caption;
    const char* focus;     // the box that gets the focus
    bool emptied;          // ... and is emptied (else it keeps what was typed)
};

TEST_F(QosScreen, RuleChecksStopAtTheFirstFailure)
{
    using T = TFM_QosSetting;
    // "bad host 1" empties the box it focuses, while "no host 1" keeps its (empty) text. Both show
    // the same message.
    const CheckCase cases[] = {
        {"empty name", T::ProtocolAny, "", nullptr, "192.168.0.5", "", "", "", "", "",
         "The Name field can not be blank.", "Warning", "Ed_QosName", false},
        {"blank first", T::ProtocolAny, " voip", nullptr, "192.168.0.5", "", "", "", "", "",
         "The first character can't be blank.", "Error", "Ed_QosName", false},
        {"accented", T::ProtocolAny, "caf\u00e9", nullptr, "192.168.0.5", "", "", "", "", "",
         "There are some invalid characters in the Name field.Please check it.", "Warning", "Ed_QosName", false},
        {"protocol 0", T::ProtocolOther, "web", "0", "192.168.0.5", "", "", "", "", "", "Invalid Port.", "Warning",
         "Ed_ProtocolName", false},
        {"protocol empty", T::ProtocolOther, "web", "", "192.168.0.5", "", "", "", "", "", "Invalid Port.",
         "Warning", "Ed_ProtocolName", false},
        {"no host 1", T::ProtocolAny, "web", nullptr, "", "", "", "", "", "", "Invalid IP address!", "Warning",
         "Ed_IpFrom1", false},
        {"bad host 1", T::ProtocolAny, "web", nullptr, "127.0.0.1", "", "", "", "", "", "Invalid IP address!",
         "Warning", "Ed_IpFrom1", true},
        {"bad host 1 end", T::ProtocolAny, "web", nullptr, "192.168.0.5", "192.168.0.255", "", "", "", "",
         "Invalid IP address!", "Warning", "Ed_IpTo1", true},
        {"other network", T::ProtocolAny, "web", nullptr, "192.168.0.10", "192.168.1.5", "", "", "", "",
         "Invalid IP address Range!", "Warning", "Ed_IpTo1", false},
        {"end below start", T::ProtocolAny, "web", nullptr, "192.168.0.10", "192.168.0.5", "", "", "", "",
         "Invalid IP address Range!", "Warning", "Ed_IpTo1", false},
        {"port 0", T::ProtocolTcp, "web", nullptr, "192.168.0.5", "", "0", "", "", "", "Invalid port!", "Warning",
         "Ed_PortFrom1", false},
        {"port 70000", T::ProtocolUdp, "web", nullptr, "192.168.0.5", "", "80", "70000", "", "", "Invalid port!",
         "Warning", "Ed_PortTo1", false},
        {"end port below start", T::ProtocolBoth, "web", nullptr, "192.168.0.5", "", "443", "80", "", "",
         "Invalid Port Range!", "Warning", "Ed_PortTo1", false},
        {"bad host 2", T::ProtocolAny, "web", nullptr, "192.168.0.5", "", "", "", "224.0.0.1", "",
         "Invalid IP address!", "Warning", "Ed_IpFrom2", true},
        {"host 2 other network", T::ProtocolAny, "web", nullptr, "192.168.0.5", "", "", "", "10.0.0.1",
         "10.0.1.1", "Invalid IP address Range!", "Warning", "Ed_IpTo2", false},
    };
    auto form = open();
    // Every box is typed again in each case, so nothing from the previous case carries over. Only
    // the dialog record is cleared.
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.trace);
        dialogs_->clear();
        choose(form->CB_Protocol, c.protocol);
        typeInto(form->Ed_QosName, QString::fromUtf8(c.name));
        if (c.number)
            typeInto(form->Ed_ProtocolName, QString::fromLatin1(c.number));
        typeInto(form->Ed_IpFrom1, QString::fromLatin1(c.from1));
        typeInto(form->Ed_IpTo1, QString::fromLatin1(c.to1));
        // The port boxes are only typed when the chosen protocol has enabled them. Any and Other
        // leave them disabled.
        if (form->Ed_PortFrom1->isEnabled()) {
            typeInto(form->Ed_PortFrom1, QString::fromLatin1(c.port1From));
            typeInto(form->Ed_PortTo1, QString::fromLatin1(c.port1To));
        }
        typeInto(form->Ed_IpFrom2, QString::fromLatin1(c.from2));
        typeInto(form->Ed_IpTo2, QString::fromLatin1(c.to2));
        // The typed text is recorded per box so that the focused box can be compared with what it
        // held before Add.
        QMap<QString, QString> typed;
        for (VtEdit* box : {form->Ed_QosName, form->Ed_ProtocolName, form->Ed_IpFrom1, form->Ed_IpTo1,
                            form->Ed_PortFrom1, form->Ed_PortTo1, form->Ed_IpFrom2, form->Ed_IpTo2})
            typed[box->objectName()] = box->text();
        click(form->Btn_Add);
        expectOneBox(c.message, c.caption);
        ASSERT_TRUE(form->focusWidget());
        EXPECT_EQ(form->focusWidget()->objectName(), c.focus);
        auto* focused = qobject_cast<VtEdit*>(form->focusWidget());
        ASSERT_TRUE(focused);
        EXPECT_EQ(focused->text(), c.emptied ? QString() : typed[focused->objectName()]);
        EXPECT_FALSE(TFM_Waiting::current());
        EXPECT_TRUE(form->isEnabled());
    }
    // No failed check writes anything, not even the switch.
    EXPECT_TRUE(sets().empty());
}

// A new rule: the switch, then one SET of the next free row with state
// "Enable"; empty optional ports and host-2 addresses are left out, so the
// device keeps what the row holds. Then the table is walked again.
TEST_F(QosScreen, NewRuleGoesIntoTheNextFreeRow)
{
    using T = TFM_QosSetting;
    struct Case {
        const char* trace;
        int protocol;
        int priorityItem;
        const char* from1;
        const char* to1;
        const char* port1From;
        const char* port1To;
        const char* from2;
        const char* to2;
        std::vector<std::pair<std::string, std::string>> tail;  // after the host-1 range size
        const char* shown;                                      // "Protocol / Ports " of the new entry
    };
    // Two rules are put below, so the new rule goes to row 3.
    const int row = 3;
    auto c = [row](int column) { return cell(column, row); };
    const Case cases[] = {
        {"Any: number 256, no ports", T::ProtocolAny, 2, "192.168.0.5", "192.168.0.10", "", "", "", "",
         {}, "Any Any Any"},
        {"TCP: start port only", T::ProtocolTcp, 0, "192.168.0.5", "", "80", "", "", "",
         {{c(10), "i:80"}, {c(11), "i:80"}, {c(12), "i:1"}}, "TCP 80/80 Any"},
        {"Both: host 2 and its ports", T::ProtocolBoth, 3, "192.168.0.5", "192.168.0.10", "", "", "10.0.0.1",
         "10.0.0.4", {{c(13), "a:10.0.0.1"}, {c(14), "a:10.0.0.4"}, {c(15), "i:4"}}, "Both Any Any"},
    };
    // This table is indexed by the protocol item. For example, item 3 ("Both") gives 257, and the
    // item index itself goes to column 6.
    const char* numbers[] = {"256", "6", "17", "257", "1", ""};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.trace);
        sim_->control("table empty " + kRules);
        putRule(1, {"voip", 1, 0, 17, 2, "192.168.0.50", "192.168.0.59", 5060, 5061});
        putRule(2, {"camera", 1, 1, 6, 1, "192.168.0.21", "192.168.0.21", 554, 0});
        auto form = open();
        ASSERT_EQ(form->LB_Index->text(), "3");
        typeInto(form->Ed_QosName, QStringLiteral("web"));
        choose(form->CB_Priority, k.priorityItem);
        choose(form->CB_Protocol, k.protocol);
        typeInto(form->Ed_IpFrom1, QString::fromLatin1(k.from1));
        typeInto(form->Ed_IpTo1, QString::fromLatin1(k.to1));
        if (form->Ed_PortFrom1->isEnabled()) {
            typeInto(form->Ed_PortFrom1, QString::fromLatin1(k.port1From));
            typeInto(form->Ed_PortTo1, QString::fromLatin1(k.port1To));
        }
        typeInto(form->Ed_IpFrom2, QString::fromLatin1(k.from2));
        typeInto(form->Ed_IpTo2, QString::fromLatin1(k.to2));
        click(form->Btn_Add);
        EXPECT_TRUE(dialogs_->shown.isEmpty());
        EXPECT_TRUE(TFM_Waiting::current()) << "the busy note covers the write";
        EXPECT_FALSE(form->isEnabled());
        ASSERT_TRUE(waitUntil([&] { return idle(*form) && form->isEnabled(); }));

        // An empty end address means a one-address range that ends at the start address.
        const std::string to1 = *k.to1 ? k.to1 : k.from1;
        // The size is the last-octet difference plus one. For example, .5 to .10 gives 10 - 5 + 1
        // = 6, and a start address alone gives 1.
        const int range = std::stoi(to1.substr(to1.rfind('.') + 1)) -
                          std::stoi(std::string(k.from1).substr(std::string(k.from1).rfind('.') + 1)) + 1;
        // The priority is written as 3 minus the item. For example, item 0 writes 3 and item 2
        // writes 1.
        std::vector<std::pair<std::string, std::string>> row3 = {
            {c(2), "i:1"},
            {c(3), "s:\"web\""},
            {c(4), "i:" + std::to_string(3 - k.priorityItem)},
            {c(5), std::string("i:") + numbers[k.protocol]},
            {c(6), "i:" + std::to_string(k.protocol)},
            {c(7), std::string("a:") + k.from1},
            {c(8), "a:" + to1},
            {c(9), "i:" + std::to_string(range)}};
        // Only the ports and host-2 fields a case fills are appended. For example, TCP 80 with no
        // end writes 80, 80 and a port count of 1.
        row3.insert(row3.end(), k.tail.begin(), k.tail.end());
        // Exactly two SETs: the switch, then the whole row in one request.
        EXPECT_EQ(sets(), (std::vector<std::string>{"SET v2c " + kStatus + "=i:1", setLine(row3)}));
        EXPECT_TRUE(walkedAfterLastSet());
        ASSERT_EQ(form->RuleCount, 3);
        EXPECT_EQ(form->LV_QosRulesUser->cell(2, 0), "web");
        EXPECT_EQ(form->LV_QosRulesUser->cell(2, 4), k.shown);
        EXPECT_TRUE(form->LV_QosRulesUser->isChecked(2));
        EXPECT_EQ(form->LB_Index->text(), "4") << "the next free row";
        EXPECT_EQ(status(*form), "Get OK!");
    }
}

TEST_F(QosScreen, RefusedRuleWriteShowsTheErrorAndClosesTheNote)
{
    auto form = open();
    // Column 3 of row 1 is the name cell of the free row, since the table is empty. The row SET is
    // refused, but the switch SET before it is not.
    inject(cell(3, 1), 5);
    typeInto(form->Ed_QosName, QStringLiteral("web"));
    typeInto(form->Ed_IpFrom1, QStringLiteral("192.168.0.5"));
    click(form->Btn_Add);
    ASSERT_TRUE(waitUntil([&] { return idle(*form) && form->isEnabled(); }));
    EXPECT_NE(status(*form), "Adding QOS!");
    EXPECT_NE(status(*form), "Get OK!");
    EXPECT_EQ(sets().size(), 2u) << "the switch, then the refused row";
    EXPECT_FALSE(walkedAfterLastSet());
    EXPECT_FALSE(TFM_Waiting::current());
    EXPECT_EQ(form->RuleCount, 0);
    // The free row stays 1 because no walk followed the refused write.
    EXPECT_EQ(form->LB_Index->text(), "1") << "the rule can be corrected and added again";
}

// Clicking a listed rule loads its row ("0" and "0.0.0.0" shown empty);
// "Add" then writes that row in place.
TEST_F(QosScreen, ListedRuleIsChangedInPlace)
{
    putThreeRules();
    auto form = open();
    clickEntry(*form, 1);
    EXPECT_EQ(form->EntryMode, TFM_QosSetting::ModeSelected);
    EXPECT_EQ(buttons(*form), (std::vector<bool>{true, true, true, true}));
    // The hidden delete box takes the same row number as the index label.
    EXPECT_EQ(form->LB_Index->text(), "2");
    EXPECT_EQ(form->Ed_QosRuleDel->text(), "2");
    EXPECT_EQ(form->Ed_QosName->text(), "camera");
    EXPECT_EQ(form->CB_Priority->currentText(), "Video(VI)");
    EXPECT_EQ(form->CB_Protocol->currentText(), "TCP");
    EXPECT_EQ(form->Ed_PortFrom1->text(), "554");
    for (VtEdit* box : {form->Ed_PortTo1, form->Ed_IpFrom2, form->Ed_IpTo2, form->Ed_PortFrom2, form->Ed_PortTo2})
        EXPECT_EQ(box->text(), "") << box->objectName().toStdString();
    EXPECT_TRUE(form->Ed_PortFrom1->isEnabled());

    typeInto(form->Ed_QosName, QStringLiteral("cam"));
    typeInto(form->Ed_PortTo1, QStringLiteral("555"));
    press(*form, form->Btn_Add);
    auto c = [](int column) { return cell(column, 2); };
    // The SET has no host-2 columns because those boxes were empty. Column 12 gets 555 - 554 + 1 =
    // 2, and column 9 gets 1 for the single address.
    EXPECT_EQ(sets(), (std::vector<std::string>{
                          "SET v2c " + kStatus + "=i:1",
                          setLine({{c(2), "i:1"}, {c(3), "s:\"cam\""}, {c(4), "i:1"}, {c(5), "i:6"}, {c(6), "i:1"},
                                   {c(7), "a:192.168.0.21"}, {c(8), "a:192.168.0.21"}, {c(9), "i:1"},
                                   {c(10), "i:554"}, {c(11), "i:555"}, {c(12), "i:2"}})}));
    EXPECT_EQ(form->LV_QosRulesUser->cell(1, 0), "cam");
    EXPECT_EQ(form->RuleCount, 3);

    // Clicking beside the entries goes back to a new rule in the free row.
    clickEntry(*form, 0);
    // The click lands 20 pixels below the last entry, where no item is. This clears the selection
    // and returns the form to a new rule in row 4.
    const QRect last = form->LV_QosRulesUser->visualItemRect(form->LV_QosRulesUser->topLevelItem(2));
    QTest::mouseClick(form->LV_QosRulesUser->viewport(), Qt::LeftButton, {},
                      QPoint(last.center().x(), last.bottom() + 20));
    EXPECT_EQ(form->LV_QosRulesUser->selectedRow(), -1);
    EXPECT_EQ(form->EntryMode, TFM_QosSetting::ModeNew);
    EXPECT_EQ(form->LB_Index->text(), "4");
    EXPECT_FALSE(form->Btn_Del->isEnabled());
}

TEST_F(QosScreen, DeleteAsksThenWritesTheRowIndexAndListsTheCompactedTable)
{
    putThreeRules();
    auto form = open();
    clickEntry(*form, 1);

    // The first confirmation is answered no, so nothing is written.
    dialogs_->confirmAnswers = {false};
    click(form->Btn_Del);
    ASSERT_EQ(dialogs_->shown.size(), 1);
    EXPECT_EQ(dialogs_->shown[0].kind, "confirm");
    EXPECT_EQ(dialogs_->shown[0].text, "Are you sure you want to delete camera?");
    EXPECT_EQ(dialogs_->shown[0].caption, "Warning");
    EXPECT_TRUE(sets().empty());

    press(*form, form->Btn_Del);
    // The repeated press does reach the device, and it writes only the row number of the
    // still-selected entry.
    EXPECT_EQ(sets(), (std::vector<std::string>{"SET v2c " + kDelete + "=i:2"}));
    EXPECT_TRUE(walkedAfterLastSet());
    ASSERT_EQ(form->RuleCount, 2);
    EXPECT_EQ(form->LV_QosRulesUser->cell(0, 0), "voip");
    EXPECT_EQ(form->LV_QosRulesUser->cell(1, 0), "backup");
    EXPECT_EQ(form->LB_Index->text(), "3");
    // After the device compacted the table, row 3 has an empty name, and the walk lists two rules
    // with free row 3.
    EXPECT_EQ(sim_->value(cell(3, 3)), "s:\"\"") << "the device moved the rules up";
    // The walk that followed the delete showed its own result last.
    EXPECT_EQ(status(*form), "Get OK!");

    // Nothing happens without a selected entry; a refused delete says so.
    sim_->clearJournal();
    dialogs_->clear();
    // The walk after the delete left no entry selected, so Delete shows no dialog and writes
    // nothing.
    click(form->Btn_Del);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    inject(kDelete, 5);
    clickEntry(*form, 0);
    click(form->Btn_Del);
    // The refused delete leaves the list at two rules.
    EXPECT_EQ(status(*form), "Delete Fail!");
    EXPECT_EQ(form->RuleCount, 2);
}

// "Save" with QoS on: the states of exactly the listed rows are read, then
// written from the check boxes, then the switch and the classifiers. No other
// column of the table is written.
TEST_F(QosScreen, SaveWritesTheListedRulesStatesThenSwitchAndClassifiers)
{
    putThreeRules();
    auto form = open();
    // Each tick toggles: entry 1 goes from ticked to unticked and entry 2 from unticked to ticked.
    tickEntry(*form, 1);
    tickEntry(*form, 2);
    ASSERT_EQ(ticks(*form), (std::vector<bool>{true, false, true}));
    click(form->CheckBox_Automatic);
    press(*form, form->Btn_Apply);
    EXPECT_TRUE(dialogs_->shown.isEmpty());

    // The three states go in one SET in row order, before the switch and the classifiers. No other
    // column of the table appears.
    EXPECT_EQ(sets(), (std::vector<std::string>{
                          setLine({{cell(2, 1), "i:1"}, {cell(2, 2), "i:0"}, {cell(2, 3), "i:1"}}),
                          "SET v2c " + kStatus + "=i:1",
                          "SET v2c " + kHttp + "=i:1 " + kAutomatic + "=i:1"}));
    // The states of exactly the three listed rows were read in one GET before they were written.
    bool readStates = false;
    for (const std::string& line : sim_->journal())
        readStates = readStates || line == "GET v2c " + cell(2, 1) + " " + cell(2, 2) + " " + cell(2, 3);
    EXPECT_TRUE(readStates);
    EXPECT_EQ(status(*form), "Get OK!") << "the table was walked again";
    EXPECT_EQ(ticks(*form), (std::vector<bool>{true, false, true}));
    // There is one state box per listed rule, and the third reads the variable for row 3.
    EXPECT_EQ(form->StateBoxes.size(), 3u);
    EXPECT_EQ(form->StateRequest->Request.VarList.Item(2).Name, "dot11QosRulesState3");
}

TEST_F(QosScreen, SaveWithARuleSelectedLeavesItsStateOutOfTheNextAdd)
{
    putThreeRules();
    auto form = open();
    // Entry 0 is selected and then unticked, so Save writes 0 for row 1.
    clickEntry(*form, 0);
    tickEntry(*form, 0);
    sim_->clearJournal();
    click(form->Btn_Apply);
    ASSERT_TRUE(waitUntil([&] { return idle(*form) && form->isEnabled(); }));
    // With a rule selected no walk follows, so the save's own "Set OK!" stays on the status bar.
    EXPECT_EQ(status(*form), "Set OK!");
    EXPECT_FALSE(walkedAfterLastSet()) << "no walk while a rule is selected";
    EXPECT_EQ(sets().front(), setLine({{cell(2, 1), "i:0"}, {cell(2, 2), "i:1"}, {cell(2, 3), "i:0"}}));

    sim_->clearJournal();
    typeInto(form->Ed_QosName, QStringLiteral("phone"));
    press(*form, form->Btn_Add);
    const std::vector<std::string> written = sets();
    ASSERT_EQ(written.size(), 2u);
    // The Add changes the selected row 1 in place. Its row SET starts at the name column, so it
    // leaves the state column out.
    EXPECT_EQ(written[1].rfind("SET v2c " + cell(3, 1) + "=s:\"phone\"", 0), 0u) << written[1];
    // State 0 was just saved, and the Add did not overwrite it.
    EXPECT_EQ(sim_->value(cell(2, 1)), "i:0") << "the state just saved stays";
    EXPECT_FALSE(form->LV_QosRulesUser->isChecked(0));
}

TEST_F(QosScreen, SaveWithoutClassifierOrCheckedRuleWarnsThenSaves)
{
    // The only rule is disabled. Unticking HTTP leaves both classifiers off, which brings the
    // warning, and the save still goes ahead.
    putRule(1, {"backup", 0, 3, 256, 0, "192.168.0.30", "192.168.0.30"});
    auto form = open();
    click(form->CheckBox_Http);
    press(*form, form->Btn_Apply);
    expectOneBox("All traffic will be treated as priority of 'Best Effort'\nbecause of priority classifier "
                 "specified and empty rule table.",
                 "Warning");
    EXPECT_EQ(sets(), (std::vector<std::string>{setLine({{cell(2, 1), "i:0"}}), "SET v2c " + kStatus + "=i:1",
                                                "SET v2c " + kHttp + "=i:0 " + kAutomatic + "=i:0"}));
}

TEST_F(QosScreen, RefusedStateWriteEndsInSetError)
{
    putThreeRules();
    auto form = open();
    // With a rule selected no walk follows the save to replace its result.
    clickEntry(*form, 0);
    // The error is injected on row 2's state, inside the one SET that carries all the states.
    inject(cell(2, 2), 5);
    click(form->Btn_Apply);
    EXPECT_EQ(status(*form), "Set Error!");
    // The switch and the classifiers are still written.
    EXPECT_EQ(sets(), (std::vector<std::string>{
                          setLine({{cell(2, 1), "i:1"}, {cell(2, 2), "i:1"}, {cell(2, 3), "i:0"}}),
                          "SET v2c " + kStatus + "=i:1", "SET v2c " + kHttp + "=i:1 " + kAutomatic + "=i:0"}));
    EXPECT_FALSE(TFM_Waiting::current());
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(QosScreen, SaveWithQosOffWritesOnlyTheSwitch)
{
    putThreeRules();
    auto form = open();
    choose(form->CB_EnableQos, TFM_QosSetting::ItemDisable);
    click(form->Btn_Apply);
    // With QoS off, Save writes only the switch: no states and no classifiers.
    EXPECT_EQ(sets(), (std::vector<std::string>{"SET v2c " + kStatus + "=i:0"}));
    EXPECT_EQ(status(*form), "Set OK!");
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(form->Btn_Apply->isEnabled());

    // A refused switch write ends with "Set Error!".
    inject(kStatus, 5);
    click(form->Btn_Apply);
    EXPECT_EQ(status(*form), "Set Error!");
}

}  // namespace
