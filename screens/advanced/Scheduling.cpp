/*
 * Edits the device's wireless schedule: one on/off switch, rules added or deleted through a scalar
 * command list whose action is sent last, and a per-rule enable state for each listed rule. At
 * creation the AP mode, SSID names and switch are read with blocking loads, and the rule list is
 * walked asynchronously into the hidden Schedule_ListView; RuleListDone rebuilds the checkable
 * User_ListView from it. Selecting an entry fills the rule boxes from the walked row. Add, Delete
 * and Save each end by walking the list again, with afterWalk_ carrying their outcome to the end
 * of that walk. A walk asked for while one runs is held in walkAgain_ and started when the running
 * one ends.
 */
#include "Scheduling.h"

#include "Dialogs.h"
#include "ListRefresh.h"
#include "RadioArrays.h"
#include "ScreenForm.h"
#include "SharedChecks.h"
#include "VtEdit.h"
#include "VtListView.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

// --- option tables

const VtOptionPair SchDisableEnableTable[] = {{0, "Disable"}, {1, "Enable"}, {0, nullptr}};
const VtOptionList SchOptDisableEnable(SchDisableEnableTable);

// The rule's own switches, in the device's lower case.
const VtOptionPair SchStateTable[] = {{0, "disable"}, {1, "enable"}, {0, nullptr}};
const VtOptionList SchOptState(SchStateTable);

// Item i is SSID index i: Cbox_SchIndex is filled from this list, and RebuildUserList turns a
// listed index into its label here, e.g. 2 becomes "SSID2".
const VtOptionPair SchSsidIndexTable[] = {
    {0, "Primary SSID"}, {1, "SSID1"}, {2, "SSID2"}, {3, "SSID3"}, {4, "SSID4"},
    {5, "SSID5"},        {6, "SSID6"}, {7, "SSID7"}, {0, nullptr},
};
const VtOptionList SchOptSsidIndex(SchSsidIndexTable);

// The command's action value: WriteCommand picks it by item of CB_ScheduleAction, which the
// command writes last.
const VtOptionPair SchActionTable[] = {{0, "del"}, {1, "add"}, {0, nullptr}};
const VtOptionList SchOptAction(SchActionTable);

// Labels for the rule list's wireless column, shown as they are in the Wireless column of
// User_ListView.
const VtOptionPair SchWirelessTable[] = {{0, "off"}, {1, "on"}, {0, nullptr}};
const VtOptionList SchOptWireless(SchWirelessTable);

// --- catalogue arrays

