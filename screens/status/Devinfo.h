#pragma once
// Status \ Device Information: a read-only summary of the access point:
// firmware and MAC addresses, the Ethernet address settings, the radio's
// SSID, channel, data rate and a one-line security summary, and its AP Array
// membership.
//
// Everything is read once, when the form is created, in six blocking steps
// (network, firmware, radio, security and key, band, AP Array). The first
// step that fails puts its error text into the status bar and the later
// steps are not made: their boxes keep the text they were created with.
// Nothing is ever written.

#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class VtEdit;
class VtSNMPRequest2Edits;
class VtStatusBar;
struct VtSNMPError;

class TFM_DevInfo : public QDialog {
    Q_OBJECT

public:
    explicit TFM_DevInfo(QWidget* owner = nullptr);
    ~TFM_DevInfo() override;

    // "Device Information"
    VtEdit* Ed_Firmware;
    VtEdit* Ed_Mac;
    QLabel* LAB_Primary;      // primary wireless MAC address
    QLabel* Lab_Seccondary1;  // first MAC address of the further SSIDs
    QLabel* Lab_Seccondary2;  // last one
    // "Ethernet"
    VtEdit* Ed_IPaddr;
    VtEdit* Ed_SubMask;
    VtEdit* Ed_Gate;
    // "Wireless(2.4GHz)" / "Wireless(5GHz)"
    QGroupBox* GB_Wireless;
    VtEdit* Ed_SSID;
    VtEdit* Ed_Channel;
    VtEdit* Ed_Sec;  // the security summary
    VtEdit* Ed_DRate;
    // "Ap Array"
    VtEdit* Ed_Array;
    VtEdit* Ed_Role;
    VtEdit* Ed_Location;
    VtStatusBar* StatusBar;

    // Hidden inputs of the summary, the band and the role.
    QComboBox* CB_Authentication;
    QComboBox* CB_Encryption;
    QComboBox* CB_CipherType;
    QComboBox* CB_WepKeyEntryMethod;
    VtEdit* ED_Key;  // read only to measure the key's length; never shown
    QComboBox* CB_Band;
    QComboBox* Cbox_Role;

    VtSNMPRequest2Edits* NetworkRequest;
    VtSNMPRequest2Edits* FirmwareRequest;
    VtSNMPRequest2Edits* RadioRequest;  // the radio table, walked
    VtSNMPRequest2Edits* SecurityRequest;
    VtSNMPRequest2Edits* KeyRequest;
    VtSNMPRequest2Edits* BandRequest;
    VtSNMPRequest2Edits* ApArrayRequest;

    // The summary of the hidden inputs as they stand ("WPA2-Personal / AES").
    QString SecuritySummary() const;

private:
    void FormCreate();
    // The opening steps in order; false at the first that fails.
    bool LoadAll();
    VtSNMPRequest2Edits* NewRequest(int timeout);
    QString KeySize() const;
    void ShowStatus(const QString& text);
};

// The open Device Information screen, or null. Status > Device Information
// opens it through openScreen<TFM_DevInfo, FM_DevInfo> (ScreenLauncher.h).
inline TFM_DevInfo* FM_DevInfo = nullptr;
