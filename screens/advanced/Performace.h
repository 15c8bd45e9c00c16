#pragma once
// Advanced \ Performance: the radio's advanced parameters. Radio on or off,
// 802.11 mode, data rate, beacon and DTIM intervals, transmit power, WMM,
// short guard interval, connection (user) limit, IGMP snooping, ACK time-out
// and the multicast rate.
//
// What may be set follows the band, the AP mode and the security in force:
// legacy security (WEP, TKIP or 802.1x) allows no 802.11n-only mode and
// no rate above 54 Mbps; a mode without 802.11n lets the user fix the data
// rate; a client, a WDS link or a WDS bridge locks the settings it does not
// use. The offered data rates are fixed per band; the multicast rates come
// from the list the device reports for its band.
//
// Every request is blocking. Open and Refresh read everything, then apply
// the mode-change rule of the shown 802.11-mode list and the layout rule of
// the AP mode. "Save" writes the 802.11 mode, the main list and the band's
// multicast rate, then reads everything again. The fragment and RTS
// thresholds are read but never written from here.

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class VtEdit;
class VtSNMPRequest2Edits;
class VtStatusBar;

class TFM_Performace : public QDialog {
    Q_OBJECT

public:
    // Items of the AP mode list (CB_ApMode).
    enum { ModeAccessPoint, ModeWdsWithAp, ModeWds, ModeClient };

    explicit TFM_Performace(QWidget* owner = nullptr);
    ~TFM_Performace() override;

    QTabWidget* PageControl1;  // one tab, "Advanced Wireless Settings"
    QGroupBox* GroupBox1;      // "Advance Wireless Settings"

    QComboBox* CB_Radio;      // "Wireless "
    QComboBox* CB_WMode1;     // "Wireless Mode" on 2.4 GHz
    QComboBox* CB_WMode2;     // "Wireless Mode" on 5 GHz
    QComboBox* CB_DRate;      // "Data Rate"
    VtEdit* Ed_BeInta;        // "Beacon Interval (25-500)"
    VtEdit* Ed_DTIMa;         // "DTIM interval (1-15)"
    QComboBox* CB_TranPa;     // "Transmit Power"
    QComboBox* CB_WMM;        // "WMM(Wi-Fi Multimedia )"
    VtEdit* Ed_AckTimeOut;    // "Ack Time Out (...)", by band
    QComboBox* CB_ShortGI;    // "Short GI"
    QComboBox* CB_Grouping;   // "Connection Limit "
    VtEdit* Ed_ULimit;        // "User Limit(0-64)"
    QComboBox* CB_IGMPSnooping;
    QComboBox* CB_RateBand;   // "Multicast Rate for ...", by band
    QLabel* La_WMode;
    QLabel* La_AckTimeOut;
    QLabel* La_RateBand;

    QPushButton* Bt_Apply_a;    // "Save"
    QPushButton* Bt_Refresh_a;  // "Refresh"
    VtStatusBar* StatusBar;     // simple text

    // Hidden holders of bound values.
    VtEdit* Ed_TRate;  // dot11DataRate as read and as written
    VtEdit* Ed_24GDataRateList;
    VtEdit* Ed_5GDataRateList;
    VtEdit* Ed_RateGBand;      // current multicast rates
    VtEdit* Ed_RateABand;
    VtEdit* Ed_RateGBandList;  // the device's multicast rates, space-separated
    VtEdit* Ed_RateABandList;
    QComboBox* CB_Link;
    QComboBox* CB_Wireless;  // band
    QComboBox* CB_ApMode;
    QComboBox* CB_ChanWidth;
    VtEdit* ED_Country;
    QComboBox* CB_dot11Authentication;
    QComboBox* CB_dot11Encryption;
    QComboBox* CB_Clipher;

    // Requests, in the order Refresh reads them.
    VtSNMPRequest2Edits* CountryRequest;
    VtSNMPRequest2Edits* AuthRequest;    // authentication and encryption
    VtSNMPRequest2Edits* CipherRequest;
    VtSNMPRequest2Edits* MainRequest;    // the twenty radio parameters
    VtSNMPRequest2Edits* ApModeRequest;
    VtSNMPRequest2Edits* WidthRequest;   // channel width
    VtSNMPRequest2Edits* BandRequest;
    VtSNMPRequest2Edits* MulticastRequest;
    VtSNMPRequest2Edits* WModeRequest;   // built for the band read at opening

    bool On5GHz() const;
    // WEP (open system or shared key with encryption), TKIP or 802.1x.
    bool LegacySecurity() const;
    // The 802.11-mode list of the band: CB_WMode1 or CB_WMode2.
    QComboBox* ModeList() const;

    void Bt_Apply_aClick();
    void Bt_Refresh_aClick();
    void CB_WModeChange();  // a choice in either 802.11-mode list
    void CB_GroupingChange();
    void CB_IGMPSnoopingChange();
    void CB_RateBandChange();

private:
    void BuildForm();
    void FormCreate();
    VtSNMPRequest2Edits* NewRequest(int timeout);
    // Reads everything and applies the rules; true when every read succeeded.
    bool Refresh();
    void ShowBand();
    void ApplyLayoutRule();
    void ApplyUserLimitRule();
    void FillDataRates(const char* best);
    void SelectDataRate();
    void RebuildMulticastList();

    void SaveRadioOff();
    void SaveRadioOn();
    bool CheckRadioOn();
    // Puts every variable of the main, 802.11-mode and multicast lists back
    // to its catalogue access.
    void IncludeAll();

    void ShowStatus(const QString& text);

    bool loadFailed_ = false;  // a read of the current Refresh reported an error
};

// The open Performance screen, or null. Advanced > Performance opens it
// through openScreen<TFM_Performace, FM_Performace> (ScreenLauncher.h).
inline TFM_Performace* FM_Performace = nullptr;
