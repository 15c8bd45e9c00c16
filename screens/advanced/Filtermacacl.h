#pragma once
// Advanced \ Wireless MAC ACL: the access point's MAC access-control list.
// Its mode (accept or reject the listed stations, or no filtering), addresses
// added and deleted one at a time, a station taken from the list of clients
// associated now, and the whole list exchanged with a file on the PC.
//
// The list lives in a device table of 256 slots (a free slot holds
// 000000000000). It is walked twice: blocking into the hidden LV_GetMAC
// (every slot, for the checks and the delete), asynchronously into the
// visible LV_UerMACAddress (numbered, free slots left out). Adds and deletes
// go through the device's own add and delete variables, and both walks run
// again after each. The client list comes from the device's client table,
// which the form asks the device to rebuild when it opens.
//
// Files move through the screen's own TFTP server: "Upload" lets the device
// fetch a file and replace its list from it ("Get", then "getacl"); "Download"
// makes the device send its list ("putacl") into the chosen folder.
//
// The dialog refuses to close until the first walk of the list has ended,
// and from every add, delete or upload until the walk that follows it ends.

#include <QDialog>

class New_req2Edit;
class QCloseEvent;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TftpCommands;
class VtEdit;
class VtListView;
class VtSNMPRequest2Controls;
class VtSNMPRequest2Edits;
class VtStatusBar;
class VtTFTPServer;
struct VtSNMPError;

class TFM_FilterMACACL : public QDialog {
    Q_OBJECT

public:
    // Items of CB_AccessControl.
    enum { AccessAccept = 0, AccessReject = 1, AccessDisable = 2 };
    // Columns of LV_ClientUser.
    enum { ClientMac = 0, ClientSsid, ClientBand, ClientAuthentication, ClientSignal };
    // The most addresses the device lists.
    static constexpr int MaxAddresses = 256;

    explicit TFM_FilterMACACL(QWidget* owner = nullptr);
    ~TFM_FilterMACACL() override;

    QComboBox* CB_Band;           // disabled: shows the band
    QComboBox* CB_AccessControl;  // "Accept", "Reject", "Disable"
    VtEdit* Ed_MacAdd;            // 12 hexadecimal digits
    QPushButton* Btn_Add;
    QGroupBox* GB_MacList;        // "MAC Address"
    VtListView* LV_UerMACAddress; // "ID", "MAC Address"
    QPushButton* Bt_Del;          // "Delete"
    QGroupBox* GB_Client;         // "Current Client Information "
    VtListView* LV_ClientUser;    // "MAC Address", "SSID", "Band", "Authentication", "Signal"
    QPushButton* Bt_Add;          // adds the selected client
    QGroupBox* GB_Upload;         // "Upload ACL File"
    VtEdit* Ed_UpgFile;           // the file to upload; during a write the remote file name
    QPushButton* Bt_Browse;
    QPushButton* Bt_Upload;
    QGroupBox* GB_Download;       // "Download ACL File"
    QPushButton* Bt_Download;
    QPushButton* Bt_Apply;        // "Save"
    VtStatusBar* StatusBar;       // panel 0 for every text

    // Hidden holders.
    QComboBox* CB_ZoneStatus;     // zone defence: "disable", "enable"
    QComboBox* Cbox_ACLAPmode;    // the AP mode as loaded
    VtEdit* Ed_MacAdd2;           // the client address the second "Add" writes
    VtEdit* Ed_MACAddr;           // the selected slot's address; what "Delete" writes
    QLabel* LA_Index;             // the selected slot's index
    VtListView* LV_GetMAC;        // the ACL table as walked, every slot
    QComboBox* CB_GetInfo;        // client refresh: "nothing", "get"
    VtListView* LV_ClientTable;   // the client table as walked
    VtEdit* Ed_TfpSrv;            // the PC address told to the device
    QComboBox* CB_TfpCom;
    QComboBox* CB_UpgCom;

    VtSNMPRequest2Edits* ZoneRequest = nullptr;
    VtSNMPRequest2Edits* ApModeRequest = nullptr;
    VtSNMPRequest2Edits* AccessRequest = nullptr;
    VtSNMPRequest2Edits* BandRequest = nullptr;
    VtSNMPRequest2Edits* AddRequest = nullptr;   // from Ed_MacAdd; asynchronous
    VtSNMPRequest2Edits* AddRequest2 = nullptr;  // from Ed_MacAdd2; asynchronous
    VtSNMPRequest2Edits* DelRequest = nullptr;   // from Ed_MACAddr; asynchronous
    VtSNMPRequest2Edits* AclTableRequest = nullptr;  // blocking walk into LV_GetMAC
    New_req2Edit* AclListRequest = nullptr;          // asynchronous walk into LV_UerMACAddress
    VtSNMPRequest2Edits* RefreshRequest = nullptr;   // asynchronous write of the client refresh
    VtSNMPRequest2Edits* ClientRequest = nullptr;    // asynchronous walk of the client table
    // Target, transfer command and upgrade command; null when building failed.
    TftpCommands* Commands = nullptr;
    // The screen's TFTP server; null when it could not start (the program is
    // then ending).
    VtTFTPServer* Server = nullptr;

    // False while a walk or write of the list is outstanding: closing is refused.
    bool MayClose = false;
    bool UploadRunning = false;    // an uploaded file is being fetched and taken
    bool DownloadRunning = false;  // the device is sending its list

    void CB_AccessControlChange();
    void LV_ClientUserSelect();
    void Btn_AddClick();
    void Bt_AddClick();
    void Bt_DelClick();
    void Bt_ApplyClick();
    void Bt_BrowseClick();
    void Bt_UploadClick();
    void Bt_DownloadClick();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildForm();
    void FormCreate();
    void LoadSettings();

    // The access-control rule: zone defence read again, the add controls
    // enabled for the mode, and the zone-defence warning.
    void AccessControlRule();
    // Both walks of the list again ("Refresh..."); the second ends in AclListDone.
    void ReloadList();
    // Writes one of the add or delete requests; its answer comes to AddDelDone.
    void WriteListCommand(VtSNMPRequest2Edits* request);

    void AclListDone(VtSNMPRequest2Controls* sender, VtSNMPError& result);
    void AddDelDone(VtSNMPRequest2Controls* sender, VtSNMPError& result);
    void RefreshDone(VtSNMPRequest2Controls* sender, VtSNMPError& result);
    void ClientLoadDone(VtSNMPRequest2Controls* sender, VtSNMPError& result);
    void ClientSaveDone(VtSNMPRequest2Controls* sender, VtSNMPError& result);
    // The device's answer to the transfer command (the download step) and to
    // the upgrade command (the upload step).
    void TransferAnswer(VtSNMPError& result);
    void UpgradeAnswer(VtSNMPError& result);
    void TransferFailed();

    void RebuildClientList();
    // Whether `mac` is in column `column` of `list` (letters in any case).
    static bool Listed(const VtListView* list, int column, const QString& mac);
    void SetListButtonsEnabled(bool enabled);
    void ShowStatus(const QString& text);

    // "Save": its AP mode and access-control writes succeeded; its verdict
    // waits for the client table's write and the walk after it.
    bool savedOk_ = false;
    bool savePending_ = false;
};

// The open Wireless MAC ACL screen, or null. Advanced > Filter > Wireless MAC
// ACL opens it through openScreen<TFM_FilterMACACL, FM_FilterMACACL>
// (ScreenLauncher.h).
inline TFM_FilterMACACL* FM_FilterMACACL = nullptr;
