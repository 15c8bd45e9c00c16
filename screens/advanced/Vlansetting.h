#pragma once
// Advanced \ VLAN: the access point's port-based VLANs. The device has 18
// logical ports (management, wired LAN, the primary SSID, seven secondary
// SSIDs and eight WDS links) and a fixed table of 18 VLAN slots in which each
// port is an untagged member, a tagged member or no member; the VLANs in use
// sit in the first slots. A second table lists, per port, the VLANs it
// carries, and each port has a port VLAN identifier (PVID) for its untagged
// traffic.
//
// Pages: "VLAN List" (the VLANs in use, Edit and Delete), "Port List" (the
// port table, read-only), "Add/Edit VLAN" (VID, name and the 18 memberships as
// three radio buttons per port) and "PVID Setting". Above them the VLAN switch
// with its own Save.
//
// The device walks both tables into hidden lists; the visible lists are built
// from them. A new VLAN goes into the first free slot, an edited one back into
// its own; a deletion writes the slot's delete column and the device closes
// the gap. Every write of a slot ends with a fresh walk of the VLAN table.
//
// Enabling VLANs makes the device leave wireless-client and WDS operation and
// drop the VLAN-based limit of administrator access: the screen warns about
// this once per opening, and after a write on a wireless client it shows the
// main window's "ARP Spoofing Prevention" item again. When the device assigns
// VLANs dynamically, everything on the editing pages is locked.

#include <QDialog>

#include <array>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class VtEdit;
class VtListView;
class VtSNMPRequest2Controls;
class VtSNMPRequest2Edits;
class VtStatusBar;
struct VtSNMPError;

class TFM_VlanSetting : public QDialog {
    Q_OBJECT

public:
    // The ports in port order: Mgmt, LAN, Primary, S-1 .. S-7, W-1 .. W-8.
    enum { PortCount = 18, MaxVlans = 18 };
    // Positions in the VLAN table's variable list (= columns of LV_VlanList).
    enum { ColIndex = 0, ColVid = 1, ColName = 2, ColFirstPort = 3, ColLastPort = 20, ColDelete = 21 };
    // Columns of LV_PortList.
    enum { PortColIndex = 0, PortColTag = 1, PortColUntag = 2, PortColName = 3 };
    // Items of the port boxes: the membership values.
    enum { MemberNone = 0, MemberTag = 1, MemberUntag = 2 };
    // Entry mode: what the Add/Edit page holds.
    enum { EntryNew = 0, EntrySelected = 1, EntryPageChanged = 2, EntryFull = 3 };
    // Pages of PageControl1.
    enum { PageVlanList = 0, PagePortList = 1, PageEditVlan = 2, PagePvid = 3 };

    // The three radio buttons of one port.
    struct PortRadios {
        QRadioButton* Untag;
        QRadioButton* Tag;
        QRadioButton* Not;
    };

    explicit TFM_VlanSetting(QWidget* owner = nullptr);
    ~TFM_VlanSetting() override;

    // Top of the form
    QComboBox* CB_VlanStatus;  // "Disable", "Enable"
    QLabel* LB_VlanMode;       // "Static" or "Dynamic"
    QPushButton* Btn_Save;
    VtStatusBar* StatusBar;  // one panel

    QTabWidget* PageControl1;

    // "VLAN List"
    QWidget* TabSheet_VlanList;
    VtListView* LV_VlanListUser;
    QPushButton* Btn_VlanEdit;
    QPushButton* Btn_VlanDelete;

    // "Port List"
    QWidget* TabSheet_PortList;
    VtListView* LV_PortListUser;

