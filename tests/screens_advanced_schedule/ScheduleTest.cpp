// Advanced \ Schedule against the simulated access point: the form as
// opened, the rule checks, the command each button sends, the switch written
// at the instance its walk found, and results shown only once the device
// has answered.
#include "Scheduling.h"
#include "ScreenFixture.h"
#include "VtEdit.h"
#include "VtListView.h"
#include "VtRequest.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

const std::string kRoot = "1.3.6.1.4.1.28687.10.37.40";
const std::string kApMode = kRoot + ".2.1.3.3.1.1.1.28.1";
const std::string kSsidColumn = kRoot + ".3.3.3.1.3";
const std::string kSwitchColumn = kRoot + ".3.10.1.1.1";
const std::string kSwitch = kSwitchColumn + ".0";
const std::string kCommand = kRoot + ".3.10.1.2.";
const std::string kName = kCommand + "1.0";
const std::string kDays = kCommand + "2.0";
const std::string kAllDay = kCommand + "3.0";
const std::string kStart = kCommand + "4.0";
const std::string kEnd = kCommand + "5.0";
const std::string kAction = kCommand + "7.0";
const std::string kSsidIndex = kCommand + "8.0";
const std::string kState = kCommand + "9.0";
const std::string kOver = kCommand + "10.0";
const std::string kRules = kRoot + ".3.10.2.1.1";

std::string rule(int column, int row)
{
    return kRules + "." + std::to_string(column) + "." + std::to_string(row);
}

std::string text(const std::string& t)
{
    return "s:\"" + t + "\"";
}

