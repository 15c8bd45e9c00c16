#pragma once
// Home \ Wireless: the access point's one radio. Operating mode (access
// point, WDS with AP, WDS, wireless client), network name and its broadcast,
// channel with auto scan, channel width, the Japanese application band plan,
// and the security of the primary network.
//
// Every request is blocking and built once, when the form is created (the
// 802.11-mode request again when the band it was built for changes); Open
// and Refresh run the same load sequence (LoadAll). The form shows the group
// boxes the mode and the Authentication choice call for and sizes itself to
// stack exactly those (LayOut); a group without controls is never shown.
//
// Save checks the SSID, excludes every radio and security variable from
// writing, then runs the save branch of the chosen Authentication, which
// includes exactly what it writes: the radio request always first. A branch
// whose writes all succeed shows "Setting Success!" and refreshes the form;
// otherwise "Setting error!" and the user's entries stay.

#include <QDialog>
#include <QString>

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

    // "Key settings"
    QGroupBox* GroupBox5;
    QComboBox* CB_dot11Encryption;
    QComboBox* CB_DefaultKey;  // "Key Index"
    // "Passphrase Settings" / "RADIUS Server Settings"
    QGroupBox* GroupBox6;
    QComboBox* CB_WPAMode;
    QComboBox* CB_CipherType;
    // "WDS with AP" / "WDS", "Site Survey", "Wireless Mac Clone"
    QGroupBox* GroupBox3;
    QGroupBox* GroupBox4;
    QGroupBox* GroupBox7;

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
    VtListView* LV_Multi2;  // the multi-SSID table, read on opening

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
    VtSNMPRequest2Edits* MultiTableRequest;  // into LV_Multi2
    VtSNMPRequest2Edits* APArrayRequest;

    // Form state between events.
    QString LoadedModeText;          // dot11ApMode label after the last load
    int LoadedVisibilityIndex = -1;  // CB_SsidBroadcast
    int LoadedChannelIndex = -1;     // CB_Chanal after the last fill
    int LoadedBandIndex = -1;
    bool Is11n = true;               // the 802.11 mode is not its second item
    bool FirstSavePending = true;    // no Save pressed in this dialog yet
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
    void CB_CipherTypeChange();

private:
    void BuildForm();
    void FormCreate();
    void LoadAll(bool opening);
    void LoadRadioGroup();
    void LoadSecurity();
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
    void ShowGroup(QGroupBox* group, bool shown);
    void FitToGroups();

    bool CheckSsid();
    void WriteApplication();
    void SwitchOffMultiSsid();
    // The branch of the shown Authentication (and Encryption); each writes
    // the radio first. Only Open System without encryption writes so far.
    BranchResult RunSaveBranch();
    bool WriteRadio();
    BranchResult SaveOpenSystem();
    void AfterSave();

    void ShowStatus(const QString& text);

    QLabel* La_Applicaiton;
    QLabel* La_WPAMode;
    QLabel* La_CipherType;
    int WModeBand = -1;  // band WModeRequest was built for
};

// The open Wireless screen, or null. Home > Wireless opens it through
// openScreen<TFM_Wirless, FM_Wirless> (ScreenLauncher.h).
inline TFM_Wirless* FM_Wirless = nullptr;
