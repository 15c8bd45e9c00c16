#pragma once
// Advanced \ DHCP Server: the DHCP server inside the access point. Page 1
// switches the server and edits its one dynamic pool, page 2 edits the
// device's table of static leases (sixteen fixed slots), page 3 lists the
// leases the device has given out.
//
// The static lease table is walked asynchronously into the hidden
// LV_StaticPoolSet; its free slots (IP address "0.0.0.0") are left out of the
// visible User_ListView. After every walk the static boxes describe the first
// free slot, so "Save" adds a lease there; selecting an entry of the list
// switches to editing that entry's own row. While a walk of that table runs
// (from opening, and after each successful static write) the dialog refuses
// to close.
//
// In wireless-client mode the server cannot be used: both switches read
// "Disable" and are locked for the life of the dialog.

#include <QDialog>
#include <QSet>

#include <cstdint>
#include <exception>
#include <initializer_list>

class New_req2Edit;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class VtEdit;
class VtListView;
class VtSNMPRequest2Controls;
class VtSNMPRequest2Edits;
class VtStatusBar;
struct VtSNMPError;
struct VtSNMPVariable;

class TFM_DHCP : public QDialog {
    Q_OBJECT

public:
    // Items of the two switches and of CB_StaticStatus.
    enum { ItemDisable = 0, ItemEnable = 1 };
    // Items of CB_DNStatus: which domain name the device hands out.
    enum { DomainBoth = 0, DomainDynamic = 1, DomainStatic = 2 };
    // Item of CB_APMode in which the server cannot be used.
    enum { ApWirelessClient = 3 };
    // Columns of LV_StaticPoolSet (the static table as walked).
    enum { ColIndex = 0, ColStatus, ColHostName, ColIp, ColMac, ColMask, ColGateway, ColDns, ColWins, ColDomain };

    explicit TFM_DHCP(QWidget* owner = nullptr);
    ~TFM_DHCP() override;

    QTabWidget* PageControl1;
    QWidget* TabSheet1;  // " Dynamic Pool Settings "
    QWidget* TabSheet2;  // "Static Pool Settings  "
    QWidget* TabSheet3;  // " Current IP Mapping List  "

    // Page 1.
    QComboBox* CB_Fuction1;  // dhcpServerControl
    VtEdit* Ed_IPAF;         // first address of the pool
    VtEdit* Ed_PoolRan;      // number of addresses; the end address while a write is made
    VtEdit* Ed_SubMask;
    VtEdit* Ed_Gateway;
    VtEdit* Ed_Wins;
    VtEdit* Ed_DNS;
    VtEdit* Ed_DomNa;
    VtEdit* Ed_Lease;
    QPushButton* Bt_Apply;   // "Save"
    QPushButton* Bt_Cancel;  // "Cancel"
    VtStatusBar* StatusBar1;

    // Page 2.
    QComboBox* CB_Fuction2;  // dhcpServerStaticControl
    VtEdit* ED_StaticHostName;
    VtEdit* ED_StaticAssignIP;
    VtEdit* ED_StaticAssignMAC;
    VtEdit* ED_StaticSubMask;
    VtEdit* ED_StaticGateway;
    VtEdit* ED_StaticWins;
    VtEdit* ED_StaticDNS;
    VtEdit* ED_StaticDoname;
    QPushButton* Btn_Add;  // "Save"
    QPushButton* Btn_Del;  // "Del"
    VtListView* User_ListView;  // the static leases in use
    VtStatusBar* StatusBar2;

    // Page 3.
    VtListView* LV_DynPool;
    VtListView* LV_StaticPool;
    QPushButton* Bt_RefreshStaticPool;  // "Refresh"
    VtStatusBar* StatusBar4;

    // Hidden: they carry values between the requests and the logic.
    QComboBox* CB_APMode;
    QComboBox* CB_DNStatus;
    VtListView* LV_StaticPoolSet;  // every slot of the static table
    QLabel* Lb_Index;              // index of the static row being edited
    QComboBox* CB_StaticStatus;
    VtListView* LV_Dy;             // current dynamic leases as walked
    VtListView* LV_Static;         // current static leases as walked
    QComboBox* CoboxDynamic;
    QComboBox* CoboxStatic;
    QPushButton* Bt_Edit;          // "Edit"
    VtStatusBar* StatusBar3;