class ScheduleScreen : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Clears any error left injected on the action OID, the same call that ends the
        // refused-command cases, so each test starts with commands the device accepts.
        sim_->injectError(kAction, 0);
        sim_->setValue(kApMode, 'i', "1");
        // Each name goes to row k+1 of the SSID column, so list index k shows row k+1: "Primary
        // SSID" (index 0) shows "KSR-4710" and SSID2 shows "lobby".
        const char* const ssids[] = {"KSR-4710", "guest", "lobby", "staff", "s4", "s5", "s6", "s7"};
        for (int k = 0; k < 8; ++k)
            sim_->setValue(kSsidColumn + ".1." + std::to_string(k + 1), 's', ssids[k]);
        // The switch starts at instance .0 set to 1, which the form shows as "Enable";
        // TheSwitchIsWrittenWhereTheDeviceKeepsIt moves it elsewhere and puts it back here.
        sim_->setValue(kSwitch, 'i', "1");
        // The rule table is emptied before the two rows are written, so only rows 1 and 2 hold
        // rules and the form lists exactly two.
        sim_->control("table empty " + kRules);
        // Row 1 is enabled; row 2 is disabled and overnight. The rule list shows these as its
        // check box and the "+" after the time frame.
        setRule(1, "office", "Mon,Tue,Wed,Thu,Fri", "08:00-17:00", 3, "staff", true, false);
        setRule(2, "night", "All Week", "22:00-06:00", 1, "guest", false, true);
        // Drops the setup writes so that journal checks and sets() see only what the form sends.
        sim_->clearJournal();
    }

    void TearDown() override
    {
        // sim_ is used from static members, so the simulator outlives each test; the timeout cap
        // and silence that ASilentDeviceEndsTheWalkWithGetFail sets are reset here for the tests
        // after it.
        VtSetTimeoutCapForTests(0);
        sim_->setSilent(false);
        ScreenTest::TearDown();
    }

    // Writes one rule row column by column: 2 name, 3 days text, 4 time frame, 6 SSID index, 7
    // SSID name, 8 the enabled state behind the list check box, 9 overnight.
    static void setRule(int row, const std::string& name, const std::string& days, const std::string& frame,
                        int ssid, const std::string& ssidName, bool enabled, bool overnight)
    {
        sim_->setValue(rule(2, row), 's', name);
        sim_->setValue(rule(3, row), 's', days);
        sim_->setValue(rule(4, row), 's', frame);
        sim_->setValue(rule(5, row), 'i', "1");
        sim_->setValue(rule(6, row), 'i', std::to_string(ssid));
        sim_->setValue(rule(7, row), 's', ssidName);
        sim_->setValue(rule(8, row), 'i', enabled ? "1" : "0");
        sim_->setValue(rule(9, row), 'i', overnight ? "1" : "0");
    }

    // Panel 0 of the status bar carries every result the tests wait on, such as "Get OK!", "Save
    // Fail!" or "Delete OK!".
    static QString status(const TFM_Scheduling& form) { return form.StatusBar->panelText(0); }

    // Opens the screen and waits for the rule list.
    std::unique_ptr<TFM_Scheduling> open()
    {
        auto form = std::make_unique<TFM_Scheduling>();
        showActive(form.get());
        EXPECT_TRUE(waitUntil([&] { return status(*form) == "Get OK!"; }));
        // Clears after the opening reads and any boxes they raised, so a test's sets() and dialog
        // checks count only what its own clicks cause.
        sim_->clearJournal();
        dialogs_->clear();
        return form;
    }

    // Waits until the command and the walk that follows it are answered,
    // then tells whether the status shows `text`.
    static bool shows(const TFM_Scheduling& form, const char* text)
    {
        // Both requests must be idle, because the status text may already read as the command's
        // result while the follow-up rule walk is still running and changing the list.
        return waitUntil([&] { return !form.CommandRequest->Busy && !form.RuleListRequest->Busy; }) &&
               status(form) == text;
    }

    // Clicks entry `row` of the rule list on its name, beside its check box.
    static void clickEntry(TFM_Scheduling& form, int row)
    {
        VtListView* list = form.User_ListView;
        const QRect cell = list->visualRect(list->model()->index(row, TFM_Scheduling::EntryName));
        // The click lands a quarter of the cell width right of the centre so that it hits the name
        // text and not the check box, which would toggle the rule instead of selecting it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center() + QPoint(cell.width() / 4, 0));
        // An ASSERT in a void helper returns only from the helper, so the calling test goes on
        // even when the row was not selected.
        ASSERT_EQ(list->selectedRow(), row);
    }

    // The defaults describe a rule the form accepts: SSID5 (which has no rule yet), Mon only (mask
    // 2) and 09:00 to 18:00. Cases change only the fields they test.
    struct Rule {
        const char* ssid = "SSID5";
        const char* name = "guest hours";
        // Pointers to members let one Rule be applied to any form instance; fill clicks each box
        // once, so the days must start unticked.
        std::vector<QCheckBox* TFM_Scheduling::*> days = {&TFM_Scheduling::CheckBox_Mon};
        const char* start[2] = {"09", "00"};
        const char* end[2] = {"18", "00"};
        bool overnight = false;
    };

    // Fills the rule boxes as a user does.
    static void fill(TFM_Scheduling& form, const Rule& r)
    {
        choose(form.Cbox_SchIndex, QString::fromLatin1(r.ssid));
        typeInto(form.Ed_ScheduleName, QString::fromUtf8(r.name));
        for (QCheckBox* TFM_Scheduling::*day : r.days)
            click(form.*day);
        typeInto(form.Ed_StartHour, QLatin1String(r.start[0]));
        typeInto(form.Ed_StartMinute, QLatin1String(r.start[1]));
        typeInto(form.Ed_EndHour, QLatin1String(r.end[0]));
        typeInto(form.Ed_EndMinute, QLatin1String(r.end[1]));
        if (r.overnight)
            click(form.chk_Over);
    }

    // The command SET of an add with times.
    static std::string addSet(const std::string& name, const std::string& days, const std::string& start,
                              const std::string& end, int ssid, bool overnight)
    {
        // The add always sends all-day 0 and state 1, and kAction comes last, so the test named
        // for it fails if the action moves earlier in the SET.
        return setLine({{kName, text(name)},
                        {kDays, "i:" + days},
                        {kAllDay, "i:0"},
                        {kStart, text(start)},
                        {kEnd, text(end)},
                        {kSsidIndex, "i:" + std::to_string(ssid)},
                        {kState, "i:1"},
                        {kOver, overnight ? "i:1" : "i:0"},
                        {kAction, "i:1"}});
    }
};

