#pragma once
// Status \ Log \  Log Settings: what the access point logs (system, wireless
// and notice events), the remote log server it sends its log to, and e-mail
// notification of the log through an SMTP server, either one the user names
// or one of two web mail services for which the device keeps presets.
//
// Five blocking requests: the log settings, the mail user, the schedule, the
// mail settings and the mail service. Choosing a service writes its index to
// the device for a moment, reads back the device's presets for it and then
// writes the stored index back, so nothing changes on the device before
// "Save". "Save" checks the log server and, with notification on, the mail
// fields, then writes the log, mail, mail user and schedule requests in
// that order; with notification off only the notification switch goes from
// the mail settings.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class VtEdit;
class VtSNMPRequest2Edits;
class VtStatusBar;

class TLogSetForm : public QDialog {
    Q_OBJECT

public:
    // Positions in the log and the mail requests' variable lists.
    enum { LogSystem = 0, LogWireless = 1, LogNotice = 2, LogServer = 3, LogRemoteState = 4 };
    enum {
        MailService = 0,
        MailStatus = 1,
        MailFrom = 2,
        MailTo = 3,
        MailServer = 4,
        MailPassword = 5,
        MailPort = 6,
        MailAuth = 7,
        MailSsl = 8,
    };
    // Items of CB_OutServer and CB_OutServerSet, and of CB_RemoteLogState.
    enum { ServiceInternal = 0, ServiceGmail = 1, ServiceHotmail = 2 };
    enum { RemoteDisabled = 0, RemoteEnabled = 1 };

    explicit TLogSetForm(QWidget* owner = nullptr);
    ~TLogSetForm() override;

    // "Log Settings"
    QGroupBox* GB_Log;
    VtEdit* Ed_LogServerIp;
    QCheckBox* CheckBox_System;
    QCheckBox* CheckBox_Wireless;
    QCheckBox* CheckBox_Notice;

    // "Email Notification "
    QGroupBox* GB_Email;
    QCheckBox* CheckBox_EMNotifca;
    QComboBox* CB_OutServer;  // "Internal", "Gmail", "Hotmail"
    VtEdit* Ed_MailServerIp;
    VtEdit* Ed_SntpPort;
    VtEdit* Edt_FEail;  // From
    VtEdit* Ed_TMail;   // To
    VtEdit* Ed_UserName;
    VtEdit* Ed_Password;
    VtEdit* Ed_Conpass;
    QCheckBox* Cbk_Auth;
    QCheckBox* Cbk_SSL;

    // "Email Log Schdule"
    QGroupBox* GB_Schedule;
    QComboBox* CB_Schedule;  // editable: "0", "0.5", ... "24"
    QLabel* LB_ScheduleUnit;

    QPushButton* Bt_Apply;   // "Save"
    QPushButton* Bt_Cancel;  // "Cancel"
    VtStatusBar* StatusBar;

    // Hidden holders.
    QComboBox* CB_RemoteLogState;
    QComboBox* CB_OutServerSet;  // the service index of the temporary write
    VtEdit* Ed_Schdule;          // the schedule text as read and written

    VtSNMPRequest2Edits* LogRequest;
    VtSNMPRequest2Edits* MailUserRequest;
    VtSNMPRequest2Edits* ScheduleRequest;
    VtSNMPRequest2Edits* MailRequest;
    VtSNMPRequest2Edits* MailServiceRequest;

    // The item of CB_OutServer the device has stored: as loaded, then as last
    // written by "Save".
    int StoredMailService = -1;

    void CheckBox_EMNotifcaClick();
    void CB_OutServerChange();
    void Bt_ApplyClick();
    void Bt_CancelClick();

private:
    void FormCreate();
    void BuildRequests();
    // Loads the five requests in order up to the first failure.
    void LoadAll();
    void NotificationRule();
    void ServiceRule();
    bool CheckLogServer();
    bool CheckMail();
    // Switches the items that go with notification on: everything of the
    // mail request but the notification switch, and the mail user.
    void SetMailAccess(int access);
    void ClearEmptyValues();
    void ShowStatus(const QString& text);
};

// The open Log Settings screen, or null. Status > Log > Log Settings opens it
// through openScreen<TLogSetForm, LogSetForm> (ScreenLauncher.h).
inline TLogSetForm* LogSetForm = nullptr;