    // "Add/Edit VLAN"
    QWidget* TabSheet_EditVlan;
    VtEdit* Ed_VlanID;
    VtEdit* Ed_VlanName;
    QGroupBox* GB_Port;
    QGroupBox* GB_MssidPort;
    QGroupBox* GB_WdsPort;
    QRadioButton *RB_PortMgmtUntag, *RB_PortMgmtTag, *RB_PortMgmtNot;
    QRadioButton *RB_PortLanUntag, *RB_PortLanTag, *RB_PortLanNot;
    QRadioButton *RB_MssidPrimaryUntag, *RB_MssidPrimaryTag, *RB_MssidPrimaryNot;
    QRadioButton *RB_MssidS1Untag, *RB_MssidS1Tag, *RB_MssidS1Not;
    QRadioButton *RB_MssidS2Untag, *RB_MssidS2Tag, *RB_MssidS2Not;
    QRadioButton *RB_MssidS3Untag, *RB_MssidS3Tag, *RB_MssidS3Not;
    QRadioButton *RB_MssidS4Untag, *RB_MssidS4Tag, *RB_MssidS4Not;
    QRadioButton *RB_MssidS5Untag, *RB_MssidS5Tag, *RB_MssidS5Not;
    QRadioButton *RB_MssidS6Untag, *RB_MssidS6Tag, *RB_MssidS6Not;
    QRadioButton *RB_MssidS7Untag, *RB_MssidS7Tag, *RB_MssidS7Not;
    QRadioButton *RB_WdsW1Untag, *RB_WdsW1Tag, *RB_WdsW1Not;
    QRadioButton *RB_WdsW2Untag, *RB_WdsW2Tag, *RB_WdsW2Not;
    QRadioButton *RB_WdsW3Untag, *RB_WdsW3Tag, *RB_WdsW3Not;
    QRadioButton *RB_WdsW4Untag, *RB_WdsW4Tag, *RB_WdsW4Not;
    QRadioButton *RB_WdsW5Untag, *RB_WdsW5Tag, *RB_WdsW5Not;
    QRadioButton *RB_WdsW6Untag, *RB_WdsW6Tag, *RB_WdsW6Not;
    QRadioButton *RB_WdsW7Untag, *RB_WdsW7Tag, *RB_WdsW7Not;
    QRadioButton *RB_WdsW8Untag, *RB_WdsW8Tag, *RB_WdsW8Not;
    QPushButton *Btn_VlanPortUntagAll, *Btn_VlanPortTagAll, *Btn_VlanPortNotAll;
    QPushButton *Btn_VlanMssidUntagAll, *Btn_VlanMssidTagAll, *Btn_VlanMssidNotAll;
    QPushButton *Btn_VlanWdsUntagAll, *Btn_VlanWdsTagAll, *Btn_VlanWdsNotAll;
    QPushButton* AddButton;  // "Save"

    // "PVID Setting"
    QWidget* TabSheet_PvidSetting;
    QComboBox* CB_PvidAutoStatus;
    QPushButton* Btn_PvidApply;  // "Save"
    VtEdit *Ed_PvidMgmt, *Ed_PvidLan, *Ed_PvidMssidPrimary;
    VtEdit *Ed_PvidMssidS1, *Ed_PvidMssidS2, *Ed_PvidMssidS3, *Ed_PvidMssidS4, *Ed_PvidMssidS5, *Ed_PvidMssidS6,
        *Ed_PvidMssidS7;
    VtEdit *Ed_PvidWdsW1, *Ed_PvidWdsW2, *Ed_PvidWdsW3, *Ed_PvidWdsW4, *Ed_PvidWdsW5, *Ed_PvidWdsW6, *Ed_PvidWdsW7,
        *Ed_PvidWdsW8;

    // Hidden controls
    VtListView* LV_VlanList;  // the VLAN table as walked
    VtListView* LV_PortList;  // the port table as walked
    QLabel* LB_Index;         // index of the slot being written
    std::array<QComboBox*, PortCount> PortBoxes;  // memberships in port order
    QComboBox* CB_VlanItemDel;
    QComboBox* CB_PortListRefresh;
    QComboBox* CB_VlanMode;
    QComboBox* CB_APMode;
    QComboBox* CB_LimitVidStatus;
    QPushButton* Btn_VlanApply;  // a second "Save" that is never pressed

    // In port order.
    std::array<PortRadios, PortCount> Radios;
    std::array<VtEdit*, PortCount> PvidBoxes;

