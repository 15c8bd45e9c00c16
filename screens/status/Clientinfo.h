#pragma once
// Status \ Client Information: the wireless stations associated with the
// access point, with their SSID, MAC address, band, authentication, signal
// and power-saving state.
//
// The device builds its client table on request: the form writes "get" to
// the refresh variable and, once that write has been answered, walks the
// table into a hidden list and shows the stations from it, numbered, without
// the free slots. Opening and "Refresh" do the same. While a refresh runs the
// dialog refuses to close and "Refresh" does nothing.

#include <QDialog>

class QCloseEvent;
class QComboBox;
class QLabel;
class QPushButton;
class VtListView;
class VtSNMPRequest2Controls;
class VtSNMPRequest2Edits;
class VtStatusBar;
struct VtSNMPError;

class TClientInformation : public QDialog {
    Q_OBJECT

public:
    explicit TClientInformation(QWidget* owner = nullptr);
    ~TClientInformation() override;

    QLabel* Lb_Band;              // "2.4GHZ" / "5GHZ"
    QLabel* NumOfRecord;          // rows in User_ListView
    VtListView* User_ListView;    // the stations shown
    QPushButton* Bt_Rfrsh;        // "Refresh"
    QPushButton* Bt_Close;        // "Close"
    VtStatusBar* StatusBar;       // one panel

    // Hidden: the refresh command (item 1 "get"), the band, and the client
    // table as walked (the row index, then the table's columns in order).
    QComboBox* IfGetInfo0;
    QComboBox* CB_Band;
    VtListView* ClientListView;

    VtSNMPRequest2Edits* RefreshRequest;  // asynchronous write of the refresh command
    VtSNMPRequest2Edits* BandRequest;
    VtSNMPRequest2Edits* ClientRequest;   // asynchronous walk of the client table

    // A refresh (the write and the walk after it) is under way.
    bool Busy = true;

    void Bt_RfrshClick();
    void Bt_CloseClick();

    // Refused while a refresh runs.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    // Writes "get"; the walk follows from the write's answer.
    void StartRefresh();
    void RefreshSaveDone(VtSNMPRequest2Controls* sender, VtSNMPError& result);
    void ClientLoadDone(VtSNMPRequest2Controls* sender, VtSNMPError& result);
    void RefreshFailed(const QString& text);
    void RebuildList();
    void ShowCount();
    void ShowStatus(const QString& text);
};

// The open Client Information screen, or null. Status > Client Information
// opens it through openScreen<TClientInformation, ClientInformation>
// (ScreenLauncher.h).
inline TClientInformation* ClientInformation = nullptr;
