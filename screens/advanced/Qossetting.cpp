/*
 * Provides the QoS settings screen: it reads the QoS switch, two priority classifiers and the
 * device's table of QoS rules over SNMP, shows each named rule as a ticked or unticked entry, and
 * writes rules, deletions and rule states back. The constructor builds the widgets, then
 * FormCreate creates every request, runs the blocking loads and starts an asynchronous walk of the
 * rules table. RulesWalkDone rebuilds the entry list and re-enables the form when that walk ends.
 * Add validates the entry boxes through CheckRule, which also marks which row items the write
 * includes. Save writes one state per entry through a request that BuildStateList rebuilds for
 * each save. EntryRows_, EntryMode, RuleCount and MayClose carry state between these steps.
 */
#include "Qossetting.h"

#include "Dialogs.h"
#include "ListRefresh.h"
#include "MainArrays.h"
#include "ScreenForm.h"
#include "SharedChecks.h"
#include "Wait.h"
#include "VtEdit.h"
#include "VtListView.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

namespace {

// Value 0 is "Disable" and 1 is "Enable". RebuildUserList tests the "Enable" label to tick an
// entry.
const VtOptionPair QosSwitchTable[] = {
    {0, "Disable"},
    {1, "Enable"},
    {0, nullptr},
};
// Shared by the QoS switch, both classifiers, the rule state column and each item of the per-save
// state request.
const VtOptionList QosOptSwitch(QosSwitchTable);

// Item i of the priority box stands for value 3 - i.
const VtOptionPair QosPriorityTable[] = {
    {3, "Background(BK)"},
    {2, "Best Effort(BE)"},
    {1, "Video(VI)"},
    {0, "Voice(VO)"},
    {0, nullptr},
};
// CB_Priority lists its items in the same order, so its item 0 "Background(BK)" stands for value
// 3.
const VtOptionList QosOptPriority(QosPriorityTable);

// Values 0 to 5 follow the item order of CB_Protocol and the rows of the table in
// ApplyProtocolRule.
const VtOptionPair QosProtocolTypeTable[] = {
    {0, "Any"}, {1, "TCP"}, {2, "UDP"}, {3, "Both"}, {4, "ICMP"}, {5, "Other"}, {0, nullptr},
};
const VtOptionList QosOptProtocolType(QosProtocolTypeTable);

// Scalar list.
const VtSNMPVariable QosStatusVars[] = {
    {VT_DEVICE_ROOT ".3.7.1", "dot11QosStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &QosOptSwitch},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Scalar list.
const VtSNMPVariable QosClassifierVars[] = {
    {VT_DEVICE_ROOT ".3.7.2.1", "dot11QosHttp", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &QosOptSwitch},
    {VT_DEVICE_ROOT ".3.7.2.2", "dot11QosAutomatic", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &QosOptSwitch},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Scalar list: writing a row index removes that rule; the device moves the
// following rules up.
const VtSNMPVariable QosRuleDeleteVars[] = {
    {VT_DEVICE_ROOT ".3.7.2.4", "dot11QosRulesDelete", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Each column OID is this prefix plus the column number. kStateColumnOid is built from it before
// the #undef.
#define QOS_RULE VT_DEVICE_ROOT ".3.7.2.5.1."
// Table, one index column; item k is column k of LV_QosRules.
const VtSNMPVariable QosRulesVars[] = {
    {QOS_RULE "1", "dot11QosRulesIndex", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS, nullptr},
    {QOS_RULE "2", "dot11QosRulesState", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &QosOptSwitch},
    {QOS_RULE "3", "dot11QosRulesName", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {QOS_RULE "4", "dot11QosRulespriority", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &QosOptPriority},
    {QOS_RULE "5", "dot11QosRulesProtocol", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {QOS_RULE "6", "dot11QosRulesProtocolType", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &QosOptProtocolType},
    {QOS_RULE "7", "dot11QosRulesHostOneIpStart", VT_SYNTAX_IPADDRESS, VT_ACCESS_READWRITE, nullptr},
    {QOS_RULE "8", "dot11QosRulesHostOneIpEnd", VT_SYNTAX_IPADDRESS, VT_ACCESS_READWRITE, nullptr},
    {QOS_RULE "9", "dot11QosRulesHostOneIpRange", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {QOS_RULE "10", "dot11QosRulesHostOnePortStart", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {QOS_RULE "11", "dot11QosRulesHostOnePortEnd", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {QOS_RULE "12", "dot11QosRulesHostOnePortRange", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {QOS_RULE "13", "dot11QosRulesHostTwoIpStart", VT_SYNTAX_IPADDRESS, VT_ACCESS_READWRITE, nullptr},
    {QOS_RULE "14", "dot11QosRulesHostTwoIpEnd", VT_SYNTAX_IPADDRESS, VT_ACCESS_READWRITE, nullptr},
    {QOS_RULE "15", "dot11QosRulesHostTwoIpRange", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {QOS_RULE "16", "dot11QosRulesHostTwoPortStart", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {QOS_RULE "17", "dot11QosRulesHostTwoPortEnd", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {QOS_RULE "18", "dot11QosRulesHostTwoPortRange", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
// The state column, one fixed instance per row: OID + "." + row index.
const char kStateColumnOid[] = QOS_RULE "2";
#undef QOS_RULE

constexpr int kApModeTimeout = 3000;  // 30 s per try
constexpr int kTimeout = 10000;       // 100 s per try
// FormCreate applies these lengths to the boxes. 15 characters hold the longest dotted address
// with four three-digit fields.
constexpr int kNameMaxLength = 32;
constexpr int kProtocolMaxLength = 3;
constexpr int kAddressMaxLength = 15;
constexpr int kPortMaxLength = 5;
// CheckRule accepts a protocol number only from 1 to this value, which fits the three-character
// limit above.
constexpr int kProtocolMaximum = 999;
// isPort accepts 1 to this value, which fits the five-character limit of the port boxes.
constexpr int kPortMaximum = 65535;

// Treated as unset. ClearZeroBoxes blanks boxes holding these texts, portsText shows "Any" for a
// "0" port, and CheckRule refuses this address as a range start.
const QString kNoAddress = QStringLiteral("0.0.0.0");
const QString kNoPort = QStringLiteral("0");
// Both ends of a range must fall in the same network under this mask, so they share their first
// three fields. That is why addressRangeSize can count by the last field alone.
const QString kHostMask = QStringLiteral("255.255.255.0");

// A dotted address as a 32-bit number, first field highest; a field that is
// no number counts as 0.
quint32 addressValue(const QString& address)
{
    // Each field shifts the total up by 8 bits. The fields 10, 0, 0 and 5 give 10·2^24 + 5 =
    // 167772165. CheckRule and CheckHostTwo use the result only to compare order.
    quint32 value = 0;
    for (const QString& field : address.split(QLatin1Char('.')))
        value = (value << 8) + field.toUInt();
    return value;
}

// Last field of the end address - last field of the start address + 1; 0
// when either address has no ".".
int addressRangeSize(const QString& start, const QString& end)
{
    // The last fields 5 and 9 give 9 - 5 + 1 = 5 addresses. CheckRule calls this only after both
    // ends passed its checks.
    if (!start.contains(QLatin1Char('.')) || !end.contains(QLatin1Char('.')))
        return 0;
    return end.section(QLatin1Char('.'), -1).toInt() - start.section(QLatin1Char('.'), -1).toInt() + 1;
}

// end - start + 1; 0 when either is "0".
int portRangeSize(const QString& start, const QString& end)
{
    // 80 to 88 gives 9. CheckPorts calls this only once both texts passed isPort, so neither is
    // "0" there.
    if (start == kNoPort || end == kNoPort)
        return 0;
    return end.toInt() - start.toInt() + 1;
}

bool isPort(const QString& text)
{
    // The text must parse whole as an integer. An empty text, "0" and "65536" all fail.
    bool number = false;
    const int port = text.toInt(&number);
    return number && port >= 1 && port <= kPortMaximum;
}

// A host's ports in the rule list: "Any" when both are "0", otherwise
// start/end with "Any" for a "0".
QString portsText(const QString& start, const QString& end)
{
    // "0" and "0" give "Any". "80" and "0" give "80/Any".
    if (start == kNoPort && end == kNoPort)
        return QStringLiteral("Any");
    auto side = [](const QString& port) { return port == kNoPort ? QStringLiteral("Any") : port; };
    return side(start) + QLatin1Char('/') + side(end);
}

QString labelOf(const VtOptionList& options, const QString& value)
{
    // Looks a raw cell value up in an option list so the entry list can show the label instead of
    // the number.
    return QString::fromStdString(options.LabelOf(value.toStdString()));
}

// "from --- to" in columns 1 to 3 of `row`, captioned in column 0; each
// label is the buddy of the box after it.
void addRangeRow(QGridLayout* grid, int row, const char* caption, VtEdit* from, VtEdit* to)
{
    ScreenForm::addRow(grid, row, QLatin1String(caption), from);
    auto* dashes = new QLabel(QStringLiteral("---"));
    dashes->setBuddy(to);
    grid->addWidget(dashes, row, 2, Qt::AlignCenter);
    grid->addWidget(to, row, 3);
}

}  // namespace

// Widgets come first because every connect below and FormCreate refer to them.
TFM_QosSetting::TFM_QosSetting(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FM_QosSetting"));
    BuildForm();
    ScreenForm::fixDialogFrame(this, QStringLiteral("Advanced \\ Qos Setting"));
    ScreenForm::centreOnMainWindow(this);

    // activated: the user's choice only, not the item a load selects.
    connect(CB_EnableQos, &QComboBox::activated, this, &TFM_QosSetting::CB_EnableQosChange);
    connect(CB_ApMode, &QComboBox::activated, this, &TFM_QosSetting::CB_EnableQosChange);
    connect(CB_Protocol, &QComboBox::activated, this, &TFM_QosSetting::CB_ProtocolChange);
    connect(Btn_Add, &QPushButton::clicked, this, &TFM_QosSetting::Btn_AddClick);
    connect(Btn_Clear, &QPushButton::clicked, this, &TFM_QosSetting::Btn_ClearClick);
    connect(Btn_Del, &QPushButton::clicked, this, &TFM_QosSetting::Btn_DelClick);
    connect(Btn_Apply, &QPushButton::clicked, this, &TFM_QosSetting::Btn_ApplyClick);
    connect(LV_QosRulesUser, &QTreeWidget::itemClicked, this, &TFM_QosSetting::LV_QosRulesUserClick);
    // A click beside the entries selects nothing (the list's own click does
    // not clear the selection).
    LV_QosRulesUser->viewport()->installEventFilter(this);

    // Runs last: it loads values into the widgets built above and starts the walk whose end
    // enables the form.
    FormCreate();
}

TFM_QosSetting::~TFM_QosSetting()
{
    // The viewport is destroyed later with the other children, so it must stop reporting to this
    // dialog first.
    LV_QosRulesUser->viewport()->removeEventFilter(this);
    // The rules request outlives this part of the form (it is a child
    // object) and may still be waiting for answers.
    ListRefresh::detach({RulesRequest});
    TFM_Waiting::finishBusyNote(nullptr);
    // The per-save state request and its boxes are deleted here explicitly, as BuildStateList also
    // does before it rebuilds them.
    DestroyStateList();
}

void TFM_QosSetting::BuildForm()
{
    // The items are Disable then Enable, in the order of the switch table's values 0 and 1.
    CB_EnableQos = ScreenForm::newList(this, "CB_EnableQos");
    CB_EnableQos->addItems({QStringLiteral("Disable"), QStringLiteral("Enable")});
    auto* qosGroup = new QGroupBox(QStringLiteral("Qos"));
    auto* qosGrid = new QGridLayout(qosGroup);
    ScreenForm::addRow(qosGrid, 0, QStringLiteral("Enable Qos(Quality of Service)"), CB_EnableQos);
    qosGrid->setColumnStretch(2, 1);

    CheckBox_Http = ScreenForm::newCheckBox(this, "CheckBox_Http", QStringLiteral("HTTP"));
    CheckBox_Automatic = ScreenForm::newCheckBox(this, "CheckBox_Automatic", QStringLiteral("Automatic "));
    auto* classifierGroup = new QGroupBox(QStringLiteral("Priority Classifiers"));
    auto* classifierRow = new QHBoxLayout(classifierGroup);
    classifierRow->addWidget(CheckBox_Http);
    classifierRow->addSpacing(20);
    classifierRow->addWidget(CheckBox_Automatic);
    classifierRow->addWidget(new QLabel(QStringLiteral("(default if not matched by anything else) ")));
    classifierRow->addStretch(1);

    Ed_QosName = ScreenForm::newEdit(this, "Ed_QosName", 200);
    CB_Priority = ScreenForm::newList(this, "CB_Priority");
    // The items follow QosPriorityTable, so item i stands for priority value 3 - i.
    CB_Priority->addItems({QStringLiteral("Background(BK)"), QStringLiteral("Best Effort(BE)"),
                           QStringLiteral("Video(VI)"), QStringLiteral("Voice(VO)")});
    CB_Protocol = ScreenForm::newList(this, "CB_Protocol");
    // The items follow QosProtocolTypeTable, values 0 to 5.
    CB_Protocol->addItems({QStringLiteral("Any"), QStringLiteral("TCP"), QStringLiteral("UDP"), QStringLiteral("Both"),
                           QStringLiteral("ICMP"), QStringLiteral("Other")});
    // Holds the protocol number that ApplyProtocolRule fills in. Only "Other" lets the user edit
    // it.
    Ed_ProtocolName = ScreenForm::newEdit(this, "Ed_ProtocolName", 50);
    struct Box {
        VtEdit** edit;
        const char* name;
    };
    for (const Box& b : {Box{&Ed_IpFrom1, "Ed_IpFrom1"}, Box{&Ed_IpTo1, "Ed_IpTo1"}, Box{&Ed_IpFrom2, "Ed_IpFrom2"},
                         Box{&Ed_IpTo2, "Ed_IpTo2"}})
        *b.edit = ScreenForm::newEdit(this, b.name, 120);
    for (const Box& b : {Box{&Ed_PortFrom1, "Ed_PortFrom1"}, Box{&Ed_PortTo1, "Ed_PortTo1"},
                         Box{&Ed_PortFrom2, "Ed_PortFrom2"}, Box{&Ed_PortTo2, "Ed_PortTo2"}})
        *b.edit = ScreenForm::newEdit(this, b.name, 120);
    Btn_Add = ScreenForm::newButton(this, "Btn_Add", QStringLiteral("Add"));
    Btn_Clear = ScreenForm::newButton(this, "Btn_Clear", QStringLiteral("Clear"));
    Btn_Del = ScreenForm::newButton(this, "Btn_Del", QStringLiteral("Delete"));

    auto* ruleGroup = new QGroupBox(QStringLiteral("Add QoS Rule"));
    auto* ruleGrid = new QGridLayout;
    ruleGrid->setHorizontalSpacing(10);
    ScreenForm::addRow(ruleGrid, 0, QStringLiteral("Name"), Ed_QosName);
    ScreenForm::addRow(ruleGrid, 1, QStringLiteral("Priority "), CB_Priority);
    ScreenForm::addRow(ruleGrid, 2, QStringLiteral("Protocol"), CB_Protocol);
    // Sits in column 3 of the protocol row, beside the list and under the "to" boxes of the range
    // rows below.
    ruleGrid->addWidget(Ed_ProtocolName, 2, 3, Qt::AlignLeft);
    Ed_ProtocolName->setMaximumWidth(60);
    addRangeRow(ruleGrid, 3, "Host 1 IP Range ", Ed_IpFrom1, Ed_IpTo1);
    addRangeRow(ruleGrid, 4, "Host 1 Port Range", Ed_PortFrom1, Ed_PortTo1);
    addRangeRow(ruleGrid, 5, "Host 2 IP Range", Ed_IpFrom2, Ed_IpTo2);
    addRangeRow(ruleGrid, 6, "Host 2 Port Range", Ed_PortFrom2, Ed_PortTo2);
    ruleGrid->setColumnStretch(4, 1);
    auto* ruleBody = new QVBoxLayout(ruleGroup);
    ruleBody->addLayout(ruleGrid);
    ruleBody->addLayout(ScreenForm::newButtonRow({Btn_Add, Btn_Clear, Btn_Del}));

    // Shows one entry per named rule of LV_QosRules. EntryRows_ records which table row each entry
    // came from.
    LV_QosRulesUser = ListRefresh::newReportList(this, "LV_QosRulesUser",
                                          {{"Name ", 70}, {"Priority", 100}, {"Host 1 IP Range", 130},
                                           {"Host 2 IP Range ", 130}, {"Protocol / Ports ", 130}});
    // Each entry's tick is its rule's state. SaveEnabled copies the ticks into the state boxes and
    // writes them.
    LV_QosRulesUser->setCheckBoxes(true);
    LV_QosRulesUser->setFixedHeight(150);
    auto* listGroup = new QGroupBox(QStringLiteral("Qos Rules"));
    auto* listBody = new QVBoxLayout(listGroup);
    listBody->addWidget(LV_QosRulesUser);

    Btn_Apply = ScreenForm::newButton(this, "Btn_Apply", QStringLiteral("Save"));
    StatusBar = ScreenForm::newPanelBar(this, "StatusBar");

    // Hidden holders.
    CB_ApMode = ScreenForm::newList(this, "CB_ApMode");
    // Receives the state cell of the selected table row. Btn_AddClick sets it to Enable before
    // writing the row.
    CB_QosRulesState = ScreenForm::newList(this, "CB_QosRulesState");
    // The raw walked table, one row per device row including unnamed free rows. Its columns follow
    // the items of QosRulesVars.
    LV_QosRules = ListRefresh::newReportList(this, "LV_QosRules", {});
    // Receives the index cell of the selected table row. The selected row is the row that Add
    // writes.
    LB_Index = new QLabel(this);
    LB_Index->setObjectName(QStringLiteral("LB_Index"));
    // The four range holders get the sizes CheckRule computes. Ed_QosRuleDel holds the index that
    // Delete writes.
    for (const Box& b : {Box{&Ed_HostOneIpRange, "Ed_HostOneIpRange"}, Box{&Ed_HostOnePortRange, "Ed_HostOnePortRange"},
                         Box{&Ed_HostTowIpRange, "Ed_HostTowIpRange"}, Box{&Ed_HostTowPortRange, "Ed_HostTowPortRange"},
                         Box{&Ed_QosRuleDel, "Ed_QosRuleDel"}})
        *b.edit = ScreenForm::newEdit(this, b.name, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{CB_ApMode, CB_QosRulesState, LV_QosRules, LB_Index,
                                                      Ed_HostOneIpRange, Ed_HostOnePortRange, Ed_HostTowIpRange,
                                                      Ed_HostTowPortRange, Ed_QosRuleDel})
        w->hide();

    // The four groups stack in one column above the Save button and the status bar.
    auto* content = new QGridLayout;
    int row = 0;
    for (QGroupBox* g : {qosGroup, classifierGroup, ruleGroup, listGroup})
        content->addWidget(g, row++, 0);
    ScreenForm::layOut(this, content, {Btn_Apply}, StatusBar);

    ScreenForm::setTabOrder({CB_EnableQos, CheckBox_Http, CheckBox_Automatic, Ed_QosName, CB_Priority, CB_Protocol,
                             Ed_ProtocolName, Ed_IpFrom1, Ed_IpTo1, Ed_PortFrom1, Ed_PortTo1, Ed_IpFrom2, Ed_IpTo2,
                             Ed_PortFrom2, Ed_PortTo2, Btn_Add, Btn_Clear, Btn_Del, LV_QosRulesUser, Btn_Apply});
}

// ---------------------------------------------------------------------------
// Opening

void TFM_QosSetting::FormCreate()
{
    // Closing is refused, and the form disabled, until the first walk of the
    // rules table has ended.
    MayClose = false;
    // Stays zero until the first walk counts the rules.
    RuleCount = 0;
    // SetEntryMode treats ModeOpening like ModeSelected, with all four buttons enabled.
    EntryMode = ModeOpening;
    setEnabled(false);

    // Every request exists whatever fails below, so no handler meets a
    // missing one.
    auto blocking = [this](const VtSNMPVariable* vars, uint8_t itemType, int timeout) {
        // Each of these requests is bound to the status bar and answers before the call returns.
        return ScreenForm::newBlockingRequest(this, VtSNMPVarList(vars, itemType), timeout, StatusBar);
    };
    // The AP mode read gets the shorter timeout. Every QoS request uses kTimeout.
    ApModeRequest = blocking(MainApModeVars, MVT_SV, kApModeTimeout);
    QosStatusRequest = blocking(QosStatusVars, SVT_SV, kTimeout);
    ClassifierRequest = blocking(QosClassifierVars, SVT_SV, kTimeout);
    RuleDeleteRequest = blocking(QosRuleDeleteVars, SVT_SV, kTimeout);
    // Unlike the others, this request is not blocking. Its results arrive through the two
    // callbacks that ListRefresh::follow installs: the first when a walk ends, the second when a
    // write ends.
    RulesRequest = new VtSNMPRequest2Edits(this);
    RulesRequest->Request.VarList = VtSNMPVarList(QosRulesVars, MVT_FMV, 1);
    RulesRequest->Request.Timeout = kTimeout;
    ListRefresh::follow(
        RulesRequest, [this](VtSNMPRequest2Controls*, VtSNMPError& result) { RulesWalkDone(result); },
        [this](VtSNMPRequest2Controls*, VtSNMPError& result) { RulesWriteDone(result); });

    // Each step runs its work under ScreenForm::guarded, with the status bar.
    auto step = [this](auto&& work) { return ScreenForm::guarded(StatusBar, work); };
    step([&] {
        ApModeRequest->BindComboBox(0, CB_ApMode);
        ApModeRequest->Load();
    });
    step([&] {
        QosStatusRequest->BindComboBox(0, CB_EnableQos);
        QosStatusRequest->Load();
    });
    // Reads the AP mode loaded just above, so the AP mode load must come first. A wireless client
    // gets QoS forced off with the switch locked.
    const bool wirelessClient = CB_ApMode->currentIndex() == ApWirelessClient;
    if (wirelessClient)
        CB_EnableQos->setCurrentIndex(ItemDisable);
    CB_EnableQos->setEnabled(!wirelessClient);
    step([&] {
        ClassifierRequest->BindControl(0, CheckBox_Http);
        ClassifierRequest->BindControl(1, CheckBox_Automatic);
        ClassifierRequest->Load();
    });
    // Only bound here, not loaded. A click in the entry list fills the box and Delete writes it.
    step([&] { RuleDeleteRequest->BindFormatted(0, QStringLiteral("%s"), Ed_QosRuleDel); });
    step([&] { BindRulesTable(); });

    // The limits keep typed values within what CheckRule and CheckPorts accept in length.
    ScreenForm::setMaxLength(Ed_QosName, kNameMaxLength);
    ScreenForm::setMaxLength(Ed_ProtocolName, kProtocolMaxLength);
    for (VtEdit* box : {Ed_IpFrom1, Ed_IpTo1, Ed_IpFrom2, Ed_IpTo2})
        ScreenForm::setMaxLength(box, kAddressMaxLength);
    for (VtEdit* box : {Ed_PortFrom1, Ed_PortTo1, Ed_PortFrom2, Ed_PortTo2})
        ScreenForm::setMaxLength(box, kPortMaxLength);

    // Its end allows closing and enables the form.
    WalkRules();
}

void TFM_QosSetting::BindRulesTable()
{
    RulesRequest->SetLogTarget(StatusBar->panel(0));
    // The list view receives every walked row. The controls bound below hold the cells of the
    // selected row: selecting a row fills the entry boxes, and Add writes the row from them.
    RulesRequest->BindListView(LV_QosRules);
    RulesRequest->BindControl(ColIndex, LB_Index);
    RulesRequest->BindComboBox(ColState, CB_QosRulesState);
    RulesRequest->BindFormatted(ColName, QStringLiteral("%s"), Ed_QosName);
    RulesRequest->BindComboBox(ColPriority, CB_Priority);
    // The protocol number and the ports are formatted as unsigned numbers. Names and addresses
    // pass through as text.
    RulesRequest->BindFormatted(ColProtocol, QStringLiteral("%u"), Ed_ProtocolName);
    RulesRequest->BindComboBox(ColProtocolType, CB_Protocol);
    struct Column {
        int item;
        const char* format;
        VtEdit* edit;
    };
    // The range holders use "%s" because they carry text computed by CheckRule and CheckPorts.
    for (const Column& c : {Column{ColHostOneIpStart, "%s", Ed_IpFrom1}, Column{ColHostOneIpEnd, "%s", Ed_IpTo1},
                            Column{ColHostOneIpRange, "%s", Ed_HostOneIpRange},
                            Column{ColHostOnePortStart, "%u", Ed_PortFrom1}, Column{ColHostOnePortEnd, "%u", Ed_PortTo1},
                            Column{ColHostOnePortRange, "%s", Ed_HostOnePortRange},
                            Column{ColHostTwoIpStart, "%s", Ed_IpFrom2}, Column{ColHostTwoIpEnd, "%s", Ed_IpTo2},
                            Column{ColHostTwoIpRange, "%s", Ed_HostTowIpRange},
                            Column{ColHostTwoPortStart, "%u", Ed_PortFrom2}, Column{ColHostTwoPortEnd, "%u", Ed_PortTo2},
                            Column{ColHostTwoPortRange, "%s", Ed_HostTowPortRange}})
        RulesRequest->BindFormatted(c.item, QLatin1String(c.format), c.edit);
}

// ---------------------------------------------------------------------------
// The rules table

void TFM_QosSetting::WalkRules()
{
    // Every walk runs with the form disabled (its end enables it), so no
    // second walk can start beside it and mix its rows in.
    setEnabled(false);
    // Passing false makes this a plain read of the table. Btn_AddClick passes true to write the
    // selected row instead.
    ListRefresh::start(RulesRequest, false);
}

void TFM_QosSetting::RulesWalkDone(VtSNMPError& result)
{
    // On a failed walk the entry list keeps its previous contents. Either way the form is enabled
    // and closing is allowed, so a failed first walk does not lock the screen.
    if (result.Code != 0) {
        ShowStatus(QString::fromStdString(result.Message));
        Btn_Apply->setEnabled(true);
    } else {
        // The order matters. RebuildUserList sets RuleCount, which SelectFreeRow needs.
        // Btn_ClearClick blanks the boxes that selecting the free row filled. ApplyApModeRule runs
        // last, so a forced or read "Disable" overrides the button states set before it.
        EntryMode = ModeNew;
        RebuildUserList();
        SelectFreeRow(QosEnabled());
        Btn_ClearClick();
        ApplyApModeRule();
        ShowStatus(QStringLiteral("Get OK!"));
        Btn_Apply->setEnabled(true);
    }
    setEnabled(true);
    MayClose = true;
}

void TFM_QosSetting::RulesWriteDone(VtSNMPError& result)
{
    // Closes the note that Btn_AddClick opened. A failed write leaves the form as it was.
    TFM_Waiting::finishBusyNote(this);
    if (result.Code != 0) {
        ShowStatus(QString::fromStdString(result.Message));
        return;
    }
    // The written row's table is walked again right after this (the write
    // reloads it); the walk's end enables the form.
    setEnabled(false);
}

void TFM_QosSetting::RebuildUserList()
{
    LV_QosRulesUser->clearRows();
    EntryRows_.clear();
    // Rows without a name are free and skipped, and at most MaxRules entries are shown. If rows 0
    // and 1 are named, row 2 is empty and row 3 is named, entries 0, 1 and 2 map to rows 0, 1 and
    // 3.
    for (int row = 0; row < LV_QosRules->rowCount() && LV_QosRulesUser->rowCount() < MaxRules; ++row) {
        auto cell = [&](int column) { return LV_QosRules->cell(row, column); };
        if (cell(ColName).isEmpty())
            continue;
        // For TCP with host 1 ports 80 and 88 and host 2 ports 0 and 0, the last column reads "TCP
        // 80/88 Any".
        const int entry = LV_QosRulesUser->addRow(
            {cell(ColName), labelOf(QosOptPriority, cell(ColPriority)),
             cell(ColHostOneIpStart) + QLatin1Char('~') + cell(ColHostOneIpEnd),
             cell(ColHostTwoIpStart) + QLatin1Char('~') + cell(ColHostTwoIpEnd),
             labelOf(QosOptProtocolType, cell(ColProtocolType)) + QLatin1Char(' ') +
                 portsText(cell(ColHostOnePortStart), cell(ColHostOnePortEnd)) + QLatin1Char(' ') +
                 portsText(cell(ColHostTwoPortStart), cell(ColHostTwoPortEnd))});
        // An entry is ticked only when the state cell's label is "Enable". Any other value leaves
        // it unticked.
        LV_QosRulesUser->setChecked(entry, labelOf(QosOptSwitch, cell(ColState)) == QLatin1String("Enable"));
        EntryRows_.push_back(row);
    }
    // Counts the shown entries, not the walked rows.
    RuleCount = LV_QosRulesUser->rowCount();
}

int TFM_QosSetting::FreeRow() const
{
    // Returns the first row without a name. It gives -1 when every walked row is named or nothing
    // was walked.
    for (int row = 0; row < LV_QosRules->rowCount(); ++row)
        if (LV_QosRules->cell(row, ColName).isEmpty())
            return row;
    return -1;
}

void TFM_QosSetting::SelectFreeRow(bool applyButtons)
{
    // The device keeps its rules in the first rows, so the first free row is
    // the one after the last rule.
    const int free = FreeRow();
    // When the rule limit is reached or no row is free, nothing is selected and the mode becomes
    // ModeFull. applyButtons lets a caller with QoS off record the mode without enabling buttons.
    if (RuleCount < MaxRules && free >= 0) {
        LV_QosRules->setSelectedRow(free);
        SetEntryMode(ModeNew, applyButtons);
    } else {
        LV_QosRules->setSelectedRow(-1);
        SetEntryMode(ModeFull, applyButtons);
    }
}

void TFM_QosSetting::SetEntryMode(int mode, bool applyButtons)
{
    // The mode is always recorded. The buttons change only when asked, so ApplyEnablingRule can
    // reapply the recorded mode later.
    EntryMode = mode;
    if (!applyButtons)
        return;
    switch (mode) {
    case ModeNew:
        ScreenForm::setEnabled({Btn_Add, Btn_Clear, Btn_Apply}, true);
        Btn_Del->setEnabled(false);
        break;
    case ModeSelected:
    case ModeOpening:
        ScreenForm::setEnabled({Btn_Add, Btn_Clear, Btn_Del, Btn_Apply}, true);
        break;
    // Without a free row there is nothing to add to, and with no selected entry there is nothing
    // to delete.
    case ModeFull:
        ScreenForm::setEnabled({Btn_Add, Btn_Del}, false);
        ScreenForm::setEnabled({Btn_Clear, Btn_Apply}, true);
        break;
    }
}

void TFM_QosSetting::ClearZeroBoxes()
{
    for (VtEdit* box : {Ed_IpFrom1, Ed_IpTo1, Ed_IpFrom2, Ed_IpTo2, Ed_PortFrom1, Ed_PortTo1, Ed_PortFrom2, Ed_PortTo2})
        if (box->text() == kNoPort || box->text() == kNoAddress)
            box->clear();
}

void TFM_QosSetting::Btn_ClearClick()
{
    // Recounts from the entry list, then selects the free row, which also fills the bound boxes
    // from that row. The loop below then blanks them.
    RuleCount = LV_QosRulesUser->rowCount();
    SelectFreeRow(QosEnabled());
    for (VtEdit* box : {Ed_QosName, Ed_IpFrom1, Ed_IpTo1, Ed_PortFrom1, Ed_PortTo1, Ed_IpFrom2, Ed_IpTo2, Ed_PortFrom2,
                        Ed_PortTo2})
        box->clear();
    CB_Protocol->setCurrentIndex(ProtocolAny);
    CB_Priority->setCurrentIndex(0);
    // With every row in use there is no row for a new rule.
    Btn_Add->setEnabled(EntryMode != ModeFull);
    // After a clear no entry is chosen, so there is nothing to delete.
    Ed_QosRuleDel->clear();
    Btn_Del->setEnabled(false);
    // "256" is the number ApplyProtocolRule gives "Any". The call below sets it again and decides
    // which boxes may be used.
    Ed_ProtocolName->setText(QStringLiteral("256"));
    Ed_ProtocolName->setEnabled(false);
    ApplyProtocolRule();
}

bool TFM_QosSetting::eventFilter(QObject* watched, QEvent* event)
{
    // A press on empty viewport space clears the selection and runs the click handler, which falls
    // back to the free row. Returning true keeps the list from handling the press.
    if (watched == LV_QosRulesUser->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (!LV_QosRulesUser->itemAt(press->position().toPoint())) {
            LV_QosRulesUser->setSelectedRow(-1);
            LV_QosRulesUserClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFM_QosSetting::LV_QosRulesUserClick()
{
    const int entry = LV_QosRulesUser->selectedRow();
    // EntryRows_ maps the entry to its table row. Selecting that row fills the entry boxes, and
    // its index cell becomes the value Delete writes.
    if (entry >= 0 && entry < static_cast<int>(EntryRows_.size())) {
        const int row = EntryRows_[static_cast<size_t>(entry)];
        LV_QosRules->setSelectedRow(row);
        Ed_QosRuleDel->setText(LV_QosRules->cell(row, ColIndex));
        ClearZeroBoxes();
        SetEntryMode(ModeSelected, true);
    } else {
        // With no valid entry, the form goes back to entering a new rule in the free row.
        SelectFreeRow(true);
        ClearZeroBoxes();
    }
    ApplyProtocolRule();
}

// ---------------------------------------------------------------------------
// Rules of the controls

bool TFM_QosSetting::QosEnabled() const
{
    return CB_EnableQos->currentIndex() == ItemEnable;
}

void TFM_QosSetting::CB_EnableQosChange()
{
    // The enabling rule comes first. The protocol rule can then only narrow which of its boxes
    // stay usable.
    ApplyEnablingRule();
    ApplyProtocolRule();
}

void TFM_QosSetting::CB_ProtocolChange()
{
    ApplyProtocolRule();
}

void TFM_QosSetting::ApplyEnablingRule()
{
    const std::initializer_list<QWidget*> ruleControls = {
        CheckBox_Http, CheckBox_Automatic, Ed_QosName, CB_Priority, CB_Protocol, Ed_IpFrom1, Ed_IpTo1, Ed_PortFrom1,
        Ed_PortTo1,    Ed_IpFrom2,         Ed_IpTo2,   Ed_PortFrom2, Ed_PortTo2, LV_QosRulesUser, Btn_Add, Btn_Clear,
        Btn_Del};
    // An index other than Enable or Disable, such as -1 when the switch was never read, changes
    // nothing here.
    switch (CB_EnableQos->currentIndex()) {
    case ItemEnable:
        ScreenForm::setEnabled(ruleControls, true);
        Ed_ProtocolName->setEnabled(false);
        // Reapplies the recorded mode's buttons, turning Add or Delete back off where the blanket
        // enabling above was too wide.
        SetEntryMode(EntryMode, true);
        // The protocol decides which of its boxes can be used.
        ApplyProtocolRule();
        break;
    case ItemDisable:
        ScreenForm::setEnabled(ruleControls, false);
        Ed_ProtocolName->setEnabled(false);
        break;
    }
}

void TFM_QosSetting::ApplyProtocolRule()
{
    struct Rule {
        const char* number;  // null: unchanged
        bool numberBox;
        bool portBoxes;
    };
    // One row per protocol item gives the number written to the number box, whether the user may
    // edit it, and whether the port boxes are usable. 6, 17 and 1 are the IP protocol numbers of
    // TCP, UDP and ICMP. "Other" keeps whatever number is already in the box.
    static const Rule rules[] = {
        {"256", false, false},   // Any
        {"6", false, true},      // TCP
        {"17", false, true},     // UDP
        {"257", false, true},    // Both
        {"1", false, false},     // ICMP
        {nullptr, true, false},  // Other
    };
    const int protocol = CB_Protocol->currentIndex();
    // No item (-1) or an index past "Other" leaves every box unchanged.
    if (protocol < 0 || protocol > ProtocolOther)
        return;
    const Rule& rule = rules[protocol];
    if (rule.number)
        Ed_ProtocolName->setText(QLatin1String(rule.number));
    // While QoS is off every rule box stays disabled.
    const bool usable = QosEnabled();
    Ed_ProtocolName->setEnabled(usable && rule.numberBox);
    ScreenForm::setEnabled({Ed_PortFrom1, Ed_PortTo1, Ed_PortFrom2, Ed_PortTo2}, usable && rule.portBoxes);
}

void TFM_QosSetting::ApplyApModeRule()
{
    // Only a wireless client forces the switch. Otherwise the switch's enabled state is left as it
    // is.
    if (CB_ApMode->currentIndex() == ApWirelessClient) {
        CB_EnableQos->setCurrentIndex(ItemDisable);
        CB_EnableQos->setEnabled(false);
    }
    ApplyEnablingRule();
}

// ---------------------------------------------------------------------------
// "Add"

void TFM_QosSetting::SetRuleAccess(int item, int access)
{
    // Left out of the write as read-only items: the walked list keeps its
    // columns in item order only while every item stays a readable column
    // (the binding puts switched-off items first).
    RulesRequest->Request.VarList.Item(item).Access = access;
}

bool TFM_QosSetting::CheckRule()
{
    const QString name = Ed_QosName->text();
    const QString number = Ed_ProtocolName->text();
    bool isNumber = false;
    const int protocolNumber = number.toInt(&isNumber);
    if (!ScreenForm::passChecks(
            this,
            {
                {name.isEmpty(), "The Name field can not be blank.", "Warning", Ed_QosName},
                {name.startsWith(QLatin1Char(' ')), "The first character can't be blank.", "Error", Ed_QosName},
                {!SharedChecks::plainText(name), "There are some invalid characters in the Name field.Please check it.",
                 "Warning", Ed_QosName},
                {number.isEmpty() || !isNumber || protocolNumber <= 0 || protocolNumber > kProtocolMaximum,
                 "Invalid Port.", "Warning", Ed_ProtocolName},
                {Ed_IpFrom1->text().isEmpty() || Ed_IpFrom1->text() == kNoAddress, "Invalid IP address!", "Warning",
                 Ed_IpFrom1},
            },
            false))
        return false;
    if (!ScreenForm::passChecks(
            this, {{!SharedChecks::hostAddress(Ed_IpFrom1->text()), "Invalid IP address!", "Warning", Ed_IpFrom1}},
            true))
        return false;

    // An empty end takes the start address, making a one-address range of size 1.
    if (Ed_IpTo1->text().isEmpty())
        Ed_IpTo1->setText(Ed_IpFrom1->text());
    const QString start = Ed_IpFrom1->text();
    const QString end = Ed_IpTo1->text();
    if (!ScreenForm::passChecks(this, {{end == kNoAddress, "Invalid IP address!", "Warning", Ed_IpTo1}}, false) ||
        !ScreenForm::passChecks(this, {{!SharedChecks::hostAddress(end), "Invalid IP address!", "Warning", Ed_IpTo1}},
                                true) ||
        !ScreenForm::passChecks(
            this,
            {
                {addressValue(end) < addressValue(start), "Invalid IP address Range!", "Warning", Ed_IpTo1},
                {SharedChecks::networkOf(start, kHostMask) != SharedChecks::networkOf(end, kHostMask),
                 "Invalid IP address Range!", "Warning", Ed_IpTo1},
            },
            false))
        return false;
    // The last fields 5 and 9 store "5".
    Ed_HostOneIpRange->setText(QString::number(addressRangeSize(start, end)));

    // TCP, UDP and Both check both hosts' ports. Any other protocol marks all six port items
    // read-only, so the write leaves them out.
    switch (CB_Protocol->currentIndex()) {
    case ProtocolTcp:
    case ProtocolUdp:
    case ProtocolBoth:
        if (!CheckPorts(Ed_PortFrom1, Ed_PortTo1, Ed_HostOnePortRange, ColHostOnePortStart) ||
            !CheckPorts(Ed_PortFrom2, Ed_PortTo2, Ed_HostTowPortRange, ColHostTwoPortStart))
            return false;
        break;
    default:
        for (int item : {ColHostOnePortStart, ColHostOnePortEnd, ColHostOnePortRange, ColHostTwoPortStart,
                         ColHostTwoPortEnd, ColHostTwoPortRange})
            SetRuleAccess(item, VT_ACCESS_READONLY);
        break;
    }
    // Host 2 is optional and is checked last.
    return CheckHostTwo();
}

// One host's ports; items startItem, +1 and +2 are its start, end and range.
bool TFM_QosSetting::CheckPorts(VtEdit* from, VtEdit* to, VtEdit* sizeBox, int startItem)
{
    const int endItem = startItem + 1;
    const int rangeItem = startItem + 2;
    // An empty start leaves the start and range items out of the write. The end may still be given
    // on its own.
    if (from->text().isEmpty()) {
        SetRuleAccess(startItem, VT_ACCESS_READONLY);
        SetRuleAccess(rangeItem, VT_ACCESS_READONLY);
    } else {
        SetRuleAccess(startItem, VT_ACCESS_READWRITE);
        if (!ScreenForm::passChecks(this, {{!isPort(from->text()), "Invalid port!", "Warning", from}}, false))
            return false;
    }
    // An empty end copies the start, making a single-port range of size 1.
    if (to->text().isEmpty() && !from->text().isEmpty())
        to->setText(from->text());
    if (to->text().isEmpty()) {
        SetRuleAccess(endItem, VT_ACCESS_READONLY);
        SetRuleAccess(rangeItem, VT_ACCESS_READONLY);
    } else {
        SetRuleAccess(endItem, VT_ACCESS_READWRITE);
        if (!ScreenForm::passChecks(this, {{!isPort(to->text()), "Invalid port!", "Warning", to}}, false))
            return false;
    }
    // With both ends given, the end must not be below the start. The range is then written: 80 to
    // 88 stores "9".
    if (!from->text().isEmpty() && !to->text().isEmpty()) {
        if (!ScreenForm::passChecks(
                this, {{to->text().toInt() < from->text().toInt(), "Invalid Port Range!", "Warning", to}}, false))
            return false;
        SetRuleAccess(rangeItem, VT_ACCESS_READWRITE);
        sizeBox->setText(QString::number(portRangeSize(from->text(), to->text())));
    }
    return true;
}

bool TFM_QosSetting::CheckHostTwo()
{
    const QString start = Ed_IpFrom2->text();
    // An empty start leaves host 2's start and range out of the write.
    if (start.isEmpty()) {
        SetRuleAccess(ColHostTwoIpStart, VT_ACCESS_READONLY);
        SetRuleAccess(ColHostTwoIpRange, VT_ACCESS_READONLY);
    } else {
        SetRuleAccess(ColHostTwoIpStart, VT_ACCESS_READWRITE);
        if (!ScreenForm::passChecks(
                this, {{!SharedChecks::hostAddress(start), "Invalid IP address!", "Warning", Ed_IpFrom2}}, true))
            return false;
    }
    // As for host 1, an empty end copies the start.
    if (Ed_IpTo2->text().isEmpty() && !start.isEmpty())
        Ed_IpTo2->setText(start);
    const QString end = Ed_IpTo2->text();
    if (end.isEmpty()) {
        SetRuleAccess(ColHostTwoIpEnd, VT_ACCESS_READONLY);
        SetRuleAccess(ColHostTwoIpRange, VT_ACCESS_READONLY);
    } else {
        SetRuleAccess(ColHostTwoIpEnd, VT_ACCESS_READWRITE);
        if (!ScreenForm::passChecks(
                this, {{!SharedChecks::hostAddress(end), "Invalid IP address!", "Warning", Ed_IpTo2}}, true))
            return false;
    }
    // Host 2 gets the same order and network checks as host 1, and its size is stored only when
    // both ends pass.
    if (!start.isEmpty() && !end.isEmpty()) {
        if (!ScreenForm::passChecks(
                this,
                {
                    {addressValue(end) < addressValue(start), "Invalid IP address Range!", "Warning", Ed_IpTo2},
                    {SharedChecks::networkOf(start, kHostMask) != SharedChecks::networkOf(end, kHostMask),
                     "Invalid IP address Range!", "Warning", Ed_IpTo2},
                },
                false))
            return false;
        SetRuleAccess(ColHostTwoIpRange, VT_ACCESS_READWRITE);
        Ed_HostTowIpRange->setText(QString::number(addressRangeSize(start, end)));
    }
    return true;
}

void TFM_QosSetting::Btn_AddClick()
{
    // CheckRule also decides which items the write includes and fills in the range sizes.
    if (!CheckRule())
        return;
    // Every rule written by Add is written with the state Enable.
    CB_QosRulesState->setCurrentIndex(ItemEnable);
    ShowBusyNote();
    try {
        // The QoS switch is written first. A failure is reported, and the rule is still written.
        QosStatusRequest->Save(true, true);
    } catch (const std::exception& e) {
        ShowStatus(QString::fromUtf8(e.what()));
    }
    // Shown first: a write that fails at once leaves its own text.
    ShowStatus(QStringLiteral("Adding QOS!"));
    // The row LB_Index names, read again once written; the completion closes
    // the note.
    ListRefresh::start(RulesRequest, true);
    // Puts every item from the state column to the last range column back to read-write, ready for
    // the next check. The index column is not changed.
    for (int item = ColState; item <= ColHostTwoPortRange; ++item)
        SetRuleAccess(item, VT_ACCESS_READWRITE);
}

void TFM_QosSetting::ShowBusyNote()
{
    // Destroyed by TFM_Waiting::finishBusyNote when the writes are done.
    auto* note = new TFM_Waiting;
    // The note is centred like this dialog and stays until a write's end closes it.
    ScreenForm::centreOnMainWindow(note);
    note->showBusyNote(this, QStringLiteral("Please wait..."), QStringLiteral("The settings are saving now."));
}

// ---------------------------------------------------------------------------
// "Delete"

void TFM_QosSetting::Btn_DelClick()
{
    // Without a selected entry there is nothing to delete.
    const int entry = LV_QosRulesUser->selectedRow();
    if (entry < 0)
        return;
    const QString name = LV_QosRulesUser->cell(entry, 0);
    // Column 0 of the entry list holds the rule name.
    if (!Dialogs::confirm(this, QStringLiteral("Are you sure you want to delete ") + name + QLatin1Char('?'),
                          QStringLiteral("Warning")))
        return;
    bool deleted = false;
    try {
        // Writes Ed_QosRuleDel, which the list click filled with the rule's index. The later rules
        // then move up on the device.
        deleted = RuleDeleteRequest->Save(true, true);
    } catch (const std::exception& e) {
        ShowStatus(QString::fromUtf8(e.what()));
    }
    // An exception leaves deleted false, so "Delete Fail!" replaces the exception's text.
    if (!deleted) {
        ShowStatus(QStringLiteral("Delete Fail!"));
        return;
    }
    // Shown first: a walk that fails at once leaves its own text.
    ShowStatus(QStringLiteral("Delete OK!"));
    // The rows moved up, so the table is walked again to rebuild the entries and EntryRows_.
    WalkRules();
}

// ---------------------------------------------------------------------------
// "Save"

void TFM_QosSetting::Btn_ApplyClick()
{
    // Each path below enables the form again, either directly or through the walk SaveEnabled
    // starts.
    setEnabled(false);
    Btn_Apply->setEnabled(false);
    // The warning only informs the user. The save goes on either way.
    bool anyChecked = false;
    for (int entry = 0; entry < LV_QosRulesUser->rowCount(); ++entry)
        anyChecked = anyChecked || LV_QosRulesUser->isChecked(entry);
    if (!CheckBox_Http->isChecked() && !CheckBox_Automatic->isChecked() && !anyChecked)
        Dialogs::messageBox(this,
                            QStringLiteral("All traffic will be treated as priority of 'Best Effort'\nbecause of "
                                           "priority classifier specified and empty rule table."),
                            QStringLiteral("Warning"));
    // Disable writes only the switch. The classifiers and rule states are written only while QoS
    // is enabled.
    switch (CB_EnableQos->currentIndex()) {
    case ItemEnable:
        SaveEnabled();
        return;
    case ItemDisable: {
        bool written = false;
        try {
            written = QosStatusRequest->Save(true, true);
        } catch (const std::exception& e) {
            ShowStatus(QString::fromUtf8(e.what()));
        }
        Btn_Apply->setEnabled(true);
        setEnabled(true);
        // An exception also ends in "Set Error!", which replaces its text.
        ShowStatus(written ? QStringLiteral("Set OK!") : QStringLiteral("Set Error!"));
        return;
    }
    default:
        // The switch was never read: nothing to write.
        Btn_Apply->setEnabled(true);
        setEnabled(true);
        return;
    }
}

void TFM_QosSetting::SaveEnabled()
{
    auto step = [this](auto&& work) { return ScreenForm::guarded(StatusBar, work); };
    // The state request is rebuilt for every save, because the rules and their indexes can change
    // with each walk.
    step([this] {
        BuildStateList();
        return StateRequest->Load();
    });
    // Anything but one loaded row, including a null list when the build failed, ends the save with
    // the form enabled.
    if (!StateList || StateList->rowCount() != 1) {
        setEnabled(true);
        Btn_Apply->setEnabled(true);
        return;
    }
    StateList->setSelectedRow(-1);
    // Box i holds the state of entry i, and so of table row EntryRows_[i].
    for (size_t i = 0; i < StateBoxes.size(); ++i)
        StateBoxes[i]->setCurrentIndex(LV_QosRulesUser->isChecked(static_cast<int>(i)) ? ItemEnable : ItemDisable);
    // The state request's BeforeSave opens the busy note. Every write is made
    // whatever the one before it gave.
    const bool states = step([this] { return StateRequest->Save(true, true); });
    // The switch and the classifiers are written after the states.
    const bool status = step([this] { return QosStatusRequest->Save(true, true); });
    const bool classifiers = step([this] { return ClassifierRequest->Save(true, true); });
    // Closes the note that the state request's BeforeSave opened.
    TFM_Waiting::finishBusyNote(this);
    ShowStatus(states && status && classifiers ? QStringLiteral("Set OK!") : QStringLiteral("Set Error!"));
    // Only when no entry is selected does the table get walked again to show the device's states.
    // With an entry selected, the selection and entry boxes stay as they are.
    if (EntryMode == ModeSelected) {
        // The rule being edited keeps the state just written when it is
        // added again.
        SetRuleAccess(ColState, VT_ACCESS_READONLY);
        setEnabled(true);
        Btn_Apply->setEnabled(true);
    } else {
        WalkRules();
    }
}

void TFM_QosSetting::DestroyStateList()
{
    // Deleting a null pointer does nothing, so the first call, before any save, is harmless.
    delete StateRequest;
    StateRequest = nullptr;
    for (QComboBox* box : StateBoxes)
        delete box;
    StateBoxes.clear();
    delete StateList;
    StateList = nullptr;
}

void TFM_QosSetting::BuildStateList()
{
    // The request goes first: it hands its boxes back before they go.
    DestroyStateList();
    StateList = ListRefresh::newReportList(this, "StateList", {});
    StateList->hide();

    // Item i is the state of the row entry i of the rule list was read from.
    VtSNMPVarList states;
    states.ItemType = MVT_SV;
    for (size_t i = 0; i < EntryRows_.size(); ++i) {
        VtSNMPVarItem item;
        // An index cell of "3" gives the state column OID followed by ".3", addressing that row's
        // state alone.
        item.Oid = std::string(kStateColumnOid) + "." +
                   LV_QosRules->cell(EntryRows_[i], ColIndex).toStdString();
        // Names are numbered from 1: entry 0 becomes "dot11QosRulesState1".
        item.Name = "dot11QosRulesState" + std::to_string(i + 1);
        item.Syntax = VT_SYNTAX_INTEGER;
        item.Access = VT_ACCESS_READWRITE;
        item.OptionList = &QosOptSwitch;
        states.Add(item);
    }
    StateRequest = ScreenForm::newBlockingRequest(this, states, kTimeout, StatusBar);
    // The busy note opens just before the states are written. SaveEnabled closes it after its last
    // write.
    StateRequest->BeforeSave = [this] { ShowBusyNote(); };
    StateRequest->BindListView(StateList);
    // Boxes are bound by item number, so StateBoxes[i] always holds item i.
    for (int i = 0; i < states.Count(); ++i) {
        QComboBox* box = ScreenForm::newList(this, "StateBox");
        box->hide();
        StateRequest->BindComboBox(i, box);
        StateBoxes.push_back(box);
    }
}

// ---------------------------------------------------------------------------
// Closing and status texts

void TFM_QosSetting::reject()
{
    // Escape and the dialog's own closing go through reject. Both are refused until the first walk
    // has ended.
    if (!MayClose)
        return;
    QDialog::reject();
}

void TFM_QosSetting::closeEvent(QCloseEvent* event)
{
    // Closing the window is refused the same way while MayClose is false.
    if (!MayClose) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFM_QosSetting::ShowStatus(const QString& text)
{
    // Panel 0 is also where RulesRequest logs, so a later message replaces the text shown here.
    StatusBar->setPanelText(0, text);
}