TEST_F(ScheduleScreen, OpensWithTheSwitchTheSsidAndTheRuleList)
{
    // The form is opened without open() so that the journal still holds the opening reads checked
    // at the end of this test.
    auto form = std::make_unique<TFM_Scheduling>();
    showActive(form.get());
    ASSERT_TRUE(waitUntil([&] { return status(*form) == "Get OK!"; }));

    EXPECT_EQ(form->windowTitle(), "Advanced \\ Schedule");
    EXPECT_EQ(form->PageControl1->tabText(0), "Wireless Schedule Setting");
    EXPECT_EQ(form->GroupBox1->title(), "Add Schedule Rule");
    EXPECT_EQ(form->GroupBox2->title(), "Schedule Rule List");
    EXPECT_EQ(form->lbl_overshow->text(), "+: To the end time of the next day overnight. ");
    struct Caption {
        QWidget* field;
        const char* caption;
    };
    // Each field's label text is compared verbatim, including trailing spaces, through the label
    // that names it as buddy.
    for (const Caption& c : {Caption{form->CBox_ScheduleStatus, "Wrieless Schedule"},
                             Caption{form->Cbox_SchIndex, "Index"}, Caption{form->Ed_SchSsid, "SSID"},
                             Caption{form->Ed_ScheduleName, "Name"}, Caption{form->RB_Week, "Day(s)"},
                             Caption{form->Ed_StartHour, "Start Time"}, Caption{form->Ed_EndHour, "End Time "}})
        EXPECT_EQ(buddyCaption(form.get(), c.field), c.caption) << c.caption;
    EXPECT_EQ(form->RB_Week->text(), "All Week ");
    EXPECT_EQ(form->RB_Day->text(), "Select Day(s)");
    EXPECT_EQ(form->CheckBox_AllDay->text(), "All Day(s) - 24hrs");
    EXPECT_EQ(form->chk_Over->text(), "Overnight");
    EXPECT_EQ(form->Btn_Del->text(), "Delete");
    EXPECT_EQ(form->Btn_Apply->text(), "Save");
    ASSERT_EQ(form->User_ListView->columnCount(), 6);
    QStringList columns;
    for (int c = 0; c < 6; ++c)
        columns << form->User_ListView->columnCaption(c);
    EXPECT_EQ(columns, (QStringList{"Name", "SSID Index", "SSID ", "Days", "Time Frame", "Wireless"}));
    EXPECT_EQ(form->User_ListView->columnWidth(0), 100);
    EXPECT_EQ(form->User_ListView->columnWidth(4), 100);
    expectTabOrderAndFixedSize(form.get(), {form->CBox_ScheduleStatus, form->Cbox_SchIndex, form->Ed_ScheduleName});

    EXPECT_EQ(items(form->CBox_ScheduleStatus), (QStringList{"Disable", "Enable"}));
    EXPECT_EQ(form->CBox_ScheduleStatus->currentText(), "Enable");
    EXPECT_EQ(items(form->Cbox_SchIndex),
              (QStringList{"Primary SSID", "SSID1", "SSID2", "SSID3", "SSID4", "SSID5", "SSID6", "SSID7"}));
    EXPECT_EQ(form->Cbox_SchIndex->currentText(), "Primary SSID");
    EXPECT_EQ(form->Ed_SchSsid->text(), "KSR-4710");
    EXPECT_FALSE(form->Ed_SchSsid->isEnabled());
    EXPECT_TRUE(form->Ed_ScheduleName->text().isEmpty());
    // The SSID list has one row for each of the eight SSID names written in SetUp.
    EXPECT_EQ(form->LV_SSID->rowCount(), 8);

    // Free rows are not listed; "+" marks an overnight time frame.
    ASSERT_EQ(form->User_ListView->rowCount(), 2);
    EXPECT_EQ(form->User_ListView->rowCells(0),
              (QStringList{"office", "SSID3", "staff", "Mon,Tue,Wed,Thu,Fri", "08:00-17:00", "on"}));
    EXPECT_EQ(form->User_ListView->rowCells(1), (QStringList{"night", "SSID1", "guest", "All Week", "22:00-06:00+", "on"}));
    EXPECT_TRUE(form->User_ListView->isChecked(0));
    EXPECT_FALSE(form->User_ListView->isChecked(1));
    // This list has eight rows while the rule list shows only the two rules that are in use.
    EXPECT_EQ(form->Schedule_ListView->rowCount(), 8);
    EXPECT_EQ(form->RuleCount, 2);
    EXPECT_EQ(form->EntryMode, TFM_Scheduling::EntryNew);
    for (QWidget* w : {static_cast<QWidget*>(form->Btn_Add), static_cast<QWidget*>(form->Btn_Clear),
                       static_cast<QWidget*>(form->Btn_Apply), static_cast<QWidget*>(form->Ed_ScheduleName)})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(form->Btn_Del->isEnabled());

    // The reads in their order: AP mode, the two walks without keys from
    // their column OIDs, then the rule list.
    const std::vector<std::string> journal = sim_->journal();
    // Returns journal.size() when the line is absent, so a missing walk makes the later EXPECT_LT
    // checks fail.
    auto firstAt = [&](const std::string& line) {
        return std::find(journal.begin(), journal.end(), line) - journal.begin();
    };
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal[0], getLine({kApMode}));
    const auto ssidWalk = firstAt("GETNEXT v2c " + kSsidColumn);
    const auto switchWalk = firstAt("GETNEXT v2c " + kSwitchColumn);
    // A prefix test: the rule walk must start from column 2 itself, and the space after ".2" keeps
    // OIDs deeper under that column from matching.
    const auto ruleWalk = std::find_if(journal.begin(), journal.end(), [](const std::string& line) {
                              return line.rfind("GETNEXT v2c " + kRules + ".2 ", 0) == 0;
                          }) - journal.begin();
    EXPECT_EQ(ssidWalk, 1);
    EXPECT_LT(ssidWalk, switchWalk);
    EXPECT_LT(switchWalk, ruleWalk);
    // Fails when no line starts the rule walk, because ruleWalk then equals the journal size.
    EXPECT_LT(ruleWalk, static_cast<long>(journal.size()));
}