// Table list without keys: the SSID names, one row per SSID index.
const VtSNMPVariable SchSsidVars[] = {
    {VT_DEVICE_ROOT ".3.3.3.1.3", "dot11MssidSsid", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Table list without keys: the schedule switch, whatever its instance.
const VtSNMPVariable SchSwitchVars[] = {
    {VT_DEVICE_ROOT ".3.10.1.1.1", "dot11ScheduleStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &SchOptDisableEnable},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Scalar list, written in this order: the action goes last.
#define SCH_COMMAND VT_DEVICE_ROOT ".3.10.1.2"
const VtSNMPVariable SchCommandVars[] = {
    {SCH_COMMAND ".1", "dot11ScheduleRuleName", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {SCH_COMMAND ".2", "dot11ScheduleDaysSelect", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {SCH_COMMAND ".3", "dot11ScheduleAllDaySelect", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SchOptState},
    {SCH_COMMAND ".4", "dot11ScheduleRuleStartTime", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {SCH_COMMAND ".5", "dot11ScheduleRuleEndTime", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {SCH_COMMAND ".8", "dot11ScheduleSSIDIndex", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SchOptSsidIndex},
    {SCH_COMMAND ".9", "dot11ScheduleNodeStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {SCH_COMMAND ".10", "dot11Over", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SchOptState},
    {SCH_COMMAND ".7", "dot11ScheduleAction", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SchOptAction},
    {nullptr, nullptr, 0, 0, nullptr},
};
// Indices into SchCommandVars in array order, so kCmdAction is 8 although its OID ends in .7; the
// two must change together.
enum { kCmdName, kCmdDays, kCmdAllDay, kCmdStart, kCmdEnd, kCmdSsidIndex, kCmdState, kCmdOver, kCmdAction };

// Table list, one key: the rules in use in rows 1 to n, free rows after them.
#define SCH_LIST VT_DEVICE_ROOT ".3.10.2.1.1"
const VtSNMPVariable SchRuleListVars[] = {
    {SCH_LIST ".1", "dot11ScheduleListIndex", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS, nullptr},
    {SCH_LIST ".2", "dot11ScheduleListName", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {SCH_LIST ".3", "dot11ScheduleListDays", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {SCH_LIST ".4", "dot11ScheduleListTimeFrame", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {SCH_LIST ".5", "dot11ScheduleListWirelessStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SchOptWireless},
    {SCH_LIST ".6", "dot11ScheduleListSSIDIndex", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {SCH_LIST ".7", "dot11ScheduleListSSID", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {SCH_LIST ".8", "dot11ScheduleListNodeStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SchOptState},
    {SCH_LIST ".9", "dot11Overnight", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SchOptState},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Fixed list: the state of rows 1 to 8 of the rule list.
const VtSNMPVariable SchStateVars[] = {
    {SCH_LIST ".8.1", "dot11ScheduleListNodeStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SchOptState},
    {SCH_LIST ".8.2", "dot11ScheduleListNodeStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SchOptState},
    {SCH_LIST ".8.3", "dot11ScheduleListNodeStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SchOptState},
    {SCH_LIST ".8.4", "dot11ScheduleListNodeStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SchOptState},
    {SCH_LIST ".8.5", "dot11ScheduleListNodeStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SchOptState},
    {SCH_LIST ".8.6", "dot11ScheduleListNodeStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SchOptState},
    {SCH_LIST ".8.7", "dot11ScheduleListNodeStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SchOptState},
    {SCH_LIST ".8.8", "dot11ScheduleListNodeStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SchOptState},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Time-outs, hundredths of a second per try.
constexpr int kApModeTimeout = 2000;
constexpr int kSsidTimeout = 10000;
constexpr int kScheduleTimeout = 50000;  // switch, command and rule list
constexpr int kStatesTimeout = 10000;

// The name box takes 32 characters, each hour or minute box two digits.
constexpr int kNameMaxLength = 32;
constexpr int kTimeMaxLength = 2;
constexpr int kWirelessClient = 3;  // item of CB_APMode

// Day d is bit d of the days mask, Sunday first: Mon and Wed give 2 + 8 = 10. DayBox and the day
// check boxes use the same order.
const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// Texts the device lists in the Days and Time Frame columns for a whole week or a whole day;
// User_ListViewSelectItem compares them exactly.
const QString kAllWeek = QStringLiteral("All Week");
const QString kAllDay = QStringLiteral("All Day(s)");
// The state label compared with the Overnight and State cells of the walked list.
const QString kEnableText = QStringLiteral("enable");

// Walks a column without keys and keeps the OID of the instance the walk
// found: the end of the walk leaves only the column's own OID in the list.
class InstanceWalk : public VtSNMPRequest2Edits {
public:
    using VtSNMPRequest2Edits::VtSNMPRequest2Edits;
    // OID of the instance of the last row received; empty when the walk found no row.
    std::string Instance;

protected:
    // Cleared first, so a walk that finds nothing leaves it empty and Btn_ApplyClick does not
    // write the switch.
    void DoBeforeLoad() override
    {
        Instance.clear();
        VtSNMPRequest2Edits::DoBeforeLoad();
    }
    void RowReceived() override
    {
        VtSNMPRequest2Edits::RowReceived();
        // Taken after the base handles the row, from the first variable, so the last row received
        // wins.
        Instance = Request.VarList.Item(0).InstanceOid;
    }
};

VtListView* newList(QWidget* parent, const char* name)
{
    auto* list = new VtListView(parent);
    list->setObjectName(QLatin1String(name));
    return list;
}

// A plain edit narrowed to fit the two digits of an hour or minute.
VtEdit* newTimeBox(QWidget* parent, const char* name)
{
    VtEdit* box = ScreenForm::newEdit(parent, name, 0);
    box->setFixedWidth(32);
    return box;
}

// Only the digits 0-9.
bool allDigits(const QString& text)
{
    // An empty text passes, since CheckRule rejects empty boxes before it checks ranges; only
    // ASCII 0-9 count.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// An hour or minute box, after padding: digits only, at most `top`.
bool validTimePart(const QString& text, int top)
{
    // Digits are checked first, so toInt never sees a sign or spaces. After padding "7" is "07",
    // value 7; "24" fails an hour (top 23), "60" fails a minute (top 59).
    return allDigits(text) && text.toInt() <= top;
}

}  // namespace

// FormCreate binds requests to the widgets BuildForm makes, so the two must run in this order.
TFM_Scheduling::TFM_Scheduling(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FM_Scheduling"));
    BuildForm();
    FormCreate();
}

TFM_Scheduling::~TFM_Scheduling()
{
    // Unhooked first, so no selection callback reaches the form while its lists are torn down.
    User_ListView->OnSelectItem = nullptr;
    // The asynchronous requests may still be waiting for answers: nothing
    // may call back into the form.
    ListRefresh::detach({CommandRequest, RuleListRequest});
}

// Makes every widget, visible and hidden, lays them out and connects the handlers; nothing is read
// from or written to the device here.
void TFM_Scheduling::BuildForm()
{
    QWidget* page = ScreenForm::newSinglePage(this, PageControl1, QStringLiteral("Wireless Schedule Setting"));
    auto* body = new QVBoxLayout(page);

    CBox_ScheduleStatus = ScreenForm::newList(page, "CBox_ScheduleStatus");
    auto* switchRow = new QGridLayout;
    ScreenForm::addRow(switchRow, 0, QStringLiteral("Wrieless Schedule"), CBox_ScheduleStatus);
    switchRow->setColumnStretch(2, 1);
    body->addLayout(switchRow);

    // "Add Schedule Rule"
    GroupBox1 = ScreenForm::newGroup(page, "GroupBox1", QStringLiteral("Add Schedule Rule"));
    auto* grid = new QGridLayout(GroupBox1);
    grid->setHorizontalSpacing(8);
    Cbox_SchIndex = ScreenForm::newList(GroupBox1, "Cbox_SchIndex");
    ScreenForm::fillItems(Cbox_SchIndex, SchOptSsidIndex);
    Ed_SchSsid = ScreenForm::newEdit(GroupBox1, "Ed_SchSsid", 160);
    // Shows the name of the SSID chosen by index; it is filled, never typed.
    Ed_SchSsid->setEnabled(false);
    Ed_ScheduleName = ScreenForm::newEdit(GroupBox1, "Ed_ScheduleName", 160);
    ScreenForm::addRow(grid, 0, QStringLiteral("Index"), Cbox_SchIndex);
    auto* ssidLabel = new QLabel(QStringLiteral("SSID"), GroupBox1);
    ssidLabel->setBuddy(Ed_SchSsid);
    grid->addWidget(ssidLabel, 0, 2);
    grid->addWidget(Ed_SchSsid, 0, 3, 1, 3);
    ScreenForm::addRow(grid, 1, QStringLiteral("Name"), Ed_ScheduleName);

    RB_Week = new QRadioButton(QStringLiteral("All Week "), GroupBox1);
    RB_Week->setObjectName(QStringLiteral("RB_Week"));
    RB_Day = new QRadioButton(QStringLiteral("Select Day(s)"), GroupBox1);
    RB_Day->setObjectName(QStringLiteral("RB_Day"));
    // The form starts in "Select Day(s)" mode, each day chosen by its own box.
    RB_Day->setChecked(true);
    auto* radios = new QHBoxLayout;
    radios->addWidget(RB_Week);
    radios->addWidget(RB_Day);
    radios->addStretch(1);
    auto* daysLabel = new QLabel(QStringLiteral("Day(s)"), GroupBox1);
    daysLabel->setBuddy(RB_Week);
    grid->addWidget(daysLabel, 2, 0);
    grid->addLayout(radios, 2, 1, 1, 5);

    // Pointers to the members so the loop can create each box; the order is that of kDays and
    // DayBox.
    QCheckBox** const dayBoxes[] = {&CheckBox_Sun, &CheckBox_Mon, &CheckBox_Tue, &CheckBox_Wed,
                                    &CheckBox_Thu, &CheckBox_Fri, &CheckBox_Sat};
    auto* days = new QHBoxLayout;
    for (int d = 0; d < 7; ++d) {
        const QByteArray name = "CheckBox_" + QByteArray(kDays[d]);
        *dayBoxes[d] = ScreenForm::newCheckBox(GroupBox1, name.constData(), QLatin1String(kDays[d]));
        days->addWidget(*dayBoxes[d]);
    }
    days->addStretch(1);
    grid->addLayout(days, 3, 1, 1, 5);

    CheckBox_AllDay = ScreenForm::newCheckBox(GroupBox1, "CheckBox_AllDay", QStringLiteral("All Day(s) - 24hrs"));
    grid->addWidget(CheckBox_AllDay, 4, 1, 1, 5);

    Ed_StartHour = newTimeBox(GroupBox1, "Ed_StartHour");
    Ed_StartMinute = newTimeBox(GroupBox1, "Ed_StartMinute");
    Ed_EndHour = newTimeBox(GroupBox1, "Ed_EndHour");
    Ed_EndMinute = newTimeBox(GroupBox1, "Ed_EndMinute");
    chk_Over = ScreenForm::newCheckBox(GroupBox1, "chk_Over", QStringLiteral("Overnight"));
    // One time line: hour box, ":", minute box, then `after`, spanning columns 1 to 5, with the
    // caption's buddy on the hour box.
    auto timeRow = [this, grid](int row, const QString& caption, VtEdit* hour, VtEdit* minute, QWidget* after) {
        auto* line = new QHBoxLayout;
        line->addWidget(hour);
        line->addWidget(new QLabel(QStringLiteral(":"), GroupBox1));
        line->addWidget(minute);
        line->addWidget(after);
        line->addStretch(1);
        auto* label = new QLabel(caption, GroupBox1);
        label->setBuddy(hour);
        grid->addWidget(label, row, 0);
        grid->addLayout(line, row, 1, 1, 5);
    };
    timeRow(5, QStringLiteral("Start Time"), Ed_StartHour, Ed_StartMinute,
            new QLabel(QStringLiteral("(hour:minute, 24 hour time) "), GroupBox1));
    // The end time line carries the Overnight box instead of the hint.
    timeRow(6, QStringLiteral("End Time "), Ed_EndHour, Ed_EndMinute, chk_Over);

    Btn_Add = ScreenForm::newButton(GroupBox1, "Btn_Add", QStringLiteral("Add"));
    Btn_Clear = ScreenForm::newButton(GroupBox1, "Btn_Clear", QStringLiteral("Clear"));
    Btn_Del = ScreenForm::newButton(GroupBox1, "Btn_Del", QStringLiteral("Delete"));
    grid->addLayout(ScreenForm::newButtonRow({Btn_Add, Btn_Clear, Btn_Del}), 7, 0, 1, 6);
    grid->setColumnStretch(5, 1);
    body->addWidget(GroupBox1);

    // "Schedule Rule List"
    GroupBox2 = ScreenForm::newGroup(page, "GroupBox2", QStringLiteral("Schedule Rule List"));
    auto* listBox = new QVBoxLayout(GroupBox2);
    User_ListView = newList(GroupBox2, "User_ListView");
    User_ListView->setReportStyle();
    User_ListView->setCheckBoxes(true);
    int width = 0;
    // The column order is the field order RebuildUserList passes to addRow. Widths add up to 605,
    // so the list is at least 613 wide.
    for (const auto& [caption, columnWidth] : {std::pair{"Name", 100}, std::pair{"SSID Index", 95},
                                               std::pair{"SSID ", 110}, std::pair{"Days", 140},
                                               std::pair{"Time Frame", 100}, std::pair{"Wireless", 60}}) {
        User_ListView->addColumn(QLatin1String(caption), columnWidth);
        width += columnWidth;
    }
    User_ListView->setMinimumWidth(width + 8);
    User_ListView->setFixedHeight(160);
    lbl_overshow = new QLabel(QStringLiteral("+: To the end time of the next day overnight. "), GroupBox2);
    lbl_overshow->setObjectName(QStringLiteral("lbl_overshow"));
    listBox->addWidget(User_ListView);
    listBox->addWidget(lbl_overshow);
    body->addWidget(GroupBox2);

    Btn_Apply = ScreenForm::newButton(this, "Btn_Apply", QStringLiteral("Save"));
    StatusBar = ScreenForm::newStatusBar(this);
    StatusBar->addPanel(200);

    // Hidden controls.
    Schedule_ListView = ScreenForm::hidden(newList(this, "Schedule_ListView"));
    LB_Index = ScreenForm::hidden(new QLabel(this));
    LB_Index->setObjectName(QStringLiteral("LB_Index"));
    // LV_SSID holds one SSID name per row, row i for SSID index i; ShowChosenSsid reads column 0.
    LV_SSID = ScreenForm::hidden(newList(this, "LV_SSID"));
    Ed_day = ScreenForm::hidden(ScreenForm::newEdit(this, "Ed_day", 0));
    Ed_StartTime = ScreenForm::hidden(ScreenForm::newEdit(this, "Ed_StartTime", 0));
    Ed_EndTime = ScreenForm::hidden(ScreenForm::newEdit(this, "Ed_EndTime", 0));
    CB_ScheduleAction = ScreenForm::hidden(ScreenForm::newList(this, "CB_ScheduleAction"));
    Ed_ScheduleNodeStatus = ScreenForm::hidden(ScreenForm::newEdit(this, "Ed_ScheduleNodeStatus", 0));
    // Name of the selected listed rule, kept apart from Ed_ScheduleName so a delete names the rule
    // as the device lists it.
    Ed_DeleteName = ScreenForm::hidden(ScreenForm::newEdit(this, "Ed_DeleteName", 0));
    Ed_ScheduleSSIDIndex = ScreenForm::hidden(ScreenForm::newEdit(this, "Ed_ScheduleSSIDIndex", 0));
    CB_APMode = ScreenForm::hidden(ScreenForm::newList(this, "CB_APMode"));
    // One hidden state combo per rule slot, bound to StatesRequest item i, which is row i + 1 of
    // the rule list.
    for (int i = 0; i < kRuleSlots; ++i) {
        const QByteArray name = "CB_NoteStatus" + QByteArray::number(i + 1);
        CB_NoteStatus[i] = ScreenForm::hidden(ScreenForm::newList(this, name.constData()));
    }
    CB_Wireless = ScreenForm::hidden(ScreenForm::newList(this, "CB_Wireless"));

    auto* fields = new QGridLayout;
    fields->addWidget(PageControl1, 0, 0);
    ScreenForm::layOut(this, fields, {Btn_Apply}, StatusBar);
    ScreenForm::setTabOrder({CBox_ScheduleStatus, Cbox_SchIndex, Ed_SchSsid, Ed_ScheduleName, RB_Week, RB_Day,
                             CheckBox_Sun, CheckBox_Mon, CheckBox_Tue, CheckBox_Wed, CheckBox_Thu, CheckBox_Fri,
                             CheckBox_Sat, CheckBox_AllDay, Ed_StartHour, Ed_StartMinute, Ed_EndHour, Ed_EndMinute,
                             chk_Over, Btn_Add, Btn_Clear, Btn_Del, User_ListView, Btn_Apply});
    ScreenForm::fixDialogFrame(this, QStringLiteral("Advanced \\ Schedule"));
    ScreenForm::centreOnMainWindow(this);

    // activated and clicked: the user's choices only, not what the loads set.
    connect(CBox_ScheduleStatus, &QComboBox::activated, this, &TFM_Scheduling::CBox_ScheduleStatusChange);
    connect(Cbox_SchIndex, &QComboBox::activated, this, &TFM_Scheduling::Cbox_SchIndexChange);
    connect(LV_SSID, &QTreeWidget::itemClicked, this, &TFM_Scheduling::LV_SSIDClick);
    connect(RB_Week, &QRadioButton::clicked, this, &TFM_Scheduling::RB_WeekClick);
    connect(RB_Day, &QRadioButton::clicked, this, &TFM_Scheduling::RB_DayClick);
    connect(CheckBox_AllDay, &QCheckBox::clicked, this, &TFM_Scheduling::CheckBox_AllDayClick);
    connect(Btn_Add, &QPushButton::clicked, this, &TFM_Scheduling::Btn_AddClick);
    connect(Btn_Clear, &QPushButton::clicked, this, &TFM_Scheduling::Btn_ClearClick);
    connect(Btn_Del, &QPushButton::clicked, this, &TFM_Scheduling::Btn_DelClick);
    connect(Btn_Apply, &QPushButton::clicked, this, &TFM_Scheduling::Btn_ApplyClick);
    // Gets the entry and whether it became selected or unselected; the destructor clears it.
    User_ListView->OnSelectItem = [this](int row, bool selected) { User_ListViewSelectItem(row, selected); };
}

VtSNMPRequest2Edits* TFM_Scheduling::NewRequest(bool asynchronous, int timeout)
{
    // Parented to the form, which therefore owns and deletes it.
    auto* request = new VtSNMPRequest2Edits(this);
    request->Asynchronous = asynchronous;
    request->Request.Timeout = timeout;
    return request;
}

// Creates every request, then loads AP mode, SSIDs and switch with blocking reads, binds the
// command and rule list and starts the walk. A load that throws skips the rest of the try block,
// so later binds, such as the state combos, stay unbound, and its message goes to the status bar;
// the box limits and enabling after it run in any case.
void TFM_Scheduling::FormCreate()
{
    // No rules are counted until the first walk ends.
    RuleCount = 0;
    EntryMode = EntryStart;
    Ed_ScheduleNodeStatus->setText(QStringLiteral("0"));

    // Every request exists whatever fails below, so no handler meets a
    // missing one.
    ApModeRequest = NewRequest(false, kApModeTimeout);
    ApModeRequest->Request.VarList = WirRadioItemList(kRadioApMode);
    SsidRequest = NewRequest(false, kSsidTimeout);
    // A table without keys: every SSID name row, read in one blocking load.
    SsidRequest->Request.VarList = VtSNMPVarList(SchSsidVars, MVT_UMV, 0);
    SwitchRequest = new InstanceWalk(this);
    SwitchRequest->Asynchronous = false;
    SwitchRequest->Request.Timeout = kScheduleTimeout;
    SwitchRequest->Request.VarList = VtSNMPVarList(SchSwitchVars, MVT_UMV, 0);
    SwitchWrite = NewRequest(false, kScheduleTimeout);
    // A plain scalar list, aimed at the instance SwitchRequest found just before each write in
    // Btn_ApplyClick.
    SwitchWrite->Request.VarList = VtSNMPVarList(SchSwitchVars, MVT_SV);
    // Answers of the command write go to CommandDone.
    CommandRequest = ListRefresh::newRequest(this, VtSNMPVarList(SchCommandVars, SVT_SV), kScheduleTimeout, true,
                                             [this](VtSNMPRequest2Controls*, VtSNMPError& result) {
                                                 CommandDone(result);
                                             });
    RuleListRequest = ListRefresh::newRequest(
        this, VtSNMPVarList(SchRuleListVars, MVT_UMV, 1), kScheduleTimeout, false,
        [this](VtSNMPRequest2Controls*, VtSNMPError& result) {
            // A walk asked for while this one ran starts now, and its end is
            // the one reported.
            if (walkAgain_) {
                walkAgain_ = false;
                Walk();
                return;
            }
            RuleListDone(result);
        });
    // Eight fixed state variables, written only by Save and only for slots with a rule.
    StatesRequest = NewRequest(false, kStatesTimeout);
    StatesRequest->Request.VarList = VtSNMPVarList(SchStateVars, MVT_SV);

    try {
        ApModeRequest->BindComboBox(kRadioApMode, CB_APMode);
        ApModeRequest->Load();

        // The first SSID name goes to Ed_SchSsid, every name to LV_SSID; index 0 is then chosen.
        SsidRequest->BindFormatted(0, QStringLiteral("%s"), Ed_SchSsid);
        SsidRequest->BindListView(LV_SSID);
        SsidRequest->Load();
        Cbox_SchIndex->setCurrentIndex(0);

        // The read and the write share one combo, so Save sends what was read unless the user
        // changed it.
        SwitchRequest->BindComboBox(0, CBox_ScheduleStatus);
        SwitchWrite->BindComboBox(0, CBox_ScheduleStatus);
        SwitchRequest->Load();

        // Boxes the rule list shows too carry their input format here; the
        // list binds them plainly (one format per box).
        CommandRequest->BindFormatted(kCmdName, QStringLiteral("%s"), Ed_ScheduleName);
        CommandRequest->BindFormatted(kCmdDays, QStringLiteral("%s"), Ed_day);
        CommandRequest->BindControl(kCmdAllDay, CheckBox_AllDay);
        CommandRequest->BindFormatted(kCmdStart, QStringLiteral("%s"), Ed_StartTime);
        CommandRequest->BindFormatted(kCmdEnd, QStringLiteral("%s"), Ed_EndTime);
        CommandRequest->BindComboBox(kCmdSsidIndex, Cbox_SchIndex);
        CommandRequest->BindFormatted(kCmdState, QStringLiteral("%s"), Ed_ScheduleNodeStatus);
        CommandRequest->BindControl(kCmdOver, chk_Over);
        CommandRequest->BindComboBox(kCmdAction, CB_ScheduleAction);
        CommandRequest->SetLogTarget(StatusBar->panel(0));

        // Selecting a row of Schedule_ListView fills these boxes from that row's columns.
        RuleListRequest->BindListView(Schedule_ListView);
        RuleListRequest->BindControl(ColIndex, LB_Index);
        RuleListRequest->BindControl(ColName, Ed_ScheduleName);
        RuleListRequest->BindControl(ColDays, Ed_day);
        RuleListRequest->BindControl(ColSsid, Ed_SchSsid);
        RuleListRequest->BindControl(ColState, Ed_ScheduleNodeStatus);
        RuleListRequest->BindControl(ColOvernight, chk_Over);
        RuleListRequest->SetLogTarget(StatusBar->panel(0));
        // Only starts the walk; its end arrives in RuleListDone after FormCreate has returned.
        Walk();

        for (int i = 0; i < kRuleSlots; ++i)
            StatesRequest->BindComboBox(i, CB_NoteStatus[i]);
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }

    ScreenForm::setMaxLength(Ed_ScheduleName, kNameMaxLength);
    for (VtEdit* box : {Ed_StartHour, Ed_StartMinute, Ed_EndHour, Ed_EndMinute})
        ScreenForm::setMaxLength(box, kTimeMaxLength);
    for (VtEdit* box : {Ed_ScheduleName, Ed_StartHour, Ed_StartMinute, Ed_EndHour, Ed_EndMinute})
        box->clear();
    Ed_SchSsid->setEnabled(false);

    // Enables the rule fields as the switch just read dictates, then writes the SSID index and
    // shows its name.
    ApplySwitchRule();
    Cbox_SchIndexChange();
    Cbox_SchIndex->setCurrentIndex(0);
    ShowChosenSsid();

    // A wireless client keeps its schedule as it is.
    if (CB_APMode->currentIndex() == kWirelessClient) {
        // Only the switch combo is locked; the rule fields still follow its loaded value.
        CBox_ScheduleStatus->setEnabled(false);
        ApplySwitchRule();
    }
}

// ---------------------------------------------------------------------------
// Asynchronous work

void TFM_Scheduling::Walk()
{
    // Two walks of one table at once would mix their rows.
    if (RuleListRequest->Busy) {
        // The running walk's handler starts the held one, so at most one walk runs at a time.
        walkAgain_ = true;
        return;
    }
    ListRefresh::start(RuleListRequest, false);
}

void TFM_Scheduling::RuleListDone(VtSNMPError& result)
{
    Ed_SchSsid->setEnabled(false);
    // Taken and cleared before the result is checked, so a message is shown once; a failed walk
    // shows "Get Fail!" instead.
    const QString after = afterWalk_;
    afterWalk_.clear();
    if (result.Code != 0) {
        ShowStatus(QStringLiteral("Get Fail!"));
        return;
    }
    RebuildUserList();
    // Counts entries, i.e. named rows: with 3 named rows among 8 walked, RuleCount is 3 and
    // ApplySwitchRule selects row 3, the first free one.
    RuleCount = User_ListView->rowCount();
    ApplyEntryMode(EntryNew);
    ShowStatus(after.isEmpty() ? QStringLiteral("Get OK!") : after);
}

// Picks the action item, then starts the asynchronous write of the command with the current boxes.
void TFM_Scheduling::WriteCommand(int action)
{
    CB_ScheduleAction->setCurrentIndex(action);
    // CommandDone reads it to tell a delete from an add; -1 means no write waits.
    pendingCommand_ = action;
    // Its answer, or a send that failed, ends in CommandDone.
    ListRefresh::start(CommandRequest, true);
}

void TFM_Scheduling::CommandDone(VtSNMPError& result)
{
    // Reset at once, so a later answer cannot reuse the action.
    const int action = pendingCommand_;
    pendingCommand_ = -1;
    if (result.Code != 0) {
        ShowStatus(QStringLiteral("Save Fail!"));
        // A walk still running ends without hiding it.
        afterWalk_ = RuleListRequest->Busy ? QStringLiteral("Save Fail!") : QString();
        return;
    }
    // The outcome stays in view once the list has been read again.
    afterWalk_ = action == ActionDel ? QStringLiteral("Delete OK!") : QStringLiteral("Save OK!");
    Walk();
}

// ---------------------------------------------------------------------------
// Rules

bool TFM_Scheduling::SwitchEnabled() const
{
    // The switch's enable item of CBox_ScheduleStatus.
    return CBox_ScheduleStatus->currentIndex() == ItemEnable;
}

QCheckBox* TFM_Scheduling::DayBox(int day) const
{
    // Day 0 is Sunday and day 6 Saturday, as in kDays.
    QCheckBox* const boxes[] = {CheckBox_Sun, CheckBox_Mon, CheckBox_Tue, CheckBox_Wed,
                                CheckBox_Thu, CheckBox_Fri, CheckBox_Sat};
    return boxes[day];
}

// Add is on while mode ≤ EntryStart, Delete only for a listed rule. With the switch off, Add,
// Clear and Delete are off and Save stays on.
void TFM_Scheduling::ApplyEntryMode(int mode)
{
    EntryMode = mode;
    ScreenForm::setEnabled({Btn_Clear, Btn_Apply}, true);
    Btn_Add->setEnabled(mode <= EntryStart);
    Btn_Del->setEnabled(mode == EntryListed);
    if (!SwitchEnabled()) {
        ScreenForm::setEnabled({Btn_Add, Btn_Clear, Btn_Del}, false);
        Btn_Apply->setEnabled(true);
    }
}

// Switch off disables every rule field and the list but leaves Save on; switch on returns to
// entering a new rule at the next free row.
void TFM_Scheduling::ApplySwitchRule()
{
    const bool on = SwitchEnabled();
    ScreenForm::setEnabled({Cbox_SchIndex, Ed_ScheduleName, RB_Week, RB_Day, CheckBox_Sun, CheckBox_Mon,
                            CheckBox_Tue, CheckBox_Wed, CheckBox_Thu, CheckBox_Fri, CheckBox_Sat, CheckBox_AllDay,
                            Ed_StartHour, Ed_StartMinute, Ed_EndHour, Ed_EndMinute, Btn_Add, Btn_Clear, Btn_Del,
                            User_ListView, chk_Over},
                           on);
    Btn_Apply->setEnabled(true);
    if (!on)
        return;
    ApplyEntryMode(EntryNew);
    // The row after the last rule, where the device puts the next one.
    if (RuleCount < Schedule_ListView->rowCount())
        Schedule_ListView->setSelectedRow(RuleCount);
    // That row has no SSID: the box goes on naming the chosen one.
    ShowChosenSsid();
}

void TFM_Scheduling::CBox_ScheduleStatusChange()
{
    ApplySwitchRule();
}

void TFM_Scheduling::Cbox_SchIndexChange()
{
    // The combo's item is the SSID index written by the command, e.g. "SSID3" puts "3" in
    // Ed_ScheduleSSIDIndex.
    const int index = Cbox_SchIndex->currentIndex();
    Ed_ScheduleSSIDIndex->setText(QString::number(index));
    ShowChosenSsid();
}

void TFM_Scheduling::ShowChosenSsid()
{
    // The SSID's row of LV_SSID, and its name in Ed_SchSsid (also when the
    // row was selected already and another list has used the box since).
    const int index = Cbox_SchIndex->currentIndex();
    // LV_SSID row i is SSID index i, so the same number selects the row and picks the name.
    LV_SSID->setSelectedRow(index);
    Ed_SchSsid->setText(LV_SSID->cell(index, 0));
    Ed_SchSsid->setEnabled(false);
}

void TFM_Scheduling::LV_SSIDClick()
{
    ShowChosenSsid();
}

// All seven days are checked and locked; DaysMask sends "0" for a whole week whatever the boxes
// show.
void TFM_Scheduling::RB_WeekClick()
{
    for (int d = 0; d < 7; ++d) {
        DayBox(d)->setEnabled(false);
        DayBox(d)->setChecked(true);
    }
}

void TFM_Scheduling::RB_DayClick()
{
    // With the switch off the day boxes stay disabled as they are.
    if (!SwitchEnabled())
        return;
    // Unlocks and clears all seven; a listed rule's days are checked again after this.
    for (int d = 0; d < 7; ++d) {
        DayBox(d)->setEnabled(true);
        DayBox(d)->setChecked(false);
    }
}

// Sets the day boxes to match whichever radio button is checked.
void TFM_Scheduling::ApplyDayRule()
{
    if (RB_Week->isChecked())
        RB_WeekClick();
    else
        RB_DayClick();
}

void TFM_Scheduling::CheckBox_AllDayClick()
{
    ApplyAllDayRule();
}

// All Day clears and locks the times and Overnight. Unchecked, they unlock only if the All Day box
// itself is enabled, that is while the switch is on.
void TFM_Scheduling::ApplyAllDayRule()
{
    const std::initializer_list<QWidget*> times = {Ed_StartHour, Ed_StartMinute, Ed_EndHour, Ed_EndMinute, chk_Over};
    if (CheckBox_AllDay->isChecked()) {
        for (VtEdit* box : {Ed_StartHour, Ed_StartMinute, Ed_EndHour, Ed_EndMinute})
            box->clear();
        ScreenForm::setEnabled(times, false);
    } else if (CheckBox_AllDay->isEnabled()) {
        ScreenForm::setEnabled(times, true);
    }
}

// Free rows, those with no name, are skipped. A non-numeric or out-of-range SSID index shows an
// empty label. An overnight rule gets "+" on its frame, e.g. "22:00-06:00+". Each entry's check
// box shows the rule's state.
void TFM_Scheduling::RebuildUserList()
{
    // Clearing the list drops its selection without a selection event.
    User_ListView->clearRows();
    for (int row = 0; row < Schedule_ListView->rowCount(); ++row) {
        const QString name = Schedule_ListView->cell(row, ColName);
        if (name.isEmpty())
            continue;
        bool isNumber = false;
        const int ssid = Schedule_ListView->cell(row, ColSsidIndex).toInt(&isNumber);
        const QString ssidLabel = isNumber && ssid >= 0 && ssid < SchOptSsidIndex.Count()
                                      ? QString::fromStdString(SchOptSsidIndex.Label(ssid))
                                      : QString();
        QString frame = Schedule_ListView->cell(row, ColTimeFrame);
        if (Schedule_ListView->cell(row, ColOvernight) == kEnableText)
            frame += QLatin1Char('+');
        const int entry =
            User_ListView->addRow({name, ssidLabel, Schedule_ListView->cell(row, ColSsid),
                                   Schedule_ListView->cell(row, ColDays), frame,
                                   Schedule_ListView->cell(row, ColWireless)});
        User_ListView->setChecked(entry, Schedule_ListView->cell(row, ColState) == kEnableText);
    }
}

// Losing a selection while another entry is selected changes nothing; only when none remains does
// the form go back to a new rule.
void TFM_Scheduling::User_ListViewSelectItem(int row, bool selected)
{
    if (!selected) {
        if (User_ListView->selectedRow() < 0) {
            Schedule_ListView->setSelectedRow(-1);
            ApplyEntryMode(EntryNew);
        }
        return;
    }
    // Entry i is row i of the walked list: its values go into the bound boxes.
    Schedule_ListView->setSelectedRow(row);
    Ed_DeleteName->setText(Schedule_ListView->cell(row, ColName));
    bool isNumber = false;
    const int ssid = Schedule_ListView->cell(row, ColSsidIndex).toInt(&isNumber);
    // -1 when the cell is not a number; an index beyond the combo's items also leaves the combo
    // with no item.
    SelectedSsidIndex = isNumber ? ssid : -1;
    Cbox_SchIndex->setCurrentIndex(SelectedSsidIndex < Cbox_SchIndex->count() ? SelectedSsidIndex : -1);

    // "All Week" locks every day; any other text checks each day whose abbreviation it contains,
    // so "Mon,Wed" checks Mon and Wed.
    const QString days = Schedule_ListView->cell(row, ColDays);
    if (days == kAllWeek) {
        RB_Week->setChecked(true);
        RB_WeekClick();
    } else {
        RB_Day->setChecked(true);
        RB_DayClick();
        for (int d = 0; d < 7; ++d)
            if (days.contains(QLatin1String(kDays[d])))
                DayBox(d)->setChecked(true);
    }

    // The frame comes from the walked row, without the "+". "08:30-17:45" gives 08, 30, 17 and 45.
    const QString frame = Schedule_ListView->cell(row, ColTimeFrame);
    if (frame == kAllDay) {
        CheckBox_AllDay->setChecked(true);
    } else {
        CheckBox_AllDay->setChecked(false);
        const QString start = frame.section(QLatin1Char('-'), 0, 0);
        const QString end = frame.section(QLatin1Char('-'), 1);
        Ed_StartHour->setText(start.section(QLatin1Char(':'), 0, 0));
        Ed_StartMinute->setText(start.section(QLatin1Char(':'), 1));
        Ed_EndHour->setText(end.section(QLatin1Char(':'), 0, 0));
        Ed_EndMinute->setText(end.section(QLatin1Char(':'), 1));
    }
    Ed_SchSsid->setEnabled(false);
    // Locks the times again if the rule is all day, then enables Delete for the listed rule.
    ApplyAllDayRule();
    ApplyEntryMode(EntryListed);
}

// All Week gives "0"; otherwise bit d per checked day, e.g. Sun and Sat give 1 + 64 = 65, and all
// seven checked under Select Day(s) give 127.
QString TFM_Scheduling::DaysMask() const
{
    if (RB_Week->isChecked())
        return QStringLiteral("0");
    int mask = 0;
    for (int d = 0; d < 7; ++d)
        if (DayBox(d)->isChecked())
            mask |= 1 << d;
    return QString::number(mask);
}

// The handlers set Access to VT_ACCESS_READWRITE or VT_ACCESS_INVALID before a write to choose
// which command variables take part.
void TFM_Scheduling::SetCommandAccess(std::initializer_list<int> items, int access)
{
    for (int i : items)
        CommandRequest->Request.VarList.Item(i).Access = access;
}

void TFM_Scheduling::SetTimes()
{
    // All day sends the all-day switch without start and end and clears Overnight; these access
    // marks stay until an add that is not all day resets them.
    if (CheckBox_AllDay->isChecked()) {
        SetCommandAccess({kCmdAllDay}, VT_ACCESS_READWRITE);
        SetCommandAccess({kCmdStart, kCmdEnd}, VT_ACCESS_INVALID);
        chk_Over->setChecked(false);
        return;
    }
    // CheckRule has padded each box to two digits, so the times look like "08:05".
    Ed_StartTime->setText(Ed_StartHour->text().trimmed() + QLatin1Char(':') + Ed_StartMinute->text().trimmed());
    Ed_EndTime->setText(Ed_EndHour->text().trimmed() + QLatin1Char(':') + Ed_EndMinute->text().trimmed());
}

// Checks run in three stages: SSID, name and days, then empty times, then time ranges. An all-day
// rule returns true after the first stage.
bool TFM_Scheduling::CheckRule()
{
    const QString name = Ed_ScheduleName->text();
    bool ssidTaken = false;
    // The SSID Index labels of User_ListView are the combo's texts, so equal text means the SSID
    // already has a rule; this blocks only a new rule, so an edited rule may keep its SSID.
    for (int entry = 0; entry < User_ListView->rowCount(); ++entry)
        ssidTaken |= User_ListView->cell(entry, EntrySsidIndex) == Cbox_SchIndex->currentText();
    bool dayChosen = false;
    for (int d = 0; d < 7; ++d)
        dayChosen |= DayBox(d)->isChecked();
    if (!ScreenForm::passChecks(
            this,
            {
                {EntryMode == EntryNew && ssidTaken, "The SSID has been exist already.", "Warning", nullptr},
                {name.isEmpty(), "The Name field can not be blank.", "Warning", Ed_ScheduleName},
                {name.startsWith(QLatin1Char(' ')), "The first character can't be blank.", "Error", Ed_ScheduleName},
                {!SharedChecks::plainText(name),
                 "There are some invalid characters in the Name field.Please check it.", "Warning", Ed_ScheduleName},
                {RB_Day->isChecked() && !dayChosen, "Please Select Day(s)", "Warning", nullptr},
            },
            false))
        return false;
    if (CheckBox_AllDay->isChecked())
        return true;

    VtEdit* const times[] = {Ed_StartHour, Ed_StartMinute, Ed_EndHour, Ed_EndMinute};
    bool anyEmpty = false;
    for (VtEdit* box : times)
        anyEmpty |= box->text().trimmed().isEmpty();
    if (!ScreenForm::passChecks(this, {{anyEmpty, "Invalid Time Range!", "Warning", nullptr}}, false))
        return false;
    // Padding happens before the range checks, so "7" becomes "07" in the box even when the rule
    // is rejected.
    for (VtEdit* box : times)
        if (box->text().trimmed().size() == 1)
            box->setText(QLatin1Char('0') + box->text().trimmed());

    const QString startHour = Ed_StartHour->text().trimmed();
    const QString startMinute = Ed_StartMinute->text().trimmed();
    const QString endHour = Ed_EndHour->text().trimmed();
    const QString endMinute = Ed_EndMinute->text().trimmed();
    // Hour and minute joined as a number: 08 and 30 give 830, 17 and 45 give 1745. Without
    // Overnight start must be below end; with it end must be below start, e.g. 2200 to 600. Equal
    // times fail both ways.
    const int start = (startHour + startMinute).toInt();
    const int end = (endHour + endMinute).toInt();
    const bool overnight = chk_Over->isChecked();
    if (ScreenForm::passChecks(
            this,
            {
                {!validTimePart(startHour, 23), "Invalid Hour!", "Warning", Ed_StartHour},
                {!validTimePart(endHour, 23), "Invalid Hour!", "Warning", Ed_EndHour},
                {!validTimePart(startMinute, 59), "Invalid Minute!", "Warning", Ed_StartMinute},
                {!validTimePart(endMinute, 59), "Invalid Minute!", "Warning", Ed_EndMinute},
                {overnight && end >= start, "Start time must be larger than end time if you choose over night!",
                 "Warning", Ed_EndMinute},
                {!overnight && start >= end,
                 "End time must be larger than Start time if you don't choose over night!", "Warning", Ed_EndMinute},
            },
            false))
        return true;
    // The offending box is focused; its text is selected for retyping.
    if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        box->selectAll();
    return false;
}

// ---------------------------------------------------------------------------
// Buttons

void TFM_Scheduling::Btn_AddClick()
{
    // A selected entry means an edit: the listed rule is deleted before the new one is added.
    if (!CheckRule())
        return;
    if (User_ListView->selectedRow() >= 0)
        DeleteEditedRule();
    Ed_day->setText(DaysMask());
    if (!CheckBox_AllDay->isChecked())
        SetCommandAccess({kCmdDays, kCmdAllDay, kCmdStart, kCmdEnd, kCmdState, kCmdAction}, VT_ACCESS_READWRITE);
    SetTimes();
    // An added rule starts enabled.
    Ed_ScheduleNodeStatus->setText(QStringLiteral("1"));
    WriteCommand(ActionAdd);
    Btn_ClearClick();
}

void TFM_Scheduling::DeleteEditedRule()
{
    // An edit replaces the rule: the listed one is deleted first, named and
    // indexed as the device lists it, in a blocking write whose outcome is
    // not checked: the add follows in any case.
    const int chosen = Cbox_SchIndex->currentIndex();
    const QString typedName = Ed_ScheduleName->text();
    CB_ScheduleAction->setCurrentIndex(ActionDel);
    Cbox_SchIndex->setCurrentIndex(SelectedSsidIndex);
    Ed_ScheduleName->setText(Ed_DeleteName->text());
    // Only name, SSID index, Overnight and the action stay marked for the delete.
    SetCommandAccess({kCmdDays, kCmdAllDay, kCmdStart, kCmdEnd, kCmdState}, VT_ACCESS_INVALID);
    if (CheckBox_AllDay->isChecked())
        chk_Over->setChecked(false);
    CommandRequest->Asynchronous = false;
    // The handler is removed for the blocking write, so it does not reach CommandDone, which would
    // report and start a walk; it is put back before the asynchronous add.
    const auto report = std::exchange(CommandRequest->Request.OnResult, nullptr);
    try {
        CommandRequest->Save(true, true);
    } catch (const std::exception&) {
        // Not checked either: the add reports what the device makes of it.
    }
    CommandRequest->Request.OnResult = report;
    CommandRequest->Asynchronous = true;
    Ed_ScheduleName->setText(typedName);
    Cbox_SchIndex->setCurrentIndex(chosen);
    // Every variable is marked again for the add, and the chosen index becomes the selected one.
    SetCommandAccess({kCmdDays, kCmdAllDay, kCmdStart, kCmdEnd, kCmdState, kCmdAction}, VT_ACCESS_READWRITE);
    SelectedSsidIndex = chosen;
}

void TFM_Scheduling::Btn_ClearClick()
{
    // Day mode is set before ApplyDayRule, which then unlocks and clears the days; All Day is
    // cleared before ApplyAllDayRule, which then unlocks the times.
    RB_Day->setChecked(true);
    CheckBox_AllDay->setChecked(false);
    Cbox_SchIndex->setCurrentIndex(0);
    ShowChosenSsid();
    for (VtEdit* box : {Ed_ScheduleName, Ed_StartHour, Ed_StartMinute, Ed_EndHour, Ed_EndMinute})
        box->clear();
    ApplyDayRule();
    ApplyAllDayRule();
    User_ListView->setSelectedRow(-1);
    Schedule_ListView->setSelectedRow(-1);
    Ed_DeleteName->clear();
    Btn_Del->setEnabled(false);
    ApplyEntryMode(EntryNew);
    chk_Over->setChecked(false);
}

void TFM_Scheduling::Btn_DelClick()
{
    // Only a selected listed rule has a name in Ed_DeleteName; the form is cleared whether or not
    // the delete is confirmed.
    Ed_ScheduleSSIDIndex->setText(QString::number(SelectedSsidIndex));
    if (!Ed_DeleteName->text().isEmpty() &&
        Dialogs::confirm(this, QStringLiteral("Are you sure that you want to delete this entry?"),
                         QStringLiteral("Warning"))) {
        // The rule as the device lists it, whatever the boxes were changed to
        // (Clear empties them next).
        Ed_ScheduleName->setText(Ed_DeleteName->text());
        Cbox_SchIndex->setCurrentIndex(SelectedSsidIndex);
        Ed_day->setText(DaysMask());
        if (CheckBox_AllDay->isChecked()) {
            SetCommandAccess({kCmdAllDay}, VT_ACCESS_READWRITE);
            SetCommandAccess({kCmdStart, kCmdEnd}, VT_ACCESS_INVALID);
        } else {
            SetCommandAccess({kCmdAllDay}, VT_ACCESS_INVALID);
            SetCommandAccess({kCmdStart, kCmdEnd, kCmdAction}, VT_ACCESS_READWRITE);
            SetTimes();
        }
        WriteCommand(ActionDel);
    }
    Btn_ClearClick();
}

void TFM_Scheduling::Btn_ApplyClick()
{
    bool saved = false;
    try {
        // The switch lives at the instance its walk found.
        const std::string instance = static_cast<InstanceWalk*>(SwitchRequest)->Instance;
        if (!instance.empty()) {
            // The one switch variable is aimed at the instance found, then written in a blocking
            // save.
            SwitchWrite->Request.VarList.Item(0).Oid = instance;
            saved = SwitchWrite->Save(false, true);
        }
        if (SwitchEnabled()) {
            VtSNMPVarList& states = StatesRequest->Request.VarList;
            // Every slot is first marked out, then slots 1 to RuleCount (at most kRuleSlots) are
            // marked back in, each enabled or disabled from its entry's check box: with 3 rules
            // slots 1 to 3 are written.
            for (int i = 0; i < kRuleSlots; ++i)
                states.Item(i).Access = VT_ACCESS_INVALID;
            for (int i = 0; i < RuleCount && i < kRuleSlots; ++i) {
                states.Item(i).Access = VT_ACCESS_READWRITE;
                CB_NoteStatus[i]->setCurrentIndex(User_ListView->isChecked(i) ? ItemEnable : ItemDisable);
            }
            // Save is called before the && so the states are written even when the switch write
            // failed or was skipped; "Save OK!" needs both to succeed.
            saved = StatesRequest->Save(false, true) && saved;
            // The outcome is shown now and again when the walk started here ends.
            afterWalk_ = saved ? QStringLiteral("Save OK!") : QStringLiteral("Save Fail!");
            Walk();
        }
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
        // The form is cleared after a thrown write as after a finished one.
        Btn_ClearClick();
        return;
    }
    ShowStatus(saved ? QStringLiteral("Save OK!") : QStringLiteral("Save Fail!"));
    Btn_ClearClick();
}

void TFM_Scheduling::ShowStatus(const QString& text)
{
    // Panel 0 is also the log target of the command and rule list requests, so their messages
    // share it.
    StatusBar->setPanelText(0, text);
}
