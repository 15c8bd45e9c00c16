#pragma once
// Home \ Wireless: the access point's one radio. Operating mode (access
// point, WDS with AP, WDS, wireless client), network name and its broadcast,
// channel with auto scan, channel width, the Japanese application band plan,
// the security of the primary network, the WDS peers, the site survey and
// the MAC clone of client mode.
//
// Every request is built once, when the form is created (the 802.11-mode
// request again when the band it was built for changes); Open and Refresh
// run the same load sequence (LoadAll). All are blocking except the walks of
// the WDS peer, survey and clone tables and the survey starts, which end in
// completion handlers. The form shows the group boxes the mode and the
// Authentication choice call for and sizes itself to stack exactly those
// (LayOut).
//
// Save runs every check first (SSID, MAC clone, WDS peers, then the key,
// passphrase, rekeying or RADIUS settings of the chosen security), so that a
// refused entry leaves the device untouched. It then excludes every radio
// and security variable from writing and runs the save branch of the chosen
// security, which includes exactly what it writes: a client's MAC clone
// first, then the radio, the secrets, the authentication (only when the
// secrets it depends on were taken) and, in the WDS modes, the peers. A
// key, passphrase or RADIUS secret the user did not edit since the last load
// is left out of its write (the device may show it masked as "*"). A branch
// whose writes all succeed refreshes the form and shows "Setting Success!";
// otherwise "Setting error!" and the user's entries stay.

#include <QDialog>
#include <QString>

#include <initializer_list>
#include <vector>

class QComboBox;
class QGroupBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class VtEdit;
class VtListView;
class VtSNMPRequest2Edits;
class VtStatusBar;
struct VtSNMPError;

class TFM_Wirless : public QDialog {
    Q_OBJECT

public:
    // Operating modes, from the text "Mode" shows (the list may hold two items
    // or four, so its index does not tell the mode).
    enum ApMode { ModeNone, ModeAccessPoint, ModeWdsWithAp, ModeWds, ModeClient };
    // What each Save branch did.
    enum BranchResult { NotWritten, Written, WriteFailed };

    explicit TFM_Wirless(QWidget* owner = nullptr);
    ~TFM_Wirless() override;

    QTabWidget* PageControl1;  // one tab, "IEEE 802.11"
    QPushButton* Bt_Apply;     // "Save"
    QPushButton* Bt_Refresh;   // "Refresh"
    QPushButton* Bt_Close;     // "Close"
    VtStatusBar* StatusBar;    // one panel; every text goes to panel 0

    // "Wireless Network Settings"
    QGroupBox* GroupBox1;
    QComboBox* CB_Band;  // always disabled: the device's band
    QComboBox* CB_Applicaiton;
    QComboBox* CB_APMode;
    VtEdit* Ed_SSID;
    QComboBox* CB_SsidBroadcast;
    QComboBox* CB_AuSc;
    QComboBox* CB_Chanal;
    QComboBox* CB_ChannelWidth;
    QComboBox* CB_SecurityMode;  // "Authentication"