TEST_F(ScheduleScreen, TheSwitchLocksTheRuleControls)
{
    // With the switch read as 0, every rule control is locked, while Apply and the status box stay
    // usable so the user can turn the schedule back on.
    sim_->setValue(kSwitch, 'i', "0");
    auto form = open();
    for (QWidget* w : std::initializer_list<QWidget*>{form->Cbox_SchIndex, form->Ed_ScheduleName, form->RB_Week,
                                                      form->CheckBox_Sun, form->CheckBox_AllDay, form->Ed_StartHour,
                                                      form->chk_Over, form->Btn_Add, form->Btn_Clear, form->Btn_Del,
                                                      form->User_ListView})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(form->Btn_Apply->isEnabled());
    EXPECT_TRUE(form->CBox_ScheduleStatus->isEnabled());

    // Choosing "Enable" unlocks the rule controls at once, before anything is sent; Delete stays
    // locked because no rule is selected.
    choose(form->CBox_ScheduleStatus, "Enable");
    for (QWidget* w : std::initializer_list<QWidget*>{form->Cbox_SchIndex, form->Ed_ScheduleName, form->CheckBox_Sun,
                                                      form->Btn_Add, form->Btn_Clear, form->User_ListView})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(form->Btn_Del->isEnabled());
    EXPECT_FALSE(form->Ed_SchSsid->isEnabled());
    EXPECT_EQ(form->Ed_SchSsid->text(), "KSR-4710");
}

TEST_F(ScheduleScreen, AWirelessClientCannotSwitchTheSchedule)
{
    // AP mode 4 locks the switch box but leaves it showing the value read from the device; SetUp
    // uses mode 1, where the box is usable.
    sim_->setValue(kApMode, 'i', "4");
    auto form = open();
    EXPECT_FALSE(form->CBox_ScheduleStatus->isEnabled());
    EXPECT_EQ(form->CBox_ScheduleStatus->currentText(), "Enable");
}