    VtSNMPRequest2Edits* ApModeRequest;
    VtSNMPRequest2Edits* SwitchRequest;          // rebuilt on a change to page 1
    VtSNMPRequest2Edits* PoolRequest;            // rebuilt on a change to page 1
    VtSNMPRequest2Edits* DomainStatusRequest;    // rebuilt on a change to page 1 or 2
    VtSNMPRequest2Edits* StaticSwitchRequest;    // rebuilt on a change to page 2
    VtSNMPRequest2Edits* StaticTableRequest;     // asynchronous
    VtSNMPRequest2Edits* StaticDeleteRequest;
    VtSNMPRequest2Edits* DynamicRefreshRequest;  // asynchronous
    VtSNMPRequest2Edits* StaticRefreshRequest;   // asynchronous
    New_req2Edit* CurrentDynamicRequest;         // asynchronous
    New_req2Edit* CurrentStaticRequest;          // asynchronous

    // A walk of the static table is under way: the dialog cannot be closed.
    bool Busy = true;
    // The static boxes describe a new lease for the first free slot; "Del"
    // does nothing while it is set.
    bool NewEntry = true;

    void Bt_ApplyClick();
    void Bt_CancelClick();
    void Btn_AddClick();
    void Btn_DelClick();
    void Bt_EditClick();
    void Bt_RefreshStaticPoolClick();
    void CB_Fuction1Change();
    void CB_Fuction2Change();
    void PageControl1Change(int page);
    void User_ListViewSelectItem(int row, bool selected);
    void User_ListViewClick();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildPage1();
    void BuildPage2();
    void BuildPage3();
    void BuildHidden();
    void FormCreate();

    using Completion = void (TFM_DHCP::*)(VtSNMPError& result);

    // Requests.
    VtSNMPRequest2Edits* NewRequest(const VtSNMPVariable* vars, uint8_t itemType, int32_t keyCount,
                                    bool asynchronous, int timeout);
    // A fresh blocking request in place of the earlier one of its group; its
    // failed answers are shown in the bar.
    void Rebuild(VtSNMPRequest2Edits*& request, const VtSNMPVariable* vars, uint8_t itemType, int timeout,
                 VtStatusBar* bar);
    void BindPool();
    // Loads the pool and shows it as the page edits it (range, no "0.0.0.0").
    bool LoadPool();
    // The handlers of an asynchronous request's walks and writes.
    void SetCompletions(VtSNMPRequest2Edits* request, Completion walked, Completion written);
    // Starts a walk; one asked for while the table is still being walked
    // follows that walk instead of running beside it.
    void Walk(VtSNMPRequest2Edits* request);
    // Starts an asynchronous write; an exception ends it as a failed answer.
    void Write(VtSNMPRequest2Edits* request, bool reload);
    void RefreshCurrentLists();

    // Completions.
    void StaticWalkDone(VtSNMPError& result);
    void StaticWriteDone(VtSNMPError& result);
    void DynamicRefreshDone(VtSNMPError& result);
    void StaticRefreshDone(VtSNMPError& result);
    void CurrentListsDone(VtSNMPError& result);

    // Rules and conversions.
    void ApplyEnablingRule();
    void ApplyDomainNameRule();
    void ApplyWirelessClientLock();
    void PoolEndToRange();
    void PoolRangeToEnd();
    void SetDynamicMaxLengths();
    void SetStaticMaxLengths();
    void SetStaticListsEnabled(bool enabled);
    void SetStaticBoxesEnabled(bool enabled);
    // "Del", "Save", "Edit" and the eight static boxes.
    void SetStaticEditingEnabled(bool enabled);
    // Selects the row of LV_StaticPoolSet with the selected entry's address;
    // the binding shows that row in the static boxes.
    void SelectStaticRowOfEntry();
    void RebuildUserList();
    void RebuildCurrentLists();

    void SaveServerEnabled();
    bool CheckDynamic();
    bool CheckStatic();
    bool CheckDuplicates();

    void ShowStatus(VtStatusBar* bar, const QString& text);
    void ShowError(std::initializer_list<VtStatusBar*> bars, const std::exception& e);
    bool WirelessClient() const;

    QSet<VtSNMPRequest2Controls*> walkAgain_;
};

// The open DHCP Server screen, or null. Advanced > DHCP Server opens it
// through openScreen<TFM_DHCP, FM_DHCP> (ScreenLauncher.h).
inline TFM_DHCP* FM_DHCP = nullptr;
