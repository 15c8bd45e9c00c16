#include "Timedlg.h"

#include "ScreenForm.h"
#include "SharedChecks.h"
#include "VtEdit.h"
#include "VtListView.h"  // completes the type VtSNMPRequest2Edits.h names
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"
#include "Wait.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

// Each option table ends with a {0, nullptr} row; the zone loop in the constructor stops on the
// null Label, so a table without it would be read past its end.
const VtOptionPair TimeDisableEnableTable[] = {
    {0, "Disable"},
    {1, "Enable"},
    {0, nullptr},
};
const VtOptionList TimeOptDisableEnable(TimeDisableEnableTable);

// Values run 1 to 75 in table order, so a combo box holding these rows has index = value - 1,
// which TimeZoneRule relies on: index 0 is zone 1, and index 3 is zone 4.
const VtOptionPair TimeZoneTable[] = {
    {1, "(GMT-12:00) International Date Line West"},
    {2, "(GMT-11:00) Midway Island, Samoa"},
    {3, "(GMT-10:00) Hawaii"},
    {4, "(GMT-09:00) Alaska"},
    {5, "(GMT-08:00) Pacific Time (US & Canada); Tijuana"},
    {6, "(GMT-07:00) Arizona"},
    {7, "(GMT-07:00) Chihuahua, La Paz, Mazatlan"},
    {8, "(GMT-07:00) Mountain Time (US & Canada)"},
    {9, "(GMT-06:00) Central America"},
    {10, "(GMT-06:00) Central Time (US & Canada)"},
    {11, "(GMT-06:00) Guadalajara, Mexico City, Monterrey"},
    {12, "(GMT-06:00) Saskatchewan"},
    {13, "(GMT-05:00) Bogota, Lima, Quito"},
    {14, "(GMT-05:00) Eastern Time (US & Canada)"},
    {15, "(GMT-05:00) Indiana (East)"},
    {16, "(GMT-04:00) Atlantic Time (Canada)"},
    {17, "(GMT-04:00) Caracas, La Paz"},
    {18, "(GMT-04:00) Santiago"},
    {19, "(GMT-03:30) Newfoundland"},
    {20, "(GMT-03:00) Brasilia"},
    {21, "(GMT-03:00) Buenos Aires, Georgetown"},
    {22, "(GMT-03:00) Greenland"},
    {23, "(GMT-02:00) Mid-Atlantic"},
    {24, "(GMT-01:00) Azores"},
    {25, "(GMT-01:00) Cape Verde Is."},
    {26, "(GMT) Casablanca, Monrovia"},
    {27, "(GMT) Greenwich Mean Time : Dublin, Edinburgh, Lisbon, London"},
    {28, "(GMT+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna"},
    {29, "(GMT+01:00) Belgrade, Bratislava, Budapest, Ljubljana, Prague"},
    {30, "(GMT+01:00) Brussels, Copenhagen, Madrid, Paris"},
    {31, "(GMT+01:00) Sarajevo, Skopje, Warsaw, Zagreb"},
    {32, "(GMT+01:00) West Central Africa"},
    {33, "(GMT+02:00) Athens, Istanbul, Minsk"},
    {34, "(GMT+02:00) Bucharest"},
    {35, "(GMT+02:00) Cairo"},
    {36, "(GMT+02:00) Harare, Pretoria"},
    {37, "(GMT+02:00) Helsinki, Kyiv, Riga, Sofia, Tallinn, Vilnius"},
    {38, "(GMT+02:00) Jerusalem"},
    {39, "(GMT+03:00) Baghdad"},
    {40, "(GMT+03:00) Kuwait, Riyadh"},
    {41, "(GMT+03:00) Moscow, St. Petersburg, Volgograd"},
    {42, "(GMT+03:00) Nairobi"},
    {43, "(GMT+03:30) Tehran"},
    {44, "(GMT+04:00) Abu Dhabi, Muscat"},
    {45, "(GMT+04:00) Baku, Tbilisi, Yerevan"},
    {46, "(GMT+04:30) Kabul"},
    {47, "(GMT+05:00) Ekaterinburg"},
    {48, "(GMT+05:00) Islamabad, Karachi, Tashkent"},
    {49, "(GMT+05:30) Chennai, Kolkata, Mumbai, New Delhi"},
    {50, "(GMT+05:45) Kathmandu"},
    {51, "(GMT+06:00) Almaty, Novosibirsk"},
    {52, "(GMT+06:00) Astana, Dhaka"},
    {53, "(GMT+06:00) Sri Jayawardenepura"},
    {54, "(GMT+06:30) Rangoon"},
    {55, "(GMT+07:00) Bangkok, Hanoi, Jakarta"},
    {56, "(GMT+07:00) Krasnoyarsk"},
    {57, "(GMT+08:00) Beijing, Chongqing, Hong Kong, Urumqi"},
    {58, "(GMT+08:00) Irkutsk, Ulaan Bataar"},
    {59, "(GMT+08:00) Kuala Lumpur, Singapore"},
    {60, "(GMT+08:00) Perth"},
    {61, "(GMT+08:00) Taipei"},
    {62, "(GMT+09:00) Osaka, Sapporo, Tokyo"},
    {63, "(GMT+09:00) Seoul"},
    {64, "(GMT+09:00) Yakutsk"},
    {65, "(GMT+09:30) Adelaide"},
    {66, "(GMT+09:30) Darwin"},
    {67, "(GMT+10:00) Brisbane"},
    {68, "(GMT+10:00) Canberra, Melbourne, Sydney"},
    {69, "(GMT+10:00) Guam, Port Moresby"},
    {70, "(GMT+10:00) Hobart"},
    {71, "(GMT+10:00) Vladivostok"},
    {72, "(GMT+11:00) Magadan, Solomon Is., New Caledonia"},
    {73, "(GMT+12:00) Auckland, Wellington"},
    {74, "(GMT+12:00) Fiji, Kamchatka, Marshall Is."},
    {75, "(GMT+13:00) Nuku'alofa"},
    {0, nullptr},
};
const VtOptionList TimeOptZone(TimeZoneTable);

