/*
 * Declares the Multi-SSID dialog as a QDialog whose widget, holder and request members are public
 * pointers that all start null. Its column enums give the position of each field in a row of the
 * SSID list and of the RADIUS list. The public handlers are the entry points for user actions. The
 * private helpers and flags can be reached only from the class's own code.
 */
#pragma once
// Advanced \ Multi-SSID: switches the additional networks on or off and
// writes one row of the device's multi-SSID table at a time, each with its
// own name, visibility, WMM, priority and security.

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class VtEdit;
class VtListView;
class VtSNMPRequest2Controls;
class VtSNMPRequest2Edits;
class VtStatusBar;
struct VtSNMPError;

// The handlers are public plain member functions rather than declared slots, so they are connected
// through pointer-to-member syntax. The widget and request members are public too, so other code
// holding the dialog can reach them.
class TFM_MultiSSIDNewForm : public QDialog {
    Q_OBJECT
public:
    // With the default null owner the dialog has no Qt parent and opens as a top-level window. The
    // explicit keyword blocks implicit conversion from a QWidget pointer.
    explicit TFM_MultiSSIDNewForm(QWidget* owner = nullptr);
    ~TFM_MultiSSIDNewForm() override;

    // Positions in the SSID table list.
    enum {
        // The SSID columns run from 0 to 20 with no gaps, 21 in all, so each name doubles as the
        // column number of one list row.
        ColIfIndex = 0,
        ColIndex = 1,
        ColState = 2,
        ColSsid = 3,
        ColSuppress = 4,
        ColAuth = 5,
        ColEncryption = 6,
        ColKeyIndex = 7,
        ColKey = 8,
        ColVlanTag = 9,
        ColCipher = 10,
        ColPassphrase = 11,
        ColKeyType = 12,
        ColWmm = 13,
        ColGroupInterval = 14,
        ColPriority = 15,
        ColRekeyControl = 16,
        ColRekeyWeek = 17,
        ColRekeyStart = 18,
        ColRekeyInterval = 19,
        ColRekeyPassphrase = 20,
    };
    // Positions in the RADIUS table list.
    enum { RadColIfIndex = 0, RadColIndex = 1, RadColServer = 2, RadColPort = 3, RadColSecret = 4,
           // The RADIUS columns likewise run without gaps, from 0 to 6, seven in all.
           RadColSource = 5, RadColKeyUpdate = 6 };

    // Visible controls.
    QGroupBox* GB_Settings = nullptr;
    QCheckBox* IfEnabMuSSID = nullptr;
    QComboBox* CB_Index = nullptr;
    QComboBox* CB_Band = nullptr;
    VtEdit* Ed_SSID = nullptr;
    QComboBox* CB_SsidBroadcast = nullptr;
    QComboBox* CB_SSIDSecurityMode = nullptr;
    QComboBox* CB_WMM = nullptr;
    QCheckBox* Chk_MultiPri = nullptr;
    QComboBox* Cbox_Priority = nullptr;
    QGroupBox* GB_Key = nullptr;
    QComboBox* CB_MssidEncryption = nullptr;
    QComboBox* CB_WepEncryp = nullptr;
    QComboBox* CB_KeyType = nullptr;
    QComboBox* CB_DefaultKey = nullptr;
    VtEdit* Ed_Key = nullptr;
    VtEdit* Ed_ConfirmKey = nullptr;
    QGroupBox* GB_Pass = nullptr;
    QComboBox* CB_WPAMode = nullptr;
    QComboBox* CB_CipherType = nullptr;
    VtEdit* Ed_UpdateInterval = nullptr;
    VtEdit* Ed_Passphrase = nullptr;
    VtEdit* Ed_ConfirmPass = nullptr;
    QComboBox* CB_AutoRekeyType = nullptr;
    QComboBox* CB_TimeWeek = nullptr;
    QComboBox* CB_TimeHour = nullptr;
    QComboBox* CB_TimeSec = nullptr;
    VtEdit* Ed_TimeInterval = nullptr;
    QGroupBox* GB_Radius = nullptr;
    VtEdit* Edt_RadiusServer = nullptr;
    VtEdit* Edt_RadiusPort = nullptr;
    VtEdit* Edt_RadiusSecret = nullptr;
    VtEdit* Ed_KeyUpdate = nullptr;
    QGroupBox* GB_List = nullptr;
    VtListView* LV_MultiSSID_User = nullptr;
    QPushButton* AddButton = nullptr;
    QPushButton* DelButton = nullptr;
    QPushButton* ApplyBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    VtStatusBar* StatusBar = nullptr;