TEST_F(ScheduleScreen, RuleChecksRefuseInTheirOrderAndSendNothing)
{
    struct Case {
        const char* what;
        Rule rule;
        bool allDays = true;  // false: no day ticked
        const char* message;
        const char* caption;
    };
    // SSID3 already has the rule "office", so the form refuses a second rule for it before any
    // other check.
    Rule taken;
    taken.ssid = "SSID3";
    Rule empty;
    empty.name = "";
    Rule blank;
    blank.name = " lunch";
    Rule accented;
    // Bytes outside ASCII, read as UTF-8 by fill, which the name check refuses.
    accented.name = "caf\xC3\xA9";
    Rule noTime;
    noTime.end[1] = "";
    Rule hour24;
    hour24.start[0] = "24";
    Rule minute60;
    minute60.end[1] = "60";
    Rule overnightNeeded;
    overnightNeeded.start[0] = "22";
    overnightNeeded.end[0] = "06";
    Rule notOvernight;
    notOvernight.start[0] = "08";
    notOvernight.end[0] = "17";
    notOvernight.overnight = true;
    // Listed in the order the form checks them; each Rule fails only its own check, so a case
    // passes only if the earlier checks pass and its own check refuses.
    const Case cases[] = {
        {"SSID with a rule", taken, true, "The SSID has been exist already.", "Warning"},
        {"empty name", empty, true, "The Name field can not be blank.", "Warning"},
        {"blank first", blank, true, "The first character can't be blank.", "Error"},
        {"accented", accented, true, "There are some invalid characters in the Name field.Please check it.",
         "Warning"},
        {"no day", Rule{}, false, "Please Select Day(s)", "Warning"},
        {"empty minute", noTime, true, "Invalid Time Range!", "Warning"},
        {"hour 24", hour24, true, "Invalid Hour!", "Warning"},
        {"minute 60", minute60, true, "Invalid Minute!", "Warning"},
        {"22:00 to 06:00", overnightNeeded, true,
         "End time must be larger than Start time if you don't choose over night!", "Warning"},
        {"08:00 to 17:00 overnight", notOvernight, true,
         "Start time must be larger than end time if you choose over night!", "Warning"},
    };
    auto form = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clear resets the boxes so the clicks in fill toggle the days and Overnight from
        // unticked.
        click(form->Btn_Clear);
        Rule r = c.rule;
        if (!c.allDays)
            r.days.clear();
        fill(*form, r);
        // Drops any box raised while filling, so expectOneBox sees only the refusal from Add.
        dialogs_->clear();
        click(form->Btn_Add);
        expectOneBox(c.message, c.caption);
        EXPECT_TRUE(sets().empty());
    }
    // The boxes that failed are focused for retyping.
    click(form->Btn_Clear);
    fill(*form, hour24);
    click(form->Btn_Add);
    EXPECT_TRUE(form->Ed_StartHour->hasFocus());
    EXPECT_EQ(form->Ed_StartHour->selectedText(), "24");
}

TEST_F(ScheduleScreen, AddSendsOneCommandWithPaddedTimesAndTheActionLast)
{
    auto form = open();
    Rule r;
    r.ssid = "SSID2";
    r.name = "lobby";
    r.days = {&TFM_Scheduling::CheckBox_Mon, &TFM_Scheduling::CheckBox_Tue, &TFM_Scheduling::CheckBox_Wed,
              &TFM_Scheduling::CheckBox_Thu, &TFM_Scheduling::CheckBox_Fri};
    // One-digit entries: "8" and "5" are padded to "08:05" in the command and in the listed time
    // frame.
    r.start[0] = "8";
    r.start[1] = "5";
    r.end[0] = "17";
    r.end[1] = "30";
    fill(*form, r);
    // Choosing SSID2 shows row 3 of the SSID column in the locked SSID box.
    EXPECT_EQ(form->Ed_SchSsid->text(), "lobby");
    click(form->Btn_Add);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    // Read right after the click: the success text must wait for the device's answer, which
    // shows() waits for.
    EXPECT_NE(status(*form), "Save OK!") << "not before the device answered";
    ASSERT_TRUE(shows(*form, "Save OK!"));
    // Mon through Fri give mask 2+4+8+16+32 = 62, with Sun as 1 and Sat as 64, as the every-day
    // case (127) and Mon alone (2) confirm.
    EXPECT_EQ(sets(), (std::vector<std::string>{addSet("lobby", "62", "08:05", "17:30", 2, false)}));
    ASSERT_EQ(form->User_ListView->rowCount(), 3);
    EXPECT_EQ(form->User_ListView->rowCells(2),
              (QStringList{"lobby", "SSID2", "lobby", "Mon,Tue,Wed,Thu,Fri", "08:05-17:30", "on"}));
    EXPECT_TRUE(form->User_ListView->isChecked(2));
    // Cleared for the next rule.
    EXPECT_TRUE(form->Ed_ScheduleName->text().isEmpty());
    EXPECT_EQ(form->Cbox_SchIndex->currentIndex(), 0);
}