// Zones (by value) that observe daylight saving; for all others it cannot
// be switched on.
constexpr std::array<int, 36> kDaylightSavingZones = {
    4,  5,  7,  8,  10, 11, 14, 16, 18, 19, 20, 22, 23, 24, 27, 28, 29, 30,
    31, 33, 34, 35, 37, 39, 41, 43, 45, 47, 51, 56, 64, 65, 68, 70, 71, 73,
};

const VtOptionPair TimeDstMonthTable[] = {
    {1, "Jan"}, {2, "Feb"}, {3, "Mar"}, {4, "Apr"},  {5, "May"},  {6, "Jun"},
    {7, "Jul"}, {8, "Aug"}, {9, "Sep"}, {10, "Oct"}, {11, "Nov"}, {12, "Dec"},
    {0, nullptr},
};
const VtOptionList TimeOptDstMonth(TimeDstMonthTable);

const VtOptionPair TimeDstWeekTable[] = {
    {1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {5, "5th"}, {0, nullptr},
};
const VtOptionList TimeOptDstWeek(TimeDstWeekTable);

// Days count from 0 for Sunday, unlike the month and week tables, which start at 1.
const VtOptionPair TimeDstDayTable[] = {
    {0, "sun"}, {1, "mon"}, {2, "tue"}, {3, "wed"}, {4, "thu"}, {5, "fri"}, {6, "sat"}, {0, nullptr},
};
const VtOptionList TimeOptDstDay(TimeDstDayTable);

// Values are 24-hour numbers shown with 12-hour labels: 0 shows "12am", 12 shows "12pm", 13 shows
// "1pm".
const VtOptionPair TimeDstHourTable[] = {
    {0, "12am"}, {1, "1am"},  {2, "2am"},  {3, "3am"},  {4, "4am"},   {5, "5am"},   {6, "6am"},  {7, "7am"},
    {8, "8am"},  {9, "9am"},  {10, "10am"}, {11, "11am"}, {12, "12pm"}, {13, "1pm"}, {14, "2pm"}, {15, "3pm"},
    {16, "4pm"}, {17, "5pm"}, {18, "6pm"}, {19, "7pm"},  {20, "8pm"},  {21, "9pm"},  {22, "10pm"}, {23, "11pm"},
    {0, nullptr},
};
const VtOptionList TimeOptDstHour(TimeDstHourTable);

// Values are positions, not minutes: 4 shows "+0:30". The variable using this table is read-only
// and is bound to the hidden CB_InDays.
const VtOptionPair TimeDstOffsetTable[] = {
    {0, "-2:00"}, {1, "-1:30"}, {2, "-1:00"}, {3, "-0:30"}, {4, "+0:30"}, {5, "+1:00"}, {6, "+1:30"}, {7, "+2:00"},
    {0, nullptr},
};
const VtOptionList TimeOptDstOffset(TimeDstOffsetTable);

// Scalar list: every variable goes out with ".0". Item positions are the
// TFM_Time::Item* constants.
const VtSNMPVariable TimeVars[] = {
    {VT_DEVICE_ROOT ".4.8.1", "sntpServerIpAddress", VT_SYNTAX_IPADDRESS, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".4.8.2", "sntpTimeZoneIndex", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &TimeOptZone},
    {VT_DEVICE_ROOT ".4.8.3", "sntpDayLightSaving", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &TimeOptDisableEnable},
    {VT_DEVICE_ROOT ".4.8.7", "sntpTimeofDay", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".4.8.5", "sntpStatus", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &TimeOptDisableEnable},
    {VT_DEVICE_ROOT ".4.8.8", "sntpDstStartMonth", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &TimeOptDstMonth},
    {VT_DEVICE_ROOT ".4.8.9", "sntpDstStartWeek", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &TimeOptDstWeek},
    {VT_DEVICE_ROOT ".4.8.10", "sntpDstStartDayOfWeek", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &TimeOptDstDay},
    {VT_DEVICE_ROOT ".4.8.11", "sntpDstStartCurrentTime", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &TimeOptDstHour},
    {VT_DEVICE_ROOT ".4.8.12", "sntpDstEndMonth", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &TimeOptDstMonth},
    {VT_DEVICE_ROOT ".4.8.13", "sntpDstEndWeek", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &TimeOptDstWeek},
    {VT_DEVICE_ROOT ".4.8.14", "sntpDstEndDayOfWeek", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &TimeOptDstDay},
    {VT_DEVICE_ROOT ".4.8.15", "sntpDstEndCurrentTime", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &TimeOptDstHour},
    {VT_DEVICE_ROOT ".4.8.16", "sntpDayLightSavingOffset", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY, &TimeOptDstOffset},
    {nullptr, nullptr, 0, 0, nullptr},
};

// The same device variable as sntpTimeofDay, writable: the clock set by hand.
const VtSNMPVariable TimeManualVars[] = {
    {VT_DEVICE_ROOT ".4.8.7", "setTimeManually", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Used as the Timeout of both requests.
constexpr int kTimeTimeout = 10000;  // 100 s per try
// First entry of the year list. The last is the later of 2012 and the PC's year plus kYearsAhead;
// a PC year of 2030 gives 2002 to 2040.
constexpr int kFirstYear = 2002;
// The year list reaches at least this far past the PC's current year.
constexpr int kYearsAhead = 10;
// Treated as "no server": ClearZeroServer blanks it in the edit, and Save refuses it when NTP is
// on.
const QString kNoServer = QStringLiteral("0.0.0.0");

// Empty until setPcClock is called; while empty, pcNow reads the system clock.
std::function<QDateTime()> g_pcClock;

QDateTime pcNow()
{
    return g_pcClock ? g_pcClock() : QDateTime::currentDateTime();
}

// A caption row whose field spans `span` columns.
QLabel* addSpanningRow(QGridLayout* grid, int row, const QString& caption, QWidget* field, int span)
{
    // addRow places the caption and field; the field is then moved to column 1 and stretched over
    // `span` columns, so with span 3 the time zone list covers columns 1 to 3, under the server
    // edit, the Convert button and the server list.
    QLabel* label = ScreenForm::addRow(grid, row, caption, field);
    grid->removeWidget(field);
    grid->addWidget(field, row, 1, 1, span);
    return label;
}

}  // namespace

// Shown as the second entry of CB_ServerName; Btn_ConvertClick copies DefaultNtpServerAddress into
// the edit when that entry is chosen.
const char* const TFM_Time::DefaultNtpServerName = "time.google.com";
const char* const TFM_Time::DefaultNtpServerAddress = "216.239.35.4";

// The clock is read once at construction for the year range and again on every FillFromPcClock, so
// set it before the dialog is built for the range to follow it.
void TFM_Time::setPcClock(std::function<QDateTime()> clock)
{
    g_pcClock = std::move(clock);
}

TFM_Time::TFM_Time(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FM_Time"));

    // Time Configuration
    GB_TimeConfig = ScreenForm::newGroup(this, "GB_TimeConfig", QStringLiteral("Time Configuration"));
    LB_CurrentTime = new QLabel(GB_TimeConfig);
    LB_CurrentTime->setObjectName(QStringLiteral("LB_CurrentTime"));
    LB_CurrentTime->setMinimumWidth(160);
    QGridLayout* timeGrid = ScreenForm::newFieldGrid(GB_TimeConfig);
    ScreenForm::addRow(timeGrid, 0, QStringLiteral("Current Time:"), LB_CurrentTime);
    // Only the value column stretches, so the caption keeps its width.
    timeGrid->setColumnStretch(1, 1);

    // Automatic Time Configuration
    GB_AutoTime = ScreenForm::newGroup(this, "GB_AutoTime", QStringLiteral("Automatic Time Configuration"));
    CheckBox_NTP = ScreenForm::newCheckBox(GB_AutoTime, "CheckBox_NTP");
    Ed_ServerIp = ScreenForm::newEdit(GB_AutoTime, "Ed_ServerIp", 120);
    Btn_Convert = ScreenForm::newButton(GB_AutoTime, "Btn_Convert", QStringLiteral("<<"));
    Btn_Convert->setFixedWidth(32);
    CB_ServerName = ScreenForm::newList(GB_AutoTime, "CB_ServerName");
    CB_ServerName->addItem(QStringLiteral("Select NTP Server"));
    CB_ServerName->addItem(QString::fromLatin1(DefaultNtpServerName));
    CB_TimeZone = ScreenForm::newList(GB_AutoTime, "CB_TimeZone");
    // The zone names are there before the binding puts them in again, so
    // that the form, whose size is fixed before the load, fits the longest.
    for (const VtOptionPair* zone = TimeZoneTable; zone->Label; ++zone)
        CB_TimeZone->addItem(QString::fromLatin1(zone->Label));
    CheckBox_Daylight = ScreenForm::newCheckBox(GB_AutoTime, "CheckBox_Daylight");

    GB_DstDates = ScreenForm::newGroup(GB_AutoTime, "GB_DstDates", QStringLiteral("Daylight Saving Dates "));
    CB_StartMonth = ScreenForm::newList(GB_DstDates, "CB_StartMonth");
    CB_StartWeek = ScreenForm::newList(GB_DstDates, "CB_StartWeek");
    CB_StartDay = ScreenForm::newList(GB_DstDates, "CB_StartDay");
    CB_StartTime = ScreenForm::newList(GB_DstDates, "CB_StartTime");
    CB_EndMonth = ScreenForm::newList(GB_DstDates, "CB_EndMonth");
    CB_EndWeek = ScreenForm::newList(GB_DstDates, "CB_EndWeek");
    CB_EndDay = ScreenForm::newList(GB_DstDates, "CB_EndDay");
    CB_EndTime = ScreenForm::newList(GB_DstDates, "CB_EndTime");

    QGridLayout* autoGrid = ScreenForm::newFieldGrid();
    ScreenForm::addRow(autoGrid, 0, QStringLiteral("Enable NTP server :"), CheckBox_NTP);
    ScreenForm::addRow(autoGrid, 1, QStringLiteral("NTP Server Used :"), Ed_ServerIp);
    // The Convert button and the server list share row 1 with the server edit, in columns 2 and 3;
    // column 3 takes the spare width (see the stretch below).
    autoGrid->addWidget(Btn_Convert, 1, 2);
    autoGrid->addWidget(CB_ServerName, 1, 3);
    addSpanningRow(autoGrid, 2, QStringLiteral("Time Zone :"), CB_TimeZone, 3);
    ScreenForm::addRow(autoGrid, 3, QStringLiteral("Enable Daylight Saving :"), CheckBox_Daylight);
    for (QCheckBox* box : {CheckBox_NTP, CheckBox_Daylight})
        autoGrid->setAlignment(box, Qt::AlignLeft | Qt::AlignVCenter);
    autoGrid->setColumnStretch(3, 1);

    QGridLayout* dstGrid = ScreenForm::newFieldGrid(GB_DstDates);
    // Headings go in row 0, columns 1 to 4. Rows 1 and 2 get their caption and month list from
    // addRow, and the week, day and time lists are added at columns 2 to 4.
    const char* const heads[] = {"Month", "Week", "Day of Week", "Current Time"};
    for (int c = 0; c < 4; ++c)
        dstGrid->addWidget(new QLabel(QString::fromLatin1(heads[c]), GB_DstDates), 0, c + 1);
    ScreenForm::addRow(dstGrid, 1, QStringLiteral("DST Start"), CB_StartMonth);
    ScreenForm::addRow(dstGrid, 2, QStringLiteral("DST End"), CB_EndMonth);
    for (int c = 0; c < 3; ++c) {
        // Index c picks from a temporary array: c = 0 puts the week list in column 2, and c = 2
        // puts the time list in column 4.
        dstGrid->addWidget(std::array{CB_StartWeek, CB_StartDay, CB_StartTime}[c], 1, c + 2);
        dstGrid->addWidget(std::array{CB_EndWeek, CB_EndDay, CB_EndTime}[c], 2, c + 2);
    }

    auto* autoBox = new QVBoxLayout(GB_AutoTime);
    autoBox->addLayout(autoGrid);
    autoBox->addWidget(GB_DstDates);

    // Set the Date and Time Manually: date on the first row, time below.
    GB_ManualTime = ScreenForm::newGroup(this, "GB_ManualTime", QStringLiteral("Set the Date and Time Manually"));
    CB_Year = ScreenForm::newList(GB_ManualTime, "CB_Year");
    CB_Month = ScreenForm::newList(GB_ManualTime, "CB_Month");
    CB_Day = ScreenForm::newList(GB_ManualTime, "CB_Day");
    CB_Hour = ScreenForm::newList(GB_ManualTime, "CB_Hour");
    CB_Minute = ScreenForm::newList(GB_ManualTime, "CB_Minute");
    CB_Second = ScreenForm::newList(GB_ManualTime, "CB_Second");
    // The upper bound is fixed here, so a dialog left open across a change of year keeps the range
    // it was built with.
    ScreenForm::fillNumbers(CB_Year, kFirstYear, std::max(2012, pcNow().date().year() + kYearsAhead), 4);
    ScreenForm::fillNumbers(CB_Month, 1, 12, 2);
    ScreenForm::fillNumbers(CB_Day, 1, 31, 2);
    ScreenForm::fillNumbers(CB_Hour, 0, 23, 2);
    ScreenForm::fillNumbers(CB_Minute, 0, 59, 2);
    ScreenForm::fillNumbers(CB_Second, 0, 59, 2);
    Btn_Copy = ScreenForm::newButton(GB_ManualTime, "Btn_Copy", QStringLiteral("Copy Your Computer's Time Settings"));

    auto* manualRow = new QHBoxLayout;
    // Each column pairs a date list with the time list below it: Year over Hour, Month over
    // Minute, Day over Second.
    const std::array<std::array<QComboBox*, 2>, 3> columns = {{{CB_Year, CB_Hour}, {CB_Month, CB_Minute},
                                                               {CB_Day, CB_Second}}};
    const std::array<std::array<const char*, 2>, 3> captions = {{{"Year:", "Hour:"}, {"Month:", "Minute:"},
                                                                 {"Day:", "Second:"}}};
    for (int c = 0; c < 3; ++c) {
        auto* grid = new QGridLayout;
        for (int r = 0; r < 2; ++r)
            ScreenForm::addRow(grid, r, QString::fromLatin1(captions[c][r]), columns[c][r]);
        manualRow->addLayout(grid);
    }
    manualRow->addStretch(1);
    auto* manualBox = new QVBoxLayout(GB_ManualTime);
    manualBox->addLayout(manualRow);
    manualBox->addLayout(ScreenForm::newButtonRow({Btn_Copy}, Qt::AlignRight));

    Btn_Apply = ScreenForm::newButton(this, "Btn_Apply", QStringLiteral("Save"));
    Btn_Cancel = ScreenForm::newButton(this, "Btn_Cancel", QStringLiteral("Cancel"));
    StatusBar = ScreenForm::newStatusBar(this);
    // The single panel 0 takes ShowStatus text and both requests' result logs.
    StatusBar->addPanel(300);

    // Hidden holders, outside the layout.
    Ed_DateTime = ScreenForm::hidden(ScreenForm::newEdit(this, "Ed_DateTime", 0));
    CB_InDays = ScreenForm::hidden(ScreenForm::newList(this, "CB_InDays"));
    LB_InDays = ScreenForm::hidden(new QLabel(QStringLiteral("Daylight Saving Offset "), this));
    LB_InDays->setObjectName(QStringLiteral("LB_InDays"));
    LB_InDays->setBuddy(CB_InDays);

    auto* grid = new QGridLayout;
    grid->addWidget(GB_TimeConfig, 0, 0);
    grid->addWidget(GB_AutoTime, 1, 0);
    grid->addWidget(GB_ManualTime, 2, 0);
    ScreenForm::layOut(this, grid, {Btn_Apply, Btn_Cancel}, StatusBar);

    ScreenForm::setTabOrder({CheckBox_NTP, Ed_ServerIp, Btn_Convert, CB_ServerName, CB_TimeZone, CheckBox_Daylight,
                             CB_StartMonth, CB_StartWeek, CB_StartDay, CB_StartTime, CB_EndMonth, CB_EndWeek,
                             CB_EndDay, CB_EndTime, CB_Year, CB_Month, CB_Day, CB_Hour, CB_Minute, CB_Second,
                             Btn_Copy, Btn_Apply, Btn_Cancel});
    ScreenForm::fixDialogFrame(this, QStringLiteral("Tools \\ Time and Date"));
    ScreenForm::centreOnMainWindow(this);

    // clicked and activated: the user's actions only, not what a load shows.
    connect(CheckBox_NTP, &QCheckBox::clicked, this, &TFM_Time::CheckBox_NTPClick);
    connect(CB_TimeZone, &QComboBox::activated, this, &TFM_Time::CB_TimeZoneChange);
    connect(CheckBox_Daylight, &QCheckBox::clicked, this, &TFM_Time::CheckBox_DaylightClick);
    connect(Btn_Convert, &QPushButton::clicked, this, &TFM_Time::Btn_ConvertClick);
    connect(Btn_Copy, &QPushButton::clicked, this, &TFM_Time::Btn_CopyClick);
    connect(Btn_Apply, &QPushButton::clicked, this, &TFM_Time::Btn_ApplyClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFM_Time::Btn_CancelClick);

    // Last, because the requests bind to the widgets created above and the rules read them.
    FormCreate();
}

TFM_Time::~TFM_Time()
{
    // The result handlers write into the status bar, which goes before the
    // requests (children are destroyed after this body).
    TimeRequest->Request.OnResult = nullptr;
    ManualRequest->Request.OnResult = nullptr;
    // BeforeSave also captures this.
    TimeRequest->BeforeSave = nullptr;
}

void TFM_Time::FormCreate()
{
    // Both objects exist whatever happens below, so Save never meets a
    // missing request.
    TimeRequest = new VtSNMPRequest2Edits(this);
    ManualRequest = new VtSNMPRequest2Edits(this);
    // The first exception skips every later step in this block: a failing TimeRequest->Load leaves
    // ManualRequest without its variables and the manual lists unset, and the status bar shows the
    // exception's text.
    try {
        BuildTimeRequest();
        TimeRequest->Load();
        BuildManualRequest();
        ManualRequest->Load();
        FillFromPcClock();
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }

    CB_ServerName->setCurrentIndex(ServerNone);
    ClearZeroServer();
    DaylightRule();
    NtpRule();  // ends with the time-zone rule
}

void TFM_Time::BuildTimeRequest()
{
    TimeRequest->Request.VarList = VtSNMPVarList(TimeVars, SVT_SV);
    // WriteAndReload takes each Save and Load return value as that step's outcome and runs the
    // steps one after another.
    TimeRequest->Asynchronous = false;
    TimeRequest->Request.Timeout = kTimeTimeout;
    // Fires on each Save of this request and opens the busy note, which WriteAndReload closes with
    // finishBusyNote.
    TimeRequest->BeforeSave = [this] { ShowBusyNote(); };
    // A failed read or write leaves its result line in the status bar.
    TimeRequest->Request.OnResult = [this](VtSNMPError* result) {
        // A zero Code is success and leaves the status bar alone.
        if (result->Code != 0)
            VtWriteResultLog(StatusBar->panel(0), TimeRequest->Kind(), result->Message);
    };

    // Items are bound by position in TimeVars, so reordering that array means changing the Item
    // constants with it.
    TimeRequest->BindFormatted(ItemServer, QStringLiteral("%s"), Ed_ServerIp);
    TimeRequest->BindComboBox(ItemTimeZone, CB_TimeZone);
    TimeRequest->BindControl(ItemDaylight, CheckBox_Daylight);
    TimeRequest->BindControl(ItemTimeOfDay, LB_CurrentTime);
    TimeRequest->BindControl(ItemNtpStatus, CheckBox_NTP);
    QComboBox* const dstLists[] = {CB_StartMonth, CB_StartWeek, CB_StartDay, CB_StartTime,
                                   CB_EndMonth,   CB_EndWeek,   CB_EndDay,   CB_EndTime};
    // Item i maps to dstLists[i - ItemFirstDst], so the DST items must be consecutive, eight in
    // number, and in the lists' order, from start month to end time.
    for (int i = ItemFirstDst; i <= ItemLastDst; ++i)
        TimeRequest->BindComboBox(i, dstLists[i - ItemFirstDst]);
    // The offset is loaded into the hidden list only; Save always marks it read-only.
    TimeRequest->BindComboBox(ItemOffset, CB_InDays);
    TimeRequest->SetLogTarget(StatusBar->panel(0));
}

void TFM_Time::BuildManualRequest()
{
    ManualRequest->Request.VarList = VtSNMPVarList(TimeManualVars, SVT_SV);
    ManualRequest->Asynchronous = false;
    ManualRequest->Request.Timeout = kTimeTimeout;
    ManualRequest->Request.OnResult = [this](VtSNMPError* result) {
        if (result->Code != 0)
            VtWriteResultLog(StatusBar->panel(0), ManualRequest->Kind(), result->Message);
    };
    // The only item, so position 0. Its value is Ed_DateTime's text, which ManualDateTimeText
    // fills as MM/DD/YYYY hh:mm:ss.
    ManualRequest->BindFormatted(0, QStringLiteral("%s"), Ed_DateTime);
}

void TFM_Time::ShowBusyNote()
{
    // Destroyed by TFM_Waiting::finishBusyNote once both writes are done.
    auto* note = new TFM_Waiting;
    ScreenForm::centreOnMainWindow(note);
    note->showBusyNote(this, QStringLiteral("Please wait..."), QStringLiteral("The settings are saving now."));
}

// ---------------------------------------------------------------------------
// The rules that lock and unlock controls

void TFM_Time::NtpRule()
{
    // NTP on enables the server, zone and daylight controls and locks the manual group; NTP off
    // does the reverse. TimeZoneRule may then disable daylight again.
    const bool ntp = CheckBox_NTP->isChecked();
    ScreenForm::setEnabled({Ed_ServerIp, Btn_Convert, CB_ServerName, CheckBox_Daylight, CB_TimeZone}, ntp);
    ScreenForm::setEnabled({GB_ManualTime, CB_Year, CB_Month, CB_Day, CB_Hour, CB_Minute, CB_Second, Btn_Copy}, !ntp);
    TimeZoneRule();
}

void TFM_Time::TimeZoneRule()
{
    // Example: index 0 gives zone 1, which is not in kDaylightSavingZones, so the daylight box is
    // unchecked and disabled. Index 3 gives zone 4, which enables the box, but only when NTP is
    // on; otherwise the box stays as NtpRule left it.
    const int zone = CB_TimeZone->currentIndex() + 1;  // item index = value - 1
    const bool observesDst =
        std::find(kDaylightSavingZones.begin(), kDaylightSavingZones.end(), zone) != kDaylightSavingZones.end();
    if (observesDst) {
        if (CheckBox_NTP->isChecked())
            CheckBox_Daylight->setEnabled(true);
    } else {
        CheckBox_Daylight->setEnabled(false);
        // Unchecked as well as disabled, so a zone without daylight saving never carries a checked
        // box into Save.
        CheckBox_Daylight->setChecked(false);
    }
    DaylightRule();
}

void TFM_Time::DaylightRule()
{
    // Both are needed: a checked box that NtpRule disabled turns the date lists off. CB_InDays is
    // only ever disabled here, never enabled.
    const bool on = CheckBox_Daylight->isChecked() && CheckBox_Daylight->isEnabled();
    ScreenForm::setEnabled({CB_StartMonth, CB_StartWeek, CB_StartDay, CB_StartTime, CB_EndMonth, CB_EndWeek,
                            CB_EndDay, CB_EndTime},
                           on);
    if (!on)
        CB_InDays->setEnabled(false);
}

void TFM_Time::CheckBox_NTPClick()
{
    NtpRule();
}

void TFM_Time::CB_TimeZoneChange()
{
    TimeZoneRule();
}

void TFM_Time::CheckBox_DaylightClick()
{
    DaylightRule();
}

// ---------------------------------------------------------------------------
// Buttons

void TFM_Time::Btn_ConvertClick()
{
    // An index other than these two cases, such as -1 with nothing selected, leaves the edit
    // unchanged.
    switch (CB_ServerName->currentIndex()) {
    case ServerNone:
        Ed_ServerIp->setText(QString());
        break;
    case ServerDefault:
        Ed_ServerIp->setText(QString::fromLatin1(DefaultNtpServerAddress));
        break;
    }
}

void TFM_Time::Btn_CopyClick()
{
    // Sets the lists to the PC's time, then mirrors them into the hidden edit. Save rebuilds that
    // text from the lists anyway.
    FillFromPcClock();
    Ed_DateTime->setText(ManualDateTimeText());
}

void TFM_Time::Btn_CancelClick()
{
    reject();
}

void TFM_Time::Btn_ApplyClick()
{
    // Its access decides whether the manual clock is written at all: invalid in NTP mode,
    // read-write in manual mode.
    VtSNMPVarItem& manual = ManualRequest->Request.VarList.Item(0);
    if (CheckBox_NTP->isChecked()) {
        const QString server = Ed_ServerIp->text();
        // Rejects an empty edit, the no-server address, and anything SharedChecks::hostAddress
        // refuses.
        const bool invalid = server.isEmpty() || server == kNoServer || !SharedChecks::hostAddress(server);
        if (!ScreenForm::passChecks(this, {{invalid, "Please input valid IP address", "Warning", Ed_ServerIp}}, true))
            return;
        // NTP mode: the server is written and the manual clock item is left out.
        manual.Access = VT_ACCESS_INVALID;
        SetTimeAccess(ItemServer, ItemServer, VT_ACCESS_READWRITE);
    } else {
        // A list left without a selection would send a date the device
        // cannot parse.
        if (!ScreenForm::passChecks(
                this, {{!ManualListsComplete(), "Please input valid date and time!", "Warning", nullptr}}, false))
            return;
        Ed_DateTime->setText(ManualDateTimeText());
        manual.Access = VT_ACCESS_READWRITE;
        // Manual mode: the server becomes read-only, so the written date is the only clock source
        // sent.
        SetTimeAccess(ItemServer, ItemServer, VT_ACCESS_READONLY);
    }
    // Every item's access is set again on each Save, so a return after a failed check leaves
    // nothing stale for the next Save.
    SetTimeAccess(ItemNtpStatus, ItemNtpStatus, VT_ACCESS_READWRITE);
    // One range covering the zone and daylight items, which relies on them sitting next to each
    // other in TimeVars.
    SetTimeAccess(ItemTimeZone, ItemDaylight, VT_ACCESS_READWRITE);
    SetTimeAccess(ItemTimeOfDay, ItemTimeOfDay, VT_ACCESS_READONLY);

    // The dates are written only when daylight saving is both enabled and checked, and only when
    // the start and end differ in at least one of the four lists.
    if (CheckBox_Daylight->isEnabled() && CheckBox_Daylight->isChecked()) {
        SetTimeAccess(ItemFirstDst, ItemLastDst, VT_ACCESS_READWRITE);
        if (!ScreenForm::passChecks(this,
                                    {{DstStartEqualsEnd(), "DST Start can not be the same with DST End.", "Warning",
                                      nullptr}},
                                    false))
            return;
    } else {
        // Marked invalid, so the dates drop out of the write.
        SetTimeAccess(ItemFirstDst, ItemLastDst, VT_ACCESS_INVALID);
    }
    SetTimeAccess(ItemOffset, ItemOffset, VT_ACCESS_READONLY);

    // The status reports the combined outcome of both writes and both reloads.
    const bool ok = WriteAndReload();
    ShowStatus(ok ? QStringLiteral("Setting Success") : QStringLiteral("Setting Error"));
    ClearZeroServer();

    // After every Save the server list returns to its prompt, and the manual lists show the PC's
    // time rather than the device's.
    CB_ServerName->setCurrentIndex(ServerNone);
    FillFromPcClock();
}

bool TFM_Time::WriteAndReload()
{
    // Every step runs whatever the one before it gave; an exception counts
    // as a failure of its step.
    auto step = [](VtSNMPRequest2Edits* request, bool write) {
        try {
            return write ? request->Save(true, true) : request->Load();
        } catch (const std::exception&) {
            return false;
        }
    };
    // The time request's BeforeSave opens the busy note.
    bool ok = step(TimeRequest, true);
    // The step comes before `&& ok` so it always runs. Written as `ok && step(...)`, a failed
    // first write would skip the manual write by short-circuit.
    ok = step(ManualRequest, true) && ok;
    // Closed after both writes and before the reloads, whether or not the writes succeeded.
    TFM_Waiting::finishBusyNote(this);

    ok = step(TimeRequest, false) && ok;
    ok = step(ManualRequest, false) && ok;
    return ok;
}

void TFM_Time::SetTimeAccess(int first, int last, int access)
{
    // Inclusive at both ends: first == last touches one item.
    for (int i = first; i <= last; ++i)
        TimeRequest->Request.VarList.Item(i).Access = access;
}

// ---------------------------------------------------------------------------
// The manual lists

void TFM_Time::FillFromPcClock()
{
    // In this fixed format the parts sit at fixed positions: month 0-1, day 3-4, year 6-9, hour
    // 11-12, minute 14-15, second 17-18.
    const QString now = pcNow().toString(QStringLiteral("MM-dd-yyyy HH:mm:ss"));
    struct Part {
        QComboBox* list;
        int from;
        int length;
    };
    // The match is exact text, so the lists' entries must use the same two- and four-digit forms.
    // A value with no match, such as a year outside the list, sets index -1, which
    // ManualListsComplete then reports as incomplete.
    for (const Part& p : {Part{CB_Month, 0, 2}, Part{CB_Day, 3, 2}, Part{CB_Year, 6, 4}, Part{CB_Hour, 11, 2},
                          Part{CB_Minute, 14, 2}, Part{CB_Second, 17, 2}})
        p.list->setCurrentIndex(p.list->findText(now.mid(p.from, p.length), Qt::MatchExactly));
}

QString TFM_Time::ManualDateTimeText() const
{
    // Joins the six selections into the manual clock text: month/day/year, a space, then
    // hour:minute:second.
    return CB_Month->currentText() + QLatin1Char('/') + CB_Day->currentText() + QLatin1Char('/') +
           CB_Year->currentText() + QLatin1Char(' ') + CB_Hour->currentText() + QLatin1Char(':') +
           CB_Minute->currentText() + QLatin1Char(':') + CB_Second->currentText();
}

bool TFM_Time::ManualListsComplete() const
{
    // -1 means no selection, either after a failed PC-clock match or an empty list.
    for (const QComboBox* list : {CB_Year, CB_Month, CB_Day, CB_Hour, CB_Minute, CB_Second})
        if (list->currentIndex() < 0)
            return false;
    return true;
}

bool TFM_Time::DstStartEqualsEnd() const
{
    // Compares the shown texts; all four parts must match for the dates to count as equal.
    return CB_StartMonth->currentText() == CB_EndMonth->currentText() &&
           CB_StartWeek->currentText() == CB_EndWeek->currentText() &&
           CB_StartDay->currentText() == CB_EndDay->currentText() &&
           CB_StartTime->currentText() == CB_EndTime->currentText();
}

void TFM_Time::ClearZeroServer()
{
    // Only the exact no-server text is cleared; anything else, including an address that failed
    // validation, stays in the edit.
    if (Ed_ServerIp->text() == kNoServer)
        Ed_ServerIp->clear();
}

void TFM_Time::ShowStatus(const QString& text)
{
    // Replaces whatever panel 0 showed, including a result line a request logged there.
    StatusBar->setPanelText(0, text);
}
