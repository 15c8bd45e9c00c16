#pragma once
// Tools \ Administration: who may manage the access point and from where.
// The device's administrator account (name and password), the console
// service (Telnet or SSH with an idle time-out), the "Limit Administrator"
// rules (a management VLAN ID and up to four IP address ranges) and the
// MIB-II system name and location.
//
// Thirteen binding objects. Most are blocking reads of one or two variables;
// several only read other features' state that decides what this screen
// allows (VLAN, NAP, AP array, web redirection, AP mode). The device's range
// table is walked twice, asynchronously: into a hidden list with every slot
// (to find a free one and to look up a row's index) and into the visible
// list, which leaves out free slots (start "0.0.0.0") and numbers its rows.
// A range is added by writing a free slot and removed through the device's
// delete variable; both lists are walked again when either write completes.
//
// Save writes the console, the time-out, the account, the system name and
// the limit mode in that order under a busy note, which the console write
// opens. The limit mode is always computed from the two limit check boxes
// before it is written.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class New_req2Edit;
class VtEdit;
class VtListView;
class VtSNMPRequest2Controls;
class VtSNMPRequest2Edits;
class VtStatusBar;
struct VtSNMPError;

class TFM_Admin2 : public QDialog {
    Q_OBJECT

public:
    // Items of CB_managerIpAddressStatus (the limit mode): bit 0 = VID, bit 1 = IP.
    enum { ModeDisable = 0, ModeVlanId = 1, ModeIpAddress = 2, ModeBoth = 3 };
    // Most ranges the device keeps.
    static constexpr int MaxRanges = 4;

    explicit TFM_Admin2(QWidget* owner = nullptr);
    ~TFM_Admin2() override;

    QLabel* LB_Heading;  // "    Administration Settings "

    // " Login"
    QGroupBox* GB_Login;
    VtEdit* Ed_Usr;
    VtEdit* Ed_OPwd;
    VtEdit* Ed_NPwd;
    VtEdit* Ed_CNP;

    // "Console"
    QGroupBox* GB_Console;
    QCheckBox* CheckBox_Console;  // "Enable"
    QRadioButton* RB_Telnet;
    QRadioButton* RB_SHH;
    QComboBox* CB_Timeout;

    // " Limit Administrator"
    QGroupBox* GB_Limit;
    QCheckBox* CheckBox_VID;
    VtEdit* Ed_VID;
    QCheckBox* CkBx_ManagerState;
    VtEdit* Ed_FromIP;
    VtEdit* Ed_ToIP;
    QPushButton* Btn_Add;
    VtListView* ListView_User;  // the ranges in use
    QPushButton* Btn_Del;

    // "System Name Settings "
    QGroupBox* GB_System;
    VtEdit* Ed_SysName;
    VtEdit* Ed_Location;

    // Groups the form holds but never shows; they take no room.
    QGroupBox* GB_Trap;
    QGroupBox* GB_Control;

    QPushButton* OK;      // "Save"
    QPushButton* Cancel;  // "Cancel"
    VtStatusBar* StatusBar;  // simple text

    // Hidden holders.
    VtEdit* Ed_Pwd;  // the device's current password
    QComboBox* CB_Telnet;
    QComboBox* CB_SHH;
    QComboBox* CB_managerIpAddressStatus;
    VtListView* ListView_IpRange;  // every slot of the range table
    QLabel* LA_Index;  // the range row being written: index, start, end
    VtEdit* Ed_From;
    VtEdit* Ed_To;
    VtEdit* Ed_delete;  // index of the row to delete
    QComboBox* CB_VlanStatus;
    QComboBox* CB_NapStatus;
    QComboBox* CB_APArryStatus;
    QCheckBox* Ckb_WebRedirecitonStatus;
    QComboBox* CB_APModeForAdmin;

    VtSNMPRequest2Edits* LimitRequest;    // managerIpAddressStatus, manergeVLANTag
    VtSNMPRequest2Edits* VlanRequest;     // dot11VlanStatus
    VtSNMPRequest2Edits* NapRequest;      // dot11NetworkAccessProtection
    VtSNMPRequest2Edits* ConsoleRequest;  // telnet, ssh; BeforeSave opens the busy note
    VtSNMPRequest2Edits* TimeoutRequest;  // timeout
    VtSNMPRequest2Edits* SystemRequest;   // systemName, systemLocation
    VtSNMPRequest2Edits* AccountRequest;  // usersName, usersPassword
    VtSNMPRequest2Edits* RangeTable;      // the range table into ListView_IpRange
    New_req2Edit* RangeList;              // the range table into ListView_User
    VtSNMPRequest2Edits* DeleteRequest;   // managerDelete
    VtSNMPRequest2Edits* ApArrayRequest;  // dot11APArrayStatus
    VtSNMPRequest2Edits* WebRedirectionRequest;  // dot11WebRedirectionStatus
    VtSNMPRequest2Edits* ApModeRequest;   // dot11ApMode

    void CheckBox_ConsoleClick();
    void RB_ConsoleClick();
    void CheckBox_VIDClick();
    void CkBx_ManagerStateClick();
    void Btn_AddClick();
    void Btn_DelClick();
    void OKClick();
    void CancelClick();

    // Empties both range lists and walks the device's table into them again.
    void ReloadLists();

private:
    void FormCreate();
    void LoadSettings();
    void BuildBlocking(VtSNMPRequest2Edits* request, int timeout);
    void BuildRangeRequests();

    void ShowBusyNote();
    // IP-limit rule, VID rule and console rule: what each check box unlocks.
    void IpLimitRule();
    void VidRule();
    void ConsoleRule();
    void LockLimitBoxes();
    // The limit mode as the two check boxes give it, and the boxes from a mode.
    int ModeFromBoxes() const;
    void SetBoxesFromMode(int mode);
    // Computes the mode from the boxes and writes it, with the VLAN ID only
    // when "Limit Administrator VID" is checked.
    bool WriteLimitMode();
    bool CheckSaveInput();
    bool WriteSettings();
    void ClearRangeBoxes();
    void RangeListSelect(int row, bool selected);
    void RangeWriteDone(VtSNMPRequest2Controls* sender, VtSNMPError& result);
    void ShowStatus(const QString& text);

    bool limitsLocked_ = false;  // AP array on or wireless-client mode
};

// The open Administration screen, or null. Tools > Administration opens it
// through openScreen<TFM_Admin2, FM_Admin2> (ScreenLauncher.h).
inline TFM_Admin2* FM_Admin2 = nullptr;
