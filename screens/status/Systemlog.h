#pragma once
// Status \ View Log: the access point's system log. The device does not give
// its log over SNMP; it sends it by TFTP. The form runs its own TFTP server on
// the log folder, tells the device the PC's address and the file name
// "LogFile.RD", then commands the upload. Once the device has answered that
// command, the file the server received is split line by line into time,
// type and message.
//
// Only a file that the form's server received during the same "Get Log" is
// shown: the previous file is removed first, and when the device answers
// without having sent one (or the transfer failed) the list stays empty with
// "Get fail.". A transfer still running when the answer comes is waited for,
// at most for the server's time-out.
//
// The dialog cannot be closed while a "Get Log" runs.

#include <QDialog>
#include <QString>

class QCloseEvent;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QResizeEvent;
class QTimer;
class QWidget;
class VtEdit;
class VtListView;
class VtSNMPRequest2Controls;
class VtSNMPRequest2Edits;
class VtStatusBar;
class VtTFTPServer;
struct VtSNMPError;
struct VtTFTPStatus;

class TLogForm : public QDialog {
    Q_OBJECT

public:
    // Time, type and message of one line of the device log.
    struct LogLine {
        QString time;
        QString type;
        QString message;
    };
    // The time before the first "|" (trimmed; empty without one), the type
    // between the first "[" after it and the next "]" (empty without "]"),
    // the message after that "]".
    static LogLine SplitLine(const QString& line);

    static const QString LogFileName;  // "LogFile.RD"

    explicit TLogForm(QWidget* owner = nullptr);
    ~TLogForm() override;

    QGroupBox* GroupBox1;       // "View Log"
    VtListView* ViewListView;   // "Time", "Type", "Message"
    QWidget* Panel1;            // the bottom panel with the buttons
    QPushButton* Clear_Btn;     // "Clear"
    QPushButton* GetBtn;        // "Get Log"
    QPushButton* CloseBtn;      // "Close"
    VtStatusBar* StatusBar1;    // one panel

    // Hidden: the PC's address and the file name given to the device, the
    // values of the upload and clear commands, the lines of the last file.
    VtEdit* ServerEdit;
    VtEdit* FileNameEdit;
    QComboBox* GetCoBox;   // item 1 "get"
    QComboBox* Bt_Clear;   // item 1 "clear"
    QListWidget* LBLog;

    VtSNMPRequest2Edits* DestinationRequest;  // asynchronous: server address and file name
    VtSNMPRequest2Edits* UploadRequest;       // asynchronous: the upload command
    VtSNMPRequest2Edits* ClearRequest;        // blocking: the clear command

    VtTFTPServer* Server = nullptr;  // serves the log folder while the form exists
    QString LogPath;                 // the log folder's "LogFile.RD"

    // Clear while a "Get Log" runs: closing is refused.
    bool MayClose = true;

    void GetBtnClick();
    void Clear_BtnClick();
    void CloseBtnClick();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    void FormCreate();

    void DestinationDone(VtSNMPRequest2Controls* sender, VtSNMPError& result);
    void UploadDone(VtSNMPRequest2Controls* sender, VtSNMPError& result);
    // The server's report on a session: notes the state of a write of the
    // log file.
    void TransferProgress(const VtTFTPStatus& status);
    // Shows the received file, or "Get fail." when none arrived.
    void ShowReceivedLog();
    // Reads the log file into LBLog; false when it cannot be read.
    bool LoadLogFile();
    void ShowLogLines();
    void EndSequence();
    void PlaceButtons();
    void ShowStatus(const QString& text);

    // The state of a write of the log file to the form's server in the
    // current "Get Log".
    enum class Upload { None, Running, Received, Failed };
    Upload upload_ = Upload::None;
    bool waitingForUpload_ = false;  // the device has answered; the transfer still runs
    QTimer* uploadWait_ = nullptr;   // limits that wait to the server's time-out
};

// The open View Log screen, or null. Status > Log > View Log opens it through
// openScreen<TLogForm, LogForm> (ScreenLauncher.h).
inline TLogForm* LogForm = nullptr;