    // "Key settings": Encryption, Key Index, and the chosen key's row (its
    // type, size and key; the other three rows are hidden), Confirm Key.
    QGroupBox* GroupBox5;
    QComboBox* CB_dot11Encryption;
    QComboBox* CB_DefaultKey;  // "Key Index"
    QComboBox* CB_KeyType1;
    QComboBox* CB_KeyType2;
    QComboBox* CB_KeyType3;
    QComboBox* CB_KeyType4;
    QComboBox* CB_WepEncryp1;  // "Key Size", unbound: from the key's length
    QComboBox* CB_WepEncryp2;
    QComboBox* CB_WepEncryp3;
    QComboBox* CB_WepEncryp4;
    VtEdit* Ed_Key1;
    VtEdit* Ed_Key2;
    VtEdit* Ed_Key3;
    VtEdit* Ed_Key4;
    VtEdit* Ed_ConfirmKey;
    // "Passphrase Settings" (WPA-Personal) or "RADIUS Server Settings"
    // (WPA-Enterprise, 802.1x): the rows the Authentication calls for.
    QGroupBox* GroupBox6;
    QComboBox* CB_WPAMode;
    QComboBox* CB_CipherType;
    VtEdit* Ed_UpdateInterval;  // "Group Key Update Interval"
    VtEdit* Ed_Update2;         // "Key Update Interval" of 802.1x
    VtEdit* Ed_Passphrase;
    VtEdit* Ed_ConfirmPass;
    QComboBox* CB_AutoRekeyType;
    QComboBox* CB_TimeWeek;
    QComboBox* CB_TimeHour;
    QComboBox* CB_TimeSec;  // the minutes
    VtEdit* Ed_TimeInterval;
    VtEdit* Ed_AutoRekeyPassphrase;  // read-only: the key periodical rekeying made
    QComboBox* CB_NetProtect;
    QGroupBox* GB_PrimaryRadius;  // "Primary RADIUS Server Setting"
    VtEdit* Edt_RadiusServer;
    VtEdit* Edt_RadiusPort;
    VtEdit* Edt_RadiusSecret;
    // "WDS with AP" / "WDS": the remote access points of the WDS links,
    // boxes "1" to "8" in four rows of two; editable in the WDS modes only.
    QGroupBox* GroupBox3;
    VtEdit* Ed_ReMAddra0;
    VtEdit* Ed_ReMAddra1;
    VtEdit* Ed_ReMAddra2;
    VtEdit* Ed_ReMAddra3;
    VtEdit* Ed_ReMAddra4;
    VtEdit* Ed_ReMAddra5;
    VtEdit* Ed_ReMAddra6;
    VtEdit* Ed_ReMAddra7;
    // "Site Survey": one list per survey, in the same place (WDS modes,
    // client mode).
    QGroupBox* GroupBox4;
    QPushButton* SiteScan;  // "Scan"
    VtListView* LV_WdsSiteServey;
    VtListView* LV_ClientSiteServey;
    // "Wireless Mac Clone" (client mode)
    QGroupBox* GroupBox7;
    QComboBox* Cbox_Status;     // "Enable"
    QComboBox* Cbox_MacSource;  // "Mac Source"
    VtEdit* Ed_CloneMac;        // "MAC Address"
    QPushButton* Bt_CloneScan;  // "Scan"
    VtListView* LV_MacClone;

    // Hidden holders of bound values.
    VtEdit* Ed_Channel;  // the channel written: CB_Chanal's text at Save
    VtEdit* Ed_ChanListA;  // 2.4 GHz channel list
    VtEdit* Ed_ChanListG;
    VtEdit* Ed_ChanListW;
    VtEdit* ED_IndoorChannelList;
    VtEdit* ED_IndoorWdsChannelList;
    VtEdit* ED_OutdoorChannelList;
    VtEdit* Ed_BaseChannel;
    VtEdit* ED_Country;
    VtEdit* Ed_APModeChange;  // "changed" after a mode write not yet applied
    QComboBox* CB_App;        // dot11Application
    QComboBox* CB_WMode1;     // 802.11 mode on 2.4 GHz
    QComboBox* CB_WMode2;     // 802.11 mode on 5 GHz
    QComboBox* CB_MultEnable;
    QComboBox* CB_VlanStatus;
    QComboBox* CB_LimitVidStatus;
    QComboBox* CB_APArryStatus;
    QComboBox* CB_dot11Authentication;
    QComboBox* CB_Clipher;  // dot11CipherType, from CB_CipherType before a write
    VtEdit* Ed_TimeStart;   // dot11AutoRekeyStartTime, "HH:MM" from hour and minute
    VtListView* LV_Multi2;  // the multi-SSID table, read on opening
    QComboBox* CB_RemoveMac;    // dot11RemoteApMacAddressDeleteAll
    VtListView* Lv_RemoteMac;   // the WDS peer table as read
    QComboBox* CB_SiteScan;     // dot11SiteSurveyRefresh
    QComboBox* CB_WdsSiteScan;  // dot11WdsSiteSurveyRefresh
    QComboBox* Cbox_CloneScan;  // dot11MacCloneAddressRefresh

