// Tools \ Time and Date against the simulated access point: the form as
// loaded, the rules that lock and unlock its controls, and exactly which
// variables each Save writes in NTP and in manual mode, under the busy note.
#include "ScreenFixture.h"
#include "Timedlg.h"
#include "VtEdit.h"
#include "VtListView.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"
#include "Wait.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Every time variable shares this prefix: var(n) appends n and ".0", so var(16) ends in
// "…40.4.8.16.0".
const std::string kTime = "1.3.6.1.4.1.28687.10.37.40.4.8.";
std::string var(int n) { return kTime + std::to_string(n) + ".0"; }
const std::string kServer = var(1);
const std::string kZone = var(2);
const std::string kDaylight = var(3);
const std::string kStatus = var(5);
const std::string kClock = var(7);
const std::string kOffset = var(16);
// Start month, week, day, time, then the same for the end.
const int kDstVars[] = {8, 9, 10, 11, 12, 13, 14, 15};

// The PC's clock as the tests fix it: 15 June 2011, 08:05:09.
const QDateTime kPcTime(QDate(2011, 6, 15), QTime(8, 5, 9));

class TimeScreen : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Pins the form's view of the PC clock so the year list and the manual lists are
        // predictable. TearDown passes nullptr again, so later tests start from the real clock.
        TFM_Time::setPcClock([] { return kPcTime; });
        // Sets the injected error code of the server, zone and clock variables to 0. Tests that
        // want a refusal inject code 5 later, which the failed-read test shows coming back as
        // "General Error".
        for (const std::string& oid : {kServer, kZone, kClock})
            sim_->injectError(oid, 0);
        // NTP mode, US Eastern time with daylight saving from the 2nd Sunday
        // of March 2am to the 1st Sunday of November 2am.
        sim_->setValue(kServer, 'a', "10.0.0.123");
        // The form shows zone 14 as "(GMT-05:00) Eastern Time (US & Canada)"; the NTP Save writes
        // it back as i:14.
        sim_->setValue(kZone, 'i', "14");
        sim_->setValue(kDaylight, 'i', "1");
        // Status 1 opens the form with CheckBox_NTP checked; the manual-mode tests set 0 instead.
        sim_->setValue(kStatus, 'i', "1");
        // These are stored as plain numbers and shown as list items. Months and weeks count from
        // 1, day 0 is "sun" and 6 is "sat", and the time is the hour. So {3,2,0,2} reads as Mar,
        // 2nd, sun, 2am, and "12pm" is written back as 12.
        const char* dst[] = {"3", "2", "0", "2", "11", "1", "0", "2"};
        for (int i = 0; i < 8; ++i)
            sim_->setValue(var(kDstVars[i]), 'i', dst[i]);
        // The offset is the index into the CB_InDays list "-2:00 … +2:00", which skips zero. Index
        // 5 is "+1:00", which is what the first test expects.
        sim_->setValue(kOffset, 'i', "5");
        // Uses the same MM/dd/yyyy HH:mm:ss text that the manual Save writes as an s: value. The
        // tests match it only to the minute, because the simulated clock runs on.
        sim_->setValue(kClock, 's', "03/15/2010 08:05:09");
        // Drops the setup writes, so a test's journal starts with the form's own GETs.
        sim_->clearJournal();
    }

    void TearDown() override
    {
        TFM_Time::setPcClock(nullptr);
        ScreenTest::TearDown();
    }

    // Each call builds and shows a fresh form owned by the returned pointer. Loops over cases
    // therefore start each case from the device values, not from the last case's edits.
    std::unique_ptr<TFM_Time> open()
    {
        auto form = std::make_unique<TFM_Time>();
        showActive(form.get());
        return form;
    }

    // Panel 0 carries the Save result ("Setting Success" or "Setting Error") and the text of a
    // failed read.
    static QString status(const TFM_Time& form) { return form.StatusBar->panelText(0); }

    // Picks the items one list at a time, in the order given, through the keyboard helper, as a
    // user would.
    static void chooseAll(std::initializer_list<std::pair<QComboBox*, const char*>> choices)
    {
        for (const auto& [list, text] : choices)
            chooseWithKeys(list, QString::fromLatin1(text));
    }

    // SET lines that carry a varbind. (A write whose only item is left out
    // may go out as a SET without varbinds, or not at all.)
    static std::vector<std::string> writes()
    {
        // Keeps the journal order. Only lines exactly equal to "SET v2c" are erased; every line
        // with assignments starts with "SET v2c " and stays.
        std::vector<std::string> out = sets();
        out.erase(std::remove(out.begin(), out.end(), "SET v2c"), out.end());
        return out;
    }

    // Builds an expected journal line, for example set(kZone + "=i:14") gives "SET v2c <zone
    // oid>=i:14".
    static std::string set(const std::string& assignments) { return "SET v2c " + assignments; }
    // Produces " oid=i:v" for the eight dates in kDstVars order, with a leading space. It can then
    // follow kStatus + "=i:1" directly, as the NTP writes do.
    static std::string dstAssignments(const char* const values[8])
    {
        std::string out;
        for (int i = 0; i < 8; ++i)
            out += " " + var(kDstVars[i]) + "=i:" + values[i];
        return out;
    }

    // Records, at the end of each of the two writes, whether the busy note
    // was up with its texts and the form locked.
    struct NoteWatch {
        // One line per AfterSave call, in the order the calls happen.
        std::vector<std::string> seen;
    };
    // Hooks both requests, whichever mode the form is in. The callbacks hold references, so the
    // form and the watch must outlive the Save click.
    static void watchBusyNote(TFM_Time& form, NoteWatch& watch)
    {
        for (VtSNMPRequest2Edits* r : {form.TimeRequest, form.ManualRequest})
            r->AfterSave = [&form, &watch, r] {
                // A null result means no note is up at that moment; the tests also check for null
                // after Save to prove the note is gone.
                TFM_Waiting* note = TFM_Waiting::current();
                // r is captured by value, so each callback can tell which of the two requests it
                // belongs to.
                std::string line = r == form.TimeRequest ? "time: " : "manual: ";
                if (!note)
                    line += "no note";
                else
                    line += (note->isVisible() ? "shown " : "hidden ") + note->Label2->text().toStdString() + " / " +
                            note->Label3->text().toStdString() + (form.isEnabled() ? ", form enabled" : ", form locked");
                watch.seen.push_back(line);
            };
    }
};