    VtSNMPRequest2Edits* ApModeRequest;
    VtSNMPRequest2Edits* LimitRequest;
    VtSNMPRequest2Edits* StatusRequest;  // dot11VlanStatus, dot11VlanMode
    VtSNMPRequest2Edits* PvidAutoRequest;
    VtSNMPRequest2Edits* PvidRequest;     // the 18 PVIDs in port order
    VtSNMPRequest2Edits* RefreshRequest;  // dot11PortListRefresh
    VtSNMPRequest2Edits* PortRequest;     // the port table
    VtSNMPRequest2Edits* VlanRequest;

    // Form state
    bool Editing = false;  // the Add/Edit page shows a VLAN loaded by "Edit"
    int EntryMode = EntryNew;
    int VlansInUse = 0;
    bool WarningPending = false;  // the enabling warnings are still to come

    void CB_VlanStatusChange();
    void CB_PvidAutoStatusChange();
    void PageControl1Change();
    void LV_VlanListUserClick();
    void Btn_VlanEditClick();
    void Btn_VlanDeleteClick();
    void AddButtonClick();
    void Btn_PvidApplyClick();
    void Btn_SaveClick();
    // The nine "All" buttons: column 0 Untag, 1 Tag, 2 Not Member.
    void AllButtonClick(int group, int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    QWidget* BuildVlanListPage();
    QWidget* BuildPortListPage();
    QWidget* BuildEditPage();
    QWidget* BuildPvidPage();
    void FormCreate();
    VtSNMPRequest2Edits* NewBlockingRequest(bool reportsToStatusBar);

    void VlanWalkDone(VtSNMPRequest2Controls* sender, VtSNMPError& result);
    void VlanWriteDone(VtSNMPRequest2Controls* sender, VtSNMPError& result);
    void PortWalkDone(VtSNMPRequest2Controls* sender, VtSNMPError& result);

    void StatusRule();
    // Steps 2 to 4 of the status rule: which controls dynamic mode and the
    // switch leave open.
    void LockRule();
    void PvidAutoRule();
    void ShowEnablingWarnings();

    void RebuildVlanList();
    // The port list from LV_PortList, only when the device gave all 18 ports.
    void RebuildPortList();
    // PVID column of LV_PortListUser from the PVID boxes.
    void FillPvidColumn();
    // Has the device recompute the port table, reads the limit, the refresh
    // and the PVIDs again, and walks the table when the device took it.
    void RefreshPortList();
    // Row of LV_VlanList shown by entry `entry` of LV_VlanListUser; -1 when none.
    int RowOfEntry(int entry) const;
    // Selects the LV_VlanList row that the selected entry of LV_VlanListUser
    // shows; false when no entry is selected.
    bool SelectRowOfSelectedEntry();
    // First slot of LV_VlanList that holds no VLAN; -1 when all are in use.
    int FirstFreeRow() const;
    // Selects the slot; the bound controls show it.
    void SelectVlanRow(int row);
    void SelectNextFreeSlot();
    bool RowInUse(int row) const;

    void CheckAllPorts(int column);
    void CheckGroup(int group, int column);
    // Sets each port box from its radio buttons.
    void CollectMemberships();
    bool CheckVlanInput();
    bool CheckPvidInput();

    bool Enabled() const;  // CB_VlanStatus shows "Enable"
    bool Dynamic() const;  // CB_VlanMode shows dynamic
    bool WirelessClient() const;
    void ShowArpItemOnClient();
    // A blocking write; a binding error shows in the status bar and counts
    // as a failure.
    bool Write(VtSNMPRequest2Edits* request);
    void SetVlanColumnAccess(int first, int last, int access);
    void ShowPage(int page);
    void BackToVlanList();
    void ShowStatus(const QString& text);

    // Row of LV_VlanList behind each entry of LV_VlanListUser.
    std::vector<int> entryRows_;
    bool showingPage_ = false;  // a page change made by the program
};

// The open VLAN screen, or null. Advanced > VLAN opens it through
// openScreen<TFM_VlanSetting, FM_VlanSetting> (ScreenLauncher.h).
inline TFM_VlanSetting* FM_VlanSetting = nullptr;
