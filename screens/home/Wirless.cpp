#include "Wirless.h"

#include "Dialogs.h"
#include "ListRefresh.h"
#include "RadioArrays.h"
#include "MainSeam.h"
#include "ScreenForm.h"
#include "SharedChecks.h"
#include "VtEdit.h"
#include "VtListView.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"
#include "WirelessSecurity.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// --- option tables

const VtOptionPair WirApplicationTable[] = {{0, "disable"}, {1, "indoor"}, {2, "outdoor"}, {0, nullptr}};
// Each pair table ends with a {0, nullptr} pair, just as each variable list below ends with an
// all-null entry; new options go before that last pair.
const VtOptionList WirOptApplication(WirApplicationTable);

// The labels are the text CB_NetProtectChange compares CB_LimitVidStatus with: "vlanID" and "both"
// raise its warning, so renaming either label silences it.
const VtOptionPair WirLimitTable[] = {{0, "disable"}, {1, "vlanID"}, {2, "ipaddress"}, {3, "both"}, {0, nullptr}};
const VtOptionList WirOptLimit(WirLimitTable);

// The multi-SSID table as this screen labels it.
const VtOptionPair WirMssDisabledEnabledTable[] = {{0, "Disabled"}, {1, "Enabled"}, {0, nullptr}};
// Bound to the state, suppress and encryption columns of the multi-SSID table. WarnKeyInUse
// compares the state and encryption cells of LV_Multi2 with "Enabled", so that label must match
// this table.
const VtOptionList WirOptMssDisabledEnabled(WirMssDisabledEnabledTable);

// Values run from 1 with no 0 entry. CB_APModeChange looks for "EAP" or "802.1X" in these labels
// and WarnKeyInUse looks for "Open" or "Shared", both through the cells of LV_Multi2.
const VtOptionPair WirMssAuthenticationTable[] = {
    {1, "Open System"}, {2, "Shared Key"}, {3, "Open System / Shared Key"}, {4, "WPA-PSK"}, {5, "WPA-EAP"},
    {6, "WPA2-PSK"},    {7, "WPA2-EAP"},   {8, "WPA-Auto-PSK"},             {9, "WPA-Auto-EAP"}, {10, "802.1X"},
    {0, nullptr},
};
const VtOptionList WirOptMssAuthentication(WirMssAuthenticationTable);

const VtOptionPair WirMssCipherTable[] = {{1, "Auto"}, {2, "AES"}, {3, "TKIP"}, {0, nullptr}};
const VtOptionList WirOptMssCipher(WirMssCipherTable);

const VtOptionPair WirMssKeyTypeTable[] = {{2, "HEX"}, {1, "ASCII"}, {0, nullptr}};
const VtOptionList WirOptMssKeyType(WirMssKeyTypeTable);

// Command variables: writing the second item starts the action.
const VtOptionPair WirRefreshTable[] = {{0, "nothing"}, {1, "refresh"}, {0, nullptr}};
// SiteScanClick and Bt_CloneScanClick select item 1 of their hidden boxes to write "refresh", and
// WriteWdsPeers selects item 1 of CB_RemoveMac to write "deleteall". They select by item index, so
// the command must stay the second pair.
const VtOptionList WirOptRefresh(WirRefreshTable);
const VtOptionPair WirDeleteAllTable[] = {{0, "nothing"}, {1, "deleteall"}, {0, nullptr}};
const VtOptionList WirOptDeleteAll(WirDeleteAllTable);

// Item 0 is "Auto": LoadClone falls back to it when the device value matches no item, while
// ApplyCloneEnabling, CheckClone and WriteClone test for the text "Manual".
const VtOptionPair WirCloneSourceTable[] = {{1, "Auto"}, {2, "Manual"}, {0, nullptr}};
const VtOptionList WirOptCloneSource(WirCloneSourceTable);

// --- catalogue arrays (fixed lists unless noted: the OIDs end in instance 1)

#define WIR_RADIO VT_DEVICE_ROOT ".2.1.3.3.1.1.1"