    // Hidden holders.
    VtListView* MulSSIDListView = nullptr;
    VtListView* LV_RadiusServer = nullptr;
    QLabel* LB_IfIndex = nullptr;
    QLabel* LB_Index = nullptr;
    QLabel* LB_RadIfIndex = nullptr;
    QLabel* LB_RadIndex = nullptr;
    QComboBox* CB_IdvState = nullptr;
    QComboBox* CB_dot11Authentication = nullptr;
    QComboBox* CB_Clipher = nullptr;
    QComboBox* CB_ApMode = nullptr;
    QComboBox* CB_VlanStatus = nullptr;
    QComboBox* CB_MssidState = nullptr;
    QComboBox* CB_PriorityState = nullptr;
    QComboBox* Cbox_MultiRadser = nullptr;
    VtEdit* Ed_TimeStart = nullptr;
    VtEdit* Ed_AutoRekeyPassphrase = nullptr;

    // Requests.
    VtSNMPRequest2Edits* ApModeRequest = nullptr;
    VtSNMPRequest2Edits* BandRequest = nullptr;
    VtSNMPRequest2Edits* StateRequest = nullptr;
    VtSNMPRequest2Edits* VlanRequest = nullptr;
    VtSNMPRequest2Edits* TableRequest = nullptr;
    VtSNMPRequest2Edits* RadiusRequest = nullptr;

    // Handlers.
    void CB_IndexChange();
    void LV_MultiSSID_UserClick();
    void IfEnabMuSSIDClick();
    void Chk_MultiPriClick();
    void CB_SSIDSecurityModeChange();
    void CB_MssidEncryptionChange();
    void CB_AutoRekeyTypeChange();
    void ApplyBtnClick();
    void AddButtonClick();
    void DelButtonClick();

private:
    void BuildForm();
    void FormCreate();
    // Both callbacks take the request that finished and its result by reference.
    void TableWalkDone(VtSNMPRequest2Controls* sender, VtSNMPError& result);
    void TableWriteDone(VtSNMPRequest2Controls* sender, VtSNMPError& result);
    void RebuildList();
    void SelectIndex(int index);
    void FillSecurityLists();
    void ApplyLayout();
    void EnableRule(bool fromList);
    void SetEntries(bool included);
    // Takes column positions as a brace list, such as {ColSsid, ColWmm}, from the SSID enum above.
    void Include(std::initializer_list<int> columns);
    void SwitchToAccessPoint();
    void WalkTables();
    bool AddRow();
    bool CheckSsid();
    bool CheckRadius(VtEdit* interval);
    bool KeyInUse();
    bool SendRow(bool twice);
    void ShowStatus(const QString& text);
    // The two mode tests and the two lookups below are const: they read the form without changing
    // it.
    bool ApModeIsWdsOrClient() const;
    bool IsAccessPointMode() const;
    QString EncryptionText(int row) const;
    int RowOfIndex(int index) const;

    // All four flags start false through their default member initialisers, before any constructor
    // code runs.
    bool StateLoaded = false;
    bool ModeWarned = false;
    bool CheckKey = false;
    bool SelectingFromList = false;
    QString LoadedKey;
    QString LoadedPassphrase;
    QString LoadedSecret;
};

// The open Multi-SSID screen, or null. Advanced > Multi-SSID opens it through
// openScreen<TFM_MultiSSIDNewForm, FM_MultiSSIDNewForm> (ScreenLauncher.h).
inline TFM_MultiSSIDNewForm* FM_MultiSSIDNewForm = nullptr;
