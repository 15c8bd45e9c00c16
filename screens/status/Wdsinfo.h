#pragma once
// Status \ WDS Information: the access point's WDS peers, with their name,
// MAC address, authentication, signal and link status, under the radio's
// channel and frequency.
//
// Like the client list: the form writes "get" to the refresh variable and,
// once that write has been answered, walks the WDS table (two keys: the
// interface and the peer) into a hidden list; the visible list is rebuilt
// from it, without the free slots, only when the walk has completed, so it
// keeps its rows until then. While a refresh runs "Refresh" does nothing.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class VtListView;
class VtSNMPRequest2Controls;
class VtSNMPRequest2Edits;
class VtStatusBar;
struct VtSNMPError;

class TFM_WDSInfo : public QDialog {
    Q_OBJECT

public:
    explicit TFM_WDSInfo(QWidget* owner = nullptr);
    ~TFM_WDSInfo() override;

    QLabel* Lb_Channel;
    QLabel* Lb_Band;                  // the frequency, e.g. "2.4"
    VtListView* WDS_ClientListView;   // the peers shown
    QPushButton* Btn_Refresh;         // "Refresh"
    QPushButton* Btn_Close;           // "Close"
    VtStatusBar* StatusBar1;          // one panel

    // Hidden: the refresh command (item 1 "get") and the WDS table as walked
    // (the two keys, then the table's columns in order).
    QComboBox* IfGetInfo1;
    VtListView* WDS_ListView;

    VtSNMPRequest2Edits* RadioRequest;    // channel and frequency
    VtSNMPRequest2Edits* RefreshRequest;  // asynchronous write of the refresh command
    VtSNMPRequest2Edits* WdsRequest;      // asynchronous walk of the WDS table

    // A refresh (the write and the walk after it) is under way.
    bool Refreshing = false;

    void Btn_RefreshClick();
    void Btn_CloseClick();

private:
    void FormCreate();
    void StartRefresh();
    void RefreshSaveDone(VtSNMPRequest2Controls* sender, VtSNMPError& result);
    void WdsLoadDone(VtSNMPRequest2Controls* sender, VtSNMPError& result);
    void RebuildList();
    void ShowStatus(const QString& text);
};

// The open WDS Information screen, or null. Status > WDS Information opens it
// through openScreen<TFM_WDSInfo, FM_WDSInfo> (ScreenLauncher.h).
inline TFM_WDSInfo* FM_WDSInfo = nullptr;
