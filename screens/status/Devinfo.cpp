/*
 * Builds the read-only Device Information dialog and fills it once from the device through seven
 * blocking SNMP requests, each bound to visible boxes or to hidden holders. The constructor
 * creates the boxes, lays out four groups and the status bar, and then calls FormCreate.
 * FormCreate makes the requests through NewRequest, binds item positions to controls and runs
 * LoadAll. LoadAll loads the requests in a fixed order, stops at the first failure and reworks
 * some values on the way: the gateway, the firmware text, the security summary, the group title
 * for the band and the role. SecuritySummary and KeySize turn the hidden authentication,
 * encryption, cipher and key inputs into one line of text.
 */
#include "Devinfo.h"

#include "RadioArrays.h"
#include "ScreenForm.h"
#include "VtEdit.h"
#include "VtListView.h"  // completes the type VtSNMPRequest2Edits.h names
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// Each option table maps the device's integers to the labels that the bound lists show, and each
// ends with a null label. SecuritySummary compares the authentication list's text with these
// labels, so a label renamed here must be renamed in kSummaryRules too.
const VtOptionPair DevInfoAuthenticationTable[] = {
    {1, "opensystem"}, {2, "sharedkey"},     {3, "opensystem-sharedkey"}, {4, "wpa-psk"},
    {5, "wpa-eap"},    {6, "wpa2-psk"},      {7, "wpa2-eap"},             {8, "wpa2-auto-psk"},
    {9, "wpa2-auto-eap"}, {10, "dot1x"},     {0, nullptr},
};
// SecuritySummary takes current index 0 of CB_Encryption to mean that encryption is off.
const VtOptionPair DevInfoEncryptionTable[] = {{0, "disabled"}, {1, "enabled"}, {0, nullptr}};
// In the summary the cipher label is upper-cased, so "aes" after "wpa2-psk" gives "WPA2-Personal /
// AES".
const VtOptionPair DevInfoCipherTypeTable[] = {{1, "auto"}, {2, "aes"}, {3, "tkip"}, {4, "wep"}, {0, nullptr}};
// KeySize reads index 0 as ASCII and index 1 as HEX; any other index gives no size text.
const VtOptionPair DevInfoKeyTypeTable[] = {{1, "ASCII"}, {2, "HEX"}, {0, nullptr}};
// The role label reaches Ed_Role through Cbox_Role's current text, after ApArrayRequest has
// loaded.
const VtOptionPair DevInfoRoleTable[] = {{1, "Master"}, {2, "Backup Master"}, {3, "Slave"}, {0, nullptr}};
// Each list wraps one table, and the variable lists below point at these lists to translate the
// integers they read.
const VtOptionList DevInfoOptAuthentication(DevInfoAuthenticationTable);
const VtOptionList DevInfoOptEncryption(DevInfoEncryptionTable);
const VtOptionList DevInfoOptCipherType(DevInfoCipherTypeTable);
const VtOptionList DevInfoOptKeyType(DevInfoKeyTypeTable);
const VtOptionList DevInfoOptRole(DevInfoRoleTable);