// Read into the hidden Ed_BaseChannel. FillChannelList copies it into Ed_Channel when Auto Channel
// Scan is "Enable", so the channel list selects the channel the device is on.
const VtSNMPVariable WirBaseChannelVars[] = {
    {VT_DEVICE_ROOT ".5.1.2.1.1.8.1", "dataBaseChannel", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Both lists come from one request into Ed_ChanListG and Ed_ChanListW. ChannelListText does not
// read them: its 2.4 GHz list is Ed_ChanListA, filled by the radio request.
const VtSNMPVariable WirGListVars[] = {
    {WIR_RADIO ".5.1", "dot11GBandChannelList", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {WIR_RADIO ".6.1", "dot11GBandWdsChannelList", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Each 5 GHz list has its own request and its own hidden box. A box left empty makes
// ChannelListText use the matching k...Channels constant below.
const VtSNMPVariable WirIndoorWdsListVars[] = {
    {WIR_RADIO ".36.1", "dot11Band5GHzIndoorWdsChannelList", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
const VtSNMPVariable WirIndoorListVars[] = {
    {WIR_RADIO ".37.1", "dot11Band5GHzIndoorChannelList", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
const VtSNMPVariable WirOutdoorListVars[] = {
    {WIR_RADIO ".41.1", "dot11Band5GHzOutdoorChannelList", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

// The values 0 to 2 are the items of CB_App. RebuildApplicationList shows value minus one as the
// item of CB_Applicaiton, and WriteApplication writes that item plus one back.
const VtSNMPVariable WirApplicationVars[] = {
    {WIR_RADIO ".40.1", "dot11Application", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WirOptApplication},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Read as text into Ed_APModeChange. ModeChangePending looks for the text "changed" there, which
// keeps the survey's Scan button disabled.
const VtSNMPVariable WirModeStatusVars[] = {
    {WIR_RADIO ".38.1", "dot11ApModeStatus", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

// LoadRadioGroup sets the static MultiSsidOn from this after each successful read.
// SwitchOffMultiSsid writes Disable through it when a save leaves the Access Point modes.
const VtSNMPVariable WirMultiStateVars[] = {
    {VT_DEVICE_ROOT ".3.3.1.1.1.1", "dot11MssidState", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WirOptDisableEnable},
    {nullptr, nullptr, 0, 0, nullptr},
};

#define WIR_MSSID VT_DEVICE_ROOT ".3.3.3.1"

// Table list, two keys: the interface index (inherited) and the SSID index.
const VtSNMPVariable WirMultiTableVars[] = {
    {" ", "ifIndex", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS, nullptr},
    {WIR_MSSID ".1", "dot11MssidIndex", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS, nullptr},
    {WIR_MSSID ".2", "dot11MssIndividualState", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WirOptMssDisabledEnabled},
    {WIR_MSSID ".3", "dot11MssidSsid", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {WIR_MSSID ".4", "dot11MssidSuppress", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WirOptMssDisabledEnabled},
    {WIR_MSSID ".5", "dot11MssidAuthentication", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WirOptMssAuthentication},
    {WIR_MSSID ".6", "dot11MssidEncryption", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WirOptMssDisabledEnabled},
    {WIR_MSSID ".7", "dot11MssidWepKeyIndex", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SecOptKeyIndex},
    {WIR_MSSID ".8", "dot11MssidWepKey", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {WIR_MSSID ".9", "dot11MssidVlanTagID", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {WIR_MSSID ".10", "dot11MssidCipherType", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WirOptMssCipher},
    {WIR_MSSID ".11", "dot11MssidPassPhrase", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {WIR_MSSID ".12", "dot11MssidKeyType", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WirOptMssKeyType},
    {nullptr, nullptr, 0, 0, nullptr},
};
// Columns of LV_Multi2: every column is shown, in list order.
enum {
    // These are indices into WirMultiTableVars, its two key columns included: column 2 is the
    // individual state, 5 the authentication, 6 the encryption, 7 the key index and 8 the key.
    // Inserting an entry before the key moves them all.
    kMultiStateColumn = 2,
    kMultiAuthColumn = 5,
    kMultiEncryptionColumn = 6,
    kMultiKeyIndexColumn = 7,
    kMultiKeyColumn = 8,
};

// Scalar lists (".0").
const VtSNMPVariable WirVlanVars[] = {
    {VT_DEVICE_ROOT ".3.6.1.1", "dot11VlanStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WirOptDisableEnable},
    {nullptr, nullptr, 0, 0, nullptr},
};
// Read so that CB_NetProtectChange can warn; no save path of this screen writes it.
const VtSNMPVariable WirLimitVars[] = {
    {VT_DEVICE_ROOT ".4.10.1.1", "managerIpAddressStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WirOptLimit},
    {nullptr, nullptr, 0, 0, nullptr},
};
// AfterSave sets this to Disable and writes it after every save whose mode is not Access Point.
const VtSNMPVariable WirAPArrayVars[] = {
    {VT_DEVICE_ROOT ".3.11.1.1.1", "dot11APArrayStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WirOptDisableEnable},
    {nullptr, nullptr, 0, 0, nullptr},
};

#define WIR_SECURITY VT_DEVICE_ROOT ".2.1.3.3.2.1.1"


// WEP key N: row (1, N) of the key table.
#define WIR_WEPKEY VT_DEVICE_ROOT ".2.1.3.3.2.2.1"
// Every key list has the entry method at kKeyEntryMethod and the key at kKeyValue. WriteKey writes
// only the list of the key that Key Index chooses.
const VtSNMPVariable WirKey1Vars[] = {
    {WIR_WEPKEY ".2.1.1", "dot11WepKeyEntryMethod", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SecOptKeyEntryMethod},
    {WIR_WEPKEY ".3.1.1", "dot11WepKey", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
const VtSNMPVariable WirKey2Vars[] = {
    {WIR_WEPKEY ".2.1.2", "dot11WepKeyEntryMethod", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SecOptKeyEntryMethod},
    {WIR_WEPKEY ".3.1.2", "dot11WepKey", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
const VtSNMPVariable WirKey3Vars[] = {
    {WIR_WEPKEY ".2.1.3", "dot11KeyEntryMethod", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SecOptKeyEntryMethod},
    {WIR_WEPKEY ".3.1.3", "dot11WepKey", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
const VtSNMPVariable WirKey4Vars[] = {
    {WIR_WEPKEY ".2.1.4", "dot11KeyEntryMethod", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SecOptKeyEntryMethod},
    {WIR_WEPKEY ".3.1.4", "dot11WepKey", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
// Indexed by KeyRow(), like KeyRequests and KeyRows, so WirKeyVars[n] is the catalogue that
// include() and includeAll() read the access of KeyRequests[n] back from.
const VtSNMPVariable* const WirKeyVars[] = {WirKey1Vars, WirKey2Vars, WirKey3Vars, WirKey4Vars};
enum { kKeyEntryMethod, kKeyValue };

// One request carries every passphrase and rekey variable. WritePassphrase decides per security
// which of them a save puts back.
const VtSNMPVariable WirPassVars[] = {
    {WIR_SECURITY ".4.1", "dot11PassPhrase", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {WIR_SECURITY ".5.1", "dot11CipherType", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SecOptCipherType},
    {WIR_SECURITY ".6.1", "dot11GroupKeyUpdateInterval", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {WIR_SECURITY ".29.1", "dot11AutoRekeyControl", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SecOptRekeyControl},
    {WIR_SECURITY ".30.1", "dot11AutoRekeyStartWeek", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &SecOptWeekday},
    {WIR_SECURITY ".31.1", "dot11AutoRekeyStartTime", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {WIR_SECURITY ".32.1", "dot11AutoRekeyTimeInterval", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {WIR_SECURITY ".33.1", "dot11AutoRekeyPassPhrase", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
// Positions in WirPassVars, in list order. The bindings in FormCreate and the include() calls in
// WritePassphrase both address items through them, so a reordered list needs a reordered enum.
enum { kPassPhrase, kPassCipher, kPassGroupInterval, kPassRekeyControl, kPassWeek, kPassStartTime, kPassHours,
       kPassRekeyPhrase };

// The primary RADIUS server only: the secondary server, the accounting
// servers and the RADIUS source are not part of this screen's list, so
// they are never read or written.
const VtSNMPVariable WirRadiusVars[] = {
    {WIR_SECURITY ".22.1", "dot11NetworkAccessProtection", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &WirOptDisableEnable},
    {WIR_SECURITY ".8.1", "dot11PrimaryRadiusServer", VT_SYNTAX_IPADDRESS, VT_ACCESS_READWRITE, nullptr},
    {WIR_SECURITY ".9.1", "dot11PrimaryRadiusPort", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {WIR_SECURITY ".10.1", "dot11PrimaryRadiusSecret", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {WIR_SECURITY ".24.1", "dot11RadiusKeyUpdateInterval", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
// kRadiusKeyInterval is bound to Ed_Update2, the 802.1x key interval box, not to the group key
// interval box Ed_UpdateInterval.
enum { kRadiusProtection, kRadiusServer, kRadiusPort, kRadiusSecret, kRadiusKeyInterval };

// WDS peers: the eight remote access points, written at their own slots.
#define WIR_WDS VT_DEVICE_ROOT ".2.1.3.3.1.2"
const VtSNMPVariable WirWdsAddressVars[] = {
    {WIR_WDS ".1.1.2.1.1", "dot11RemoteApMacAddressList", VT_SYNTAX_MACADDRESS, VT_ACCESS_READWRITE, nullptr},
    {WIR_WDS ".1.1.2.1.2", "dot11RemoteApMacAddressList", VT_SYNTAX_MACADDRESS, VT_ACCESS_READWRITE, nullptr},
    {WIR_WDS ".1.1.2.1.3", "dot11RemoteApMacAddressList", VT_SYNTAX_MACADDRESS, VT_ACCESS_READWRITE, nullptr},
    {WIR_WDS ".1.1.2.1.4", "dot11RemoteApMacAddressList", VT_SYNTAX_MACADDRESS, VT_ACCESS_READWRITE, nullptr},
    {WIR_WDS ".1.1.2.1.5", "dot11RemoteApMacAddressList", VT_SYNTAX_MACADDRESS, VT_ACCESS_READWRITE, nullptr},
    {WIR_WDS ".1.1.2.1.6", "dot11RemoteApMacAddressList", VT_SYNTAX_MACADDRESS, VT_ACCESS_READWRITE, nullptr},
    {WIR_WDS ".1.1.2.1.7", "dot11RemoteApMacAddressList", VT_SYNTAX_MACADDRESS, VT_ACCESS_READWRITE, nullptr},
    {WIR_WDS ".1.1.2.1.8", "dot11RemoteApMacAddressList", VT_SYNTAX_MACADDRESS, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
// Sizes WdsBoxes and every loop over it. WriteWdsPeers indexes WirWdsAddressVars with the same k,
// so this must equal that list's entry count, eight.
constexpr int kWdsPeers = 8;

// WriteWdsPeers writes "deleteall" here before it writes the addresses, so peers the user emptied
// do not stay on the device.
const VtSNMPVariable WirWdsDeleteVars[] = {
    {WIR_WDS ".2.1.3.1", "dot11RemoteApMacAddressDeleteAll", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &WirOptDeleteAll},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Table list, two keys: the interface index (inherited) and the peer index.
const VtSNMPVariable WirWdsTableVars[] = {
    {" ", "ifIndex", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS, nullptr},
    {WIR_WDS ".1.1.1", "dot11RemoteApMacAddressIndex", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS, nullptr},
    {WIR_WDS ".1.1.2", "dot11RemoteApMacAddressList", VT_SYNTAX_MACADDRESS, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
// The peer address column of Lv_RemoteMac: index 2, after the inherited ifIndex and the peer
// index.
constexpr int kWdsTableAddressColumn = 2;

// Site surveys: a start variable and the table it fills. The names are the
// list views' column captions.
#define WIR_SURVEY VT_DEVICE_ROOT ".2.1.3.3.1.3"
const VtSNMPVariable WirSiteScanVars[] = {
    {WIR_SURVEY ".1.1.1.1", "dot11SiteSurveyRefresh", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WirOptRefresh},
    {nullptr, nullptr, 0, 0, nullptr},
};
// These names start with a space, like the column captions of LV_ClientSiteServey in BuildForm.
// The WDS survey list below has none, matching LV_WdsSiteServey.
const VtSNMPVariable WirSiteTableVars[] = {
    {WIR_SURVEY ".2.1.1", "dot11SiteSurveyIndex", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS, nullptr},
    {WIR_SURVEY ".2.1.3", " CH", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY, nullptr},
    {WIR_SURVEY ".2.1.4", " Signal", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY, nullptr},
    {WIR_SURVEY ".2.1.5", " BSSID", VT_SYNTAX_MACADDRESS, VT_ACCESS_READONLY, nullptr},
    {WIR_SURVEY ".2.1.6", " Security ", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {WIR_SURVEY ".2.1.7", " SSID", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
#define WIR_WDSSURVEY VT_DEVICE_ROOT ".2.1.3.3.1.4"
const VtSNMPVariable WirWdsScanVars[] = {
    {WIR_WDSSURVEY ".1.1.1.1", "dot11WdsSiteSurveyRefresh", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WirOptRefresh},
    {nullptr, nullptr, 0, 0, nullptr},
};
const VtSNMPVariable WirWdsSiteTableVars[] = {
    {WIR_WDSSURVEY ".2.1.1", "dot11WdsSiteSurveyIndex", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS, nullptr},
    {WIR_WDSSURVEY ".2.1.2", "CH", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY, nullptr},
    {WIR_WDSSURVEY ".2.1.3", "Signal", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY, nullptr},
    {WIR_WDSSURVEY ".2.1.4", "BSSID", VT_SYNTAX_MACADDRESS, VT_ACCESS_READONLY, nullptr},
    {WIR_WDSSURVEY ".2.1.5", "Security", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {WIR_WDSSURVEY ".2.1.6", "SSID", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
// Columns of both survey lists (the index column first, of width 0).
enum { kSurveyChannelColumn = 1, kSurveyBssidColumn = 3, kSurveySsidColumn = 5 };

// MAC clone of client mode.
#define WIR_CLONE VT_DEVICE_ROOT ".2.1.3.3.6"
const VtSNMPVariable WirCloneStatusVars[] = {
    {WIR_CLONE ".1.1.1.1", "dot11MacCloneStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WirOptDisableEnable},
    {nullptr, nullptr, 0, 0, nullptr},
};
const VtSNMPVariable WirCloneScanVars[] = {
    {WIR_CLONE ".1.1.4.1", "dot11MacCloneAddressRefresh", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WirOptRefresh},
    {nullptr, nullptr, 0, 0, nullptr},
};
const VtSNMPVariable WirCloneAddressVars[] = {
    {WIR_CLONE ".1.1.2.1", "dot11MacCloneSource", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &WirOptCloneSource},
    {WIR_CLONE ".1.1.3.1", "dot11MacCloneMacAddress", VT_SYNTAX_MACADDRESS, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
// Positions in WirCloneAddressVars. WriteClone switches the address item off and on through
// kCloneAddress.
enum { kCloneSource, kCloneAddress };
const VtSNMPVariable WirCloneTableVars[] = {
    {WIR_CLONE ".2.1.1", " ", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS, nullptr},
    {WIR_CLONE ".2.1.2", "MAC Address", VT_SYNTAX_MACADDRESS, VT_ACCESS_READONLY, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
// LV_MacClone's address column, after the width-0 index column.
constexpr int kCloneTableAddressColumn = 1;

// Time-outs, hundredths of a second per try.
constexpr int kRadioTimeout = 2000;
// With the unit stated above, 5000 is fifty seconds per try.
constexpr int kBaseChannelTimeout = 5000;
constexpr int kGListTimeout = 2000;
constexpr int kSettingTimeout = 5000;  // 5 GHz lists, country, application, mode status
// 10000 hundredths is one hundred seconds per try.
constexpr int kWModeTimeout = 10000;
constexpr int kMultiTimeout = 1000;    // multi-SSID state and table
constexpr int kScalarTimeout = 10000;  // VLAN state, management limit, AP array
constexpr int kAuthTimeout = 5000;
constexpr int kKeyTimeout = 1000;  // each WEP key, passphrase, RADIUS
constexpr int kDefaultTimeout = 100;  // the module's default: the WDS delete command
constexpr int kWdsTimeout = 5000;      // WDS addresses and table
constexpr int kSurveyTimeout = 1000;   // survey starts and tables
// 50000 hundredths, five hundred seconds per try, for blocking requests: the screen cannot respond
// while one of them waits.
constexpr int kCloneTimeout = 50000;   // clone status, scan command, address
constexpr int kCloneTableTimeout = 10000;

// Both CheckSsid's limit and the SSID box's maximum length set by LoadAll.
constexpr int kSsidMaxLength = 32;
// A WDS box, the clone box and a survey BSSID, once its colons are removed, must hold exactly this
// many characters; "00:11:22:33:44:55" becomes 12 digits.
constexpr int kMacLength = 12;  // hexadecimal digits, no separators
constexpr int kMacBoxWidth = 110;

const char* const kNoMac = "000000000000";  // a free slot: counts as empty

// Item indices of the Disable/Enable lists and of the channel width.
constexpr int kDisable = 0;
constexpr int kEnable = 1;
// Item indices of CB_ChannelWidth. ApplyChannelWidthRule and CB_AutoRekeyTypeChange force the
// width by index, not by text.
constexpr int kWidth20 = 0;
constexpr int kWidthAuto = 1;

// Channel lists the device may leave empty.
const char* const k24Channels = "1 2 3 4 5 6 7 8 9 10 11 12 13";
const char* const kIndoorChannels = "36 40 44 48 52 56 60 64 100 104 108 112 116 120 124 128 132 136 140";
const char* const kIndoorWdsChannels = "36 40 44 48";
const char* const kOutdoorChannels = "100 104 108 112 116 120 124 128 132 136 140";
// Channels on which only 20 MHz is used.
const char* const kNarrowChannels[] = {"12", "13", "14", "140", "165"};

// With a single item, RebuildApplicationList always shows item 0 on 2.4 GHz, whatever the device's
// application value.
const char* const kApplications24[] = {"Concurrent 11b/g/n on 2.4GHz for indoor/outdoor", nullptr};
const char* const kApplications5[] = {"Concurrent 11a/n on W52/W53/W56 for indoor",
                                      "Concurrent 11a/n on W56 for outdoor", nullptr};
// Item 1 of CB_Applicaiton, which WriteApplication writes as device value 2, "outdoor".
constexpr int kOutdoorApplication = 1;
// Modes of the outdoor application on 5 GHz in Japan.
const char* const kOutdoorModes[] = {"Access Point", "Wireless Client", nullptr};

// Authentication and WPA Mode items by mode and multi-SSID state.
using namespace WirelessSecurity;
// The Access Point choices while multi-SSID is off. RebuildAuthenticationLists takes kApMultiAuth
// instead when CB_MultEnable reads "Enable".
const char* const kApAuth[] = {kOpenSystem, kShareKey, kPersonal, kEnterprise, k8021x, nullptr};
// Also WDS with AP without multi-SSID.
const char* const kWdsAuth[] = {kOpenSystem, kShareKey, kPersonal, nullptr};
// A single item; RebuildAuthenticationLists also disables CB_WPAMode in WDS mode, so the user
// cannot choose another.
const char* const kWdsWpa[] = {kWpa2Only, nullptr};
// In WDS mode WPA-Personal uses AES only.
const char* const kWdsCiphers[] = {"AES", nullptr};

// Indexed by KeyRow(), 0 to 3, for CheckWepKey's length message: Key Index item 2 gives "The
// Length of the 3rd key must be ...".
const char* const kOrdinals[] = {"1st", "2nd", "3rd", "4th"};

constexpr int kSecretBoxLength = 64;  // RADIUS secret
constexpr int kServerBoxLength = 15;  // dotted address

// captionWidth: the caption column. The groups stacked one above the other
// share one, so their boxes line up; units follow their field, spare room
// stays on the right.
QGroupBox* newGroup(QWidget* parent, const char* name, const QString& title, QGridLayout*& grid,
                    int captionWidth = 170)
{
    QGroupBox* group = ScreenForm::newGroup(parent, name, title);
    grid = ScreenForm::newFieldGrid(group);
    grid->setVerticalSpacing(4);
    grid->setContentsMargins(9, 6, 9, 6);
    // Column 0 holds the captions. Giving every stacked group the same minimum width is what lines
    // their boxes up; a caller passing 0 lets the column fit its own captions.
    grid->setColumnMinimumWidth(0, captionWidth);
    // Column 3 takes the spare width, so the unit labels in column 2 stay right beside their
    // fields.
    grid->setColumnStretch(3, 1);
    return group;
}

// Caption, field and unit of one row, shown and hidden together.
void showRow(const std::vector<QWidget*>& row, bool shown)
{
    // The caption, field and unit share one visibility, so a hidden row leaves no stray caption or
    // unit in the grid.
    for (QWidget* w : row)
        w->setVisible(shown);
}

// The survey and clone lists: the columns the binding makes for their
// tables (the key column first, of width 0; captions are the catalogue
// names), low enough to sit beside another group.
VtListView* newTableList(QWidget* parent, const char* name, std::initializer_list<ListRefresh::Column> columns)
{
    VtListView* list = ListRefresh::newReportList(parent, name, columns);
    // A fixed height keeps a list from stretching the group it sits in; FitToGroups then sizes the
    // dialog from the hints that result.
    list->setFixedHeight(96);
    return list;
}

using ScreenForm::fillItems;
using ScreenForm::hidden;

// Selects the item showing `text`; no selection when there is none.
void selectText(QComboBox* box, const QString& text)
{
    // findText returns -1 when nothing matches, and setCurrentIndex(-1) clears the selection, so
    // an unknown text leaves the box blank, not on a stale item.
    box->setCurrentIndex(box->findText(text));
}

VtSNMPRequest2Edits* newRequest(QWidget* form, const VtSNMPVariable* vars, uint8_t itemType, int timeout,
                                int keyCount = 0)
{
    // Made a child of the form, and with Asynchronous off, Load and Save block until the answer or
    // the time-out. The asynchronous walks are made through ListRefresh::newRequest instead.
    auto* request = new VtSNMPRequest2Edits(form);
    request->Request.VarList = VtSNMPVarList(vars, itemType, keyCount);
    request->Request.Timeout = timeout;
    request->Asynchronous = false;
    return request;
}

// Partial writes: every variable left out, then the ones a write carries put
// back with their catalogue access.
void excludeAll(VtSNMPRequest2Edits* request)
{
    // VT_ACCESS_INVALID marks an item a write leaves out. include and includeAll restore the
    // access from vars, so vars must be the catalogue the request was built from.
    VtSNMPVarList& list = request->Request.VarList;
    for (int i = 0; i < list.Count(); ++i)
        list.Item(i).Access = VT_ACCESS_INVALID;
}

void include(VtSNMPRequest2Edits* request, const VtSNMPVariable* vars, std::initializer_list<int> items)
{
    // items are catalogue positions: {kPassCipher, kPassGroupInterval} puts back items 1 and 2 of
    // WirPassVars and leaves the rest excluded.
    for (int i : items)
        request->Request.VarList.Item(i).Access = vars[i].Access;
}

void includeAll(VtSNMPRequest2Edits* request, const VtSNMPVariable* vars)
{
    // Bt_RefreshClick uses this to undo the last save's exclusions before reading everything
    // again.
    VtSNMPVarList& list = request->Request.VarList;
    for (int i = 0; i < list.Count(); ++i)
        list.Item(i).Access = vars[i].Access;
}

// Blocking write; an exception (a value the variable cannot take) counts as
// a failed write and its text goes to the status panel.
bool write(VtSNMPRequest2Edits* request, VtStatusBar* bar)
{
    return ScreenForm::guarded(bar, [request] { return request->Save(true, true); });
}

}  // namespace

// Static, so shared by every instance. LoadRadioGroup changes it only after a successful read, and
// WarnKeyInUse reads it.
bool TFM_Wirless::MultiSsidOn = false;

TFM_Wirless::TFM_Wirless(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FM_Wirless"));
    // BuildForm must come first: FormCreate binds the widgets it creates and then loads into them.
    BuildForm();
    FormCreate();
}

TFM_Wirless::~TFM_Wirless()
{
    // The requests outlive this part of the form (they are child objects)
    // and may still be waiting for answers: nothing may call back into it.
    ListRefresh::detach({WdsTableRequest, SiteScanRequest, SiteTableRequest, WdsScanRequest, WdsSiteTableRequest,
                         CloneScanRequest, CloneTableRequest});
}

void TFM_Wirless::BuildForm()
{
    constexpr int kBoxWidth = 260;

    QWidget* page = ScreenForm::newSinglePage(this, PageControl1, QStringLiteral("IEEE 802.11"));
    auto* stack = new QVBoxLayout(page);

    QGridLayout* grid = nullptr;
    GroupBox1 = newGroup(page, "GroupBox1", QStringLiteral("Wireless Network Settings"), grid);
    CB_Band = ScreenForm::newList(GroupBox1, "CB_Band", kBoxWidth);
    // The band is shown here, not chosen; the user cannot change it on this screen.
    CB_Band->setEnabled(false);
    CB_Applicaiton = ScreenForm::newList(GroupBox1, "CB_Applicaiton", kBoxWidth);
    CB_APMode = ScreenForm::newList(GroupBox1, "CB_APMode", kBoxWidth);
    Ed_SSID = ScreenForm::newEdit(GroupBox1, "Ed_SSID", kBoxWidth);
    CB_SsidBroadcast = ScreenForm::newList(GroupBox1, "CB_SsidBroadcast", kBoxWidth);
    CB_AuSc = ScreenForm::newList(GroupBox1, "CB_AuSc", kBoxWidth);
    CB_Chanal = ScreenForm::newList(GroupBox1, "CB_Chanal", kBoxWidth);
    CB_ChannelWidth = ScreenForm::newList(GroupBox1, "CB_ChannelWidth", kBoxWidth);
    CB_SecurityMode = ScreenForm::newList(GroupBox1, "CB_SecurityMode", kBoxWidth);
    ScreenForm::addRow(grid, 0, QStringLiteral("Wireless Band"), CB_Band);
    La_Applicaiton = ScreenForm::addRow(grid, 1, QStringLiteral("Application"), CB_Applicaiton);
    ScreenForm::addRow(grid, 2, QStringLiteral("Mode"), CB_APMode);
    ScreenForm::addRow(grid, 3, QStringLiteral("SSID"), Ed_SSID);
    ScreenForm::addRow(grid, 4, QStringLiteral("SSID Visibility"), CB_SsidBroadcast);
    ScreenForm::addRow(grid, 5, QStringLiteral("Auto Channel Scan"), CB_AuSc);
    ScreenForm::addRow(grid, 6, QStringLiteral("Wireless Channel"), CB_Chanal);
    ScreenForm::addRow(grid, 7, QStringLiteral("Channel Width"), CB_ChannelWidth);
    ScreenForm::addRow(grid, 8, QStringLiteral("Authentication"), CB_SecurityMode);
    stack->addWidget(GroupBox1);

    GroupBox5 = newGroup(page, "GroupBox5", QStringLiteral("Key settings"), grid);
    CB_dot11Encryption = ScreenForm::newList(GroupBox5, "CB_dot11Encryption", kBoxWidth);
    CB_DefaultKey = ScreenForm::newList(GroupBox5, "CB_DefaultKey", kBoxWidth);
    ScreenForm::addRow(grid, 0, QStringLiteral("Encryption"), CB_dot11Encryption);
    ScreenForm::addRow(grid, 1, QStringLiteral("Key Index"), CB_DefaultKey);
    // The four key rows share their places: only the chosen key's row shows.
    QComboBox** keyTypes[] = {&CB_KeyType1, &CB_KeyType2, &CB_KeyType3, &CB_KeyType4};
    QComboBox** keySizes[] = {&CB_WepEncryp1, &CB_WepEncryp2, &CB_WepEncryp3, &CB_WepEncryp4};
    VtEdit** keys[] = {&Ed_Key1, &Ed_Key2, &Ed_Key3, &Ed_Key4};
    // Each pass creates one key's type, size and key widgets and stores each pointer twice, in
    // KeyRows[n] and in the named member reached through the pointer arrays above.
    for (int n = 0; n < 4; ++n) {
        const QByteArray suffix = QByteArray::number(n + 1);
        KeyRowControls& row = KeyRows[n];
        row.type = *keyTypes[n] = ScreenForm::newList(GroupBox5, ("CB_KeyType" + suffix).constData(), kBoxWidth);
        row.size = *keySizes[n] = ScreenForm::newList(GroupBox5, ("CB_WepEncryp" + suffix).constData(), kBoxWidth);
        // Filled once here. LoadSecurity later only moves the selection, from the key's type and
        // the length of its text.
        fillItems(row.size, kKeySizeItems);
        row.key = *keys[n] = ScreenForm::newMaskedEdit(GroupBox5, ("Ed_Key" + suffix).constData(), kBoxWidth);
        row.labels[0] = ScreenForm::addRow(grid, 2, QStringLiteral("Key Type"), row.type);
        row.labels[1] = ScreenForm::addRow(grid, 3, QStringLiteral("Key Size"), row.size);
        row.labels[2] = ScreenForm::addRow(grid, 4, QStringLiteral("Key ") + QString::number(n + 1), row.key);
    }
    Ed_ConfirmKey = ScreenForm::newMaskedEdit(GroupBox5, "Ed_ConfirmKey", kBoxWidth);
    ScreenForm::addRow(grid, 5, QStringLiteral("Confirm Key"), Ed_ConfirmKey);
    stack->addWidget(GroupBox5);

    GroupBox6 = newGroup(page, "GroupBox6", QStringLiteral("Passphrase Settings"), grid);
    CB_WPAMode = ScreenForm::newList(GroupBox6, "CB_WPAMode", kBoxWidth);
    CB_CipherType = ScreenForm::newList(GroupBox6, "CB_CipherType", kBoxWidth);
    fillItems(CB_CipherType, kCipherItems);
    Ed_UpdateInterval = ScreenForm::newEdit(GroupBox6, "Ed_UpdateInterval", kBoxWidth);
    Ed_Update2 = ScreenForm::newEdit(GroupBox6, "Ed_Update2", kBoxWidth);
    Ed_Passphrase = ScreenForm::newMaskedEdit(GroupBox6, "Ed_Passphrase", kBoxWidth);
    Ed_AutoRekeyPassphrase = ScreenForm::newMaskedEdit(GroupBox6, "Ed_AutoRekeyPassphrase", kBoxWidth);
    // Shows the key the device makes while rekeying is periodical. It is read-only in the
    // catalogue and no save branch puts it back.
    Ed_AutoRekeyPassphrase->setReadOnly(true);
    Ed_AutoRekeyPassphrase->setEnabled(false);
    Ed_ConfirmPass = ScreenForm::newMaskedEdit(GroupBox6, "Ed_ConfirmPass", kBoxWidth);
    CB_AutoRekeyType = ScreenForm::newList(GroupBox6, "CB_AutoRekeyType", kBoxWidth);
    // Day, hour and minute sit in one row widget so they fill a single grid cell. ChosenStartTime
    // joins hour and minute into the start-time text the device takes.
    auto* startTime = new QWidget(GroupBox6);
    auto* startRow = new QHBoxLayout(startTime);
    startRow->setContentsMargins(0, 0, 0, 0);
    CB_TimeWeek = ScreenForm::newList(startTime, "CB_TimeWeek");
    CB_TimeHour = ScreenForm::newList(startTime, "CB_TimeHour");
    ScreenForm::fillNumbers(CB_TimeHour, 0, 23, 2);
    CB_TimeSec = ScreenForm::newList(startTime, "CB_TimeSec");
    ScreenForm::fillNumbers(CB_TimeSec, 0, 59, 2);  // the minutes
    startRow->addWidget(CB_TimeWeek, 1);
    startRow->addWidget(CB_TimeHour);
    startRow->addWidget(new QLabel(QStringLiteral(":"), startTime));
    startRow->addWidget(CB_TimeSec);
    Ed_TimeInterval = ScreenForm::newEdit(GroupBox6, "Ed_TimeInterval", kBoxWidth);
    CB_NetProtect = ScreenForm::newList(GroupBox6, "CB_NetProtect", kBoxWidth);

    // Returns the caption, the field and any unit label, so showRow can hide a row as a whole. It
    // captures grid by reference, so it is usable only while grid still points at GroupBox6's
    // layout.
    auto unitRow = [&](int row, const QString& caption, QWidget* field, const QString& unit) {
        std::vector<QWidget*> widgets = {ScreenForm::addRow(grid, row, caption, field), field};
        if (!unit.isEmpty()) {
            auto* label = new QLabel(unit, GroupBox6);
            grid->addWidget(label, row, 2);
            widgets.push_back(label);
        }
        return widgets;
    };
    const QString seconds = QStringLiteral("Seconds");
    Row_WPAMode = unitRow(0, QStringLiteral("WPA Mode"), CB_WPAMode, QString());
    Row_Cipher = unitRow(1, QStringLiteral("Cipher Type"), CB_CipherType, QString());
    Row_UpdateInterval = unitRow(2, QStringLiteral("Group Key Update Interval"), Ed_UpdateInterval, seconds);
    Row_Update2 = unitRow(3, QStringLiteral("Key Update Interval"), Ed_Update2, seconds);
    // The rekey passphrase takes the passphrase's place.
    Row_Passphrase = unitRow(4, QStringLiteral("PassPhrase"), Ed_Passphrase, QString());
    // LayOutSecurity shows this row only when rekeying is periodical, and the passphrase row only
    // when it is not, so the two never show together.
    Row_AutoRekeyPassphrase = unitRow(4, QStringLiteral("PassPhrase"), Ed_AutoRekeyPassphrase, QString());
    Row_ConfirmPass = unitRow(5, QStringLiteral("Confirm PassPhrase"), Ed_ConfirmPass, QString());
    Row_AutoRekey = unitRow(6, QStringLiteral("AutoRekeyControl"), CB_AutoRekeyType, QString());
    Row_StartTime = unitRow(7, QStringLiteral("Activated From"), startTime, QString());
    // front() is the caption QLabel returned by addRow. Its buddy becomes the day box, since the
    // row's field is a plain container widget.
    static_cast<QLabel*>(Row_StartTime.front())->setBuddy(CB_TimeWeek);
    Row_TimeInterval = unitRow(8, QStringLiteral("Time Interval"), Ed_TimeInterval, QStringLiteral("(1~168)hour(s)"));
    Row_NetProtect = unitRow(9, QStringLiteral("Network Access Protection"), CB_NetProtect, QString());

    QGridLayout* radius = nullptr;
    GB_PrimaryRadius = newGroup(GroupBox6, "GB_PrimaryRadius", QStringLiteral("Primary RADIUS Server Setting"), radius);
    // A heading inside the group, its rows in the group's own columns.
    GB_PrimaryRadius->setFlat(true);
    // No side margins, so the RADIUS rows line up with GroupBox6's own rows.
    radius->setContentsMargins(0, radius->contentsMargins().top(), 0, 0);
    Edt_RadiusServer = ScreenForm::newEdit(GB_PrimaryRadius, "Edt_RadiusServer", kBoxWidth);
    Edt_RadiusPort = ScreenForm::newEdit(GB_PrimaryRadius, "Edt_RadiusPort", kBoxWidth);
    Edt_RadiusSecret = ScreenForm::newMaskedEdit(GB_PrimaryRadius, "Edt_RadiusSecret", kBoxWidth);
    ScreenForm::addRow(radius, 0, QStringLiteral("RADIUS Server"), Edt_RadiusServer);
    ScreenForm::addRow(radius, 1, QStringLiteral("RADIUS Port"), Edt_RadiusPort);
    ScreenForm::addRow(radius, 2, QStringLiteral("RADIUS Secret"), Edt_RadiusSecret);
    // Row 10, spanning the caption, field and unit columns, below Network Access Protection in row
    // 9.
    grid->addWidget(GB_PrimaryRadius, 10, 0, 1, 3);
    stack->addWidget(GroupBox6);

    // The groups of the WDS and client modes sit side by side below the
    // security, so that the form stays low.
    auto* modeRow = new QHBoxLayout;
    stack->addLayout(modeRow);
    GroupBox3 = newGroup(page, "GroupBox3", QStringLiteral("WDS with AP"), grid, 0);
    grid->addWidget(new QLabel(QStringLiteral("Remote AP MAC Address"), GroupBox3), 0, 0, 1, 3);
    VtEdit** peers[] = {&Ed_ReMAddra0, &Ed_ReMAddra1, &Ed_ReMAddra2, &Ed_ReMAddra3,
                        &Ed_ReMAddra4, &Ed_ReMAddra5, &Ed_ReMAddra6, &Ed_ReMAddra7};
    for (int k = 0; k < kWdsPeers; ++k)
        WdsBoxes[k] = *peers[k] =
            ScreenForm::newEdit(GroupBox3, ("Ed_ReMAddra" + QByteArray::number(k)).constData(), kMacBoxWidth);
    // Four rows of two: "1" "2", "3" "4", ...
    for (int pair = 0; pair < kWdsPeers / 2; ++pair) {
        auto* row = new QWidget(GroupBox3);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        VtEdit* left = WdsBoxes[2 * pair];
        VtEdit* right = WdsBoxes[2 * pair + 1];
        // The boxes move from GroupBox3 into the row widget whose layout places them.
        left->setParent(row);
        right->setParent(row);
        auto* rightCaption = new QLabel(QString::number(2 * pair + 2), row);
        rightCaption->setBuddy(right);
        line->addWidget(left, 1);
        line->addWidget(rightCaption);
        line->addWidget(right, 1);
        // Pair 1, for example, builds the row "3" [WdsBoxes[2]] "4" [WdsBoxes[3]]; the grid
        // caption is the left box's number and buddy.
        ScreenForm::addRow(grid, pair + 1, QString::number(2 * pair + 1), row)->setBuddy(left);
    }
    // Row 5 lies below the four pairs in rows 1 to 4 and takes the spare height, so the boxes stay
    // at the top.
    grid->setRowStretch(kWdsPeers / 2 + 1, 1);
    modeRow->addWidget(GroupBox3);

    GroupBox4 = newGroup(page, "GroupBox4", QStringLiteral("Site Survey"), grid, 0);
    SiteScan = ScreenForm::newButton(GroupBox4, "SiteScan", QStringLiteral("Scan"));
    LV_WdsSiteServey = newTableList(GroupBox4, "LV_WdsSiteServey",
                                    {{"dot11WdsSiteSurveyIndex", 0}, {"CH", 40}, {"Signal", 55}, {"BSSID", 110},
                                     {"Security", 90}, {"SSID", 150}});
    LV_ClientSiteServey = newTableList(GroupBox4, "LV_ClientSiteServey",
                                       {{"dot11SiteSurveyIndex", 0}, {" CH", 40}, {" Signal", 55}, {" BSSID", 110},
                                        {" Security ", 90}, {" SSID", 150}});
    grid->addWidget(SiteScan, 0, 0, Qt::AlignLeft);
    grid->addWidget(LV_WdsSiteServey, 1, 0, 1, 4);
    // Both lists share one grid cell; LayOut and SiteScanClick show only the one that fits the
    // mode.
    grid->addWidget(LV_ClientSiteServey, 1, 0, 1, 4);
    grid->setRowStretch(2, 1);  // beside a taller group, the list stays at the top
    modeRow->addWidget(GroupBox4);

    GroupBox7 = newGroup(page, "GroupBox7", QStringLiteral("Wireless Mac Clone"), grid, 0);
    Cbox_Status = ScreenForm::newList(GroupBox7, "Cbox_Status", kMacBoxWidth);
    Cbox_MacSource = ScreenForm::newList(GroupBox7, "Cbox_MacSource", kMacBoxWidth);
    Ed_CloneMac = ScreenForm::newEdit(GroupBox7, "Ed_CloneMac", kMacBoxWidth);
    Bt_CloneScan = ScreenForm::newButton(GroupBox7, "Bt_CloneScan", QStringLiteral("Scan"));
    LV_MacClone = newTableList(GroupBox7, "LV_MacClone", {{" ", 0}, {"MAC Address", 130}});
    ScreenForm::addRow(grid, 0, QStringLiteral("Enable"), Cbox_Status);
    ScreenForm::addRow(grid, 1, QStringLiteral("Mac Source"), Cbox_MacSource);
    ScreenForm::addRow(grid, 2, QStringLiteral("MAC Address"), Ed_CloneMac);
    grid->addWidget(Bt_CloneScan, 2, 2);
    grid->addWidget(LV_MacClone, 3, 1, 1, 2);
    modeRow->addWidget(GroupBox7);
    modeRow->addStretch(1);
    stack->addStretch(1);

    // These hidden widgets carry values between the requests and the visible controls. Ed_Channel,
    // for instance, holds the device channel that FillChannelList looks up among CB_Chanal's
    // items.
    Ed_Channel = hidden(ScreenForm::newEdit(this, "Ed_Channel", 0));
    Ed_ChanListA = hidden(ScreenForm::newEdit(this, "Ed_ChanListA", 0));
    Ed_ChanListG = hidden(ScreenForm::newEdit(this, "Ed_ChanListG", 0));
    Ed_ChanListW = hidden(ScreenForm::newEdit(this, "Ed_ChanListW", 0));
    ED_IndoorChannelList = hidden(ScreenForm::newEdit(this, "ED_IndoorChannelList", 0));
    ED_IndoorWdsChannelList = hidden(ScreenForm::newEdit(this, "ED_IndoorWdsChannelList", 0));
    ED_OutdoorChannelList = hidden(ScreenForm::newEdit(this, "ED_OutdoorChannelList", 0));
    Ed_BaseChannel = hidden(ScreenForm::newEdit(this, "Ed_BaseChannel", 0));
    ED_Country = hidden(ScreenForm::newEdit(this, "ED_Country", 0));
    Ed_APModeChange = hidden(ScreenForm::newEdit(this, "Ed_APModeChange", 0));
    CB_App = hidden(ScreenForm::newList(this, "CB_App"));
    CB_WMode1 = hidden(ScreenForm::newList(this, "CB_WMode1"));
    CB_WMode2 = hidden(ScreenForm::newList(this, "CB_WMode2"));
    // Both lists have their items whichever band binds one of them.
    fillItems(CB_WMode1, WirOptWMode24);
    fillItems(CB_WMode2, WirOptWMode5);
    CB_MultEnable = hidden(ScreenForm::newList(this, "CB_MultEnable"));
    CB_VlanStatus = hidden(ScreenForm::newList(this, "CB_VlanStatus"));
    CB_LimitVidStatus = hidden(ScreenForm::newList(this, "CB_LimitVidStatus"));
    CB_APArryStatus = hidden(ScreenForm::newList(this, "CB_APArryStatus"));
    CB_dot11Authentication = hidden(ScreenForm::newList(this, "CB_dot11Authentication"));
    CB_Clipher = hidden(ScreenForm::newList(this, "CB_Clipher"));
    Ed_TimeStart = hidden(ScreenForm::newEdit(this, "Ed_TimeStart", 0));
    LV_Multi2 = hidden(new VtListView(this));
    LV_Multi2->setObjectName(QStringLiteral("LV_Multi2"));
    CB_RemoveMac = hidden(ScreenForm::newList(this, "CB_RemoveMac"));
    Lv_RemoteMac = hidden(new VtListView(this));
    Lv_RemoteMac->setObjectName(QStringLiteral("Lv_RemoteMac"));
    CB_SiteScan = hidden(ScreenForm::newList(this, "CB_SiteScan"));
    CB_WdsSiteScan = hidden(ScreenForm::newList(this, "CB_WdsSiteScan"));
    Cbox_CloneScan = hidden(ScreenForm::newList(this, "Cbox_CloneScan"));

    Bt_Apply = ScreenForm::newButton(this, "Bt_Apply", QStringLiteral("Save"));
    Bt_Refresh = ScreenForm::newButton(this, "Bt_Refresh", QStringLiteral("Refresh"));
    Bt_Close = ScreenForm::newButton(this, "Bt_Close", QStringLiteral("Close"));
    StatusBar = ScreenForm::newStatusBar(this);
    // One panel. ShowStatus and the log target that FormCreate sets for several requests both
    // write to panel 0, so the later text replaces the earlier.
    StatusBar->addPanel(200);

    auto* body = new QGridLayout;
    body->addWidget(PageControl1, 0, 0);
    ScreenForm::layOut(this, body, {Bt_Apply, Bt_Refresh, Bt_Close}, StatusBar);

    // Lists all four key rows although only one shows at a time; Qt's focus chain passes over
    // hidden widgets.
    ScreenForm::setTabOrder({CB_Applicaiton, CB_APMode, Ed_SSID, CB_SsidBroadcast, CB_AuSc, CB_Chanal,
                             CB_ChannelWidth, CB_SecurityMode, CB_dot11Encryption, CB_DefaultKey,
                             CB_KeyType1, CB_KeyType2, CB_KeyType3, CB_KeyType4, CB_WepEncryp1, CB_WepEncryp2,
                             CB_WepEncryp3, CB_WepEncryp4, Ed_Key1, Ed_Key2, Ed_Key3, Ed_Key4, Ed_ConfirmKey,
                             CB_WPAMode, CB_CipherType, Ed_UpdateInterval, Ed_Update2, Ed_Passphrase,
                             Ed_ConfirmPass, CB_AutoRekeyType, CB_TimeWeek, CB_TimeHour, CB_TimeSec,
                             Ed_TimeInterval, CB_NetProtect, Edt_RadiusServer, Edt_RadiusPort, Edt_RadiusSecret,
                             Ed_ReMAddra0, Ed_ReMAddra1, Ed_ReMAddra2, Ed_ReMAddra3, Ed_ReMAddra4, Ed_ReMAddra5,
                             Ed_ReMAddra6, Ed_ReMAddra7, SiteScan, LV_WdsSiteServey, LV_ClientSiteServey,
                             Cbox_Status, Cbox_MacSource, Ed_CloneMac, Bt_CloneScan, LV_MacClone, Bt_Apply,
                             Bt_Refresh, Bt_Close});
    ScreenForm::fixDialogFrame(this, QStringLiteral("Home \\ Wireless"));

    // activated: the user's choices only, not the items the loads select.
    connect(CB_APMode, &QComboBox::activated, this, &TFM_Wirless::CB_APModeChange);
    connect(CB_Applicaiton, &QComboBox::activated, this, &TFM_Wirless::CB_ApplicaitonChange);
    connect(CB_AuSc, &QComboBox::activated, this, &TFM_Wirless::CB_AuScChange);
    connect(CB_Chanal, &QComboBox::activated, this, &TFM_Wirless::CB_ChanalChange);
    connect(CB_SecurityMode, &QComboBox::activated, this, &TFM_Wirless::CB_SecurityModeChange);
    connect(CB_dot11Encryption, &QComboBox::activated, this, &TFM_Wirless::CB_dot11EncryptionChange);
    connect(CB_DefaultKey, &QComboBox::activated, this, &TFM_Wirless::CB_DefaultKeyChange);
    // A change of a key's type or size alters only its length limit, so both go to
    // CB_KeyTypeChange.
    for (const KeyRowControls& row : KeyRows) {
        connect(row.type, &QComboBox::activated, this, &TFM_Wirless::CB_KeyTypeChange);
        connect(row.size, &QComboBox::activated, this, &TFM_Wirless::CB_KeyTypeChange);
    }
    connect(CB_CipherType, &QComboBox::activated, this, &TFM_Wirless::CB_CipherTypeChange);
    connect(CB_AutoRekeyType, &QComboBox::activated, this, &TFM_Wirless::CB_AutoRekeyTypeChange);
    connect(CB_NetProtect, &QComboBox::activated, this, &TFM_Wirless::CB_NetProtectChange);
    connect(SiteScan, &QPushButton::clicked, this, &TFM_Wirless::SiteScanClick);
    // Each list passes itself, so LV_SiteServeyClick reads the cells of the list that was clicked.
    for (VtListView* list : {LV_WdsSiteServey, LV_ClientSiteServey})
        connect(list, &QTreeWidget::itemClicked, this,
                [this, list](QTreeWidgetItem* item) { LV_SiteServeyClick(list, list->indexOfTopLevelItem(item)); });
    connect(Cbox_Status, &QComboBox::activated, this, &TFM_Wirless::Cbox_StatusChange);
    connect(Cbox_MacSource, &QComboBox::activated, this, &TFM_Wirless::Cbox_MacSourceChange);
    connect(Bt_CloneScan, &QPushButton::clicked, this, &TFM_Wirless::Bt_CloneScanClick);
    connect(LV_MacClone, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { LV_MacCloneClick(LV_MacClone->indexOfTopLevelItem(item)); });
    connect(Bt_Apply, &QPushButton::clicked, this, &TFM_Wirless::Bt_ApplyClick);
    connect(Bt_Refresh, &QPushButton::clicked, this, &TFM_Wirless::Bt_RefreshClick);
    connect(Bt_Close, &QPushButton::clicked, this, &TFM_Wirless::Bt_CloseClick);
}

void TFM_Wirless::FormCreate()
{
    // The scalar lists (VLAN, limit, AP array) are built with SVT_SV, the others with MVT_SV, and
    // every request here blocks.
    ModeStatusRequest = newRequest(this, WirModeStatusVars, MVT_SV, kSettingTimeout);
    LimitRequest = newRequest(this, WirLimitVars, SVT_SV, kScalarTimeout);
    VlanRequest = newRequest(this, WirVlanVars, SVT_SV, kScalarTimeout);
    IndoorWdsListRequest = newRequest(this, WirIndoorWdsListVars, MVT_SV, kSettingTimeout);
    IndoorListRequest = newRequest(this, WirIndoorListVars, MVT_SV, kSettingTimeout);
    OutdoorListRequest = newRequest(this, WirOutdoorListVars, MVT_SV, kSettingTimeout);
    CountryRequest = newRequest(this, WirCountryVars, MVT_SV, kSettingTimeout);
    ApplicationRequest = newRequest(this, WirApplicationVars, MVT_SV, kSettingTimeout);
    RadioRequest = newRequest(this, WirRadioVars, MVT_SV, kRadioTimeout);
    BaseChannelRequest = newRequest(this, WirBaseChannelVars, MVT_SV, kBaseChannelTimeout);
    GListRequest = newRequest(this, WirGListVars, MVT_SV, kGListTimeout);
    WModeRequest = nullptr;  // built by the first load, for the band it finds
    MultiStateRequest = newRequest(this, WirMultiStateVars, MVT_SV, kMultiTimeout);
    AuthRequest = newRequest(this, WirAuthVars, MVT_SV, kAuthTimeout);
    for (int n = 0; n < 4; ++n)
        KeyRequests[n] = newRequest(this, WirKeyVars[n], MVT_SV, kKeyTimeout);
    PassRequest = newRequest(this, WirPassVars, MVT_SV, kKeyTimeout);
    RadiusRequest = newRequest(this, WirRadiusVars, MVT_SV, kKeyTimeout);
    WdsAddressRequest = newRequest(this, WirWdsAddressVars, MVT_SV, kWdsTimeout);
    WdsDeleteRequest = newRequest(this, WirWdsDeleteVars, MVT_SV, kDefaultTimeout);
    CloneStatusRequest = newRequest(this, WirCloneStatusVars, MVT_SV, kCloneTimeout);
    CloneScanRequest = newRequest(this, WirCloneScanVars, MVT_SV, kCloneTimeout);
    CloneAddressRequest = newRequest(this, WirCloneAddressVars, MVT_SV, kCloneTimeout);
    // Keeps the text of a failed clone refresh for Bt_CloneScanClick to show. That method clears
    // CloneScanError before each write, so an old error is never shown twice.
    CloneScanRequest->Request.OnResult = [this](VtSNMPError* r) {
        if (r->Code != 0)
            CloneScanError = QString::fromStdString(r->Message);
    };
    // Asynchronous: every outcome, a send that failed at once included,
    // reaches the one handler.
    const auto async = [this](const VtSNMPVariable* vars, uint8_t itemType, int keys, int timeout, bool write,
                              const VtSNMPRequest2Controls::DoneEvent& done) {
        return ListRefresh::newRequest(this, VtSNMPVarList(vars, itemType, keys), timeout, write, done);
    };
    // Two key columns, the inherited ifIndex and the peer index, as WirWdsTableVars declares; the
    // survey and clone tables have one.
    WdsTableRequest = async(WirWdsTableVars, MVT_UMV, 2, kWdsTimeout, false,
                            [this](VtSNMPRequest2Controls*, VtSNMPError& r) { WdsTableLoadDone(r); });
    // Both survey walks end alike: EndScan shows the walk's message and enables the buttons that
    // SiteScanClick disabled.
    const auto walked = [this](VtSNMPRequest2Controls*, VtSNMPError& r) {
        EndScan(QString::fromStdString(r.Message));
    };
    SiteTableRequest = async(WirSiteTableVars, MVT_UMV, 1, kSurveyTimeout, false, walked);
    WdsSiteTableRequest = async(WirWdsSiteTableVars, MVT_UMV, 1, kSurveyTimeout, false, walked);
    // The start commands are asynchronous writes (true). When the start's answer arrives,
    // SurveyStarted starts the walk of the matching table.
    SiteScanRequest = async(WirSiteScanVars, MVT_SV, 0, kSurveyTimeout, true,
                            [this](VtSNMPRequest2Controls*, VtSNMPError& r) { SurveyStarted(SiteTableRequest, r); });
    WdsScanRequest = async(WirWdsScanVars, MVT_SV, 0, kSurveyTimeout, true,
                           [this](VtSNMPRequest2Controls*, VtSNMPError& r) { SurveyStarted(WdsSiteTableRequest, r); });
    // The clone list fills as the rows arrive; only a failed walk is told.
    CloneTableRequest = async(WirCloneTableVars, MVT_UMV, 1, kCloneTableTimeout, false,
                              [this](VtSNMPRequest2Controls*, VtSNMPError& r) {
                                  if (r.Code != 0)
                                      ShowStatus(QString::fromStdString(r.Message));
                              });
    MultiTableRequest = newRequest(this, WirMultiTableVars, MVT_UMV, kMultiTimeout, 2);
    APArrayRequest = newRequest(this, WirAPArrayVars, SVT_SV, kScalarTimeout);

    // A binding or load that throws ends up here with its text in the status panel; the dialog
    // still opens, with whatever was read until then.
    try {
        ModeStatusRequest->BindFormatted(0, QStringLiteral("%s"), Ed_APModeChange);
        LimitRequest->BindComboBox(0, CB_LimitVidStatus);
        VlanRequest->BindComboBox(0, CB_VlanStatus);
        IndoorWdsListRequest->BindFormatted(0, QStringLiteral("%s"), ED_IndoorWdsChannelList);
        IndoorListRequest->BindFormatted(0, QStringLiteral("%s"), ED_IndoorChannelList);
        OutdoorListRequest->BindFormatted(0, QStringLiteral("%s"), ED_OutdoorChannelList);
        CountryRequest->BindFormatted(0, QStringLiteral("%s"), ED_Country);
        ApplicationRequest->BindComboBox(0, CB_App);

        RadioRequest->BindFormatted(kRadioSsid, QStringLiteral("%s"), Ed_SSID);
        RadioRequest->BindComboBox(kRadioBroadcast, CB_SsidBroadcast);
        RadioRequest->BindFormatted(kRadioChannel, QStringLiteral("%s"), Ed_Channel);
        RadioRequest->BindFormatted(kRadioAList, QStringLiteral("%s"), Ed_ChanListA);
        RadioRequest->BindComboBox(kRadioAutoScan, CB_AuSc);
        RadioRequest->BindComboBox(kRadioApMode, CB_APMode);
        RadioRequest->BindComboBox(kRadioBand, CB_Band);
        RadioRequest->BindComboBox(kRadioWidth, CB_ChannelWidth);
        BaseChannelRequest->BindFormatted(0, QStringLiteral("%s"), Ed_BaseChannel);
        GListRequest->BindFormatted(0, QStringLiteral("%s"), Ed_ChanListG);
        GListRequest->BindFormatted(1, QStringLiteral("%s"), Ed_ChanListW);
        MultiStateRequest->BindComboBox(0, CB_MultEnable);

        // The device's authentication lands in the hidden CB_dot11Authentication.
        // SelectAuthenticationFromDevice derives the visible Authentication and WPA Mode choices
        // from it, and AuthenticationValue maps them back.
        AuthRequest->BindComboBox(kAuthAuthentication, CB_dot11Authentication);
        AuthRequest->BindComboBox(kAuthKeyIndex, CB_DefaultKey);
        AuthRequest->BindComboBox(kAuthEncryption, CB_dot11Encryption);
        for (int n = 0; n < 4; ++n) {
            KeyRequests[n]->BindComboBox(kKeyEntryMethod, KeyRows[n].type);
            KeyRequests[n]->BindFormatted(kKeyValue, QStringLiteral("%s"), KeyRows[n].key);
        }
        PassRequest->BindFormatted(kPassPhrase, QStringLiteral("%s"), Ed_Passphrase);
        // CB_Clipher holds the device's cipher label. LoadSecurity carries it to the visible
        // CB_CipherType by text, and WritePassphrase carries the choice back before writing.
        PassRequest->BindComboBox(kPassCipher, CB_Clipher);
        PassRequest->BindFormatted(kPassGroupInterval, QStringLiteral("%u"), Ed_UpdateInterval);
        PassRequest->BindComboBox(kPassRekeyControl, CB_AutoRekeyType);
        PassRequest->BindComboBox(kPassWeek, CB_TimeWeek);
        // The start time goes to the hidden Ed_TimeStart. LoadSecurity splits it into the hour and
        // minute boxes, and WritePassphrase rebuilds it with ChosenStartTime.
        PassRequest->BindFormatted(kPassStartTime, QStringLiteral("%s"), Ed_TimeStart);
        PassRequest->BindFormatted(kPassHours, QStringLiteral("%u"), Ed_TimeInterval);
        PassRequest->BindFormatted(kPassRekeyPhrase, QStringLiteral("%s"), Ed_AutoRekeyPassphrase);
        RadiusRequest->BindComboBox(kRadiusProtection, CB_NetProtect);
        RadiusRequest->BindFormatted(kRadiusServer, QStringLiteral("%s"), Edt_RadiusServer);
        RadiusRequest->BindFormatted(kRadiusPort, QStringLiteral("%u"), Edt_RadiusPort);
        RadiusRequest->BindFormatted(kRadiusSecret, QStringLiteral("%s"), Edt_RadiusSecret);
        RadiusRequest->BindFormatted(kRadiusKeyInterval, QStringLiteral("%u"), Ed_Update2);
        for (int k = 0; k < kWdsPeers; ++k)
            WdsAddressRequest->BindFormatted(k, QStringLiteral("%h"), WdsBoxes[k]);
        WdsDeleteRequest->BindComboBox(0, CB_RemoveMac);
        // Lv_RemoteMac is hidden. WdsTableLoadDone copies its rows into the eight visible address
        // boxes.
        WdsTableRequest->BindListView(Lv_RemoteMac);
        SiteScanRequest->BindComboBox(0, CB_SiteScan);
        SiteTableRequest->BindListView(LV_ClientSiteServey);
        WdsScanRequest->BindComboBox(0, CB_WdsSiteScan);
        WdsSiteTableRequest->BindListView(LV_WdsSiteServey);
        CloneStatusRequest->BindComboBox(0, Cbox_Status);
        CloneScanRequest->BindComboBox(0, Cbox_CloneScan);
        CloneAddressRequest->BindComboBox(kCloneSource, Cbox_MacSource);
        CloneAddressRequest->BindFormatted(kCloneAddress, QStringLiteral("%h"), Ed_CloneMac);
        CloneTableRequest->BindListView(LV_MacClone);

        MultiTableRequest->BindListView(LV_Multi2);
        APArrayRequest->BindComboBox(0, CB_APArryStatus);

        // The status bar's panel takes the result lines of the radio and
        // channel-list requests and of the authentication, passphrase and
        // RADIUS requests.
        for (VtSNMPRequest2Edits* r : {RadioRequest, GListRequest, IndoorWdsListRequest, IndoorListRequest,
                                       OutdoorListRequest, AuthRequest, PassRequest, RadiusRequest})
            r->SetLogTarget(StatusBar->panel(0));

        // opening is true only here, so the multi-SSID table, the AP array and the Application
        // row's visibility are set when the dialog opens and left alone by a Refresh.
        LoadAll(true);
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }
}

// --- loading

void TFM_Wirless::LoadAll(bool opening)
{
    // A throw at any step skips the steps after it, the layout included, and its text goes to the
    // status panel.
    try {
        // The survey's "Scan" stays disabled while Ed_APModeChange reads
        // "changed" (a mode written but not yet applied).
        ModeStatusRequest->Load();
        SiteScan->setEnabled(!ModeChangePending());

        // These come before the radio group: ChannelListText reads the 5 GHz lists and the
        // country, and RebuildApplicationList reads CB_App. CB_BandChange rebuilds the application
        // list again once the band is read.
        for (VtSNMPRequest2Edits* r : {LimitRequest, VlanRequest, IndoorWdsListRequest, IndoorListRequest,
                                       OutdoorListRequest, CountryRequest, ApplicationRequest})
            r->Load();
        RebuildApplicationList();

        LoadRadioGroup();
        LoadSecurity();
        LoadWds();
        LoadClone();

        // The layout and enabling steps follow the loads because each depends on the mode,
        // authentication, encryption and channel the loads just selected.
        LayOut();
        TidyWdsBoxes();
        ApplySecurityState();
        ApplyChannelWidthRule();
        // WriteRadio compares the band with this to decide whether a save writes it.
        LoadedBandIndex = CB_Band->currentIndex();
        ScreenForm::setMaxLength(Ed_SSID, kSsidMaxLength);
        for (VtEdit* box : {Ed_UpdateInterval, Ed_Update2})
            ScreenForm::setMaxLength(box, kKeyIntervalDigits);
        ScreenForm::setMaxLength(Ed_TimeInterval, kRekeyHoursDigits);
        ScreenForm::setMaxLength(Edt_RadiusServer, kServerBoxLength);
        ScreenForm::setMaxLength(Edt_RadiusSecret, kSecretBoxLength);
        for (VtEdit* box : {Ed_Passphrase, Ed_ConfirmPass})
            ScreenForm::setMaxLength(box, static_cast<int>(kPassphraseMax));
        for (VtEdit* box : WdsBoxes)
            ScreenForm::setMaxLength(box, kMacLength);
        ScreenForm::setMaxLength(Ed_CloneMac, kMacLength);

        if (opening) {
            MultiTableRequest->Load();
            // The Application row shows only for the country code "JP".
            const bool japan = InJapan();
            La_Applicaiton->setVisible(japan);
            CB_Applicaiton->setVisible(japan);
            // Done after the visibility change, so the dialog's fixed size fits the rows now
            // shown.
            FitToGroups();
            APArrayRequest->Load();
        }
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }
}

void TFM_Wirless::LoadRadioGroup()
{
    // The radio request fills the band, mode, channel and channel list that the steps below read,
    // so it loads first.
    RadioRequest->Load();
    BaseChannelRequest->Load();
    // The item's label, not the combo's text: a two-item mode list cannot
    // show every mode until it is rebuilt.
    LoadedModeText = QString::fromStdString(RadioRequest->Request.VarList.Item(kRadioApMode).Value);
    // CB_APModeChange puts SSID Visibility back to this when the mode returns to an Access Point
    // or WDS mode, since LayOut forces it on for a client.
    LoadedVisibilityIndex = CB_SsidBroadcast->currentIndex();
    GListRequest->Load();
    FillChannelList();
    // Rebuilds the application and mode lists for the band just read; RebuildModeList also runs
    // CB_APModeChange, which lays the form out for the loaded mode.
    CB_BandChange();

    // Needs the band, so it follows the radio load; On5GHz decides which wireless-mode list the
    // request reads.
    BuildWModeRequest();
    WModeRequest->Load();
    // Item 1 of the band's wireless-mode box is the one taken as not 11n. Any other item,
    // including -1 when nothing matched, counts as 11n.
    Is11n = (On5GHz() ? CB_WMode2 : CB_WMode1)->currentIndex() != 1;

    // A failed read keeps what the last one found.
    if (MultiStateRequest->Load())
        MultiSsidOn = CB_MultEnable->currentText() != QLatin1String("Disable");
}

void TFM_Wirless::BuildWModeRequest()
{
    // 1 for 5 GHz, 0 for 2.4 GHz; WModeBand records the band the existing request was built for.
    const int band = On5GHz() ? 1 : 0;
    if (WModeRequest && WModeBand == band)
        return;
    // The request of the other band goes; on the first load WModeRequest is null and delete does
    // nothing.
    delete WModeRequest;
    WModeRequest = newRequest(this, band ? WirWMode5Vars : WirWMode24Vars, MVT_SV, kWModeTimeout);
    WModeRequest->BindComboBox(0, band ? CB_WMode2 : CB_WMode1);
    WModeBand = band;
}

void TFM_Wirless::LoadSecurity()
{
    // Authentication loads before the lists are rebuilt, because SelectAuthenticationFromDevice
    // picks the visible items from the value just read.
    AuthRequest->Load();
    RebuildAuthenticationLists();
    // One entry per ModeFamily: 0 Access Point or client, 1 WDS with AP, 2 WDS. CB_APModeChange
    // restores a WDS family's entry when the mode changes to it.
    LastAuthIndex[ModeFamily()] = CB_SecurityMode->currentIndex();

    // Each key shows the size its length tells; the confirm box the chosen key.
    for (int n = 0; n < 4; ++n) {
        KeyRequests[n]->Load();
        const KeyRowControls& row = KeyRows[n];
        const bool hex = row.type->currentText() == QLatin1String("HEX");
        row.size->setCurrentIndex(keySizeItemOf(hex, static_cast<std::size_t>(row.key->text().size())));
    }
    // The confirm box starts equal to the chosen key, so an untouched key passes CheckWepKey's
    // confirmation test.
    Ed_ConfirmKey->setText(KeyRows[KeyRow()].key->text());

    PassRequest->Load();
    // Likewise for the passphrase, so an untouched one passes CheckPassphrase.
    Ed_ConfirmPass->setText(Ed_Passphrase->text());
    const std::string start = Ed_TimeStart->text().toStdString();
    // A part not found among the items selects the first item rather than none.
    for (auto [box, part] : {std::pair{CB_TimeHour, startHour(start)}, std::pair{CB_TimeSec, startMinute(start)}})
        box->setCurrentIndex(std::max(0, box->findText(QString::fromStdString(part))));
    // The device's cipher label ("auto", "aes", "tkip") picks the item.
    fillItems(CB_CipherType, kCipherItems);
    // Qt::MatchFixedString compares without case, so "aes" finds "AES"; no match selects item 0.
    const int cipher = CB_CipherType->findText(CB_Clipher->currentText(), Qt::MatchFixedString);
    CB_CipherType->setCurrentIndex(std::max(0, cipher));
    // CB_SecurityModeChange and LayOutSecurity put the cipher back at this index after the list
    // changes.
    CipherIndex = CB_CipherType->currentIndex();

    RadiusRequest->Load();
    RememberSecurity();
}

void TFM_Wirless::RememberSecurity()
{
    // A snapshot of the loaded security. CheckPeriodical compares the current choices with it to
    // decide whether to warn about a new key, and CB_SecurityModeChange compares LoadedAuthText
    // before WarnVlan.
    LoadedAuthText = CB_SecurityMode->currentText();
    LoadedAuthIndex = CB_dot11Authentication->currentIndex();
    LoadedRekeyIndex = CB_AutoRekeyType->currentIndex();
    LoadedWeekIndex = CB_TimeWeek->currentIndex();
    LoadedStartTime = Ed_TimeStart->text();
    LoadedTimeInterval = Ed_TimeInterval->text();
    LoadedCipherIndex = CB_CipherType->currentIndex();
    LoadedGroupKeyInterval = Ed_UpdateInterval->text();
}

TFM_Wirless::ApMode TFM_Wirless::Mode() const
{
    // Item i of WirOptApMode is ApMode ModeAccessPoint + i. A text matching no label, such as an
    // outdoor mode spelled differently, gives ModeNone, which the layout treats as neither WDS nor
    // client.
    const QString text = CB_APMode->currentText();
    for (int i = 0; i < WirOptApMode.Count(); ++i)
        if (text == QLatin1String(WirOptApMode.Label(i).c_str()))
            return static_cast<ApMode>(ModeAccessPoint + i);
    return ModeNone;
}

bool TFM_Wirless::InJapan() const
{
    // Compares the hidden country box with "JP"; an empty or failed read counts as not Japan.
    return ED_Country->text() == QLatin1String("JP");
}

bool TFM_Wirless::On5GHz() const
{
    // Item 1 of CB_Band is 5 GHz; any other index, -1 included, counts as 2.4 GHz.
    return CB_Band->currentIndex() == 1;
}

int TFM_Wirless::ModeFamily() const
{
    switch (Mode()) {
    case ModeWdsWithAp: return 1;
    case ModeWds: return 2;
    default: return 0;
    }
}

void TFM_Wirless::RebuildApplicationList()
{
    if (On5GHz())
        fillItems(CB_Applicaiton, kApplications5);
    else
        fillItems(CB_Applicaiton, kApplications24);
    // CB_App holds the options 0 "disable", 1 "indoor", 2 "outdoor" at their
    // values: indoor shows the first item, outdoor the second.
    const int item = CB_App->currentIndex() - 1;
    // CB_App index 2 (outdoor) gives item 1, index 1 (indoor) item 0. Index 0 (disable) or -1
    // gives -1 or -2, which falls back to item 0, as does item 1 on 2.4 GHz, whose list has one
    // item.
    CB_Applicaiton->setCurrentIndex(item >= 0 && item < CB_Applicaiton->count() ? item : 0);
}

void TFM_Wirless::RebuildModeList()
{
    // Only Japan on 5 GHz with the outdoor application narrows the modes to kOutdoorModes.
    const bool outdoorOnly = InJapan() && On5GHz() && CB_Applicaiton->currentIndex() == kOutdoorApplication;
    if (outdoorOnly)
        fillItems(CB_APMode, kOutdoorModes);
    else
        fillItems(CB_APMode, WirOptApMode);
    // Reselects the mode the device reported, by text; a mode missing from the rebuilt list falls
    // back to item 0.
    const int item = CB_APMode->findText(LoadedModeText);
    CB_APMode->setCurrentIndex(item >= 0 ? item : 0);
    // Called directly, since setCurrentIndex does not emit activated, the only signal connected to
    // CB_APModeChange.
    CB_APModeChange();
}

QString TFM_Wirless::ChannelListText() const
{
    // A box that is empty or holds only spaces yields the built-in list.
    auto orDefault = [](const VtEdit* box, const char* fallback) {
        return box->text().trimmed().isEmpty() ? QString::fromLatin1(fallback) : box->text();
    };
    // The checks run in order, 2.4 GHz, then Japan's outdoor application, then any WDS mode, else
    // the indoor list; the outdoor application therefore wins over WDS.
    if (!On5GHz())
        return orDefault(Ed_ChanListA, k24Channels);
    if (InJapan() && CB_Applicaiton->currentIndex() == kOutdoorApplication)
        return orDefault(ED_OutdoorChannelList, kOutdoorChannels);
    // contains("WDS") covers both WDS modes by their labels.
    if (CB_APMode->currentText().contains(QLatin1String("WDS")))
        return orDefault(ED_IndoorWdsChannelList, kIndoorWdsChannels);
    return orDefault(ED_IndoorChannelList, kIndoorChannels);
}

void TFM_Wirless::FillChannelList()
{
    // With auto scan on, the device's working channel from Ed_BaseChannel replaces the stored
    // channel before the list selects.
    if (CB_AuSc->currentText() == QLatin1String("Enable"))
        Ed_Channel->setText(Ed_BaseChannel->text());
    CB_Chanal->clear();
    // Empty tokens are skipped, so a double space between channels makes no blank item.
    for (const QString& token : ChannelListText().split(QLatin1Char(' '))) {
        const QString channel = token.trimmed();
        if (!channel.isEmpty())
            CB_Chanal->addItem(channel);
    }
    const int item = CB_Chanal->findText(Ed_Channel->text().trimmed());
    // A channel absent from the new list selects item 0. CB_APModeChange restores
    // LoadedChannelIndex, recorded on each fill.
    CB_Chanal->setCurrentIndex(item >= 0 ? item : 0);
    LoadedChannelIndex = CB_Chanal->currentIndex();
}

void TFM_Wirless::ApplyAutoChannel()
{
    CB_Chanal->setEnabled(CB_AuSc->currentText() != QLatin1String("Enable"));
}

void TFM_Wirless::ApplyChannelWidthRule()
{
    // Enabled first, so each call starts from a free choice; force() both selects and disables.
    CB_ChannelWidth->setEnabled(true);
    auto force = [this](int item) {
        CB_ChannelWidth->setCurrentIndex(item);
        CB_ChannelWidth->setEnabled(false);
    };
    // A client always uses Auto, whatever its channel or security.
    if (Mode() == ModeClient) {
        force(kWidthAuto);
        return;
    }
    // Without 11n only 20 MHz applies.
    if (!Is11n) {
        force(kWidth20);
        return;
    }
    const QString channel = CB_Chanal->currentText();
    const bool narrowChannel = std::any_of(std::begin(kNarrowChannels), std::end(kNarrowChannels),
                                           [&](const char* c) { return channel == QLatin1String(c); });
    // Which setting counts depends on the group shown: WEP only while Key settings shows, TKIP
    // only while it is hidden.
    const bool keysShown = !GroupBox5->isHidden();
    const bool wep = keysShown && CB_dot11Encryption->currentText() == QLatin1String("Enable");
    const bool tkip = !keysShown && CB_CipherType->currentText() == QLatin1String("TKIP");
    // 11n on channel 140, WEP, TKIP or 802.1x forces 20 MHz. On channel 36 with WPA2-PSK and AES
    // the box stays enabled and keeps its current item.
    if (narrowChannel || wep || tkip || CB_SecurityMode->currentText().contains(QLatin1String("802")))
        force(kWidth20);
}

// --- authentication lists

void TFM_Wirless::RebuildAuthenticationLists()
{
    // Multi-SSID on widens the Access Point list to kApMultiAuth and narrows WDS with AP to
    // kOpenPersonal.
    const bool multi = CB_MultEnable->currentText() == QLatin1String("Enable");
    switch (Mode()) {
    case ModeWdsWithAp:
        fillItems(CB_SecurityMode, multi ? kOpenPersonal : kWdsAuth);
        fillItems(CB_WPAMode, kWdsApWpa);
        break;
    case ModeWds:
        fillItems(CB_SecurityMode, kWdsAuth);
        fillItems(CB_WPAMode, kWdsWpa);
        break;
    case ModeClient:
        fillItems(CB_SecurityMode, kOpenPersonal);
        fillItems(CB_WPAMode, kAllWpa);
        break;
    default:
        fillItems(CB_SecurityMode, multi ? kApMultiAuth : kApAuth);
        fillItems(CB_WPAMode, kAllWpa);
        break;
    }
    // In WDS the single WPA2-only item cannot be changed.
    CB_WPAMode->setEnabled(Mode() != ModeWds);
    // The rebuilt lists lost their selection, so the device's value is shown again at once.
    SelectAuthenticationFromDevice();
}

void TFM_Wirless::SelectAuthenticationFromDevice()
{
    // The hidden box's item is turned into the device value through WirOptAuthentication; no
    // selection gives 0.
    const int item = CB_dot11Authentication->currentIndex();
    const int value = item >= 0 ? WirOptAuthentication.Value(item) : 0;
    // The value's pair of visible items applies only when both exist in the lists just built; a
    // choice with no WPA mode uses item 0 of CB_WPAMode.
    if (const Choice* choice = choiceOf(value)) {
        const int auth = CB_SecurityMode->findText(QLatin1String(choice->authentication));
        const int wpa = choice->wpaMode ? CB_WPAMode->findText(QLatin1String(choice->wpaMode)) : 0;
        if (auth >= 0 && wpa >= 0) {
            CB_SecurityMode->setCurrentIndex(auth);
            CB_WPAMode->setCurrentIndex(wpa);
            return;
        }
    }
    // A value this mode's lists cannot show.
    switch (Mode()) {
    case ModeClient:
        // WPA2-EAP has no Authentication item for a client; the box stays blank and WPA Mode shows
        // the WPA-only item.
        if (value == AuthWpa2Eap) {
            CB_SecurityMode->setCurrentIndex(-1);
            selectText(CB_WPAMode, QLatin1String(kWpaOnly));
            return;
        }
        [[fallthrough]];
    case ModeWdsWithAp:
    case ModeWds:
        // WDS modes and other client values fall back to Open System with WPA Mode item 0.
        selectText(CB_SecurityMode, QLatin1String(kOpenSystem));
        CB_WPAMode->setCurrentIndex(0);
        return;
    default:
        // An Access Point value with no items shows both boxes blank, which ChosenSecurity reads
        // as SecNone.
        CB_SecurityMode->setCurrentIndex(-1);
        CB_WPAMode->setCurrentIndex(-1);
        return;
    }
}

QString TFM_Wirless::AuthenticationValue() const
{
    // valueOf turns the two visible texts into a device value. 0, for a pair it does not know,
    // yields an empty string, and Bt_ApplyClick then leaves CB_dot11Authentication as it was.
    const int value = valueOf(CB_SecurityMode->currentText().toStdString(), CB_WPAMode->currentText().toStdString());
    return value ? QString::fromStdString(WirOptAuthentication.LabelOf(std::to_string(value))) : QString();
}

// --- events

void TFM_Wirless::CB_BandChange()
{
    RebuildApplicationList();
    RebuildModeList();
}

void TFM_Wirless::CB_ApplicaitonChange()
{
    RebuildModeList();
}

void TFM_Wirless::CB_APModeChange()
{
    const ApMode mode = Mode();
    // Only until the first save of this dialog: Bt_ApplyClick clears FirstSavePending.
    if (FirstSavePending && mode == ModeWdsWithAp) {
        bool enterprise = false;
        // Stops at the first multi-SSID row whose authentication cell names EAP or 802.1X.
        for (int row = 0; row < LV_Multi2->rowCount() && !enterprise; ++row) {
            const QString auth = LV_Multi2->cell(row, kMultiAuthColumn);
            enterprise = auth.contains(QLatin1String("EAP")) || auth.contains(QLatin1String("802.1X"));
        }
        if (enterprise)
            Dialogs::messageBox(this,
                                QStringLiteral("WPA-Enterprise and 802.1x in multi-ssid rules would set to Open "
                                               "System with Encryption disabled if mode is WDS with AP!"),
                                QStringLiteral("Warning"));
    }
    // Warns whenever the mode leaves Access Point and WDS with AP while multi-SSID is on;
    // SwitchOffMultiSsid does the disabling at save time.
    if (mode != ModeAccessPoint && mode != ModeWdsWithAp && CB_MultEnable->currentText() == QLatin1String("Enable"))
        Dialogs::messageBox(this,
                            QStringLiteral("Multi-SSID will be disabled when KSR-4710 is configured in 'WDS' or "
                                           "'Wireless Client'."),
                            QStringLiteral("Warning"));
    WarnVlan(mode != ModeAccessPoint && CB_SecurityMode->currentText() == QLatin1String(kEnterprise));

    RebuildAuthenticationLists();
    const int last = LastAuthIndex[ModeFamily()];
    // Entering a WDS mode other than the loaded one shows the choice last made in that family,
    // provided the rebuilt list still has that index.
    if ((mode == ModeWdsWithAp || mode == ModeWds) && CB_APMode->currentText() != LoadedModeText && last >= 0 &&
        last < CB_SecurityMode->count())
        CB_SecurityMode->setCurrentIndex(last);

    TidyWdsBoxes();
    LayOut();
    // Puts back the values LayOut forces for a client, so returning from client mode shows the
    // loaded visibility, channel and group key interval again.
    if (mode == ModeAccessPoint || mode == ModeWdsWithAp || mode == ModeWds) {
        CB_SsidBroadcast->setCurrentIndex(LoadedVisibilityIndex);
        CB_Chanal->setCurrentIndex(LoadedChannelIndex);
        Ed_UpdateInterval->setText(LoadedGroupKeyInterval);
    }
    // The WDS and outdoor checks of ChannelListText depend on the mode, so the channel list is
    // refilled for it.
    FillChannelList();
    // The refilled channel list may call for another width.
    ApplyChannelWidthRule();
}

void TFM_Wirless::CB_AuScChange()
{
    ApplyAutoChannel();
}

void TFM_Wirless::CB_ChanalChange()
{
    ApplyChannelWidthRule();
}

void TFM_Wirless::CB_SecurityModeChange()
{
    const ApMode mode = Mode();
    const QString auth = CB_SecurityMode->currentText();
    // Remembered per mode family, for CB_APModeChange to restore later.
    LastAuthIndex[ModeFamily()] = CB_SecurityMode->currentIndex();
    // Shared Key needs WEP, so encryption is forced on and locked; every other choice frees the
    // box.
    if (auth.contains(QLatin1String("Share"))) {
        CB_dot11Encryption->setCurrentIndex(kEnable);
        CB_dot11Encryption->setEnabled(false);
    } else {
        CB_dot11Encryption->setEnabled(true);
    }
    // Returns the cipher to the last one chosen, in case LayOutSecurity had left the single AES
    // item.
    if ((mode == ModeAccessPoint || mode == ModeClient) && CB_CipherType->count() > CipherIndex)
        CB_CipherType->setCurrentIndex(CipherIndex);
    // Warns only when an Access Point that loaded WPA-Enterprise is moved to another
    // authentication.
    WarnVlan(mode == ModeAccessPoint && LoadedAuthText == QLatin1String(kEnterprise) &&
             auth != QLatin1String(kEnterprise));
    // A blank WPA Mode, left by SelectAuthenticationFromDevice, becomes item 0.
    if (CB_WPAMode->currentIndex() < 0)
        CB_WPAMode->setCurrentIndex(0);
    LayOut();
    ApplyKeyControlsEnabled();
    // Share Key turns encryption on, 802.1x narrows the channel.
    ApplyChannelWidthRule();
}

void TFM_Wirless::CB_dot11EncryptionChange()
{
    ApplyKeyControlsEnabled();
    ApplyChannelWidthRule();
}

void TFM_Wirless::CB_DefaultKeyChange()
{
    // The key rows shown change, so the layout, the length limits and the confirm box all follow
    // the new key.
    LayOutSecurity();
    FitToGroups();
    ApplyKeyLengths();
    Ed_ConfirmKey->setText(KeyRows[KeyRow()].key->text());
}

void TFM_Wirless::CB_KeyTypeChange()
{
    ApplyKeyLengths();
}

void TFM_Wirless::CB_CipherTypeChange()
{
    CipherIndex = CB_CipherType->currentIndex();
    ApplyChannelWidthRule();
}

void TFM_Wirless::CB_AutoRekeyTypeChange()
{
    LayOutSecurity();
    FitToGroups();
    // Restates the 802.1x width rule after the relayout.
    if (CB_SecurityMode->currentText().contains(QLatin1String("802"))) {
        CB_ChannelWidth->setCurrentIndex(kWidth20);
        CB_ChannelWidth->setEnabled(false);
    }
}

void TFM_Wirless::CB_NetProtectChange()
{
    // Warns when protection is switched on while the management limit uses the VLAN ID ("vlanID"
    // or "both").
    const QString limit = CB_LimitVidStatus->currentText();
    if (CB_NetProtect->currentText() == QLatin1String("Enable") &&
        (limit == QLatin1String("vlanID") || limit == QLatin1String("both")))
        Dialogs::messageBox(this,
                            QStringLiteral("If Network Access Protection enable,\nLimit Administrator Status will "
                                           "be disable !"),
                            QStringLiteral("Warning"));
}

void TFM_Wirless::WarnVlan(bool applies)
{
    // Shown at most once per dialog: VlanWarningShown is set here and a Refresh does not reset it.
    // It also needs VLAN and Network Access Protection both at "Enable".
    if (!applies || VlanWarningShown || CB_VlanStatus->currentText() != QLatin1String("Enable") ||
        CB_NetProtect->currentText() != QLatin1String("Enable"))
        return;
    VlanWarningShown = true;
    Dialogs::messageBox(this,
                        QStringLiteral("VLAN will be disabled when Authentication is not configured in "
                                       "'WPA-Enterprise'."),
                        QStringLiteral("Warning"));
}

// --- layout

void TFM_Wirless::LayOut()
{
    const ApMode mode = Mode();
    // Both WDS modes share the peer group; only its title tells them apart.
    const bool wds = mode == ModeWdsWithAp || mode == ModeWds;
    const bool client = mode == ModeClient;
    GroupBox3->setVisible(wds);
    GroupBox3->setTitle(mode == ModeWds ? QStringLiteral("WDS") : QStringLiteral("WDS with AP"));
    LV_WdsSiteServey->setVisible(!client);
    LV_ClientSiteServey->setVisible(client);
    // The survey group serves the WDS modes, which pick peers, and client mode, which picks a
    // network.
    GroupBox4->setVisible(wds || client);
    GroupBox7->setVisible(client);

    CB_SsidBroadcast->setEnabled(!client);
    CB_AuSc->setEnabled(!wds && !client);
    // WDS works on a fixed channel, so auto scan is switched off and locked.
    if (wds)
        CB_AuSc->setCurrentIndex(kDisable);
    if (client) {
        CB_SsidBroadcast->setCurrentIndex(kEnable);
        CB_AuSc->setCurrentIndex(kEnable);
    }
    ApplyAutoChannel();
    // A client never picks the channel here; LV_SiteServeyClick sets it from a survey row instead.
    if (client)
        CB_Chanal->setEnabled(false);

    LayOutSecurity();
    FitToGroups();
}

void TFM_Wirless::LayOutSecurity()
{
    const ApMode mode = Mode();
    const QString auth = CB_SecurityMode->currentText();
    const bool personal = auth == QLatin1String(kPersonal);
    const bool enterprise = auth == QLatin1String(kEnterprise);
    const bool dot1x = auth == QLatin1String(k8021x);

    // Only the row of the chosen key is shown; the other three stay in the same grid rows, hidden.
    const int chosen = KeyRow();
    for (int n = 0; n < 4; ++n) {
        const KeyRowControls& row = KeyRows[n];
        for (QWidget* w : {static_cast<QWidget*>(row.type), static_cast<QWidget*>(row.size),
                           static_cast<QWidget*>(row.key), static_cast<QWidget*>(row.labels[0]),
                           static_cast<QWidget*>(row.labels[1]), static_cast<QWidget*>(row.labels[2])})
            w->setVisible(n == chosen);
    }
    // WEP keys belong only to Open System and Shared Key; any other choice hides the group.
    GroupBox5->setVisible(auth == QLatin1String(kOpenSystem) || auth == QLatin1String(kShareKey));

    GroupBox6->setTitle(personal ? QStringLiteral("Passphrase Settings") : QStringLiteral("RADIUS Server Settings"));
    showRow(Row_WPAMode, personal || enterprise);
    showRow(Row_Cipher, personal || enterprise);
    showRow(Row_UpdateInterval, personal || enterprise);
    showRow(Row_Update2, dot1x);
    // The rekey rows belong only to WPA-Personal on an Access Point.
    const bool rekeyRows = personal && mode == ModeAccessPoint;
    const bool periodical = rekeyRows && Periodical();
    showRow(Row_Passphrase, personal && !periodical);
    showRow(Row_ConfirmPass, personal && !periodical);
    showRow(Row_AutoRekeyPassphrase, periodical);
    showRow(Row_AutoRekey, rekeyRows);
    showRow(Row_StartTime, rekeyRows);
    showRow(Row_TimeInterval, rekeyRows);
    // The day, hour, minute and interval stay visible but are editable only while rekeying is
    // periodical.
    for (QWidget* w : {static_cast<QWidget*>(CB_TimeWeek), static_cast<QWidget*>(CB_TimeHour),
                       static_cast<QWidget*>(CB_TimeSec), static_cast<QWidget*>(Ed_TimeInterval)})
        w->setEnabled(Periodical());
    showRow(Row_NetProtect, enterprise);
    GB_PrimaryRadius->setVisible(enterprise || dot1x);
    // A client's group key interval is neither checked nor written with WPA-Personal, so its box
    // is disabled.
    Ed_UpdateInterval->setEnabled(!(personal && mode == ModeClient));

    // WPA-Personal in WDS mode uses AES only; elsewhere the three ciphers,
    // back at the one chosen last.
    const bool aesOnly = personal && mode == ModeWds;
    // The cipher count tells which list is loaded: one item is the AES-only list. The list is
    // refilled only on a change, so the user's choice survives other relayouts.
    if (aesOnly && CB_CipherType->count() != 1) {
        fillItems(CB_CipherType, kWdsCiphers);
        CB_CipherType->setCurrentIndex(0);
    } else if (!aesOnly && CB_CipherType->count() == 1) {
        fillItems(CB_CipherType, kCipherItems);
        CB_CipherType->setCurrentIndex(CipherIndex);
    }
    CB_CipherType->setEnabled(!aesOnly);
    GroupBox6->setVisible(personal || enterprise || dot1x);
}

void TFM_Wirless::ApplySecurityState()
{
    // Repeats CB_SecurityModeChange's Shared Key rule for the values just loaded.
    if (CB_SecurityMode->currentText().contains(QLatin1String("Share"))) {
        CB_dot11Encryption->setCurrentIndex(kEnable);
        CB_dot11Encryption->setEnabled(false);
    } else {
        CB_dot11Encryption->setEnabled(true);
    }
    ApplyKeyControlsEnabled();
    ApplyKeyLengths();
}

void TFM_Wirless::ApplyKeyControlsEnabled()
{
    const bool on = CB_dot11Encryption->currentText() == QLatin1String("Enable");
    CB_DefaultKey->setEnabled(on);
    Ed_ConfirmKey->setEnabled(on);
    for (const KeyRowControls& row : KeyRows)
        for (QWidget* w : {static_cast<QWidget*>(row.type), static_cast<QWidget*>(row.size),
                           static_cast<QWidget*>(row.key)})
            w->setEnabled(on);
}

// Each key box takes the length of its type and size; the confirm box the
// chosen key's.
void TFM_Wirless::ApplyKeyLengths()
{
    for (const KeyRowControls& row : KeyRows)
        ScreenForm::setMaxLength(row.key, wepKeyLength(row.type->currentText() == QLatin1String("HEX"),
                                                       row.size->currentIndex()));
    const KeyRowControls& chosen = KeyRows[KeyRow()];
    ScreenForm::setMaxLength(Ed_ConfirmKey, wepKeyLength(chosen.type->currentText() == QLatin1String("HEX"),
                                                         chosen.size->currentIndex()));
}

int TFM_Wirless::KeyRow() const
{
    // No selection (-1) maps to the first key's row, an index above 3 to the fourth.
    return std::clamp(CB_DefaultKey->currentIndex(), 0, 3);
}

QString TFM_Wirless::ChosenStartTime() const
{
    return QString::fromStdString(
        startTime(CB_TimeHour->currentText().toStdString(), CB_TimeSec->currentText().toStdString()));
}

bool TFM_Wirless::Periodical() const
{
    // Item 1 of CB_AutoRekeyType is the periodical setting; any other item, or none, is not.
    return CB_AutoRekeyType->currentIndex() == 1;
}

void TFM_Wirless::FitToGroups()
{
    // Layouts keep the size hints of their widgets until told otherwise.
    QWidget* page = PageControl1->currentWidget();
    // Invalidating every nested layout, then each ancestor up to the dialog, makes the size hints
    // reflect the rows just shown or hidden.
    for (QLayout* nested : page->findChildren<QLayout*>())
        nested->invalidate();
    for (QGroupBox* group : page->findChildren<QGroupBox*>()) {
        group->layout()->invalidate();
        group->updateGeometry();
    }
    for (QWidget* w = page; w != this; w = w->parentWidget()) {
        if (w->layout())
            w->layout()->invalidate();
        w->updateGeometry();
    }
    layout()->invalidate();
    layout()->activate();
    // A fixed size, so the dialog shrinks when groups hide and grows when they show.
    setFixedSize(sizeHint());
}

// --- saving

void TFM_Wirless::Bt_ApplyClick()
{
    // From now on CB_APModeChange no longer warns about enterprise rules in the multi-SSID table.
    FirstSavePending = false;
    if (!CheckSsid()) {
        if (Ed_SSID->text().size() <= kSsidMaxLength)
            TidyWdsBoxes();
        return;
    }
    // Every check before the first write: a refused entry leaves the device
    // as it was.
    const Security security = ChosenSecurity();
    const ApMode mode = Mode();
    // The clone applies only to a client and the peer check only to WDS modes; CheckSecurity tests
    // the chosen security alone.
    if (!CheckClone() || ((mode == ModeWdsWithAp || mode == ModeWds) && !CheckWds()) || !CheckSecurity(security))
        return;

    // Disabled during the blocking writes and enabled again at the end, whatever the result.
    Bt_Apply->setEnabled(false);
    ExcludeForSave();
    // The visible pair is mapped back into the hidden authentication box now, before any branch
    // writes it.
    const QString auth = AuthenticationValue();
    if (!auth.isEmpty())
        selectText(CB_dot11Authentication, auth);
    // The application is written before the branch, and its result does not count towards the
    // branch's result.
    if (InJapan())
        WriteApplication();
    SwitchOffMultiSsid();

    switch (RunSaveBranch(security)) {
    case Written:
        // After the Refresh, whose reads report in the same panel.
        Bt_RefreshClick();
        ShowStatus(QStringLiteral("Setting Success!"));
        break;
    case WriteFailed:
        ShowStatus(QStringLiteral("Setting error!"));
        break;
    case NotWritten:
        break;
    }
    // Runs after every outcome, NotWritten included.
    AfterSave();
    Bt_Apply->setEnabled(true);
}

bool TFM_Wirless::CheckSsid()
{
    const QString ssid = Ed_SSID->text();
    return ScreenForm::passChecks(
        this,
        {
            {ssid.size() > kSsidMaxLength, "The Max Length of SSID is 32.!", "Warning", Ed_SSID},
            {ssid.isEmpty(), "Please Input SSID.", "Warning", Ed_SSID},
            {!SharedChecks::noBlankEdge(ssid), "The first character and last character can't be blank.", "Warning",
             Ed_SSID},
            {!SharedChecks::plainText(ssid), "Don't support chinese character !", "Warning", Ed_SSID},
        },
        true);
}

TFM_Wirless::Security TFM_Wirless::ChosenSecurity() const
{
    const QString auth = CB_SecurityMode->currentText();
    // Open System with encryption "Enable" counts as WEP; with "Disable" it is open.
    if (auth == QLatin1String(kOpenSystem))
        return CB_dot11Encryption->currentText() == QLatin1String("Enable") ? SecWep : SecOpen;
    if (auth == QLatin1String(kShareKey))
        return SecWep;
    if (auth == QLatin1String(kPersonal))
        return Mode() == ModeAccessPoint && Periodical() ? SecPeriodical : SecPersonal;
    if (auth == QLatin1String(kEnterprise))
        return SecEnterprise;
    if (auth == QLatin1String(k8021x))
        return Sec8021x;
    // No Authentication item chosen gives SecNone; CheckSecurity then passes and RunSaveBranch
    // writes nothing.
    return SecNone;
}

bool TFM_Wirless::CheckSecurity(Security security)
{
    switch (security) {
    case SecWep: return CheckWepKey();
    case SecPersonal: return CheckPassphrase();
    case SecPeriodical: return CheckPeriodical();
    // Enterprise checks the group key interval box, 802.1x its own key interval box; both then
    // check the RADIUS server.
    case SecEnterprise: return CheckKeyInterval(Ed_UpdateInterval) && CheckRadius();
    case Sec8021x: return CheckKeyInterval(Ed_Update2) && CheckRadius();
    default: return true;
    }
}

// Only the key "Key Index" chooses is tested.
bool TFM_Wirless::CheckWepKey()
{
    const int n = KeyRow();
    const KeyRowControls& row = KeyRows[n];
    const QString key = row.key->text();
    const bool hex = row.type->currentText() == QLatin1String("HEX");
    // The length comes from the key's type and size items; checking the entered text against it
    // comes first among the checks.
    const int length = wepKeyLength(hex, row.size->currentIndex());
    const QByteArray lengthMessage =
        QStringLiteral("The Length of the %1 key must be %2!").arg(QLatin1String(kOrdinals[n])).arg(length).toLatin1();
    // A HEX key of "*" only is the device's masked key, kept as it is.
    const bool masked = hex && isMasked(key.toStdString());
    // A masked key skips the blank-edge test as well as the hex test.
    const bool blankEdge = !masked && !SharedChecks::noBlankEdge(key);
    return ScreenForm::passChecks(
        this,
        {
            {key.size() != length, lengthMessage.constData(), "Warning", row.key},
            {blankEdge, "The first character and last character can't be blank.", "Warning", row.key},
            {hex && !masked && !isHexText(key.toStdString()), "The legal character are 0~9,A~F or a~f.", "Warning",
             row.key},
            {Ed_ConfirmKey->text() != key, "Please input the confirm new password correctly!", "Warning",
             Ed_ConfirmKey},
        },
        false);
}

// The group key interval (or the 802.1x key interval): refused ones are
// cleared.
bool TFM_Wirless::CheckKeyInterval(VtEdit* box)
{
    return ScreenForm::passChecks(this,
                                  {{!numberInRange(box->text().toStdString(), kKeyIntervalMin, kKeyIntervalMax),
                                    "Please input a number between 300 and 9999999.", "Error", box}},
                                  true);
}

bool TFM_Wirless::CheckPassphrase()
{
    // A client does not write the group key interval (its box is disabled),
    // so its value cannot stop the save.
    if (Mode() != ModeClient && !CheckKeyInterval(Ed_UpdateInterval))
        return false;
    // A passphrase must have between kPassphraseMin and kPassphraseMax characters, neither
    // starting nor ending with a blank, and must equal the confirm box.
    const QString pass = Ed_Passphrase->text();
    return ScreenForm::passChecks(
        this,
        {
            {pass.size() < static_cast<int>(kPassphraseMin), "The Passphrase length is between 8 and 63.", "Error",
             Ed_Passphrase},
            {pass.size() > static_cast<int>(kPassphraseMax), "The max length of Passphrase is 63.", "Error",
             Ed_Passphrase},
            {!SharedChecks::noBlankEdge(pass), "The first character and last character can't be blank.", "Warning",
             Ed_Passphrase},
            {Ed_ConfirmPass->text() != pass, "Please input the confirm new password correctly!", "Warning",
             Ed_ConfirmPass},
        },
        false);
}

// Periodical rekeying: the device makes the keys; the user is told where
// to find a new one when anything of the rekeying changes.
bool TFM_Wirless::CheckPeriodical()
{
    if (!CheckKeyInterval(Ed_UpdateInterval) ||
        !ScreenForm::passChecks(this,
                                {{!numberInRange(Ed_TimeInterval->text().toStdString(), kRekeyHoursMin,
                                                 kRekeyHoursMax),
                                  "Invalid Time Interval range!", "Warning", Ed_TimeInterval}},
                                false))
        return false;
    const QString start = ChosenStartTime();
    // Any difference from the loaded snapshot raises the warning. findText(AuthenticationValue())
    // turns the chosen pair into the hidden box's item index, for comparison with LoadedAuthIndex.
    const bool changed = CB_AutoRekeyType->currentIndex() != LoadedRekeyIndex ||
                         CB_TimeWeek->currentIndex() != LoadedWeekIndex ||
                         CB_dot11Authentication->findText(AuthenticationValue()) != LoadedAuthIndex ||
                         start != LoadedStartTime || Ed_TimeInterval->text() != LoadedTimeInterval ||
                         CB_CipherType->currentIndex() != LoadedCipherIndex ||
                         Ed_UpdateInterval->text() != LoadedGroupKeyInterval;
    if (changed)
        Dialogs::messageBox(this, QStringLiteral("Please check the Log or E-mail for the new security key!"),
                            QStringLiteral("Warning"));
    // The warning does not stop the save.
    return true;
}

bool TFM_Wirless::CheckRadius()
{
    const QString secret = Edt_RadiusSecret->text();
    return ScreenForm::passChecks(
        this,
        {
            {!SharedChecks::hostAddress(Edt_RadiusServer->text()), "The Radius server's IP is illegal.", "Error",
             Edt_RadiusServer},
            {!numberInRange(Edt_RadiusPort->text().toStdString(), kRadiusPortMin, kRadiusPortMax),
             "Please input a number between 1 and 65535.", "Error", Edt_RadiusPort},
            {!hasSecret(secret.toStdString()), "The shared secret of radius server can not be empty.", "Error",
             Edt_RadiusSecret},
            {secret.size() > static_cast<int>(kSecretMax), "The max length of secret of radius server is 64.",
             "Error", Edt_RadiusSecret},
        },
        false);
}

void TFM_Wirless::WriteApplication()
{
    // The device value is the item index plus one.
    int value = CB_Applicaiton->currentIndex() + 1;
    // Item 1 gives 2, outdoor; on 2.4 GHz item 0 gives 1, indoor. No selection gives 0 and stays
    // 0, disable.
    if (value < 1 || value > CB_Applicaiton->count())
        value = 0;
    // CB_App's items stand at their values, so the value is also its index.
    CB_App->setCurrentIndex(value);
    write(ApplicationRequest, StatusBar);
}

void TFM_Wirless::SwitchOffMultiSsid()
{
    const ApMode mode = Mode();
    // Only WDS or client modes with multi-SSID on write anything here.
    if (mode == ModeAccessPoint || mode == ModeWdsWithAp || CB_MultEnable->currentText() != QLatin1String("Enable"))
        return;
    CB_MultEnable->setCurrentIndex(kDisable);
    write(MultiStateRequest, StatusBar);
}

// Every variable the branches write is left out; each branch puts back
// exactly what it writes. (The rekey passphrase is read-only.)
void TFM_Wirless::ExcludeForSave()
{
    // All of them excluded, so a save writes only what its branch puts back.
    for (VtSNMPRequest2Edits* r : {RadioRequest, AuthRequest, PassRequest, RadiusRequest, WdsAddressRequest})
        excludeAll(r);
    for (VtSNMPRequest2Edits* r : KeyRequests)
        excludeAll(r);
}

TFM_Wirless::BranchResult TFM_Wirless::RunSaveBranch(Security security)
{
    // No Authentication choice: nothing of the radio or security is written.
    if (security == SecNone)
        return NotWritten;
    const ApMode mode = Mode();
    // A client's MAC clone goes first; it does not decide the result.
    if (mode == ModeClient)
        WriteClone();
    // The radio is written in every branch, and its result is folded in last, with "&& ok" after
    // each call, so its failure never skips a later write.
    bool ok = WriteRadio();
    switch (security) {
    case SecOpen:
        ok = WriteAuthentication({kAuthAuthentication, kAuthEncryption}) && ok;
        break;
    case SecWep: {
        CB_dot11Encryption->setCurrentIndex(kEnable);
        const bool key = WriteKey();
        WarnKeyInUse();
        // The key is written first. A failed key write skips the authentication write, while a
        // failed radio write does not.
        ok = key && WriteAuthentication({kAuthAuthentication, kAuthKeyIndex, kAuthEncryption}) && ok;
        break;
    }
    case SecPersonal:
    case SecPeriodical:
        // A failed passphrase write skips the authentication write.
        ok = WritePassphrase(security) && WriteAuthentication({kAuthAuthentication}) && ok;
        break;
    case SecEnterprise:
    case Sec8021x: {
        // RADIUS and passphrase are both written whatever the other's result; only then is the
        // authentication write decided.
        const bool radius = WriteRadius();
        const bool pass = WritePassphrase(security);
        ok = radius && pass && WriteAuthentication({kAuthAuthentication}) && ok;
        break;
    }
    case SecNone: break;
    }
    // The peers are written in both WDS modes, after the security, and take part in the result.
    if (mode == ModeWdsWithAp || mode == ModeWds)
        ok = WriteWdsPeers() && ok;
    return ok ? Written : WriteFailed;
}

bool TFM_Wirless::WriteRadio()
{
    // The chosen channel goes through the hidden Ed_Channel, the box the request binds.
    Ed_Channel->setText(CB_Chanal->currentText());
    includeAll(RadioRequest, WirRadioVars);
    VtSNMPVarList& radio = RadioRequest->Request.VarList;
    // An unchanged band goes out read-only, and the channel list item never goes out.
    if (CB_Band->currentIndex() == LoadedBandIndex)
        radio.Item(kRadioBand).Access = VT_ACCESS_READONLY;
    radio.Item(kRadioAList).Access = VT_ACCESS_INVALID;
    switch (Mode()) {
    case ModeWdsWithAp:
    case ModeWds:
        radio.Item(kRadioAutoScan).Access = VT_ACCESS_INVALID;
        break;
    case ModeClient:
        // A client neither shows visibility nor picks the channel or auto scan, so those items
        // stay out.
        for (int i : {kRadioBroadcast, kRadioChannel, kRadioAutoScan})
            radio.Item(i).Access = VT_ACCESS_INVALID;
        break;
    default: break;
    }
    return write(RadioRequest, StatusBar);
}

// The chosen key's type, and its key only when the user typed one: the
// device may show a key masked as "*", which must not become the key.
bool TFM_Wirless::WriteKey()
{
    const int n = KeyRow();
    include(KeyRequests[n], WirKeyVars[n], {kKeyEntryMethod});
    if (KeyRows[n].key->isModified())
        include(KeyRequests[n], WirKeyVars[n], {kKeyValue});
    return write(KeyRequests[n], StatusBar);
}

bool TFM_Wirless::WritePassphrase(Security security)
{
    // The visible cipher label picks the matching item of the hidden CB_Clipher; a label it does
    // not know leaves the loaded cipher.
    const int cipher = SecOptCipherType.LabelIndex(CB_CipherType->currentText().toStdString());
    if (cipher >= 0)
        CB_Clipher->setCurrentIndex(cipher);
    switch (security) {
    case SecPersonal:
        // The passphrase only when typed, so a value the device shows masked is not written back.
        if (Ed_Passphrase->isModified())
            include(PassRequest, WirPassVars, {kPassPhrase});
        include(PassRequest, WirPassVars, {kPassCipher, kPassRekeyControl});
        if (Mode() != ModeClient)
            include(PassRequest, WirPassVars, {kPassGroupInterval});
        break;
    case SecPeriodical:
        // The day, hour and minute boxes are joined here, just before the write.
        Ed_TimeStart->setText(ChosenStartTime());
        include(PassRequest, WirPassVars,
                {kPassCipher, kPassGroupInterval, kPassRekeyControl, kPassWeek, kPassStartTime, kPassHours});
        break;
    case SecEnterprise:
        include(PassRequest, WirPassVars, {kPassCipher, kPassGroupInterval});
        break;
    default:  // 802.1x
        // 802.1x writes the group key interval alone.
        include(PassRequest, WirPassVars, {kPassGroupInterval});
        break;
    }
    return write(PassRequest, StatusBar);
}

bool TFM_Wirless::WriteRadius()
{
    include(RadiusRequest, WirRadiusVars, {kRadiusProtection, kRadiusServer, kRadiusPort, kRadiusKeyInterval});
    // Like the passphrase, the secret goes only when the user typed one.
    if (Edt_RadiusSecret->isModified())
        include(RadiusRequest, WirRadiusVars, {kRadiusSecret});
    return write(RadiusRequest, StatusBar);
}

bool TFM_Wirless::WriteAuthentication(std::initializer_list<int> items)
{
    // ExcludeForSave left AuthRequest empty, so only these items go out.
    include(AuthRequest, WirAuthVars, items);
    return write(AuthRequest, StatusBar);
}

// A key changed here may be one another SSID of the device uses as well.
void TFM_Wirless::WarnKeyInUse()
{
    const QString auth = CB_SecurityMode->currentText();
    // Only WEP (Open or Shared with encryption on) while multi-SSID is on can share a key with the
    // table.
    if (!MultiSsidOn || !(auth.contains(QLatin1String("Open")) || auth.contains(QLatin1String("Shared"))) ||
        CB_dot11Encryption->currentText() != QLatin1String("Enable"))
        return;
    const QString enabled = QStringLiteral("Enabled");
    // Starts at the second row, so the first multi-SSID row is never compared.
    for (int row = 1; row < LV_Multi2->rowCount(); ++row) {
        const QString rowAuth = LV_Multi2->cell(row, kMultiAuthColumn);
        const QString key = LV_Multi2->cell(row, kMultiKeyColumn);
        // A row counts when it is enabled, encrypted, Open or Shared, on the same key index, and
        // holds a different, non-empty key.
        if (LV_Multi2->cell(row, kMultiStateColumn) == enabled &&
            LV_Multi2->cell(row, kMultiEncryptionColumn) == enabled &&
            (rowAuth.contains(QLatin1String("Open")) || rowAuth.contains(QLatin1String("Shared"))) &&
            LV_Multi2->cell(row, kMultiKeyIndexColumn) == CB_DefaultKey->currentText() && !key.isEmpty() &&
            key != Ed_ConfirmKey->text()) {
            Dialogs::messageBox(this,
                                QStringLiteral("Key value is used by SSID! \nTo change Key value affects other "
                                               "SSID settings."),
                                QStringLiteral("Warning"));
            return;
        }
    }
}

void TFM_Wirless::AfterSave()
{
    if (Mode() == ModeClient) {
        // A client uses the mixed 2.4 GHz mode, and has no ARP spoofing prevention.
        CB_WMode1->setCurrentIndex(0);
        if (WModeRequest)  // absent only when the first load broke off
            write(WModeRequest, StatusBar);
        mainSeam().setArpSpoofingVisible(false);
    } else {
        mainSeam().setArpSpoofingVisible(true);
    }
    // Every mode but Access Point switches the AP array off.
    if (Mode() != ModeAccessPoint) {
        CB_APArryStatus->setCurrentIndex(kDisable);
        write(APArrayRequest, StatusBar);
    }
}

// --- WDS peers, site survey, MAC clone

namespace {
// A box holding an address: neither empty nor a free slot's zeros.
bool holdsAddress(const QString& text)
{
    // An empty box or the free slot's zeros counts as free.
    return !text.isEmpty() && text != QLatin1String(kNoMac);
}
}  // namespace

void TFM_Wirless::LoadWds()
{
    // The address request itself is never read: it serves the writes.
    ListRefresh::start(WdsTableRequest, false);
}

// Box k takes the k-th peer of the table; a failed walk empties them all.
void TFM_Wirless::WdsTableLoadDone(const VtSNMPError& result)
{
    // Box k takes row k's address; boxes beyond the rows read are emptied.
    for (int k = 0; k < kWdsPeers; ++k)
        WdsBoxes[k]->setText(result.Code == 0 && k < Lv_RemoteMac->rowCount()
                                 ? Lv_RemoteMac->cell(k, kWdsTableAddressColumn)
                                 : QString());
    TidyWdsBoxes();
}

void TFM_Wirless::TidyWdsBoxes()
{
    const ApMode mode = Mode();
    const bool editable = mode == ModeWdsWithAp || mode == ModeWds;
    for (VtEdit* box : WdsBoxes) {
        // The free slot's zeros show as an empty box.
        if (box->text() == QLatin1String(kNoMac))
            box->clear();
        if (editable) {
            box->setReadOnly(false);
            box->setPalette(QPalette());  // the window colour again
        } else {
            ScreenForm::makeReadOnlyBox(box);
        }
    }
}

void TFM_Wirless::LoadClone()
{
    CloneStatusRequest->Load();
    CloneScanRequest->Load();
    // The clone status, scan command and address are each read once; only the address read decides
    // the "Get" status text.
    ShowStatus(CloneAddressRequest->Load() ? QStringLiteral("Get OK!") : QStringLiteral("Get Error!"));
    if (Ed_CloneMac->text() == QLatin1String(kNoMac))
        Ed_CloneMac->clear();
    if (Cbox_MacSource->currentIndex() < 0)
        Cbox_MacSource->setCurrentIndex(0);  // "Auto"
    ApplyCloneEnabling();
}

void TFM_Wirless::ApplyCloneEnabling()
{
    const bool on = Cbox_Status->currentText() == QLatin1String("Enable");
    Cbox_MacSource->setEnabled(on);
    // The address box and Scan need cloning on and a manual source.
    const bool manual = on && Cbox_MacSource->currentText() == QLatin1String("Manual");
    Ed_CloneMac->setEnabled(manual);
    Bt_CloneScan->setEnabled(manual);
}

void TFM_Wirless::Cbox_StatusChange()
{
    ApplyCloneEnabling();
}

void TFM_Wirless::Cbox_MacSourceChange()
{
    ApplyCloneEnabling();
}

bool TFM_Wirless::ModeChangePending() const
{
    return Ed_APModeChange->text() == QLatin1String("changed");
}

// The device lists the access points its radio hears: the start command
// is written, and its answer (which comes when the survey is done) starts
// the walk of the survey table. The screen waits meanwhile.
void TFM_Wirless::SiteScanClick()
{
    const bool client = Mode() == ModeClient;
    LV_ClientSiteServey->setVisible(client);
    LV_WdsSiteServey->setVisible(!client);
    (client ? CB_SiteScan : CB_WdsSiteScan)->setCurrentIndex(1);  // "refresh"
    ShowStatus(QStringLiteral("Detecting..."));
    // Everything that could write or close stays disabled until EndScan.
    for (QWidget* w : {static_cast<QWidget*>(SiteScan), static_cast<QWidget*>(Bt_Apply),
                       static_cast<QWidget*>(Bt_Refresh), static_cast<QWidget*>(Bt_Close)})
        w->setEnabled(false);
    // true: the start command is a write.
    ListRefresh::start(client ? SiteScanRequest : WdsScanRequest, true);
}

void TFM_Wirless::SurveyStarted(VtSNMPRequest2Edits* table, const VtSNMPError& result)
{
    // A failed start ends the scan with its message; no walk starts.
    if (result.Code != 0) {
        EndScan(QString::fromStdString(result.Message));
        return;
    }
    ShowStatus(QStringLiteral("Refresh...!"));
    ListRefresh::start(table, false);
}

void TFM_Wirless::EndScan(const QString& text)
{
    ShowStatus(text);
    // Scan returns only when no mode change is waiting, like LoadAll's rule.
    SiteScan->setEnabled(!ModeChangePending());
    for (QWidget* w : {static_cast<QWidget*>(Bt_Apply), static_cast<QWidget*>(Bt_Refresh),
                       static_cast<QWidget*>(Bt_Close)})
        w->setEnabled(true);
}

// A client takes the picked network's SSID and channel (a channel of the
// other band is ignored); a WDS link takes its BSSID into the first free box.
void TFM_Wirless::LV_SiteServeyClick(VtListView* list, int row)
{
    if (row < 0)
        return;
    const ApMode mode = Mode();
    if (mode == ModeClient) {
        const QString channel = list->cell(row, kSurveyChannelColumn).trimmed();
        bool number = false;
        const int value = channel.toInt(&number);
        // A channel of the other band is ignored: on 2.4 GHz "36" is refused and "6" accepted.
        if (!number || (!On5GHz() && value >= 14) || (On5GHz() && value <= 13))
            return;
        Ed_SSID->setText(list->cell(row, kSurveySsidColumn));
        // A channel missing from CB_Chanal leaves it with no selection.
        CB_Chanal->setCurrentIndex(CB_Chanal->findText(channel));
        return;
    }
    if (mode != ModeWdsWithAp && mode != ModeWds)
        return;
    QString bssid = list->cell(row, kSurveyBssidColumn);
    // "00:11:22:33:44:55" becomes twelve digits; any other length is ignored.
    bssid.remove(QLatin1Char(':'));
    if (bssid.size() != kMacLength)
        return;
    for (VtEdit* box : WdsBoxes) {
        // The same address in any box, ignoring case, stops the pick with a warning.
        if (box->text().compare(bssid, Qt::CaseInsensitive) == 0) {
            Dialogs::messageBox(this,
                                QStringLiteral("There is an existent entry with the same MAC Address\nPlease change "
                                               "the MAC Address."),
                                QStringLiteral("Warning"));
            return;
        }
    }
    for (VtEdit* box : WdsBoxes) {
        // The first free box, or the first whose text is not twelve characters long, takes the
        // BSSID.
        if (!holdsAddress(box->text()) || box->text().size() != kMacLength) {
            box->setText(bssid);
            return;
        }
    }
}

// The device lists the addresses it sees on its LAN; the user picks one.
void TFM_Wirless::Bt_CloneScanClick()
{
    const QString mac = Ed_CloneMac->text();
    const bool manual = Cbox_Status->currentText() == QLatin1String("Enable") &&
                        Cbox_MacSource->currentText() == QLatin1String("Manual");
    // Only a manual, non-empty address must be twelve characters before scanning.
    if (!ScreenForm::passChecks(this,
                                {{manual && !mac.isEmpty() && mac.size() != kMacLength,
                                  "The length is 12 in MAC Address.", "Error", Ed_CloneMac}},
                                false))
        return;
    Cbox_CloneScan->setCurrentIndex(1);  // "refresh"
    CloneScanError.clear();
    bool refreshed = false;
    try {
        // Blocking write; a failure leaves the text that the OnResult handler or the exception
        // stored.
        refreshed = CloneScanRequest->Save(true, true);
    } catch (const std::exception& e) {
        CloneScanError = QString::fromStdString(e.what());
    }
    // Only a device that took the refresh has a list to walk.
    if (!refreshed) {
        ShowStatus(CloneScanError);
        return;
    }
    ShowStatus(QStringLiteral("Scan Success"));
    // The table walk follows a successful refresh.
    ListRefresh::start(CloneTableRequest, false);
}

void TFM_Wirless::LV_MacCloneClick(int row)
{
    if (row >= 0)
        Ed_CloneMac->setText(LV_MacClone->cell(row, kCloneTableAddressColumn));
}

// Before a WDS-mode save: no address twice, an SSID, and eight boxes that
// are empty or hold a usable MAC address. A refusal tidies the boxes.
bool TFM_Wirless::CheckWds()
{
    bool passed = true;
    // Pairs are compared ignoring case. If box 3 matches box 1, the warning points at box 3 and
    // the checks stop there.
    for (int later = 1; later < kWdsPeers && passed; ++later) {
        const QString text = WdsBoxes[later]->text();
        // Free boxes are never compared, so several empty boxes are no duplicate.
        for (int earlier = 0; earlier < later && passed && holdsAddress(text); ++earlier)
            if (text.compare(WdsBoxes[earlier]->text(), Qt::CaseInsensitive) == 0)
                passed = ScreenForm::passChecks(this, {{true, "Exist same MAC address.", "Warning", WdsBoxes[later]}},
                                                false);
    }
    const QString ssid = Ed_SSID->text();
    passed = passed && ScreenForm::passChecks(this,
                                              {
                                                  {ssid.isEmpty(), "Please input the SSID.", "Warning", Ed_SSID},
                                                  {ssid.startsWith(QLatin1Char(' ')),
                                                   "The first character can't be blank.", "Error", Ed_SSID},
                                              },
                                              false);
    for (int k = 0; k < kWdsPeers && passed; ++k) {
        VtEdit* box = WdsBoxes[k];
        const QString text = box->text();
        if (!holdsAddress(text))
            continue;
        // Only the first box's message differs.
        const char* lengthMessage =
            k == 0 ? "The length is 12 in IEEE802.11g MAC address." : "The length is 12 MAC address.";
        passed = ScreenForm::passChecks(this, {{text.size() != kMacLength, lengthMessage, "Error", box}}, false);
        // The MAC-address check shows its own message.
        if (passed && !SharedChecks::macAddress(this, text)) {
            box->clear();
            box->setFocus();
            passed = false;
        }
    }
    if (!passed)
        TidyWdsBoxes();
    return passed;
}

// A client presenting another MAC address must name a usable one. (Only
// when cloning is on: otherwise the address is neither shown for editing
// nor written.)
bool TFM_Wirless::CheckClone()
{
    if (Mode() != ModeClient || Cbox_Status->currentText() != QLatin1String("Enable") ||
        Cbox_MacSource->currentText() != QLatin1String("Manual"))
        return true;
    const QString mac = Ed_CloneMac->text();
    // The MAC check runs first and shows its own message; the length and zero checks follow.
    if (!SharedChecks::macAddress(this, mac)) {
        Ed_CloneMac->setFocus();
        return false;
    }
    return ScreenForm::passChecks(this,
                                  {
                                      {mac.size() != kMacLength, "The length is 12 in MAC Address.", "Error",
                                       Ed_CloneMac},
                                      {mac == QLatin1String(kNoMac), "Please input a valid MAC Address.", "Warning",
                                       Ed_CloneMac},
                                  },
                                  false);
}

void TFM_Wirless::WriteClone()
{
    // The status is written even when cloning is off.
    write(CloneStatusRequest, StatusBar);
    if (Cbox_Status->currentText() != QLatin1String("Enable"))
        return;
    // The address only for a manual source; the device picks one itself otherwise.
    VtSNMPVarItem& address = CloneAddressRequest->Request.VarList.Item(kCloneAddress);
    if (Cbox_MacSource->currentText() != QLatin1String("Manual"))
        address.Access = VT_ACCESS_INVALID;
    write(CloneAddressRequest, StatusBar);
    // The address's catalogue access comes back, so the next write starts from the full list.
    address.Access = WirCloneAddressVars[kCloneAddress].Access;
}

// All peers are deleted, then the occupied boxes are written at their own
// slots (with none occupied, a write that carries nothing).
bool TFM_Wirless::WriteWdsPeers()
{
    // Each box's access is chosen before the delete, so the address write carries only occupied
    // boxes.
    for (int k = 0; k < kWdsPeers; ++k)
        WdsAddressRequest->Request.VarList.Item(k).Access =
            holdsAddress(WdsBoxes[k]->text()) ? WirWdsAddressVars[k].Access : VT_ACCESS_INVALID;
    CB_RemoveMac->setCurrentIndex(1);  // "deleteall"
    const bool deleted = write(WdsDeleteRequest, StatusBar);
    const bool written = write(WdsAddressRequest, StatusBar);
    // Both writes always run; the result is true only when both succeed.
    return deleted && written;
}

void TFM_Wirless::reject()
{
    // Escape and the window's close button reach reject() too, so while a survey runs, with
    // Bt_Close disabled, the dialog stays open.
    if (Bt_Close->isEnabled())
        QDialog::reject();
}

// --- buttons

void TFM_Wirless::Bt_RefreshClick()
{
    Bt_Refresh->setEnabled(false);
    // The last save's exclusions are undone first, so the reload reads every variable.
    includeAll(RadioRequest, WirRadioVars);
    includeAll(AuthRequest, WirAuthVars);
    for (int n = 0; n < 4; ++n)
        includeAll(KeyRequests[n], WirKeyVars[n]);
    includeAll(PassRequest, WirPassVars);
    includeAll(RadiusRequest, WirRadiusVars);
    includeAll(WdsAddressRequest, WirWdsAddressVars);
    LoadAll(false);
    Bt_Refresh->setEnabled(true);
}

void TFM_Wirless::Bt_CloseClick()
{
    reject();
}

void TFM_Wirless::ShowStatus(const QString& text)
{
    // Panel 0, the status bar's only panel.
    StatusBar->setPanelText(0, text);
}
