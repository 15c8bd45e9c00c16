#pragma once
// Advanced \WLAN Partition: whether wireless stations of one network may reach
// each other (per SSID: allowed, blocked, or guest mode), whether multicast
// and broadcast traffic from the Ethernet side reaches the wireless side, and
// link integrity.
//
// Four blocking reads at opening (band, AP mode, multi-SSID state, and the
// partition list of ten variables); "Save" writes the ten in one set request.
// Each station-connection row is a radio group over a hidden combo bound to
// its variable; the radio items stand for the values by meaning: "Enable"
// is the value 1 (labelled "Enabled"/"Enable"), "Disable " the value 0,
// "GuestMode" the value 2.
//
// In "Wireless Client" mode nothing can be changed; otherwise the seven
// Multi-SSID rows can be changed only while multi-SSID is enabled.

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class VtRadioGroup;
class VtSNMPRequest2Edits;
class VtStatusBar;

class TFM_WLANPart : public QDialog {
    Q_OBJECT

public:
    // Positions in the partition request's variable list.
    enum {
        ItemWlanAccess = 0,
        ItemPrimarySsid = 1,  // then Multi-SSID 1 .. 7 at 2 .. 8
        ItemLinkIntegrity = 9,
    };
    static constexpr int RowCount = 8;
    // Radio items, top to bottom.
    enum { RadioEnable = 0, RadioDisable = 1, RadioGuestMode = 2 };

    explicit TFM_WLANPart(QWidget* owner = nullptr);
    ~TFM_WLANPart() override;

    QComboBox* CB_WBand;        // "Wireless Band", shown only
    QComboBox* Cbox_LinkInte;   // "Link Integrity"
    QComboBox* CB_WLANAccess;   // "Ethernet to WLAN Access"
    QGroupBox* GB_Internal;     // "Internal Station Connection"
    // RadioGroup1 ("Primary SSID") .. RadioGroup8 ("Multi-SSID 7 ").
    VtRadioGroup* RadioGroup1;
    VtRadioGroup* RadioGroup2;
    VtRadioGroup* RadioGroup3;
    VtRadioGroup* RadioGroup4;
    VtRadioGroup* RadioGroup5;
    VtRadioGroup* RadioGroup6;
    VtRadioGroup* RadioGroup7;
    VtRadioGroup* RadioGroup8;
    QPushButton* Btn_Apply;  // "Save"
    VtStatusBar* StatusBar;  // simple text

    // Hidden holders: one per station-connection row, the AP mode and the
    // multi-SSID state.
    QComboBox* Cbox_PriSSID;
    QComboBox* Cbox_MultiSSID1;
    QComboBox* Cbox_MultiSSID2;
    QComboBox* Cbox_MultiSSID3;
    QComboBox* Cbox_MultiSSID4;
    QComboBox* Cbox_MultiSSID5;
    QComboBox* Cbox_MultiSSID6;
    QComboBox* Cbox_MultiSSID7;
    QComboBox* CB_ApMode;
    QCheckBox* Chkbox_MulssidStatus;

    VtSNMPRequest2Edits* BandRequest;
    VtSNMPRequest2Edits* ApModeRequest;
    VtSNMPRequest2Edits* MultiSsidRequest;
    VtSNMPRequest2Edits* PartitionRequest;  // the ten variables Save writes

    void CB_WLANAccessChange(int index);
    void Btn_ApplyClick();

    // The radio groups and their hidden combos, row by row.
    std::array<VtRadioGroup*, RowCount> RadioRows() const;
    std::array<QComboBox*, RowCount> HolderRows() const;

private:
    void FormCreate();
    void BuildRequests();
    void ShowRadioChoices();
    void EnableRule();
    void ShowStatus(const QString& text);

    int accessIndex_ = -1;  // the access choice last shown or chosen
};

// The open WLAN Partition screen, or null. Advanced > Filter > WLAN Partition
// opens it through openScreen<TFM_WLANPart, FM_WLANPart> (ScreenLauncher.h).
inline TFM_WLANPart* FM_WLANPart = nullptr;