TEST_F(ScheduleScreen, DaysGoOutAsAMaskAndAllDayWithoutTimes)
{
    auto form = open();
    Rule everyDay;
    everyDay.ssid = "SSID4";
    everyDay.name = "week";
    everyDay.days = {&TFM_Scheduling::CheckBox_Sun, &TFM_Scheduling::CheckBox_Mon, &TFM_Scheduling::CheckBox_Tue,
                     &TFM_Scheduling::CheckBox_Wed, &TFM_Scheduling::CheckBox_Thu, &TFM_Scheduling::CheckBox_Fri,
                     &TFM_Scheduling::CheckBox_Sat};
    fill(*form, everyDay);
    click(form->Btn_Add);
    ASSERT_TRUE(shows(*form, "Save OK!"));
    // All seven days give 1+2+4+8+16+32+64 = 127.
    EXPECT_EQ(sets(), (std::vector<std::string>{addSet("week", "127", "09:00", "18:00", 4, false)}));

    // "All Week " ticks and locks the days and sends 0; all day locks the
    // times and sends none.
    sim_->clearJournal();
    choose(form->Cbox_SchIndex, "SSID6");
    typeInto(form->Ed_ScheduleName, "always");
    click(form->RB_Week);
    for (QCheckBox* day : {form->CheckBox_Sun, form->CheckBox_Sat}) {
        EXPECT_TRUE(day->isChecked());
        EXPECT_FALSE(day->isEnabled());
    }
    typeInto(form->Ed_StartHour, "7");
    // Overnight and the typed hour are set first to show that ticking all day clears and locks
    // them, so the command carries over 0 and no times.
    click(form->chk_Over);
    click(form->CheckBox_AllDay);
    EXPECT_TRUE(form->Ed_StartHour->text().isEmpty());
    EXPECT_FALSE(form->Ed_StartHour->isEnabled());
    EXPECT_FALSE(form->chk_Over->isEnabled());
    click(form->Btn_Add);
    ASSERT_TRUE(shows(*form, "Save OK!"));
    // Start and end are left out of the command, and the days go as 0 because "All Week" was
    // chosen.
    EXPECT_EQ(sets(), (std::vector<std::string>{setLine({{kName, text("always")},
                                                         {kDays, "i:0"},
                                                         {kAllDay, "i:1"},
                                                         {kSsidIndex, "i:6"},
                                                         {kState, "i:1"},
                                                         {kOver, "i:0"},
                                                         {kAction, "i:1"}})}));
    ASSERT_EQ(form->User_ListView->rowCount(), 4);
    EXPECT_EQ(form->User_ListView->cell(3, TFM_Scheduling::EntryDays), "All Week");
    EXPECT_EQ(form->User_ListView->cell(3, TFM_Scheduling::EntryTimeFrame), "All Day(s)");
    // Clear gives the days and the times back.
    EXPECT_TRUE(form->RB_Day->isChecked());
    EXPECT_TRUE(form->CheckBox_Sun->isEnabled());
    EXPECT_FALSE(form->CheckBox_Sun->isChecked());
    EXPECT_TRUE(form->Ed_StartHour->isEnabled());
}

TEST_F(ScheduleScreen, AnOvernightRuleIsListedWithAPlus)
{
    auto form = open();
    Rule r;
    r.ssid = "Primary SSID";
    r.name = "late";
    r.start[0] = "22";
    r.end[0] = "06";
    r.overnight = true;
    fill(*form, r);
    click(form->Btn_Add);
    ASSERT_TRUE(shows(*form, "Save OK!"));
    // Primary SSID goes out as index 0, and the default Mon gives mask 2.
    EXPECT_EQ(sets(), (std::vector<std::string>{addSet("late", "2", "22:00", "06:00", 0, true)}));
    ASSERT_EQ(form->User_ListView->rowCount(), 3);
    EXPECT_EQ(form->User_ListView->rowCells(2), (QStringList{"late", "Primary SSID", "KSR-4710", "Mon", "22:00-06:00+", "on"}));
}