// Time first, then manual. Both lines are expected in NTP mode too, as the refused-write test
// shows, so the manual request's AfterSave runs even when the clock is not written.
const std::vector<std::string> kNoteDuringBothWrites = {
    "time: shown Please wait... / The settings are saving now., form locked",
    "manual: shown Please wait... / The settings are saving now., form locked",
};

TEST_F(TimeScreen, OpensInNtpModeWithTheDeviceSettings)
{
    auto form = open();
    EXPECT_EQ(form->windowTitle(), "Tools \\ Time and Date");
    EXPECT_EQ(form->GB_TimeConfig->title(), "Time Configuration");
    EXPECT_EQ(form->GB_AutoTime->title(), "Automatic Time Configuration");
    EXPECT_EQ(form->GB_DstDates->title(), "Daylight Saving Dates ");
    EXPECT_EQ(form->GB_ManualTime->title(), "Set the Date and Time Manually");

    const std::vector<std::string> journal = sim_->journal();
    // Opening does two reads: one GET of fourteen time variables, and a separate GET of the clock.
    ASSERT_EQ(journal.size(), 2u);
    std::string timeGet = "GET v2c";
    // The order matters because the journal line is compared whole: clock (7) comes before status
    // (5), then the dates 8–15, then the offset 16.
    for (int n : {1, 2, 3, 7, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16})
        timeGet += " " + var(n);
    EXPECT_EQ(journal[0], timeGet);
    EXPECT_EQ(journal[1], "GET v2c " + kClock);

    EXPECT_TRUE(form->LB_CurrentTime->text().startsWith("03/15/2010 08:05:")) << form->LB_CurrentTime->text().toStdString();
    EXPECT_TRUE(form->CheckBox_NTP->isChecked());
    EXPECT_EQ(form->Ed_ServerIp->text(), "10.0.0.123");
    EXPECT_EQ(form->CB_ServerName->currentIndex(), TFM_Time::ServerNone);
    EXPECT_EQ(form->CB_TimeZone->currentText(), "(GMT-05:00) Eastern Time (US & Canada)");
    EXPECT_TRUE(form->CheckBox_Daylight->isChecked());
    const QStringList dst = {"Mar", "2nd", "sun", "2am", "Nov", "1st", "sun", "2am"};
    QComboBox* const dstLists[] = {form->CB_StartMonth, form->CB_StartWeek, form->CB_StartDay, form->CB_StartTime,
                                   form->CB_EndMonth,   form->CB_EndWeek,   form->CB_EndDay,   form->CB_EndTime};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(dstLists[i]->currentText(), dst[i]) << i;
        EXPECT_TRUE(dstLists[i]->isEnabled()) << i;
    }
    EXPECT_EQ(form->CB_InDays->currentText(), "+1:00");
    EXPECT_TRUE(form->Ed_DateTime->text().startsWith("03/15/2010 08:05:"));
    // These widgets exist and carry values but are not shown. Ed_DateTime holds the text the
    // manual Save writes.
    for (QWidget* hidden : {static_cast<QWidget*>(form->Ed_DateTime), static_cast<QWidget*>(form->CB_InDays),
                            static_cast<QWidget*>(form->LB_InDays)})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_EQ(form->LB_InDays->text(), "Daylight Saving Offset ");
    EXPECT_EQ(status(*form), "");

    // NTP mode: the server and zone are open, the manual group is locked.
    for (QWidget* w : {static_cast<QWidget*>(form->Ed_ServerIp), static_cast<QWidget*>(form->Btn_Convert),
                       static_cast<QWidget*>(form->CB_ServerName), static_cast<QWidget*>(form->CB_TimeZone),
                       static_cast<QWidget*>(form->CheckBox_Daylight)})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    for (QWidget* w : {static_cast<QWidget*>(form->GB_ManualTime), static_cast<QWidget*>(form->CB_Year),
                       static_cast<QWidget*>(form->Btn_Copy)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    // Cancel closes the form and writes nothing.
    typeInto(form->Ed_ServerIp, "10.9.9.9");
    click(form->Btn_Cancel);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(sets().empty());
}

TEST_F(TimeScreen, CaptionsListsAndTabOrder)
{
    auto form = open();
    struct Row {
        QWidget* field;
        const char* caption;
    };
    for (const Row& r : {Row{form->LB_CurrentTime, "Current Time:"}, Row{form->CheckBox_NTP, "Enable NTP server :"},
                         Row{form->Ed_ServerIp, "NTP Server Used :"}, Row{form->CB_TimeZone, "Time Zone :"},
                         Row{form->CheckBox_Daylight, "Enable Daylight Saving :"},
                         Row{form->CB_StartMonth, "DST Start"}, Row{form->CB_EndMonth, "DST End"},
                         Row{form->CB_Year, "Year:"}, Row{form->CB_Month, "Month:"}, Row{form->CB_Day, "Day:"},
                         Row{form->CB_Hour, "Hour:"}, Row{form->CB_Minute, "Minute:"},
                         Row{form->CB_Second, "Second:"}, Row{form->CB_InDays, "Daylight Saving Offset "}}) {
        // Each field is matched to the label whose buddy it is, so a caption can only attach to
        // one field.
        EXPECT_EQ(buddyCaption(form.get(), r.field), r.caption);
    }
    QStringList heads;
    // Labels without a buddy are the column heads over the daylight date lists.
    for (QLabel* label : form->GB_DstDates->findChildren<QLabel*>())
        if (!label->buddy())
            heads << label->text();
    EXPECT_EQ(heads, (QStringList{"Month", "Week", "Day of Week", "Current Time"}));
    EXPECT_EQ(form->Btn_Convert->text(), "<<");
    EXPECT_EQ(form->Btn_Copy->text(), "Copy Your Computer's Time Settings");
    EXPECT_EQ(form->Btn_Apply->text(), "Save");
    EXPECT_EQ(form->Btn_Cancel->text(), "Cancel");

    auto items = [](QComboBox* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    };
    EXPECT_EQ(items(form->CB_ServerName), (QStringList{"Select NTP Server", TFM_Time::DefaultNtpServerName}));
    // Indices 0 to 74. Greenwich sits at 26 and Nuku'alofa last, at 74.
    ASSERT_EQ(form->CB_TimeZone->count(), 75);
    EXPECT_EQ(form->CB_TimeZone->itemText(0), "(GMT-12:00) International Date Line West");
    EXPECT_EQ(form->CB_TimeZone->itemText(26), "(GMT) Greenwich Mean Time : Dublin, Edinburgh, Lisbon, London");
    EXPECT_EQ(form->CB_TimeZone->itemText(74), "(GMT+13:00) Nuku'alofa");
    EXPECT_EQ(items(form->CB_StartMonth).join(' '), "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec");
    EXPECT_EQ(items(form->CB_EndWeek).join(' '), "1st 2nd 3rd 4th 5th");
    EXPECT_EQ(items(form->CB_StartDay).join(' '), "sun mon tue wed thu fri sat");
    const QStringList hours = items(form->CB_EndTime);
    ASSERT_EQ(hours.size(), 24);
    EXPECT_EQ(hours.mid(10, 5).join(' '), "10am 11am 12pm 1pm 2pm");
    EXPECT_EQ(hours.last(), "11pm");
    EXPECT_EQ(items(form->CB_InDays).join(' '), "-2:00 -1:30 -1:00 -0:30 +0:30 +1:00 +1:30 +2:00");
    // The year list runs ten years past the PC's year (2011 here).
    const QStringList years = items(form->CB_Year);
    EXPECT_EQ(years.first(), "2002");
    EXPECT_EQ(years.last(), "2021");
    EXPECT_EQ(years.size(), 20);
    EXPECT_EQ(items(form->CB_Month).first(), "01");
    EXPECT_EQ(items(form->CB_Day).last(), "31");
    EXPECT_EQ(items(form->CB_Hour).first(), "00");
    EXPECT_EQ(items(form->CB_Hour).last(), "23");
    EXPECT_EQ(items(form->CB_Second).size(), 60);
    // No list may accept typed text, so every value written comes from a fixed item.
    for (QComboBox* list : form->findChildren<QComboBox*>())
        EXPECT_FALSE(list->isEditable()) << list->objectName().toStdString();

    // NTP mode: the manual lists are locked, so Tab passes over them.
    expectTabOrderAndFixedSize(form.get(),
                               {form->CheckBox_NTP, form->Ed_ServerIp, form->Btn_Convert, form->CB_ServerName,
                                form->CB_TimeZone, form->CheckBox_Daylight, form->CB_StartMonth, form->CB_StartWeek,
                                form->CB_StartDay, form->CB_StartTime, form->CB_EndMonth, form->CB_EndWeek,
                                form->CB_EndDay, form->CB_EndTime, form->Btn_Apply, form->Btn_Cancel});
    // Switching to manual mode locks the NTP controls and unlocks the manual lists, so the Tab
    // chain changes.
    click(form->CheckBox_NTP);
    expectTabOrderAndFixedSize(form.get(), {form->CheckBox_NTP, form->CB_Year, form->CB_Month, form->CB_Day,
                                            form->CB_Hour, form->CB_Minute, form->CB_Second, form->Btn_Copy,
                                            form->Btn_Apply, form->Btn_Cancel});
}

// Manual mode writes zone, daylight switch and NTP status (no server, no
// daylight dates: they are locked), then the clock; both are read again.
TEST_F(TimeScreen, ManualModeWritesTheClockUnderTheBusyNote)
{
    // Status 0 makes the form open in manual mode; the journal is cleared again so only the
    // opening reads remain.
    sim_->setValue(kStatus, 'i', "0");
    sim_->clearJournal();
    auto form = open();
    EXPECT_FALSE(form->CheckBox_NTP->isChecked());
    for (QWidget* w : {static_cast<QWidget*>(form->Ed_ServerIp), static_cast<QWidget*>(form->Btn_Convert),
                       static_cast<QWidget*>(form->CB_ServerName), static_cast<QWidget*>(form->CB_TimeZone),
                       static_cast<QWidget*>(form->CheckBox_Daylight), static_cast<QWidget*>(form->CB_StartMonth)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // The check box keeps the loaded mark while locked, and that mark is what the Save writes as
    // daylight i:1.
    EXPECT_TRUE(form->CheckBox_Daylight->isChecked()) << "locked with the loaded value";
    EXPECT_TRUE(form->CB_Year->isEnabled());
    // Opening filled the lists from the PC's clock.
    EXPECT_EQ(form->CB_Year->currentText(), "2011");
    EXPECT_EQ(form->CB_Second->currentText(), "09");

    // The last second of 2011 is chosen, so any slip in the day, month or year would show in the
    // written text.
    chooseAll({{form->CB_Year, "2011"}, {form->CB_Month, "12"}, {form->CB_Day, "31"},
               {form->CB_Hour, "23"}, {form->CB_Minute, "59"}, {form->CB_Second, "59"}});
    NoteWatch watch;
    watchBusyNote(*form, watch);
    // Cleared after the opening reads so that writes() sees only the Save.
    sim_->clearJournal();
    click(form->Btn_Apply);

    EXPECT_TRUE(dialogs_->shown.isEmpty());
    // Two SETs in this order. The first has no server and no dates. The second writes only the
    // clock, as a quoted s: string.
    EXPECT_EQ(writes(), (std::vector<std::string>{set(kZone + "=i:14 " + kDaylight + "=i:1 " + kStatus + "=i:0"),
                                                  set(kClock + "=s:\"12/31/2011 23:59:59\"")}));
    EXPECT_EQ(form->Ed_DateTime->text().left(10), "12/31/2011");
    EXPECT_EQ(watch.seen, kNoteDuringBothWrites);
    EXPECT_EQ(TFM_Waiting::current(), nullptr) << "the note is gone";
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(status(*form), "Setting Success");

    // The reload shows the device's clock running on from what was written.
    const QDateTime shown = QDateTime::fromString(form->LB_CurrentTime->text(), "MM/dd/yyyy HH:mm:ss");
    ASSERT_TRUE(shown.isValid()) << form->LB_CurrentTime->text().toStdString();
    // The device clock may have ticked on since the write; 0 to 5 seconds is accepted, anything
    // negative or later fails.
    const qint64 ran = QDateTime(QDate(2011, 12, 31), QTime(23, 59, 59)).secsTo(shown);
    EXPECT_TRUE(ran >= 0 && ran <= 5) << ran;
    // And the lists show the PC's clock again.
    EXPECT_EQ(form->CB_Year->currentText() + form->CB_Month->currentText() + form->CB_Day->currentText() +
                  form->CB_Hour->currentText() + form->CB_Minute->currentText() + form->CB_Second->currentText(),
              "20110615080509");
}

TEST_F(TimeScreen, NtpServerIsCheckedThenWrittenWithoutTheClock)
{
    struct Case {
        const char* typed;
        bool refused;
    };
    // Refused cases are: empty, the all-zero address, the loopback address and a three-part
    // address. Only a full four-part address passes.
    for (const Case& c : {Case{"", true}, Case{"0.0.0.0", true}, Case{"127.0.0.1", true}, Case{"10.0.0", true},
                          Case{"192.168.7.1", false}}) {
        SCOPED_TRACE(c.typed);
        auto form = open();
        typeInto(form->Ed_ServerIp, QString::fromLatin1(c.typed));
        dialogs_->clear();
        sim_->clearJournal();
        click(form->Btn_Apply);
        // A refused address is cleared and focused, and nothing is sent. The busy note never
        // appears.
        if (c.refused) {
            expectOneBox("Please input valid IP address", "Warning");
            EXPECT_EQ(form->Ed_ServerIp->text(), "");
            EXPECT_EQ(QApplication::focusWidget(), form->Ed_ServerIp);
            EXPECT_TRUE(sets().empty());
            EXPECT_EQ(TFM_Waiting::current(), nullptr);
            continue;
        }
        const char* dst[] = {"3", "2", "0", "2", "11", "1", "0", "2"};
        EXPECT_TRUE(dialogs_->shown.isEmpty());
        // The NTP Save is a single SET: server, zone, daylight, status, then the eight dates. The
        // clock is not written.
        EXPECT_EQ(writes(), std::vector<std::string>{set(kServer + "=a:192.168.7.1 " + kZone + "=i:14 " + kDaylight +
                                                         "=i:1 " + kStatus + "=i:1" + dstAssignments(dst))});
        EXPECT_EQ(status(*form), "Setting Success");
        EXPECT_EQ(sim_->value(kServer), "a:192.168.7.1");
    }
}

// "<<" copies the default server's fixed address (item 1) or empties the
// box (item 0); after Save the server list is back at its first item.
TEST_F(TimeScreen, ConvertCopiesTheDefaultServerAddress)
{
    auto form = open();
    // Item 1 of the server list; Convert copies its fixed address into the box.
    chooseWithKeys(form->CB_ServerName, QString::fromLatin1(TFM_Time::DefaultNtpServerName));
    click(form->Btn_Convert);
    EXPECT_EQ(form->Ed_ServerIp->text(), TFM_Time::DefaultNtpServerAddress);
    sim_->clearJournal();
    click(form->Btn_Apply);
    EXPECT_EQ(status(*form), "Setting Success");
    EXPECT_EQ(sim_->value(kServer), std::string("a:") + TFM_Time::DefaultNtpServerAddress);
    // The Save reset the server list to item 0, so the next Convert empties the box.
    EXPECT_EQ(form->CB_ServerName->currentIndex(), TFM_Time::ServerNone);
    click(form->Btn_Convert);
    EXPECT_EQ(form->Ed_ServerIp->text(), "");

    // A device without a server shows the box empty, also after a Save.
    sim_->setValue(kServer, 'a', "0.0.0.0");
    auto empty = open();
    EXPECT_EQ(empty->Ed_ServerIp->text(), "");
}

TEST_F(TimeScreen, TimeZoneDecidesWhetherDaylightSavingCanBeOn)
{
    auto form = open();
    QComboBox* const dstLists[] = {form->CB_StartMonth, form->CB_StartWeek, form->CB_StartDay, form->CB_StartTime,
                                   form->CB_EndMonth,   form->CB_EndWeek,   form->CB_EndDay,   form->CB_EndTime};
    // Counts the enabled date lists and expects all eight or none. It returns true only when all
    // eight are enabled.
    auto dstListsEnabled = [&] {
        int enabled = 0;
        for (QComboBox* l : dstLists)
            enabled += l->isEnabled();
        EXPECT_TRUE(enabled == 0 || enabled == 8) << enabled;
        return enabled == 8;
    };
    EXPECT_TRUE(dstListsEnabled());

    // A zone without daylight saving clears and locks the check box, and the dates with it.
    chooseWithKeys(form->CB_TimeZone, "(GMT-05:00) Bogota, Lima, Quito");
    EXPECT_FALSE(form->CheckBox_Daylight->isChecked());
    EXPECT_FALSE(form->CheckBox_Daylight->isEnabled());
    EXPECT_FALSE(dstListsEnabled());

    // Back in a zone with daylight saving, the box unlocks but stays unmarked, so the dates stay
    // locked until it is clicked.
    chooseWithKeys(form->CB_TimeZone, "(GMT-05:00) Eastern Time (US & Canada)");
    EXPECT_TRUE(form->CheckBox_Daylight->isEnabled());
    EXPECT_FALSE(form->CheckBox_Daylight->isChecked()) << "the mark is left as it was";
    EXPECT_FALSE(dstListsEnabled());
    click(form->CheckBox_Daylight);
    EXPECT_TRUE(form->CheckBox_Daylight->isChecked());
    EXPECT_TRUE(dstListsEnabled());

    // Manual mode locks the check box with its mark, and the dates with it.
    click(form->CheckBox_NTP);
    EXPECT_FALSE(form->CheckBox_Daylight->isEnabled());
    EXPECT_TRUE(form->CheckBox_Daylight->isChecked());
    EXPECT_FALSE(dstListsEnabled());
    click(form->CheckBox_NTP);
    EXPECT_TRUE(form->CheckBox_Daylight->isEnabled());
    EXPECT_TRUE(dstListsEnabled());

    // A zone without daylight saving is written with the switch off and
    // without the dates.
    chooseWithKeys(form->CB_TimeZone, "(GMT+08:00) Taipei");
    sim_->clearJournal();
    click(form->Btn_Apply);
    EXPECT_EQ(writes(), std::vector<std::string>{set(kServer + "=a:10.0.0.123 " + kZone + "=i:61 " + kDaylight +
                                                     "=i:0 " + kStatus + "=i:1")});
}

TEST_F(TimeScreen, DaylightDatesMustDifferAndGoOnlyWhenDaylightSavingIsOn)
{
    // Start equal to the end is refused; each single difference is written.
    struct Case {
        const char* name;
        // A pointer to member, so that each case can name which end list it changes.
        QComboBox* TFM_Time::*list;
        const char* choice;
        const char* values[8];
    };
    const Case differ[] = {
        {"month", &TFM_Time::CB_EndMonth, "Apr", {"3", "2", "0", "2", "4", "2", "0", "2"}},
        {"week", &TFM_Time::CB_EndWeek, "3rd", {"3", "2", "0", "2", "3", "3", "0", "2"}},
        {"day", &TFM_Time::CB_EndDay, "sat", {"3", "2", "0", "2", "3", "2", "6", "2"}},
        {"time", &TFM_Time::CB_EndTime, "12pm", {"3", "2", "0", "2", "3", "2", "0", "12"}},
    };
    for (const Case& c : differ) {
        SCOPED_TRACE(c.name);
        auto form = open();
        // Start and end are made identical, which must be refused before any SET.
        chooseAll({{form->CB_StartMonth, "Mar"}, {form->CB_StartWeek, "2nd"}, {form->CB_StartDay, "sun"},
                   {form->CB_StartTime, "2am"}, {form->CB_EndMonth, "Mar"}, {form->CB_EndWeek, "2nd"},
                   {form->CB_EndDay, "sun"}, {form->CB_EndTime, "2am"}});
        dialogs_->clear();
        sim_->clearJournal();
        click(form->Btn_Apply);
        expectOneBox("DST Start can not be the same with DST End.", "Warning");
        EXPECT_TRUE(sets().empty());
        EXPECT_EQ(TFM_Waiting::current(), nullptr);

        // Applies the member pointer to this form. For example, "sat" on CB_EndDay gives end day 6
        // in the expected values.
        chooseWithKeys((*form).*(c.list), QString::fromLatin1(c.choice));
        dialogs_->clear();
        click(form->Btn_Apply);
        EXPECT_TRUE(dialogs_->shown.isEmpty());
        // The refused click left no SET behind, so the journal holds only this one write.
        EXPECT_EQ(writes(), std::vector<std::string>{set(kServer + "=a:10.0.0.123 " + kZone + "=i:14 " + kDaylight +
                                                         "=i:1 " + kStatus + "=i:1" + dstAssignments(c.values))});
    }

    // Daylight saving off: the eight dates stay out, and so does the offset.
    auto form = open();
    // The box starts checked from the setup, so this click turns daylight saving off.
    click(form->CheckBox_Daylight);
    EXPECT_FALSE(form->CB_EndMonth->isEnabled());
    sim_->clearJournal();
    click(form->Btn_Apply);
    // Neither the dates nor the offset (kOffset) appear in the write.
    EXPECT_EQ(writes(), std::vector<std::string>{set(kServer + "=a:10.0.0.123 " + kZone + "=i:14 " + kDaylight +
                                                     "=i:0 " + kStatus + "=i:1")});
    EXPECT_EQ(status(*form), "Setting Success");
}

TEST_F(TimeScreen, CopyTakesThePcClock)
{
    auto form = open();
    // Clicking the box in NTP mode switches to manual mode and unlocks the lists and the Copy
    // button.
    click(form->CheckBox_NTP);  // manual mode
    chooseAll({{form->CB_Year, "2003"}, {form->CB_Month, "01"}, {form->CB_Day, "02"},
               {form->CB_Hour, "03"}, {form->CB_Minute, "04"}, {form->CB_Second, "05"}});
    click(form->Btn_Copy);
    // Copy fills the lists from the pinned PC clock, and Ed_DateTime shows it as MM/dd/yyyy
    // HH:mm:ss.
    EXPECT_EQ(form->Ed_DateTime->text(), "06/15/2011 08:05:09");

    // With the real clock the current year is in the list and chosen.
    TFM_Time::setPcClock(nullptr);
    const QDate before = QDate::currentDate();
    auto real = open();
    click(real->CheckBox_NTP);
    chooseAll({{real->CB_Year, "2003"}});
    click(real->Btn_Copy);
    const QDate after = QDate::currentDate();
    const QDate chosen = QDate::fromString(real->CB_Year->currentText() + real->CB_Month->currentText() +
                                               real->CB_Day->currentText(),
                                           "yyyyMMdd");
    EXPECT_TRUE(chosen == before || chosen == after) << real->Ed_DateTime->text().toStdString();
    // The year list ends ten years after the current year.
    EXPECT_EQ(real->CB_Year->itemText(real->CB_Year->count() - 1), QString::number(after.year() + 10));
}

// A PC clock outside the year list leaves the year unselected: the write is
// refused before anything goes out, instead of sending a date without year.
TEST_F(TimeScreen, ManualSaveWithAListUnselectedIsRefused)
{
    // A PC year of 1999 is not in the year list, so the year stays at index -1 while the month
    // still shows "12".
    TFM_Time::setPcClock([] { return QDateTime(QDate(1999, 12, 31), QTime(23, 0, 0)); });
    sim_->setValue(kStatus, 'i', "0");
    auto form = open();
    EXPECT_EQ(form->CB_Year->currentIndex(), -1);
    EXPECT_EQ(form->CB_Month->currentText(), "12");
    sim_->clearJournal();
    click(form->Btn_Apply);
    expectOneBox("Please input valid date and time!", "Warning");
    EXPECT_TRUE(sets().empty());
    EXPECT_EQ(TFM_Waiting::current(), nullptr);
    // No Save ran, so the status panel keeps its empty text.
    EXPECT_EQ(status(*form), "");
}

// The device refuses the clock (30 February) or the time settings: the note
// still goes, the form is unlocked and the result is "Setting Error".
TEST_F(TimeScreen, RefusedWriteEndsInSettingError)
{
    sim_->setValue(kStatus, 'i', "0");
    auto form = open();
    // 30 February is offered to the device, which refuses the clock write.
    chooseAll({{form->CB_Month, "02"}, {form->CB_Day, "30"}});
    NoteWatch watch;
    watchBusyNote(*form, watch);
    click(form->Btn_Apply);
    EXPECT_EQ(watch.seen, kNoteDuringBothWrites);
    EXPECT_EQ(TFM_Waiting::current(), nullptr);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(status(*form), "Setting Error");
    // The label is read again after the failed write and still shows the old date.
    EXPECT_TRUE(form->LB_CurrentTime->text().startsWith("03/15/2010")) << "the clock is unchanged";

    sim_->setValue(kStatus, 'i', "1");
    auto ntp = open();
    // Injected after opening, so the reads succeed and only the Save's zone write is refused.
    sim_->injectError(kZone, 5);
    watch.seen.clear();
    watchBusyNote(*ntp, watch);
    click(ntp->Btn_Apply);
    EXPECT_EQ(watch.seen, kNoteDuringBothWrites);
    EXPECT_EQ(TFM_Waiting::current(), nullptr);
    EXPECT_TRUE(ntp->isEnabled());
    EXPECT_EQ(status(*ntp), "Setting Error");
    EXPECT_EQ(sim_->value(kServer), "a:10.0.0.123");
}

// A refused read leaves its result line in the status bar; the rest of the
// opening still runs.
TEST_F(TimeScreen, FailedReadAtOpeningIsReported)
{
    // Injected before opening, so the fourteen-variable read fails.
    sim_->injectError(kZone, 5);
    auto form = open();
    EXPECT_TRUE(status(*form).startsWith("Get: (SNMP) Cannot perform operation, General Error!. Receive at "))
        << status(*form).toStdString();
    const std::vector<std::string> journal = sim_->journal();
    // The clock GET still runs after the failed read.
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[1], "GET v2c " + kClock);
    EXPECT_EQ(form->CB_Year->currentText(), "2011");
    // No zone was read, so no zone is selected, and with no zone the daylight box stays locked.
    EXPECT_EQ(form->CB_TimeZone->currentIndex(), -1);
    EXPECT_FALSE(form->CheckBox_Daylight->isEnabled()) << "no zone: no daylight saving";
}

}  // namespace