// Fixed list: the interface row's addresses and the device's MAC addresses.
const VtSNMPVariable DevInfoNetworkVars[] = {
    {VT_DEVICE_ROOT ".5.1.2.1.1.2.1", "ifIpAddress", VT_SYNTAX_IPADDRESS, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".5.1.2.1.1.3.1", "ifSubnetMask", VT_SYNTAX_IPADDRESS, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".5.1.2.1.1.4.1", "ifDefaultGateway", VT_SYNTAX_IPADDRESS, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".2.1.1.1.1.5.1", "ifMacAddress", VT_SYNTAX_MACADDRESS, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".5.1.2.1.1.5.1", "ifPriMacAddress", VT_SYNTAX_MACADDRESS, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".5.1.2.1.1.9.1", "ssidMacAddressStart", VT_SYNTAX_MACADDRESS, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".5.1.2.1.1.10.1", "ssidMacAddressEnd", VT_SYNTAX_MACADDRESS, VT_ACCESS_READONLY, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Scalar list.
const VtSNMPVariable DevInfoFirmwareVars[] = {
    {VT_DEVICE_ROOT ".5.1.1", "deviceInformationFirmwareVersion", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE,
     nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Table list with one key, the interface index (taken from the row's OID).
const VtSNMPVariable DevInfoRadioVars[] = {
    {" ", "ifIndex", VT_SYNTAX_INTEGER, VT_ACCESS_NOTACCESS, nullptr},
    {VT_DEVICE_ROOT ".2.1.3.3.1.1.1.1", "dot11Ssid", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".2.1.3.3.1.1.1.3", "dot11Channel", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".2.1.3.3.1.1.1.11", "dot11DataRate", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Fixed lists.
const VtSNMPVariable DevInfoSecurityVars[] = {
    {VT_DEVICE_ROOT ".2.1.3.3.2.1.1.1.1", "dot11Authentication", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &DevInfoOptAuthentication},
    {VT_DEVICE_ROOT ".2.1.3.3.2.1.1.2.1", "dot11Encryption", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &DevInfoOptEncryption},
    {VT_DEVICE_ROOT ".2.1.3.3.2.1.1.5.1", "dot11CipherType", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &DevInfoOptCipherType},
    {nullptr, nullptr, 0, 0, nullptr},
};
// The primary SSID's row (1.1) of the multi-SSID table.
const VtSNMPVariable DevInfoKeyVars[] = {
    {VT_DEVICE_ROOT ".3.3.3.1.12.1.1", "dot11MssidKeyType", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &DevInfoOptKeyType},
    {VT_DEVICE_ROOT ".3.3.3.1.8.1.1", "dot11WepKey", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
// The band request is the shared RadioBandVars (dot11Band), a fixed list.

// Scalar list.
const VtSNMPVariable DevInfoApArrayVars[] = {
    {VT_DEVICE_ROOT ".3.11.1.1.3", "dot11ApArrayName", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".3.11.1.1.2", "dot11APArrayModeSelect", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE,
     &DevInfoOptRole},
    {"1.3.6.1.2.1.1.6", "sysLocation", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

// FirmwareRequest is the only request that keeps its default time-out instead.
constexpr int kDevInfoTimeout = 10000;  // 100 s per try

// How the summary goes on after the authentication's own words.
enum class Tail { Nothing, KeySize, Cipher };
// One row for each authentication label except "opensystem". SecuritySummary uses the first row
// whose label equals the list's text exactly.
struct SummaryRule {
    const char* authentication;  // option label
    const char* text;
    Tail tail;
};
// "opensystem" depends on the encryption switch as well (see SecuritySummary).
const SummaryRule kSummaryRules[] = {
    {"sharedkey", "Shared Key / ", Tail::KeySize},
    {"wpa-psk", "WPA-Personal / ", Tail::Cipher},
    {"wpa-eap", "WPA-Enterprise / ", Tail::Cipher},
    {"wpa2-psk", "WPA2-Personal / ", Tail::Cipher},
    {"wpa2-eap", "WPA2-Enterprise / ", Tail::Cipher},
    {"wpa2-auto-psk", "WPA2-Auto-Personal / ", Tail::Cipher},
    {"wpa2-auto-eap", "WPA2-Auto-Enterprise / ", Tail::Cipher},
    {"dot1x", "802.1x / WEP", Tail::Nothing},
};

// Key lengths by entry method: item 0 ASCII, item 1 HEX. An empty key
// counts as the shorter size.
struct KeySizeRule {
    int asciiLength;
    int hexLength;
    const char* text;
};
// Each row gives the ASCII and the HEX key length for one size: 5 ASCII or 10 HEX characters is
// "64bits", 13 or 26 is "128bits". Any other length gives an empty size.
const KeySizeRule kKeySizes[] = {{5, 10, "64bits"}, {13, 26, "128bits"}};

// A plain label for one MAC address, filled by BindControl on NetworkRequest. It keeps a minimum
// width of 110 even while it is empty.
QLabel* newValueLabel(QWidget* form, const char* name)
{
    auto* label = new QLabel(form);
    label->setObjectName(QLatin1String(name));
    label->setMinimumWidth(110);
    return label;
}

// A titled group whose grid takes "caption: box" rows.
QGroupBox* newGroup(QWidget* form, const QString& caption, QGridLayout*& grid)
{
    // The new grid goes back through the reference so the caller can fill the group it just made.
    // The constructor reuses one grid variable for all four groups, so each group's rows must be
    // added before the next group is made.
    auto* group = new QGroupBox(caption, form);
    grid = ScreenForm::newFieldGrid(group);
    return group;
}

}  // namespace

// Creates every control first, then lays them out, sets the frame and centres the dialog. Only
// after that does FormCreate bind and load, so the requests work on finished controls and errors
// have a status bar to go to.
TFM_DevInfo::TFM_DevInfo(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FM_DevInfo"));

    constexpr int kEditWidth = 150;
    Ed_Firmware = ScreenForm::newEdit(this, "Ed_Firmware", kEditWidth);
    Ed_Mac = ScreenForm::newEdit(this, "Ed_Mac", kEditWidth);
    LAB_Primary = newValueLabel(this, "LAB_Primary");
    Lab_Seccondary1 = newValueLabel(this, "Lab_Seccondary1");
    Lab_Seccondary2 = newValueLabel(this, "Lab_Seccondary2");
    Ed_IPaddr = ScreenForm::newEdit(this, "Ed_IPaddr", kEditWidth);
    Ed_SubMask = ScreenForm::newEdit(this, "Ed_SubMask", kEditWidth);
    Ed_Gate = ScreenForm::newEdit(this, "Ed_Gate", kEditWidth);
    Ed_SSID = ScreenForm::newEdit(this, "Ed_SSID", kEditWidth);
    Ed_Channel = ScreenForm::newEdit(this, "Ed_Channel", kEditWidth);
    Ed_Sec = ScreenForm::newEdit(this, "Ed_Sec", kEditWidth);
    Ed_DRate = ScreenForm::newEdit(this, "Ed_DRate", kEditWidth);
    Ed_Array = ScreenForm::newEdit(this, "Ed_Array", kEditWidth);
    Ed_Role = ScreenForm::newEdit(this, "Ed_Role", kEditWidth);
    Ed_Location = ScreenForm::newEdit(this, "Ed_Location", kEditWidth);
    // Only the visible value boxes become read-only; ED_Key and the hidden lists are left out of
    // this array.
    VtEdit* const shown[] = {Ed_Firmware, Ed_Mac,  Ed_IPaddr, Ed_SubMask, Ed_Gate,  Ed_SSID,
                             Ed_Channel,  Ed_Sec,  Ed_DRate,  Ed_Array,   Ed_Role,  Ed_Location};
    for (VtEdit* e : shown)
        ScreenForm::makeReadOnlyBox(e);
    StatusBar = ScreenForm::newStatusBar(this);
    // One simple panel: ShowStatus puts every text there with setSimpleText.
    StatusBar->setSimplePanel(true);

    // Hidden holders.
    using ScreenForm::hidden;
    // These holders are never placed in a layout. They only carry raw values that LoadAll and
    // SecuritySummary turn into the texts that are shown.
    CB_Authentication = hidden(ScreenForm::newList(this, "CB_Authentication"));
    CB_Encryption = hidden(ScreenForm::newList(this, "CB_Encryption"));
    CB_CipherType = hidden(ScreenForm::newList(this, "CB_CipherType"));
    CB_WepKeyEntryMethod = hidden(ScreenForm::newList(this, "CB_WepKeyEntryMethod"));
    // Width 0 because it is never shown; KeySize only looks at the length of its text.
    ED_Key = hidden(ScreenForm::newEdit(this, "ED_Key", 0));
    CB_Band = hidden(ScreenForm::newList(this, "CB_Band"));
    Cbox_Role = hidden(ScreenForm::newList(this, "Cbox_Role"));

    QGridLayout* grid;
    QGroupBox* device = newGroup(this, QStringLiteral("Device Information"), grid);
    ScreenForm::addRow(grid, 0, QStringLiteral("Firmware Version:"), Ed_Firmware);
    ScreenForm::addRow(grid, 1, QStringLiteral("MAC Address:"), Ed_Mac);
    // The wireless MAC addresses: the primary one, then the range of the
    // further SSIDs, under one caption.
    QGridLayout* wlan = ScreenForm::newFieldGrid();
    // The nested grid puts the primary address on its row 0 and the "first ~ last" range on its
    // row 1. Both rows sit in row 2 of the group grid.
    ScreenForm::addRow(wlan, 0, QStringLiteral("Primary:"), LAB_Primary);
    auto* range = new QHBoxLayout;
    range->addWidget(Lab_Seccondary1);
    range->addWidget(new QLabel(QStringLiteral("~ ")));
    range->addWidget(Lab_Seccondary2);
    auto* ssids = new QLabel(QStringLiteral("SSID 1~7:"));
    ssids->setBuddy(Lab_Seccondary1);
    wlan->addWidget(ssids, 1, 0);
    wlan->addLayout(range, 1, 1);
    auto* wlanCaption = new QLabel(QStringLiteral("WLAN1 MAC Address: "));
    wlanCaption->setBuddy(LAB_Primary);
    // AlignTop keeps the caption level with the primary address, the first of the two nested rows.
    grid->addWidget(wlanCaption, 2, 0, Qt::AlignTop);
    grid->addLayout(wlan, 2, 1);

    QGroupBox* ethernet = newGroup(this, QStringLiteral("Ethernet"), grid);
    ScreenForm::addRow(grid, 0, QStringLiteral("IP Address: "), Ed_IPaddr);
    ScreenForm::addRow(grid, 1, QStringLiteral("Subnet Mask:"), Ed_SubMask);
    ScreenForm::addRow(grid, 2, QStringLiteral("Gateway: "), Ed_Gate);

    // Kept as a member so that LoadAll can retitle it by band. The title given here stays only
    // until BandRequest loads.
    GB_Wireless = newGroup(this, QStringLiteral("Wireless (2.4GHz)"), grid);
    GB_Wireless->setObjectName(QStringLiteral("GB_Wireless"));
    ScreenForm::addRow(grid, 0, QStringLiteral("SSID"), Ed_SSID);
    ScreenForm::addRow(grid, 1, QStringLiteral("Channel "), Ed_Channel);
    ScreenForm::addRow(grid, 2, QStringLiteral("Security Level:"), Ed_Sec);
    ScreenForm::addRow(grid, 3, QStringLiteral("Data Rate"), Ed_DRate);

    QGroupBox* apArray = newGroup(this, QStringLiteral("Ap Array"), grid);
    ScreenForm::addRow(grid, 0, QStringLiteral("Ap Array"), Ed_Array);
    ScreenForm::addRow(grid, 1, QStringLiteral("Role"), Ed_Role);
    ScreenForm::addRow(grid, 2, QStringLiteral("Location"), Ed_Location);

    // Device and Ethernet on the left, the radio and the array on the right.
    auto* groups = new QGridLayout;
    groups->addWidget(device, 0, 0);
    groups->addWidget(ethernet, 1, 0);
    groups->addWidget(GB_Wireless, 0, 1);
    groups->addWidget(apArray, 1, 1);
    // The empty list means this screen has no buttons; it only shows data.
    ScreenForm::layOut(this, groups, {}, StatusBar);

    ScreenForm::setTabOrder({Ed_Firmware, Ed_Mac, Ed_IPaddr, Ed_SubMask, Ed_Gate, Ed_SSID, Ed_Channel, Ed_Sec,
                             Ed_DRate, Ed_Array, Ed_Role, Ed_Location});
    ScreenForm::fixDialogFrame(this, QStringLiteral("Status \\ Device Information"));
    // This screen is centred on the main window.
    ScreenForm::centreOnMainWindow(this);

    // Runs last, so any load error can go straight into the status bar that now exists.
    FormCreate();
}

TFM_DevInfo::~TFM_DevInfo() = default;

// Every request blocks, so Load returns only after the device has answered or the time-out has run
// out. A timeout of 0 or less keeps the request's own default. The OnResult handler shows the
// message of any nonzero error code, and LoadAll stops after the first failing step.
VtSNMPRequest2Edits* TFM_DevInfo::NewRequest(int timeout)
{
    auto* request = new VtSNMPRequest2Edits(this);
    request->Asynchronous = false;
    if (timeout > 0)
        request->Request.Timeout = timeout;
    request->Request.OnResult = [this](VtSNMPError* result) {
        if (result->Code != 0)
            ShowStatus(QString::fromStdString(result->Message));
    };
    return request;
}

void TFM_DevInfo::FormCreate()
{
    NetworkRequest = NewRequest(kDevInfoTimeout);
    NetworkRequest->Request.VarList = VtSNMPVarList(DevInfoNetworkVars, MVT_SV);
    FirmwareRequest = NewRequest(0);  // the default time-out
    FirmwareRequest->Request.VarList = VtSNMPVarList(DevInfoFirmwareVars, SVT_SV);
    RadioRequest = NewRequest(kDevInfoTimeout);
    // The 1 matches the single key column: item 0 of DevInfoRadioVars is ifIndex, which is taken
    // from the row's OID.
    RadioRequest->Request.VarList = VtSNMPVarList(DevInfoRadioVars, MVT_UMV, 1);
    SecurityRequest = NewRequest(kDevInfoTimeout);
    SecurityRequest->Request.VarList = VtSNMPVarList(DevInfoSecurityVars, MVT_SV);
    KeyRequest = NewRequest(kDevInfoTimeout);
    KeyRequest->Request.VarList = VtSNMPVarList(DevInfoKeyVars, MVT_SV);
    BandRequest = NewRequest(kDevInfoTimeout);
    BandRequest->Request.VarList = VtSNMPVarList(RadioBandVars, MVT_SV);
    ApArrayRequest = NewRequest(kDevInfoTimeout);
    ApArrayRequest->Request.VarList = VtSNMPVarList(DevInfoApArrayVars, SVT_SV);

    // The same format string serves every formatted binding below.
    const QString text = QStringLiteral("%s");
    try {
        // Item numbers are positions in each variable list. NetworkRequest item 3 is ifMacAddress,
        // shown in Ed_Mac, while items 4 to 6 go to plain labels through BindControl.
        NetworkRequest->BindFormatted(0, text, Ed_IPaddr);
        NetworkRequest->BindFormatted(1, text, Ed_SubMask);
        NetworkRequest->BindFormatted(2, text, Ed_Gate);
        NetworkRequest->BindFormatted(3, text, Ed_Mac);
        NetworkRequest->BindControl(4, LAB_Primary);
        NetworkRequest->BindControl(5, Lab_Seccondary1);
        NetworkRequest->BindControl(6, Lab_Seccondary2);
        FirmwareRequest->BindFormatted(0, text, Ed_Firmware);
        // Binding starts at item 1 because item 0 is the ifIndex key, which no box shows.
        RadioRequest->BindFormatted(1, text, Ed_SSID);
        RadioRequest->BindFormatted(2, text, Ed_Channel);
        RadioRequest->BindFormatted(3, text, Ed_DRate);
        SecurityRequest->BindComboBox(0, CB_Authentication);
        SecurityRequest->BindComboBox(1, CB_Encryption);
        SecurityRequest->BindComboBox(2, CB_CipherType);
        KeyRequest->BindComboBox(0, CB_WepKeyEntryMethod);
        KeyRequest->BindFormatted(1, text, ED_Key);
        BandRequest->BindComboBox(0, CB_Band);
        ApArrayRequest->BindFormatted(0, text, Ed_Array);
        ApArrayRequest->BindComboBox(1, Cbox_Role);
        ApArrayRequest->BindFormatted(2, text, Ed_Location);
        // LoadAll runs inside the try, so an exception thrown by a bind or a load ends everything
        // and shows its text in the status bar. The boxes not reached keep their starting text.
        LoadAll();
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }
}

bool TFM_DevInfo::LoadAll()
{
    // Each step returns at once, so no later request is sent after one fails; the OnResult handler
    // has already shown the error text.
    if (!NetworkRequest->Load())
        return false;
    // An all-zero gateway is shown as "N/A" instead.
    if (Ed_Gate->text() == QLatin1String("0.0.0.0"))
        Ed_Gate->setText(QStringLiteral("N/A"));

    if (!FirmwareRequest->Load())
        return false;
    // "1.00 build 1" shows as "1.00", "10.01 build 2" as "10.01".
    Ed_Firmware->setText(Ed_Firmware->text().section(QLatin1Char(' '), 0, 0));

    if (!RadioRequest->Load())
        return false;

    // The summary needs both the security settings and the key, so it is built only when both
    // loads succeed. Because of ||, KeyRequest is never sent if SecurityRequest fails.
    if (!SecurityRequest->Load() || !KeyRequest->Load())
        return false;
    Ed_Sec->setText(SecuritySummary());

    if (!BandRequest->Load())
        return false;
    // Band index 0 titles the group 2.4GHz, and any other index, -1 included, titles it 5GHz.
    GB_Wireless->setTitle(CB_Band->currentIndex() != 0 ? QStringLiteral("Wireless(5GHz)")
                                                        : QStringLiteral("Wireless(2.4GHz)"));

    if (!ApArrayRequest->Load())
        return false;
    // Ed_Role gets the label of the hidden role list, which is bound through DevInfoOptRole.
    Ed_Role->setText(Cbox_Role->currentText());
    return true;
}

// Example: HEX with a 26-character key matches kKeySizes[1].hexLength and gives "128bits"; HEX
// with 12 characters matches no row and gives an empty string. An empty key takes the length of
// the shorter size, so it reads "64bits" under either method.
QString TFM_DevInfo::KeySize() const
{
    // An empty list gives -1, and that, like any index past HEX, returns an empty string.
    const int method = CB_WepKeyEntryMethod->currentIndex();
    if (method != 0 && method != 1)
        return {};
    const bool ascii = method == 0;
    int length = static_cast<int>(ED_Key->text().size());
    if (length == 0)
        length = ascii ? kKeySizes[0].asciiLength : kKeySizes[0].hexLength;
    for (const KeySizeRule& size : kKeySizes)
        if (length == (ascii ? size.asciiLength : size.hexLength))
            return QLatin1String(size.text);
    return {};
}

// Traces: "opensystem" with encryption index 0 gives "None". With encryption on and a 13-character
// ASCII key it gives "Open / 128bits". "wpa-psk" with cipher "tkip" gives "WPA-Personal / TKIP",
// and "dot1x" gives "802.1x / WEP" with nothing added. A label that no rule lists, an empty one
// included, gives an empty string.
QString TFM_DevInfo::SecuritySummary() const
{
    const QString authentication = CB_Authentication->currentText();
    if (authentication == QLatin1String("opensystem")) {
        if (CB_Encryption->currentIndex() == 0)
            return QStringLiteral("None");
        return QStringLiteral("Open / ") + KeySize();
    }
    for (const SummaryRule& rule : kSummaryRules) {
        if (authentication != QLatin1String(rule.authentication))
            continue;
        QString summary = QLatin1String(rule.text);
        if (rule.tail == Tail::KeySize)
            summary += KeySize();
        else if (rule.tail == Tail::Cipher)
            summary += CB_CipherType->currentText().toUpper();
        return summary;
    }
    return {};
}

void TFM_DevInfo::ShowStatus(const QString& text)
{
    StatusBar->setSimpleText(text);
}
