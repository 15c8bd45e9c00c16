#pragma once
// Tools \ Time and Date: the access point's clock, kept either from an NTP
// server (with a time zone and optional daylight-saving dates) or set once
// by hand from six drop-down lists (or the PC's clock).
//
// Two blocking requests over the same device clock: the time request (NTP
// server, zone, daylight saving, NTP status, the clock shown read-only) and
// the manual-time request (the clock written as "MM/DD/YYYY hh:mm:ss"). Save
// switches each item's access so that a write carries exactly what the mode
// needs: NTP mode writes the server and leaves the clock alone; manual mode
// writes the clock and leaves the server alone; the daylight-saving dates go
// only when daylight saving is on; the offset and the shown clock never go.
// A busy note covers the two writes; both requests are read again after.

#include <QDateTime>
#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class VtEdit;
class VtSNMPRequest2Edits;
class VtStatusBar;

class TFM_Time : public QDialog {
    Q_OBJECT

public:
    // Positions in the time request's variable list.
    enum {
        ItemServer = 0,
        ItemTimeZone = 1,
        ItemDaylight = 2,
        ItemTimeOfDay = 3,
        ItemNtpStatus = 4,
        ItemFirstDst = 5,  // start month .. end time: 5 to 12
        ItemLastDst = 12,
        ItemOffset = 13,
    };
    // Items of CB_ServerName.
    enum { ServerNone = 0, ServerDefault = 1 };

    // The default NTP server offered in CB_ServerName and what "<<" copies
    // for it. Fixed: nothing is looked up while the program runs.
    static const char* const DefaultNtpServerName;
    static const char* const DefaultNtpServerAddress;

    // The PC's local clock. Tests replace it to fix the date the manual lists
    // are filled from; null restores the real clock.
    static void setPcClock(std::function<QDateTime()> clock);

    explicit TFM_Time(QWidget* owner = nullptr);
    ~TFM_Time() override;

    // "Time Configuration"
    QGroupBox* GB_TimeConfig;
    QLabel* LB_CurrentTime;

    // "Automatic Time Configuration"
    QGroupBox* GB_AutoTime;
    QCheckBox* CheckBox_NTP;
    VtEdit* Ed_ServerIp;
    QPushButton* Btn_Convert;  // "<<"
    QComboBox* CB_ServerName;
    QComboBox* CB_TimeZone;
    QCheckBox* CheckBox_Daylight;
    QGroupBox* GB_DstDates;  // "Daylight Saving Dates "
    QComboBox* CB_StartMonth;
    QComboBox* CB_StartWeek;
    QComboBox* CB_StartDay;
    QComboBox* CB_StartTime;
    QComboBox* CB_EndMonth;
    QComboBox* CB_EndWeek;
    QComboBox* CB_EndDay;
    QComboBox* CB_EndTime;

    // "Set the Date and Time Manually"
    QGroupBox* GB_ManualTime;
    QComboBox* CB_Year;
    QComboBox* CB_Month;
    QComboBox* CB_Day;
    QComboBox* CB_Hour;
    QComboBox* CB_Minute;
    QComboBox* CB_Second;
    QPushButton* Btn_Copy;  // "Copy Your Computer's Time Settings"

    QPushButton* Btn_Apply;   // "Save"
    QPushButton* Btn_Cancel;  // "Cancel"
    VtStatusBar* StatusBar;   // one panel

    // Hidden holders: the date-time text written by hand, and the device's
    // daylight-saving offset (read, never written).
    VtEdit* Ed_DateTime;
    QLabel* LB_InDays;
    QComboBox* CB_InDays;

    VtSNMPRequest2Edits* TimeRequest;    // the fourteen time variables
    VtSNMPRequest2Edits* ManualRequest;  // setTimeManually -> Ed_DateTime

    void CheckBox_NTPClick();
    void CB_TimeZoneChange();
    void CheckBox_DaylightClick();
    void Btn_ConvertClick();
    void Btn_CopyClick();
    void Btn_ApplyClick();
    void Btn_CancelClick();

private:
    void FormCreate();
    void BuildTimeRequest();
    void BuildManualRequest();
    // BeforeSave of the time request: the busy note over the two writes.
    void ShowBusyNote();

    void NtpRule();
    void TimeZoneRule();
    void DaylightRule();

    // Selects in each manual list the PC's current value (none when the
    // list has no such item).
    void FillFromPcClock();
    // "MM/DD/YYYY hh:mm:ss" from the six manual lists.
    QString ManualDateTimeText() const;
    bool ManualListsComplete() const;
    bool DstStartEqualsEnd() const;
    // Sets the access of the time request's items first..last.
    void SetTimeAccess(int first, int last, int access);
    // Both writes under the busy note, then both reads; true when all four
    // succeeded.
    bool WriteAndReload();
    void ClearZeroServer();
    void ShowStatus(const QString& text);
};

// The open Time and Date screen, or null. Tools > Time and Date opens it
// through openScreen<TFM_Time, FM_Time> (ScreenLauncher.h).
inline TFM_Time* FM_Time = nullptr;
