#pragma once
// Advanced \  AP Array: the access point's membership in a group of access
// points that share settings. Whether it takes part, the array's name and
// password, its role (master, backup master or slave), which groups of
// settings the array synchronises (33 switches on five pages), the arrays in
// reach (a scan) and the members of its own array.
//
// Only a device in access-point mode can take part: in any other mode the
// check box is unchecked and locked. "Scan" asks the device to scan and,
// once it has, walks both lists again. "Save" writes the array settings, an
// empty write of the scan list (which the device answers with a fresh list)
// and the sync switches, all three whatever the first gives.

#include <QDialog>

class New_req2Edit;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class VtEdit;
class VtListView;
class VtRadioGroup;
class VtSNMPRequest2Edits;
class VtStatusBar;
struct VtSNMPError;

class TFM_APArray : public QDialog {
    Q_OBJECT

public:
    // Number of synchronised settings (check boxes of the sync list).
    static constexpr int SyncCount = 33;
    // Items of Cbox_apmode, CB_ScanStatus and Cbox_Scan.
    enum { ApModeAccessPoint = 0 };
    enum { ScanEnabled = 1 };
    enum { ScanRefresh = 1 };

    explicit TFM_APArray(QWidget* owner = nullptr);
    ~TFM_APArray() override;

    // "AP Array"
    QCheckBox* Chk_APArray;       // "Enable AP Array "
    VtRadioGroup* RadioGroup1;    // "Master", "Backup Master", "Slave"
    VtEdit* Ed_APArrayName;
    VtEdit* Ed_APArrayPW;
    QLabel* Lb_ConnectStatus;     // "Connect" or "Disconnect"
    QPushButton* Bt_Scan;         // "Scan"
    VtListView* LV_ApArrayListUser;
    VtListView* LV_CurrentMem;
    QTabWidget* PC_ParameterSet;  // five pages of sync check boxes
    // The sync check boxes in the order of the sync list's items (OID
    // order); three of them are never shown.
    QCheckBox* SyncBoxes[SyncCount];
    QPushButton* Btn_Clearall;    // "Clear all"
    QPushButton* Bt_ArraySave;    // "Save"
    VtStatusBar* StatusBar1;

    // Hidden holders.
    QComboBox* Cbox_apmode;
    QComboBox* Cbox_ArrayMode;    // the role as written
    QComboBox* CB_ScanStatus;     // whether the device can scan
    QComboBox* Cbox_Scan;         // the scan trigger
    VtListView* LV_ApArrayList;   // the scan result as walked
    QComboBox* Cbox_Role;

    VtSNMPRequest2Edits* ApModeRequest;
    VtSNMPRequest2Edits* ArrayRequest;       // status, role, name, password
    VtSNMPRequest2Edits* ScanStatusRequest;
    VtSNMPRequest2Edits* SyncRequest;        // the 33 sync switches
    VtSNMPRequest2Edits* ScanRequest;        // the scan trigger, asynchronous
    VtSNMPRequest2Edits* ScanListRequest;    // asynchronous
    New_req2Edit* MemberRequest;             // asynchronous, numbered rows

    // The check box of a sync item by its object name (CheckBox1, chk_Band ...).
    QCheckBox* SyncBox(const char* name) const;

    void Chk_APArrayClick();
    void Bt_ScanClick();
    void Btn_ClearallClick();
    void Bt_ArraySaveClick();

private:
    void BuildForm();
    void FormCreate();
    void BindRequests();

    void ApplyArrayRule();
    void ShowRole();
    bool CheckName();

    void ScanDone(VtSNMPError& result);
    void ScanListDone(VtSNMPError& result);
    void MembersDone(VtSNMPError& result);
    void WalkScanList();
    void WalkMembers();

    void ShowStatus(const QString& text);
};

// The open AP Array screen, or null. Advanced > AP Array opens it through
// openScreen<TFM_APArray, FM_APArray> (ScreenLauncher.h).
inline TFM_APArray* FM_APArray = nullptr;