    // Requests, in the order of the load sequence.
    VtSNMPRequest2Edits* ModeStatusRequest;
    VtSNMPRequest2Edits* LimitRequest;       // managerIpAddressStatus
    VtSNMPRequest2Edits* VlanRequest;        // dot11VlanStatus
    VtSNMPRequest2Edits* IndoorWdsListRequest;
    VtSNMPRequest2Edits* IndoorListRequest;
    VtSNMPRequest2Edits* OutdoorListRequest;
    VtSNMPRequest2Edits* CountryRequest;
    VtSNMPRequest2Edits* ApplicationRequest;
    VtSNMPRequest2Edits* RadioRequest;
    VtSNMPRequest2Edits* BaseChannelRequest;
    VtSNMPRequest2Edits* GListRequest;       // the two 2.4 GHz lists
    VtSNMPRequest2Edits* WModeRequest;       // 802.11 mode, rebuilt for the band
    VtSNMPRequest2Edits* MultiStateRequest;  // dot11MssidState
    VtSNMPRequest2Edits* AuthRequest;        // authentication, key index, encryption
    VtSNMPRequest2Edits* KeyRequests[4];     // entry method and key of WEP key 1..4
    VtSNMPRequest2Edits* PassRequest;        // passphrase, cipher, group key interval, rekeying
    VtSNMPRequest2Edits* RadiusRequest;      // access protection, primary server, key interval
    VtSNMPRequest2Edits* WdsTableRequest;    // asynchronous walk into Lv_RemoteMac
    VtSNMPRequest2Edits* CloneStatusRequest;
    VtSNMPRequest2Edits* CloneScanRequest;   // the clone table's refresh command
    VtSNMPRequest2Edits* CloneAddressRequest;  // source and address
    // Not loaded: they serve writes, scans and the clone list.
    VtSNMPRequest2Edits* WdsAddressRequest;  // the eight peers
    VtSNMPRequest2Edits* WdsDeleteRequest;
    VtSNMPRequest2Edits* SiteScanRequest;    // asynchronous survey starts and walks
    VtSNMPRequest2Edits* SiteTableRequest;
    VtSNMPRequest2Edits* WdsScanRequest;
    VtSNMPRequest2Edits* WdsSiteTableRequest;
    VtSNMPRequest2Edits* CloneTableRequest;  // asynchronous walk into LV_MacClone
    VtSNMPRequest2Edits* MultiTableRequest;  // into LV_Multi2
    VtSNMPRequest2Edits* APArrayRequest;

    // Form state between events.
    QString LoadedModeText;          // dot11ApMode label after the last load
    int LoadedVisibilityIndex = -1;  // CB_SsidBroadcast
    int LoadedChannelIndex = -1;     // CB_Chanal after the last fill
    int LoadedBandIndex = -1;
    bool Is11n = true;               // the 802.11 mode is not its second item
    bool FirstSavePending = true;    // no Save pressed in this dialog yet
    bool VlanWarningShown = false;   // the VLAN warning shows once per dialog
    // Security settings as loaded, to tell what a Save changes.
    QString LoadedAuthText;          // CB_SecurityMode
    int LoadedAuthIndex = -1;        // CB_dot11Authentication
    int LoadedRekeyIndex = -1;
    int LoadedWeekIndex = -1;
    QString LoadedStartTime;
    QString LoadedTimeInterval;
    int LoadedCipherIndex = -1;
    QString LoadedGroupKeyInterval;
    // The cipher chosen last (loaded or picked); an Authentication change in
    // access point and client mode goes back to it.
    int CipherIndex = 0;
    // Last Authentication index chosen per mode family: access point and
    // client, WDS with AP, WDS. -1: none yet.
    int LastAuthIndex[3] = {-1, -1, -1};
    // The device's multi-SSID state as last read by any Wireless screen of
    // this process (false until one read it).
    static bool MultiSsidOn;

    ApMode Mode() const;
    bool InJapan() const;
    bool On5GHz() const;

