#pragma once
// Advanced \ Schedule: the wireless schedule switch and its rules. A rule
// gives one SSID (the primary one or one of seven secondary ones) the days
// and the time frame in which its radio service runs; there is at most one
// rule per SSID.
//
// Rules are not written as table rows: the device takes a command (name,
// days, times, SSID, state, overnight flag and the action "add" or "del",
// written together with the action last) and publishes the resulting rules
// in a read-only list, which the screen walks asynchronously into the hidden
// Schedule_ListView and shows, without its free rows, in User_ListView.
// Editing a listed rule deletes it first (a blocking "del") and adds it
// again. Each rule's state is a check box of the list, written for every
// listed rule at once by "Save" together with the schedule switch.
//
// The switch is a column without keys: its walk finds the device's instance,
// and the switch is written there. A command's outcome ("Save OK!", "Delete
// OK!" or "Save Fail!") is shown once the device has answered it and the
// list has been read again.

#include <QDialog>
#include <QString>

#include <initializer_list>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class VtEdit;
class VtListView;
class VtSNMPRequest2Controls;
class VtSNMPRequest2Edits;
class VtStatusBar;
struct VtSNMPError;

class TFM_Scheduling : public QDialog {
    Q_OBJECT

public:
    // Entry modes: what the rule boxes describe.
    enum { EntryNew = 0, EntryListed = 1, EntryStart = 2, EntryNoAdding = 3 };
    // Items of the switch and of the action.
    enum { ItemDisable = 0, ItemEnable = 1 };
    enum { ActionDel = 0, ActionAdd = 1 };
    // Columns of Schedule_ListView (the rule list as walked).
    enum { ColIndex = 0, ColName, ColDays, ColTimeFrame, ColWireless, ColSsidIndex, ColSsid, ColState, ColOvernight };
    // Columns of User_ListView.
    enum { EntryName = 0, EntrySsidIndex, EntrySsid, EntryDays, EntryTimeFrame, EntryWireless };
    static constexpr int kRuleSlots = 8;

    explicit TFM_Scheduling(QWidget* owner = nullptr);
    ~TFM_Scheduling() override;

    QTabWidget* PageControl1;  // one page, "Wireless Schedule Setting"
    QComboBox* CBox_ScheduleStatus;  // "Wrieless Schedule"

    // "Add Schedule Rule"
    QGroupBox* GroupBox1;
    QComboBox* Cbox_SchIndex;  // "Index": "Primary SSID", "SSID1" .. "SSID7"
    VtEdit* Ed_SchSsid;        // the chosen SSID's name, always disabled
    VtEdit* Ed_ScheduleName;
    QRadioButton* RB_Week;     // "All Week "
    QRadioButton* RB_Day;      // "Select Day(s)"
    QCheckBox* CheckBox_Sun;
    QCheckBox* CheckBox_Mon;
    QCheckBox* CheckBox_Tue;
    QCheckBox* CheckBox_Wed;
    QCheckBox* CheckBox_Thu;
    QCheckBox* CheckBox_Fri;
    QCheckBox* CheckBox_Sat;
    QCheckBox* CheckBox_AllDay;  // "All Day(s) - 24hrs"
    VtEdit* Ed_StartHour;
    VtEdit* Ed_StartMinute;
    VtEdit* Ed_EndHour;
    VtEdit* Ed_EndMinute;
    QCheckBox* chk_Over;  // "Overnight"
    QPushButton* Btn_Add;
    QPushButton* Btn_Clear;
    QPushButton* Btn_Del;  // "Delete"

    // "Schedule Rule List"
    QGroupBox* GroupBox2;
    VtListView* User_ListView;  // one entry per rule, checked when enabled
    QLabel* lbl_overshow;

    QPushButton* Btn_Apply;  // "Save"
    VtStatusBar* StatusBar;  // one panel

    // Hidden controls.
    VtListView* Schedule_ListView;  // the rule list as walked
    QLabel* LB_Index;               // its row index
    VtListView* LV_SSID;            // the SSID names, row k = SSID index k
    VtEdit* Ed_day;                 // the days mask as written
    VtEdit* Ed_StartTime;           // "HH:MM" as written
    VtEdit* Ed_EndTime;
    QComboBox* CB_ScheduleAction;   // "del", "add"
    VtEdit* Ed_ScheduleNodeStatus;  // the rule's state as written
    VtEdit* Ed_DeleteName;          // the name of the rule selected for deletion
    VtEdit* Ed_ScheduleSSIDIndex;   // the chosen SSID index as text
    QComboBox* CB_APMode;
    QComboBox* CB_NoteStatus[kRuleSlots];  // CB_NoteStatus1 .. CB_NoteStatus8: rows 1 to 8
    QComboBox* CB_Wireless;                // not bound

    // Requests.
    VtSNMPRequest2Edits* ApModeRequest;
    VtSNMPRequest2Edits* SsidRequest;      // walk of the SSID names
    VtSNMPRequest2Edits* SwitchRequest;    // walk of the schedule switch
    VtSNMPRequest2Edits* SwitchWrite;      // the switch at the instance the walk found
    VtSNMPRequest2Edits* CommandRequest;   // asynchronous; blocking for the delete step of an edit
    VtSNMPRequest2Edits* RuleListRequest;  // asynchronous walk into Schedule_ListView
    VtSNMPRequest2Edits* StatesRequest;    // the eight rule states

    // Form state.
    int RuleCount = 0;        // entries of User_ListView
    int EntryMode = EntryStart;
    int SelectedSsidIndex = -1;  // SSID index of the selected rule

    bool SwitchEnabled() const;

    void CBox_ScheduleStatusChange();
    void Cbox_SchIndexChange();
    void LV_SSIDClick();
    void RB_WeekClick();
    void RB_DayClick();
    void CheckBox_AllDayClick();
    void User_ListViewSelectItem(int row, bool selected);
    void Btn_AddClick();
    void Btn_ClearClick();
    void Btn_DelClick();
    void Btn_ApplyClick();

private:
    void BuildForm();
    void FormCreate();
    VtSNMPRequest2Edits* NewRequest(bool asynchronous, int timeout);

    // Completions.
    void RuleListDone(VtSNMPError& result);
    void CommandDone(VtSNMPError& result);
    void Walk();
    // Starts the asynchronous command write with this action.
    void WriteCommand(int action);

    // Rules.
    void ApplyEntryMode(int mode);
    void ApplySwitchRule();
    void ApplyDayRule();
    void ApplyAllDayRule();
    void ShowChosenSsid();
    void RebuildUserList();
    bool CheckRule();
    // The days mask as written: "0" for every day, else Sun 1 .. Sat 64 summed.
    QString DaysMask() const;
    // The command's time texts from the four boxes, or the times left out
    // for an all-day rule.
    void SetTimes();
    // The blocking "del" of the rule being edited, before its new "add".
    void DeleteEditedRule();
    void SetCommandAccess(std::initializer_list<int> items, int access);

    void ShowStatus(const QString& text);
    QCheckBox* DayBox(int day) const;  // 0 Sunday .. 6 Saturday

    std::string switchInstance_;  // OID of the switch as the last walk found it
    bool walkAgain_ = false;      // a walk was asked for while one ran
    QString afterWalk_;           // shown in place of "Get OK!" by the next walk's end
    int pendingCommand_ = -1;     // action of the command awaiting its answer
};

// The open Schedule screen, or null. Advanced > Schedule opens it through
// openScreen<TFM_Scheduling, FM_Scheduling> (ScreenLauncher.h).
inline TFM_Scheduling* FM_Scheduling = nullptr;