TEST_F(ScheduleScreen, ClickingARuleShowsItAndEditingDeletesItFirst)
{
    auto form = open();
    clickEntry(*form, 0);
    EXPECT_EQ(form->EntryMode, TFM_Scheduling::EntryListed);
    EXPECT_EQ(form->Ed_ScheduleName->text(), "office");
    EXPECT_EQ(form->Ed_DeleteName->text(), "office");
    EXPECT_EQ(form->Cbox_SchIndex->currentText(), "SSID3");
    // The SSID index is kept apart from the combo text; the edit's "del" command below sends it.
    EXPECT_EQ(form->SelectedSsidIndex, 3);
    EXPECT_EQ(form->Ed_SchSsid->text(), "staff");
    EXPECT_FALSE(form->Ed_SchSsid->isEnabled());
    EXPECT_TRUE(form->RB_Day->isChecked());
    EXPECT_FALSE(form->CheckBox_Sun->isChecked());
    EXPECT_TRUE(form->CheckBox_Mon->isChecked());
    EXPECT_TRUE(form->CheckBox_Fri->isChecked());
    EXPECT_FALSE(form->CheckBox_AllDay->isChecked());
    EXPECT_EQ(form->Ed_StartHour->text(), "08");
    EXPECT_EQ(form->Ed_StartMinute->text(), "00");
    EXPECT_EQ(form->Ed_EndHour->text(), "17");
    EXPECT_EQ(form->Ed_EndMinute->text(), "00");
    EXPECT_TRUE(form->Btn_Del->isEnabled());

    // The overnight rule: every day, "+" not part of the times.
    clickEntry(*form, 1);
    EXPECT_TRUE(form->RB_Week->isChecked());
    EXPECT_TRUE(form->CheckBox_Sat->isChecked());
    EXPECT_TRUE(form->chk_Over->isChecked());
    EXPECT_EQ(form->Ed_EndHour->text(), "06");

    // Editing the first rule (SSID3 has a rule: its own) sends a "del" that
    // names the listed rule, then the add.
    clickEntry(*form, 0);
    // Editing keeps the rule's own SSID3; the taken-SSID check does not refuse here because the
    // only rule on it is the listed one being edited.
    typeInto(form->Ed_ScheduleName, "office2");
    typeInto(form->Ed_EndHour, "18");
    click(form->Btn_Add);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    ASSERT_TRUE(shows(*form, "Save OK!"));
    // The "del" from an edit carries only the name, SSID index, overnight flag and action 0,
    // unlike the Delete button's command, and it comes before the add in the journal.
    EXPECT_EQ(sets(), (std::vector<std::string>{setLine({{kName, text("office")},
                                                         {kSsidIndex, "i:3"},
                                                         {kOver, "i:0"},
                                                         {kAction, "i:0"}}),
                                                addSet("office2", "62", "08:00", "18:00", 3, false)}));
    // The list comes from the walk after the command: "office" is gone and "office2" follows
    // "night".
    ASSERT_EQ(form->User_ListView->rowCount(), 2);
    EXPECT_EQ(form->User_ListView->rowCells(0).mid(0, 5),
              (QStringList{"night", "SSID1", "guest", "All Week", "22:00-06:00+"}));
    EXPECT_EQ(form->User_ListView->rowCells(1).mid(0, 5),
              (QStringList{"office2", "SSID3", "staff", "Mon,Tue,Wed,Thu,Fri", "08:00-18:00"}));
}

TEST_F(ScheduleScreen, DeleteAsksAndSendsTheDelCommand)
{
    auto form = open();
    clickEntry(*form, 0);
    // Refusing sends nothing but still clears the selection, so the entry is clicked again below.
    dialogs_->confirmAnswers = {false};
    click(form->Btn_Del);
    ASSERT_EQ(dialogs_->shown.size(), 1);
    EXPECT_EQ(dialogs_->shown[0].kind, "confirm");
    EXPECT_EQ(dialogs_->shown[0].caption, "Warning");
    EXPECT_EQ(dialogs_->shown[0].text, "Are you sure that you want to delete this entry?");
    EXPECT_TRUE(sets().empty());
    EXPECT_EQ(form->User_ListView->selectedRow(), -1) << "cleared either way";

    clickEntry(*form, 0);
    click(form->Btn_Del);
    EXPECT_NE(status(*form), "Delete OK!") << "not before the device answered";
    ASSERT_TRUE(shows(*form, "Delete OK!"));
    // The Delete button's command repeats the listed rule's days, times and SSID with state 0 and
    // action 0.
    EXPECT_EQ(sets(), (std::vector<std::string>{setLine({{kName, text("office")},
                                                         {kDays, "i:62"},
                                                         {kStart, text("08:00")},
                                                         {kEnd, text("17:00")},
                                                         {kSsidIndex, "i:3"},
                                                         {kState, "i:0"},
                                                         {kOver, "i:0"},
                                                         {kAction, "i:0"}})}));
    ASSERT_EQ(form->User_ListView->rowCount(), 1);
    EXPECT_EQ(form->User_ListView->cell(0, 0), "night");
}

