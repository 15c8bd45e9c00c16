#pragma once
// Advanced \ Qos Setting: the access point's traffic prioritisation. A
// switch, two priority classifiers (HTTP, automatic) and a table of up to 64
// rules, each giving traffic between two hosts or address ranges, for a
// protocol and optional port ranges, one of four priorities.
//
// The device keeps its rules in rows 1 to n of a 64-row table (a row is in
// use when its name is not empty). The table is walked asynchronously into
// the hidden LV_QosRules; the rules in use are listed in LV_QosRulesUser
// with a check box each, which is the rule's enabled state. After every walk
// the rule boxes describe the first free row, so "Add" writes a new rule
// there; clicking a listed rule loads its row, and "Add" then changes it in
// place. "Save" writes the check boxes of all listed rules at once, through a
// request built for exactly those rules, then the switch and the classifiers.
//
// The dialog cannot be closed until the first walk has ended. In
// wireless-client mode QoS reads "Disable" and is locked, and every rule
// control is disabled.

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class VtEdit;
class VtListView;
class VtSNMPRequest2Edits;
class VtStatusBar;
struct VtSNMPError;

class TFM_QosSetting : public QDialog {
    Q_OBJECT

public:
    // Items of CB_EnableQos, CB_QosRulesState and the state boxes.
    enum { ItemDisable = 0, ItemEnable = 1 };
    // Item of CB_ApMode in which QoS cannot be used.
    enum { ApWirelessClient = 3 };
    // Items of CB_Protocol.
    enum { ProtocolAny = 0, ProtocolTcp, ProtocolUdp, ProtocolBoth, ProtocolIcmp, ProtocolOther };
    // Items of the rules table (columns of LV_QosRules).
    enum {
        ColIndex = 0,
        ColState,
        ColName,
        ColPriority,
        ColProtocol,
        ColProtocolType,
        ColHostOneIpStart,
        ColHostOneIpEnd,
        ColHostOneIpRange,
        ColHostOnePortStart,
        ColHostOnePortEnd,
        ColHostOnePortRange,
        ColHostTwoIpStart,
        ColHostTwoIpEnd,
        ColHostTwoIpRange,
        ColHostTwoPortStart,
        ColHostTwoPortEnd,
        ColHostTwoPortRange,
    };
    // Entry modes: a new rule for the next free row; a listed rule selected
    // (1, and 2 at opening, alike); every row in use.
    enum { ModeNew = 0, ModeSelected = 1, ModeOpening = 2, ModeFull = 3 };
    static constexpr int MaxRules = 64;

    explicit TFM_QosSetting(QWidget* owner = nullptr);
    ~TFM_QosSetting() override;

    // "Qos"
    QComboBox* CB_EnableQos;
    // "Priority Classifiers"
    QCheckBox* CheckBox_Http;
    QCheckBox* CheckBox_Automatic;
    // "Add QoS Rule"
    VtEdit* Ed_QosName;
    QComboBox* CB_Priority;
    QComboBox* CB_Protocol;
    VtEdit* Ed_ProtocolName;  // the IP protocol number
    VtEdit* Ed_IpFrom1;
    VtEdit* Ed_IpTo1;
    VtEdit* Ed_PortFrom1;
    VtEdit* Ed_PortTo1;
    VtEdit* Ed_IpFrom2;
    VtEdit* Ed_IpTo2;
    VtEdit* Ed_PortFrom2;
    VtEdit* Ed_PortTo2;
    QPushButton* Btn_Add;    // "Add"
    QPushButton* Btn_Clear;  // "Clear"
    QPushButton* Btn_Del;    // "Delete"
    // "Qos Rules"
    VtListView* LV_QosRulesUser;
    QPushButton* Btn_Apply;  // "Save"
    VtStatusBar* StatusBar;

    // Hidden: they carry values between the requests and the logic.
    QComboBox* CB_ApMode;
    VtListView* LV_QosRules;  // every row of the rules table, as walked
    QLabel* LB_Index;         // index of the row being edited
    QComboBox* CB_QosRulesState;
    VtEdit* Ed_HostOneIpRange;    // the four range sizes
    VtEdit* Ed_HostOnePortRange;
    VtEdit* Ed_HostTowIpRange;
    VtEdit* Ed_HostTowPortRange;
    VtEdit* Ed_QosRuleDel;  // the row index to delete

    // Built at each "Save" for the rules listed then: the states of their
    // rows as one fixed list, walked into StateList and written from one
    // hidden box per rule.
    VtListView* StateList = nullptr;
    std::vector<QComboBox*> StateBoxes;

    VtSNMPRequest2Edits* ApModeRequest;
    VtSNMPRequest2Edits* QosStatusRequest;
    VtSNMPRequest2Edits* ClassifierRequest;
    VtSNMPRequest2Edits* RuleDeleteRequest;
    VtSNMPRequest2Edits* RulesRequest;  // asynchronous
    VtSNMPRequest2Edits* StateRequest = nullptr;

    int RuleCount = 0;              // entries of LV_QosRulesUser
    int EntryMode = ModeOpening;
    bool MayClose = true;           // cleared at opening until the first walk has ended

    void CB_EnableQosChange();
    void CB_ProtocolChange();
    void Btn_AddClick();
    void Btn_ClearClick();
    void Btn_DelClick();
    void Btn_ApplyClick();
    void LV_QosRulesUserClick();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    void FormCreate();
    void BindRulesTable();

    void RulesWalkDone(VtSNMPError& result);
    void RulesWriteDone(VtSNMPError& result);

    // LV_QosRulesUser from the rows in use; EntryRows_ maps its entries to
    // rows of LV_QosRules.
    void RebuildUserList();
    // The first row of LV_QosRules whose name is empty, or -1.
    int FreeRow() const;
    // ModeNew with the free row selected when a rule can be added, ModeFull
    // otherwise.
    void SelectFreeRow(bool applyButtons);
    void SetEntryMode(int mode, bool applyButtons);
    // Empties the address and port boxes that hold the device's "none".
    void ClearZeroBoxes();

    void ApplyEnablingRule();
    void ApplyProtocolRule();
    void ApplyApModeRule();
    bool QosEnabled() const;

    bool CheckRule();
    bool CheckPorts(VtEdit* from, VtEdit* to, VtEdit* sizeBox, int startItem);
    bool CheckHostTwo();
    void SetRuleAccess(int item, int access);

    void SaveEnabled();
    void BuildStateList();
    void DestroyStateList();
    void ShowBusyNote();
    void WalkRules();

    void ShowStatus(const QString& text);

    std::vector<int> EntryRows_;
};

// The open QoS screen, or null. Advanced > QoS opens it through
// openScreen<TFM_QosSetting, FM_QosSetting> (ScreenLauncher.h).
inline TFM_QosSetting* FM_QosSetting = nullptr;
