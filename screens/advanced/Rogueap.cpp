/*
 * Shows the access points that the device's survey has found and lets the user reclassify them.
 * The survey table is walked asynchronously into the hidden AP_ListView, and RebuildList copies
 * the rows whose type matches the chosen filter into the checkable AP_UserListView. "Detect"
 * writes the refresh scalar through the asynchronous RefreshRequest. Its completion starts the
 * survey walk, and the walk's completion rebuilds the list, unlocks the controls and ends the wait
 * note. Each "Set as" button writes the survey index of every checked entry through a blocking
 * one-variable request and then runs the same refresh-and-walk cycle; "Save" does what "Set as
 * Valid" or "Set as Rogue" does, after recording the chosen new-node policy. The dialog refuses to
 * close until the first walk has ended.
 */
#include "Rogueap.h"

#include "Dialogs.h"
#include "ListRefresh.h"
#include "ScreenForm.h"
#include "VtEdit.h"
#include "VtListView.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"
#include "Wait.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Values and labels of the refresh scalar. Item 1, "refresh", is the one StartRefresh selects in
// CB_Refresh through kRefreshItem. Each option table here ends with a null label.
const VtOptionPair RogueRefreshTable[] = {
    {0, "nothing"},
    {1, "refresh"},
    {0, nullptr},
};
const VtOptionList RogueOptRefresh(RogueRefreshTable);

// Device codes and their labels for the survey's mode column. The codes are not in label order, so
// they cannot be read as item positions.
const VtOptionPair RogueModeTable[] = {
    {2, "N"},
    {1, "G"},
    {4, "B"},
    {0, nullptr},
};
const VtOptionList RogueOptMode(RogueModeTable);

// The labels are the filter texts: the lower-case items of CB_OperatorType.
const VtOptionPair RogueTypeTable[] = {
    {1, "new"},
    {2, "valid"},
    {3, "neighborhood"},
    {4, "rogue"},
    {0, nullptr},
};
const VtOptionList RogueOptType(RogueTypeTable);

const VtOptionPair RogueStatusTable[] = {
    {2, "up"},
    {1, "down"},
    {0, nullptr},
};
const VtOptionList RogueOptStatus(RogueStatusTable);

// Shared by both new-node policy variables in RoguePolicyVars.
const VtOptionPair RoguePolicyTable[] = {
    {0, "Disable"},
    {1, "Enable"},
    {0, nullptr},
};
const VtOptionList RogueOptPolicy(RoguePolicyTable);