TEST_F(ScheduleScreen, RefusedCommandsShowSaveFailAndNoSuccess)
{
    auto form = open();
    sim_->injectError(kAction, 5);
    fill(*form, Rule{});
    click(form->Btn_Add);
    EXPECT_TRUE(shows(*form, "Save Fail!"));
    EXPECT_EQ(form->User_ListView->rowCount(), 2);

    form = open();
    clickEntry(*form, 1);
    click(form->Btn_Del);
    EXPECT_TRUE(shows(*form, "Save Fail!"));
    EXPECT_EQ(form->User_ListView->rowCount(), 2);
    sim_->injectError(kAction, 0);

    // The device's own refusal of a second rule for an SSID, which the form
    // has not seen listed.
    form = open();
    // Changed on the device after the form listed row 2 as SSID1, so the form's own check passes
    // and only the device refuses the second SSID5 rule.
    sim_->setValue(rule(6, 2), 'i', "5");
    fill(*form, Rule{});
    click(form->Btn_Add);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    EXPECT_TRUE(shows(*form, "Save Fail!"));
}

TEST_F(ScheduleScreen, SaveWritesTheSwitchAtItsInstanceAndTheListedStatesOnly)
{
    sim_->setValue(rule(8, 2), 'i', "1");
    auto form = open();
    ASSERT_TRUE(form->User_ListView->isChecked(1));
    clickEntry(*form, 0);
    // Space toggles the check box of the selected row, turning off rule 1 only in the form.
    QTest::keyClick(form->User_ListView, Qt::Key_Space);
    ASSERT_FALSE(form->User_ListView->isChecked(0));
    click(form->Btn_Apply);
    // Apply first writes the switch, then one SET with column 8 for every listed row. These lines
    // are in the journal when the click returns, before the answer that shows() waits for.
    EXPECT_EQ(sets(), (std::vector<std::string>{setLine({{kSwitch, "i:1"}}),
                                                setLine({{rule(8, 1), "i:0"}, {rule(8, 2), "i:1"}})}));
    ASSERT_TRUE(shows(*form, "Save OK!"));
    EXPECT_EQ(sim_->value(rule(8, 1)), "i:0");
    ASSERT_EQ(form->User_ListView->rowCount(), 2);
    EXPECT_FALSE(form->User_ListView->isChecked(0));
    EXPECT_TRUE(form->User_ListView->isChecked(1));

    // Switched off: the switch alone.
    sim_->clearJournal();
    choose(form->CBox_ScheduleStatus, "Disable");
    click(form->Btn_Apply);
    EXPECT_EQ(sets(), (std::vector<std::string>{setLine({{kSwitch, "i:0"}})}));
    // Read without waiting; Disable sends only the switch and no rule states.
    EXPECT_EQ(status(*form), "Save OK!");
    EXPECT_EQ(sim_->value(kSwitch), "i:0");
}

TEST_F(ScheduleScreen, TheSwitchIsWrittenWhereTheDeviceKeepsIt)
{
    // A device that keeps its switch at another instance than .0.
    sim_->control("unset " + kSwitch);
    // The switch walk finds this instance instead of .0, and Apply must write the value there.
    sim_->setValue(kSwitchColumn + ".5", 'i', "1");
    auto form = open();
    choose(form->CBox_ScheduleStatus, "Disable");
    click(form->Btn_Apply);
    EXPECT_EQ(sets(), (std::vector<std::string>{setLine({{kSwitchColumn + ".5", "i:0"}})}));
    EXPECT_EQ(status(*form), "Save OK!");
    // The form is destroyed before the device is changed back to the single .0 switch SetUp
    // expects.
    form.reset();
    sim_->control("unset " + kSwitchColumn + ".5");
    sim_->setValue(kSwitch, 'i', "1");
}

TEST_F(ScheduleScreen, ASilentDeviceEndsTheWalkWithGetFail)
{
    // The cap keeps each unanswered request short, so the walk can fail within the longer wait
    // below.
    VtSetTimeoutCapForTests(20);
    sim_->setSilent(true);
    auto form = std::make_unique<TFM_Scheduling>();
    showActive(form.get());
    EXPECT_TRUE(waitUntil([&] { return status(*form) == "Get Fail!"; }, 10000));
    EXPECT_EQ(form->User_ListView->rowCount(), 0);
    // Nothing was found to write the switch to.
    click(form->Btn_Apply);
    EXPECT_EQ(status(*form), "Save Fail!");
}

}  // namespace