    void Bt_ApplyClick();
    void Bt_RefreshClick();
    void Bt_CloseClick();
    void CB_APModeChange();
    void CB_ApplicaitonChange();
    void CB_BandChange();
    void CB_AuScChange();
    void CB_ChanalChange();
    void CB_SecurityModeChange();
    void CB_dot11EncryptionChange();
    void CB_DefaultKeyChange();
    void CB_KeyTypeChange();  // any key's Key Type or Key Size
    void CB_CipherTypeChange();
    void CB_AutoRekeyTypeChange();
    void CB_NetProtectChange();
    void SiteScanClick();
    void LV_SiteServeyClick(VtListView* list, int row);  // either survey list
    void Cbox_StatusChange();
    void Cbox_MacSourceChange();
    void Bt_CloneScanClick();
    void LV_MacCloneClick(int row);
    // No closing while a survey runs ("Close" is disabled then).
    void reject() override;

private:
    void BuildForm();
    void FormCreate();
    void LoadAll(bool opening);
    void LoadRadioGroup();
    void LoadSecurity();
    void RememberSecurity();
    void LoadWds();
    void WdsTableLoadDone(const VtSNMPError& result);
    void LoadClone();
    void ApplyCloneEnabling();
    // Empties the boxes holding a free slot's address; editable in the WDS
    // modes only.
    void TidyWdsBoxes();
    // The survey start answered: walk the survey, or end the scan.
    void SurveyStarted(VtSNMPRequest2Edits* table, const VtSNMPError& result);
    void EndScan(const QString& text);
    bool ModeChangePending() const;  // the mode status reads "changed"
    void BuildWModeRequest();

    void RebuildApplicationList();
    void RebuildModeList();
    void FillChannelList();
    QString ChannelListText() const;
    void ApplyAutoChannel();
    void ApplyChannelWidthRule();
    // Authentication and WPA Mode items for the mode and multi-SSID state,
    // then the pair shown for the device's dot11Authentication.
    void RebuildAuthenticationLists();
    void SelectAuthenticationFromDevice();
    // dot11Authentication label of the shown pair; empty when none matches.
    QString AuthenticationValue() const;
    int ModeFamily() const;

    void LayOut();
    void LayOutSecurity();
    // After a load: Encryption as the Authentication allows, the key
    // controls as Encryption allows, the key lengths.
    void ApplySecurityState();
    void ApplyKeyControlsEnabled();
    void ApplyKeyLengths();
    int KeyRow() const;  // 0..3: the key "Key Index" chooses
    bool Periodical() const;
    QString ChosenStartTime() const;  // "HH:MM" of the hour and minute lists
    void WarnVlan(bool applies);
    void FitToGroups();

    bool CheckSsid();
    // What Save does for the shown Authentication (and Encryption, rekeying).
    enum Security { SecNone, SecOpen, SecWep, SecPersonal, SecPeriodical, SecEnterprise, Sec8021x };
    Security ChosenSecurity() const;
    bool CheckSecurity(Security security);
    bool CheckWepKey();
    bool CheckKeyInterval(VtEdit* box);
    bool CheckPassphrase();
    bool CheckPeriodical();
    bool CheckRadius();
    bool CheckWds();
    bool CheckClone();
    void WriteApplication();
    void SwitchOffMultiSsid();
    // The branch of the chosen security: the radio first, then the key,
    // RADIUS and passphrase writes, and the authentication last, only when
    // those it depends on succeeded.
    BranchResult RunSaveBranch(Security security);
    void ExcludeForSave();
    bool WriteRadio();
    bool WriteKey();
    bool WritePassphrase(Security security);
    bool WriteRadius();
    bool WriteAuthentication(std::initializer_list<int> items);
    bool WriteWdsPeers();
    void WriteClone();
    void WarnKeyInUse();
    void AfterSave();

    void ShowStatus(const QString& text);

    QLabel* La_Applicaiton;
    // One row of "Key settings" per key.
    struct KeyRowControls {
        QComboBox* type;
        QComboBox* size;
        VtEdit* key;
        QLabel* labels[3];
    };
    KeyRowControls KeyRows[4];
    VtEdit* WdsBoxes[8];
    QString CloneScanError;  // what the last failed clone refresh write reported
    // Rows of "Passphrase Settings" / "RADIUS Server Settings": caption,
    // field and unit, shown together.
    std::vector<QWidget*> Row_WPAMode, Row_Cipher, Row_UpdateInterval, Row_Update2, Row_Passphrase,
        Row_ConfirmPass, Row_AutoRekey, Row_StartTime, Row_TimeInterval, Row_AutoRekeyPassphrase, Row_NetProtect;
    int WModeBand = -1;  // band WModeRequest was built for
};

// The open Wireless screen, or null. Home > Wireless opens it through
// openScreen<TFM_Wirless, FM_Wirless> (ScreenLauncher.h).
inline TFM_Wirless* FM_Wirless = nullptr;
