#pragma once
// Advanced \ARP Spoofing Prevention: the device's switch for ARP spoofing
// prevention and its list of up to eight trusted gateways, each an IP
// address bound to a MAC address.
//
// Four requests: the AP mode and the switch (blocking), the command
// (address, MAC address and action "add"/"del", asynchronous) and the
// gateway table (asynchronous walk into LV_ListViewUser). The address and
// MAC boxes are bound to both the command and the table, so selecting a
// gateway shows its values in them. "Add" adds a gateway through the command
// while nothing is selected (the add flag is set) and rewrites the selected
// gateway's row in place otherwise; "Delete" and "Delete all" remove
// gateways through the command, and every change ends with a new walk.

#include <QDialog>

class QComboBox;
class QGroupBox;
class QPushButton;
class VtEdit;
class VtListView;
class VtSNMPRequest2Controls;
class VtSNMPRequest2Edits;
class VtStatusBar;
struct VtSNMPError;

class TFM_ARPSpoofing : public QDialog {
    Q_OBJECT

public:
    // Positions in the command's and the gateway table's variable lists.
    enum { CommandIp = 0, CommandMac = 1, CommandAction = 2 };
    enum { ListIndex = 0, ListIp = 1, ListMac = 2 };
    // Items of CB_Action and CB_ApMode.
    enum { ActionDel = 0, ActionAdd = 1 };
    enum { ApModeWirelessClient = 3 };
    // The device keeps at most this many gateways.
    static constexpr int MaxGateways = 8;

    explicit TFM_ARPSpoofing(QWidget* owner = nullptr);
    ~TFM_ARPSpoofing() override;

    QComboBox* CB_APPstatus;  // "Disable", "Enable"

    QGroupBox* GB_AddGateway;  // "Add Gateway Address"
    VtEdit* Ed_IpAddress;
    VtEdit* Ed_MacAddress;     // twelve hexadecimal digits
    QPushButton* Btn_Add;
    QPushButton* Btn_Clear;

    QGroupBox* GB_GatewayList;  // "Gateway Address List"
    VtListView* LV_ListViewUser;
    QPushButton* Btn_Del;     // "Delete"
    QPushButton* Btn_Delall;  // "Delete all"

    QPushButton* Btn_Save;
    VtStatusBar* StatusBar1;

    // Hidden holders.
    QComboBox* CB_ApMode;
    QComboBox* CB_Action;  // item 0 "del", item 1 "add"
    VtEdit* Ed_Index;      // the selected gateway's index
    VtListView* LV_ListViewGet;

    VtSNMPRequest2Edits* ApModeRequest;
    VtSNMPRequest2Edits* StatusRequest;   // the switch
    VtSNMPRequest2Edits* CommandRequest;  // address, MAC, action
    VtSNMPRequest2Edits* ListRequest;     // the gateway table

    // Set: "Add" adds a new gateway. Clear: "Add" changes the selected one.
    bool AddFlag = true;

    void CB_APPstatusChange();
    void LV_ListViewUserClick();
    void Btn_AddClick();
    void Btn_ClearClick();
    void Btn_DelClick();
    void Btn_DelallClick();
    void Btn_SaveClick();

private:
    void FormCreate();
    void BuildRequests();
    void SwitchRule();
    bool SwitchEnabled() const;
    // The gateway checks in their order; false after the first failure.
    bool CheckGateway();
    // Whether a listed gateway other than row `except` has this address or,
    // without regard to case, this MAC address.
    bool Listed(int column, const QString& text, int except) const;
    void WriteCommand(int action);
    void StartWalk();
    void CommandSaveDone(VtSNMPRequest2Controls* sender, VtSNMPError& result);
    void ListLoadDone(VtSNMPRequest2Controls* sender, VtSNMPError& result);
    void ListSaveDone(VtSNMPRequest2Controls* sender, VtSNMPError& result);
    // What the list and row-write completions share.
    void ListDone(const VtSNMPError& result);
    void ClearBoxes();
    void ShowStatus(const QString& text);
};

// The open ARP Spoofing Prevention screen, or null. Advanced > ARP Spoofing
// Prevention opens it through openScreen<TFM_ARPSpoofing, FM_ARPSpoofing>
// (ScreenLauncher.h).
inline TFM_ARPSpoofing* FM_ARPSpoofing = nullptr;