// Scalar list: "refresh" makes the device scan and rebuild its survey.
const VtSNMPVariable RogueRefreshVars[] = {
    {VT_DEVICE_ROOT ".3.4.4.1", "dot11RogueApSurveyRefresh", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &RogueOptRefresh},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Table, one index column; the columns of AP_ListView in this order.
const VtSNMPVariable RogueSurveyVars[] = {
    {VT_DEVICE_ROOT ".3.4.4.4.1.1", "dot11RogueApSurveyIndex", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS, nullptr},
    {VT_DEVICE_ROOT ".3.4.4.4.1.3", "dot11RogueApSurveyChannel", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".3.4.4.4.1.5", "dot11RogueApSurveyBssid", VT_SYNTAX_MACADDRESS, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".3.4.4.4.1.8", "dot11RogueApSurveyMode", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY, &RogueOptMode},
    {VT_DEVICE_ROOT ".3.4.4.4.1.9", "dot11RogueApSurveySsid", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".3.4.4.4.1.10", "dot11RogueApSurveyLastseem", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY,
     nullptr},
    {VT_DEVICE_ROOT ".3.4.4.4.1.11", "dot11RogueApSurveyType", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY, &RogueOptType},
    {VT_DEVICE_ROOT ".3.4.4.4.1.12", "dot11RogueApSurveyStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY,
     &RogueOptStatus},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Scalar lists: writing a row index of the survey moves that access point
// into the class.
const VtSNMPVariable RogueAddtoValidVars[] = {
    {VT_DEVICE_ROOT ".3.4.4.5", "dot11RogueApAddtoValid", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
const VtSNMPVariable RogueAddtoNeighborVars[] = {
    {VT_DEVICE_ROOT ".3.4.4.6", "dot11RogueApAddtoNeighbor", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
const VtSNMPVariable RogueAddtoRougeVars[] = {
    {VT_DEVICE_ROOT ".3.4.4.7", "dot11RogueApAddtoRouge", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
const VtSNMPVariable RogueAddtoNewVars[] = {
    {VT_DEVICE_ROOT ".3.4.4.8", "dot11RogueApAddtoNew", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Scalar list: what the device does with access points it has not seen before.
const VtSNMPVariable RoguePolicyVars[] = {
    {VT_DEVICE_ROOT ".3.4.4.9", "dot11RogueApAllNewNodesAsValid", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &RogueOptPolicy},
    {VT_DEVICE_ROOT ".3.4.4.10", "dot11RogueApUnknownAccessNodesAsRogue", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &RogueOptPolicy},
    {nullptr, nullptr, 0, 0, nullptr},
};
// Positions of the two variables in RoguePolicyVars. They are used both to bind the hidden check
// boxes and to pick the list item whose access "Save" changes.
constexpr int kPolicyValid = 0;
constexpr int kPolicyRogue = 1;

constexpr int kRogueTimeout = 10000;  // 100 s per try
// Position of "refresh" in RogueRefreshTable, selected in CB_Refresh before the refresh scalar is
// written.
constexpr int kRefreshItem = 1;       // "refresh"
// The lower case of the "All" item, so RebuildList(text.toLower()) treats that item as no filter
// at all.
const QString kAllFilter = QStringLiteral("all");
// The type label of value 1 in RogueTypeTable. RB_MarkAllClick checks the rows whose type cell
// equals it.
const QString kNewType = QStringLiteral("new");

}  // namespace

TFM_RogueAP::TFM_RogueAP(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FM_RogueAP"));
    BuildForm();
    FormCreate();
}

// Detaches the two asynchronous requests, whose completions call into this dialog, and closes any
// wait note left open by a cycle that has not ended.
TFM_RogueAP::~TFM_RogueAP()
{
    ListRefresh::detach({RefreshRequest, SurveyRequest});
    if (note_)
        TFM_Waiting::finishBusyNote(this);
}

void TFM_RogueAP::BuildForm()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));

    GroupBox1 = ScreenForm::newGroup(TabSheet1, "GroupBox1", QStringLiteral("AP List"));
    CB_OperatorType = ScreenForm::newList(GroupBox1, "CB_OperatorType");
    CB_OperatorType->addItems({QStringLiteral("All"), QStringLiteral("Valid"), QStringLiteral("Neighborhood"),
                               QStringLiteral("Rogue"), QStringLiteral("New")});
    // The last, zero-width "Index" column carries the survey row index that SetAs writes to the
    // device. RebuildList fills the other columns from the walk in the order shown.
    AP_UserListView = ListRefresh::newReportList(GroupBox1, "AP_UserListView",
                                                 {{"Type", 90},
                                                  {"Band ", 50},
                                                  {"CH", 40},
                                                  {"SSID", 100},
                                                  {"BSSID", 100},
                                                  {"Last Seen ", 150},
                                                  {"Status ", 60},
                                                  {"Index", 0}});
    AP_UserListView->setCheckBoxes(true);
    CheckBox_SelectAll = ScreenForm::newCheckBox(GroupBox1, "CheckBox_SelectAll", QStringLiteral("Select All"));
    // Stays disabled until a walk ends with at least one entry listed.
    CheckBox_SelectAll->setEnabled(false);

    Btn_Detect = ScreenForm::newButton(TabSheet1, "Btn_Detect", QStringLiteral("Detect"));
    Btn_SetValid = ScreenForm::newButton(TabSheet1, "Btn_SetValid", QStringLiteral("Set as Valid"));
    Btn_SetNeigh = ScreenForm::newButton(TabSheet1, "Btn_SetNeigh", QStringLiteral("Set as Neighborhood"));
    Btn_SetRogue = ScreenForm::newButton(TabSheet1, "Btn_SetRogue", QStringLiteral("Set as Rogue"));
    Btn_SetNew = ScreenForm::newButton(TabSheet1, "Btn_SetNew", QStringLiteral("Set as New"));
    RB_MarkAllValid =
        new QRadioButton(QStringLiteral("Mark All New Access Points as Valid Access Points "), TabSheet1);
    RB_MarkAllValid->setObjectName(QStringLiteral("RB_MarkAllValid"));
    // Valid is the default choice; SurveyLoadDone and CB_OperatorTypeChange return to it.
    RB_MarkAllValid->setChecked(true);
    RB_MarkAllRogue =
        new QRadioButton(QStringLiteral("Mark All New Access Points as Rogue Access Points "), TabSheet1);
    RB_MarkAllRogue->setObjectName(QStringLiteral("RB_MarkAllRogue"));
    Btn_Apply = ScreenForm::newButton(TabSheet1, "Btn_Apply", QStringLiteral("Save"));
    StatusBar = ScreenForm::newStatusBar(this);
    // Panel 0 holds every status text and also the survey's log.
    StatusBar->addPanel(50);

    // Hidden controls: AP_ListView receives every walked survey row, CB_Refresh holds the refresh
    // scalar, the four edits carry the index that each "Set as" request writes, and the two check
    // boxes hold the new-node policies.
    AP_ListView = new VtListView(this);
    AP_ListView->setObjectName(QStringLiteral("AP_ListView"));
    AP_ListView->hide();
    CB_Refresh = ScreenForm::newList(this, "CB_Refresh");
    CB_Refresh->hide();
    for (auto [edit, name] : {std::pair{&Ed_Valid, "Ed_Valid"}, std::pair{&Ed_Neigh, "Ed_Neigh"},
                              std::pair{&Ed_Rogue, "Ed_Rogue"}, std::pair{&Ed_New, "Ed_New"}}) {
        *edit = ScreenForm::newEdit(this, name, 0);
        (*edit)->hide();
    }
    for (auto [box, name] : {std::pair{&CheckBox_MarkAllValid, "CheckBox_MarkAllValid"},
                             std::pair{&CheckBox_MarkAllRogue, "CheckBox_MarkAllRogue"}}) {
        *box = ScreenForm::newCheckBox(this, name);
        (*box)->hide();
    }

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(CB_OperatorType);
    filterRow->addStretch(1);
    auto* group = new QVBoxLayout(GroupBox1);
    group->addLayout(filterRow);
    group->addWidget(AP_UserListView);
    group->addWidget(CheckBox_SelectAll);

    QHBoxLayout* detectRow = ScreenForm::newButtonRow({Btn_Detect}, Qt::AlignLeft);
    QHBoxLayout* setRow =
        ScreenForm::newButtonRow({Btn_SetValid, Btn_SetNeigh, Btn_SetRogue, Btn_SetNew}, Qt::AlignLeft);
    auto* marks = new QVBoxLayout;
    marks->addWidget(RB_MarkAllValid);
    marks->addWidget(RB_MarkAllRogue);
    auto* saveRow = new QHBoxLayout;
    saveRow->addLayout(marks);
    saveRow->addStretch(1);
    saveRow->addWidget(Btn_Apply, 0, Qt::AlignBottom);

    auto* page = new QVBoxLayout(TabSheet1);
    page->addLayout(detectRow);
    page->addWidget(GroupBox1);
    page->addLayout(setRow);
    page->addLayout(saveRow);
    PageControl1->addTab(TabSheet1, QStringLiteral("Wireless Intrusion Protection"));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addWidget(PageControl1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addLayout(body);
    outer->addWidget(StatusBar);

    ScreenForm::setTabOrder({Btn_Detect, CB_OperatorType, AP_UserListView, CheckBox_SelectAll, Btn_SetValid,
                             Btn_SetNeigh, Btn_SetRogue, Btn_SetNew, RB_MarkAllValid, RB_MarkAllRogue, Btn_Apply});
    ScreenForm::fixDialogFrame(this, QStringLiteral("Advanced \\ Intrusion"));
    ScreenForm::centreOnMainWindow(this);
    Btn_Detect->setFocus();

    connect(Btn_Detect, &QPushButton::clicked, this, &TFM_RogueAP::Btn_DetectClick);
    connect(Btn_SetValid, &QPushButton::clicked, this, &TFM_RogueAP::Btn_SetValidClick);
    connect(Btn_SetNeigh, &QPushButton::clicked, this, &TFM_RogueAP::Btn_SetNeighClick);
    connect(Btn_SetRogue, &QPushButton::clicked, this, &TFM_RogueAP::Btn_SetRogueClick);
    connect(Btn_SetNew, &QPushButton::clicked, this, &TFM_RogueAP::Btn_SetNewClick);
    connect(Btn_Apply, &QPushButton::clicked, this, &TFM_RogueAP::Btn_ApplyClick);
    // activated fires only on a user's choice, so the setCurrentIndex calls elsewhere neither
    // rebuild the list nor touch LastFilter.
    connect(CB_OperatorType, &QComboBox::activated, this, &TFM_RogueAP::CB_OperatorTypeChange);
    // Both radio buttons run the same handler, whichever one is clicked.
    connect(RB_MarkAllValid, &QRadioButton::clicked, this, &TFM_RogueAP::RB_MarkAllClick);
    connect(RB_MarkAllRogue, &QRadioButton::clicked, this, &TFM_RogueAP::RB_MarkAllClick);
    connect(CheckBox_SelectAll, &QCheckBox::clicked, this, &TFM_RogueAP::CheckBox_SelectAllClick);
}

void TFM_RogueAP::FormCreate()
{
    // Every request exists whatever fails below, so no handler meets a
    // missing one.
    RefreshRequest =
        ListRefresh::newRequest(this, VtSNMPVarList(RogueRefreshVars, SVT_SV), kRogueTimeout, true,
                                [this](VtSNMPRequest2Controls* s, VtSNMPError& r) { RefreshSaveDone(s, r); });
    SurveyRequest =
        ListRefresh::newRequest(this, VtSNMPVarList(RogueSurveyVars, MVT_UMV, 1), kRogueTimeout, false,
                                [this](VtSNMPRequest2Controls* s, VtSNMPError& r) { SurveyLoadDone(s, r); });
    // A refused write shows in the bar; the remaining entries are still written.
    auto blocking = [this](const VtSNMPVariable* vars) {
        return ScreenForm::newBlockingRequest(this, VtSNMPVarList(vars, SVT_SV), kRogueTimeout, StatusBar);
    };
    AddtoValidRequest = blocking(RogueAddtoValidVars);
    AddtoNeighRequest = blocking(RogueAddtoNeighborVars);
    AddtoRogueRequest = blocking(RogueAddtoRougeVars);
    AddtoNewRequest = blocking(RogueAddtoNewVars);
    PolicyRequest = blocking(RoguePolicyVars);

    // Cleared before the walk starts. SurveyLoadDone sets it again, or the catch below does if the
    // walk never starts.
    MayClose = false;
    try {
        RefreshRequest->BindComboBox(0, CB_Refresh);
        SurveyRequest->BindListView(AP_ListView);
        SurveyRequest->SetLogTarget(StatusBar->panel(0));
        ShowStatus(QStringLiteral("Refresh..."));
        // The walk runs asynchronously, and its result comes to SurveyLoadDone.
        ListRefresh::start(SurveyRequest, false);
    } catch (const std::exception& e) {
        // Nothing is walked: nothing will end the wait for the first walk.
        ShowStatus(QString::fromStdString(e.what()));
        MayClose = true;
    }
    // A failure here leaves the walk running, so closing is still governed by it.
    try {
        AddtoValidRequest->BindFormatted(0, QStringLiteral("%s"), Ed_Valid);
        AddtoNeighRequest->BindFormatted(0, QStringLiteral("%s"), Ed_Neigh);
        AddtoRogueRequest->BindFormatted(0, QStringLiteral("%s"), Ed_Rogue);
        AddtoNewRequest->BindFormatted(0, QStringLiteral("%s"), Ed_New);
        // Each of the four one-variable requests is loaded once before it is first used.
        for (VtSNMPRequest2Edits* r : {AddtoValidRequest, AddtoNeighRequest, AddtoRogueRequest, AddtoNewRequest})
            r->Load();
        PolicyRequest->BindControl(kPolicyValid, CheckBox_MarkAllValid);
        PolicyRequest->BindControl(kPolicyRogue, CheckBox_MarkAllRogue);
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }
    // Selecting an item from code does not emit activated, so LastFilter is set by hand to the
    // item's text. The user's first choice is compared with it.
    CB_OperatorType->setCurrentIndex(FilterAll);
    LastFilter = QStringLiteral("All");
}

// ---------------------------------------------------------------------------
// Completions

void TFM_RogueAP::SurveyLoadDone(VtSNMPRequest2Controls*, VtSNMPError& result)
{
    if (result.Code != 0) {
        ShowStatus(QString::fromStdString(result.Message));
        // The controls a scan or a reclassification locked come back, so that
        // the user can try again; the list keeps what it showed.
        SetControlsEnabled(true);
        CheckBox_SelectAll->setEnabled(AP_UserListView->rowCount() > 0);
    } else {
        // On success every walked entry is shown, whatever filter was shown before. Every caller
        // resets the filter box to "All" to match.
        RebuildList(kAllFilter);
        SetControlsEnabled(true);
        RB_MarkAllValid->setChecked(true);
        // SetControlsEnabled(true) also enables the select-all box, so it is set again from the
        // row count; an empty survey leaves it disabled.
        CheckBox_SelectAll->setEnabled(AP_UserListView->rowCount() > 0);
        CheckBox_SelectAll->setChecked(false);
        ShowStatus(QStringLiteral("Get OK!"));
    }
    // Ends the wait note that StartRefresh opened, if there is one.
    if (note_)
        TFM_Waiting::finishBusyNote(this);
    // Also set on failure, so a failed first walk does not keep the dialog from closing.
    MayClose = true;
}

// Completion of the refresh write that StartRefresh started.
void TFM_RogueAP::RefreshSaveDone(VtSNMPRequest2Controls*, VtSNMPError& result)
{
    if (result.Code == 0) {
        // The device has rebuilt its survey: walk it now.
        ShowStatus(QStringLiteral("Refresh...!"));
        // The controls stay locked and the note stays up until SurveyLoadDone ends the cycle.
        ListRefresh::start(SurveyRequest, false);
        return;
    }
    // On failure the cycle ends here. No walk follows, so the controls and the note are restored
    // now.
    SetControlsEnabled(true);
    ShowStatus(QString::fromStdString(result.Message));
    if (note_)
        TFM_Waiting::finishBusyNote(this);
}

// ---------------------------------------------------------------------------
// Commands

void TFM_RogueAP::Btn_DetectClick()
{
    // Set before the scan so that the box matches the unfiltered list SurveyLoadDone will show.
    CB_OperatorType->setCurrentIndex(FilterAll);
    StartRefresh(QStringLiteral("The device is scanning."));
}

// Starts the cycle shared by Detect, Set as and Save. It locks every command, shows a wait note
// whose second line is the given text, then selects "refresh" and writes it. RefreshSaveDone and
// SurveyLoadDone later undo the lock and the note.
void TFM_RogueAP::StartRefresh(const QString& second)
{
    SetControlsEnabled(false);
    // A new note is made for each cycle, and the completions finish it.
    note_ = new TFM_Waiting;
    ScreenForm::centreOnMainWindow(note_);
    note_->showBusyNote(this, QStringLiteral("Please wait..."), second);
    CB_Refresh->setCurrentIndex(kRefreshItem);
    ListRefresh::start(RefreshRequest, true);
}

void TFM_RogueAP::Btn_SetValidClick()
{
    SetAs(AddtoValidRequest, Ed_Valid);
}

void TFM_RogueAP::Btn_SetNeighClick()
{
    SetAs(AddtoNeighRequest, Ed_Neigh);
}

void TFM_RogueAP::Btn_SetRogueClick()
{
    SetAs(AddtoRogueRequest, Ed_Rogue);
}

void TFM_RogueAP::Btn_SetNewClick()
{
    SetAs(AddtoNewRequest, Ed_New);
}

// Writes the survey index of each checked entry through the given one-variable request, one
// blocking save per entry, by placing the index in the edit bound to that request. Entries with an
// empty index cell are skipped. A failed save is reported, and the remaining entries are still
// written. Example: with the entries indexed 3 and 7 checked, Ed_Rogue holds 3 and is saved, then
// holds 7 and is saved.
void TFM_RogueAP::SetAs(VtSNMPRequest2Edits* request, VtEdit* edit)
{
    if (!AnyEntryChecked()) {
        Dialogs::messageBox(this, QStringLiteral("No entry click!"), QStringLiteral("Warning"));
        return;
    }
    for (int row = 0; row < AP_UserListView->rowCount(); ++row) {
        const QString index = AP_UserListView->cell(row, UserIndex);
        if (!AP_UserListView->isChecked(row) || index.isEmpty())
            continue;
        edit->setText(index);
        try {
            request->Save(true, true);
        } catch (const std::exception& e) {
            ShowStatus(QString::fromStdString(e.what()));
        }
    }
    // The visible list is emptied at once, since the classes it shows are out of date. The
    // rescan's walk fills it again.
    AP_UserListView->clearRows();
    StartRefresh(QStringLiteral("The settings are saving now."));
    // Reset after the refresh starts, so that the box matches the unfiltered list the walk will
    // show.
    CB_OperatorType->setCurrentIndex(FilterAll);
}

// "Save" classifies the checked entries as valid or rogue, according to the radio buttons. Before
// that it records the choice in the hidden policy boxes.
void TFM_RogueAP::Btn_ApplyClick()
{
    // With nothing checked, the view goes back to "All". It is rebuilt through
    // CB_OperatorTypeChange, because setCurrentIndex alone does not run that handler, and Valid is
    // chosen again.
    if (!AnyEntryChecked()) {
        Dialogs::messageBox(this, QStringLiteral("No entry click!"), QStringLiteral("Warning"));
        CB_OperatorType->setCurrentIndex(FilterAll);
        CB_OperatorTypeChange();
        RB_MarkAllValid->setChecked(true);
        return;
    }
    // The policy holders say what "Save" chose; the policies themselves are
    // not written from here.
    VtSNMPVarList& policies = PolicyRequest->Request.VarList;
    const bool rogue = RB_MarkAllRogue->isChecked();
    CheckBox_MarkAllRogue->setChecked(rogue);
    CheckBox_MarkAllValid->setChecked(!rogue);
    // Only the chosen policy's variable stays writable, and the other is marked invalid. Example:
    // with Rogue chosen, CheckBox_MarkAllRogue is checked, item kPolicyRogue becomes read-write,
    // item kPolicyValid becomes invalid, and the checked entries go to the rogue class.
    policies.Item(rogue ? kPolicyRogue : kPolicyValid).Access = VT_ACCESS_READWRITE;
    policies.Item(rogue ? kPolicyValid : kPolicyRogue).Access = VT_ACCESS_INVALID;
    if (rogue)
        Btn_SetRogueClick();
    else
        Btn_SetValidClick();
}

// Rebuilds the list from the item's lower-cased text, which matches the survey's type labels. For
// example, "Neighborhood" keeps the rows whose type cell reads "neighborhood".
void TFM_RogueAP::CB_OperatorTypeChange()
{
    const QString text = CB_OperatorType->currentText();
    RebuildList(text.toLower());
    const int item = CB_OperatorType->currentIndex();
    // The new-node choice can be changed only in the All and New views.
    const bool marks = item == FilterAll || item == FilterNew;
    RB_MarkAllValid->setEnabled(marks);
    RB_MarkAllRogue->setEnabled(marks);
    // Moving from one filter to another resets the choice to Valid; choosing the same item again
    // keeps it.
    if (text != LastFilter)
        RB_MarkAllValid->setChecked(true);
    LastFilter = text;
    CheckBox_SelectAll->setChecked(false);
}

// Either radio button checks every listed entry of type "new". Other entries keep their check
// state, and nothing is unchecked.
void TFM_RogueAP::RB_MarkAllClick()
{
    for (int row = 0; row < AP_UserListView->rowCount(); ++row)
        if (AP_UserListView->cell(row, UserType) == kNewType)
            AP_UserListView->setChecked(row, true);
}

// Checks or unchecks every listed row to match the box.
void TFM_RogueAP::CheckBox_SelectAllClick()
{
    const bool all = CheckBox_SelectAll->isChecked();
    for (int row = 0; row < AP_UserListView->rowCount(); ++row)
        AP_UserListView->setChecked(row, all);
}

// ---------------------------------------------------------------------------
// The list

void TFM_RogueAP::RebuildList(const QString& filter)
{
    // The visible list is rebuilt from the walked rows each time, and no check mark is carried
    // over.
    AP_UserListView->clearRows();
    for (int row = 0; row < AP_ListView->rowCount(); ++row) {
        const QStringList walked = AP_ListView->rowCells(row);
        // Any filter other than "all" must equal the walked type cell exactly. A row with too few
        // cells reads an empty string there and is dropped.
        if (filter != kAllFilter && walked.value(ColType) != filter)
            continue;
        // The cells are reordered into the visible columns, with the survey index last, in the
        // hidden column.
        AP_UserListView->addRow({walked.value(ColType), walked.value(ColBand), walked.value(ColChannel),
                                 walked.value(ColSsid), walked.value(ColBssid), walked.value(ColLastSeen),
                                 walked.value(ColStatus), walked.value(ColIndex)});
    }
}

// True when at least one listed row is checked; false for an empty list.
bool TFM_RogueAP::AnyEntryChecked() const
{
    for (int row = 0; row < AP_UserListView->rowCount(); ++row)
        if (AP_UserListView->isChecked(row))
            return true;
    return false;
}

// Locks or unlocks every command control together, select-all included. After unlocking,
// SurveyLoadDone sets select-all again from the row count.
void TFM_RogueAP::SetControlsEnabled(bool enabled)
{
    ScreenForm::setEnabled({Btn_Detect, Btn_SetValid, Btn_SetNeigh, Btn_SetRogue, Btn_SetNew, Btn_Apply,
                            CB_OperatorType, AP_UserListView, RB_MarkAllValid, RB_MarkAllRogue, CheckBox_SelectAll},
                           enabled);
}

void TFM_RogueAP::ShowStatus(const QString& text)
{
    StatusBar->setPanelText(0, text);
}

// ---------------------------------------------------------------------------
// Closing

void TFM_RogueAP::reject()
{
    // Escape, and any other reject, is ignored until the first walk has ended.
    if (!MayClose)
        return;
    QDialog::reject();
}

void TFM_RogueAP::closeEvent(QCloseEvent* event)
{
    // The window's close button is refused in the same way.
    if (!MayClose) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
