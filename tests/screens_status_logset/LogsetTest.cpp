// Status \ Log \  Log Settings against the simulated access point: the form
// as loaded, the notification and service rules, every input check of
// "Save" with nothing written when one refuses, exactly what "Save" writes
// with notification on and off, and the temporary write of a mail service
// that leaves the device's stored service alone.
#include "Logset.h"
#include "ScreenFixture.h"
#include "VtEdit.h"
#include "VtListView.h"
#include "VtRequest.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Drives the Log Settings form against the shared simulator. SetUp presets the log and mail
// variables and clears the journal, and each test opens a fresh form, types, clicks and compares
// the journal's GET and SET lines with strings built by the helpers below. logVar and mailVar
// build the identifiers; set and oids build journal lines in the simulator's text form.
// StoredMailService on the form is the service index last read from or written to the device, and
// the tests check when it changes. Several tests rely on a refused check leaving the journal
// empty.
const std::string kRoot = "1.3.6.1.4.1.28687.10.37.40";
// Builds a scalar under kRoot; for example, logVar(3) is kRoot + ".5.4.3.0".
std::string logVar(int n) { return kRoot + ".5.4." + std::to_string(n) + ".0"; }
// Builds a column with instance .1 under kRoot + ".5.4.11.1.1"; for example, mailVar(12) ends in
// ".5.4.11.1.1.12.1".
std::string mailVar(int column) { return kRoot + ".5.4.11.1.1." + std::to_string(column) + ".1"; }
const std::string kSystem = logVar(1), kWireless = logVar(2), kNotice = logVar(3), kRemote = logVar(8),
                  kLogServer = logVar(9);
const std::string kStatus = mailVar(2), kFrom = mailVar(3), kTo = mailVar(4), kMailServer = mailVar(5),
                  kAuth = mailVar(6), kPassword = mailVar(7), kSchedule = mailVar(9), kPort = mailVar(10),
                  kSsl = mailVar(11), kService = mailVar(12), kUser = mailVar(13);

// A SET journal line. Assignments take the form oid=type:value, with string values quoted.
std::string set(const std::string& assignments) { return "SET v2c " + assignments; }

// Prefixes each OID with a blank, so "GET v2c" + oids({a, b}) gives "GET v2c a b". An empty list
// gives an empty string.
std::string oids(std::initializer_list<std::string> list)
{
    std::string out;
    for (const std::string& o : list)
        out += " " + o;
    return out;
}

class LogSettingsScreen : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Lifts any error left on these three variables by an earlier test; for example, the
        // refused-write test injects code 5 on kStatus.
        for (const std::string& oid : {kStatus, kUser, kLogServer})
            sim_->injectError(oid, 0);
        // System and wireless events logged, no remote server; notification
        // on through the device's own SMTP server.
        sim_->setValue(kSystem, 'i', "1");
        sim_->setValue(kWireless, 'i', "1");
        sim_->setValue(kNotice, 'i', "0");
        sim_->setValue(kRemote, 'i', "0");
        sim_->setValue(kLogServer, 'a', "0.0.0.0");
        sim_->setValue(kService, 'i', "1");
        sim_->setValue(kStatus, 'i', "1");
        sim_->setValue(kFrom, 's', "ap@example.com");
        sim_->setValue(kTo, 's', "admin@example.com");
        sim_->setValue(kMailServer, 'a', "192.168.0.25");
        sim_->setValue(kAuth, 'i', "1");
        sim_->setValue(kPassword, 's', "secret");
        sim_->setValue(kPort, 'i', "25");
        sim_->setValue(kSsl, 'i', "0");
        sim_->setValue(kUser, 's', "mailer");
        sim_->setValue(kSchedule, 's', "12");
        // Starts each test with an empty journal, so the expected request lists contain only what
        // the form sends.
        sim_->clearJournal();
    }

    std::unique_ptr<TLogSetForm> open()
    {
        auto form = std::make_unique<TLogSetForm>();
        showActive(form.get());
        return form;
    }

    static QString status(const TLogSetForm& form) { return form.StatusBar->simpleText(); }

    // Compares each widget's enabled state and names the widget on failure.
    static void expectEnabled(std::initializer_list<QWidget*> widgets, bool enabled)
    {
        for (QWidget* w : widgets)
            EXPECT_EQ(w->isEnabled(), enabled) << w->objectName().toStdString();
    }

    // The SET of the log request as "Save" sends it.
    static std::string logSet(const char* server, int remote)
    {
        return set(kSystem + "=i:1 " + kWireless + "=i:1 " + kNotice + "=i:0 " + kLogServer + "=a:" + server + " " +
                   kRemote + "=i:" + std::to_string(remote));
    }
};

TEST_F(LogSettingsScreen, OpensWithTheDeviceSettings)
{
    auto form = open();
    EXPECT_EQ(form->windowTitle(), "Status \\ Log \\  Log Settings");
    EXPECT_EQ(form->GB_Log->title(), "Log Settings");
    EXPECT_EQ(form->GB_Email->title(), "Email Notification ");
    EXPECT_EQ(form->GB_Schedule->title(), "Email Log Schdule");

    // Log, mail user, schedule, mail, mail service: one blocking read each.
    EXPECT_EQ(sim_->journal(),
              (std::vector<std::string>{"GET v2c" + oids({kSystem, kWireless, kNotice, kLogServer, kRemote}),
                                        "GET v2c " + kUser, "GET v2c " + kSchedule,
                                        "GET v2c" + oids({kService, kStatus, kFrom, kTo, kMailServer, kPassword,
                                                          kPort, kAuth, kSsl}),
                                        "GET v2c " + kService}));

    EXPECT_EQ(form->Ed_LogServerIp->text(), "") << "0.0.0.0 shows empty";
    EXPECT_TRUE(form->CheckBox_System->isChecked());
    EXPECT_TRUE(form->CheckBox_Wireless->isChecked());
    EXPECT_FALSE(form->CheckBox_Notice->isChecked());
    EXPECT_TRUE(form->CheckBox_EMNotifca->isChecked());
    EXPECT_EQ(form->CB_OutServer->currentText(), "Internal");
    // Service 1 read from the device becomes the stored index ServiceInternal and selects
    // "Internal".
    EXPECT_EQ(form->StoredMailService, TLogSetForm::ServiceInternal);
    EXPECT_EQ(form->Ed_MailServerIp->text(), "192.168.0.25");
    EXPECT_EQ(form->Ed_SntpPort->text(), "25");
    EXPECT_EQ(form->Edt_FEail->text(), "ap@example.com");
    EXPECT_EQ(form->Ed_TMail->text(), "admin@example.com");
    EXPECT_EQ(form->Ed_UserName->text(), "mailer");
    EXPECT_EQ(form->Ed_Password->text(), "secret");
    // The confirmation box starts out holding the stored password, so an untouched pair passes the
    // match check on Save.
    EXPECT_EQ(form->Ed_Conpass->text(), "secret");
    EXPECT_EQ(form->Ed_Password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form->Ed_Conpass->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(form->Cbk_Auth->isChecked());
    EXPECT_FALSE(form->Cbk_SSL->isChecked());
    EXPECT_EQ(form->CB_Schedule->currentText(), "12");
    expectEnabled({form->Ed_MailServerIp, form->Edt_FEail, form->Ed_TMail, form->Ed_UserName, form->Ed_Password,
                   form->Ed_Conpass, form->Ed_SntpPort, form->CB_OutServer, form->Cbk_Auth, form->Cbk_SSL},
                  true);
    for (QWidget* hidden : {static_cast<QWidget*>(form->CB_RemoteLogState),
                            static_cast<QWidget*>(form->CB_OutServerSet), static_cast<QWidget*>(form->Ed_Schdule)})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_EQ(status(*form), "");

    // Captions, check box texts and lists.
    struct Row {
        QWidget* field;
        const char* caption;
    };
    for (const Row& r : {Row{form->Ed_LogServerIp, "Log Server / IP Address :"},
                         Row{form->CheckBox_System, "Log Type :"},
                         Row{form->CheckBox_EMNotifca, "Email Notification:"},
                         Row{form->CB_OutServer, "Outgoing mail server (SMTP)"},
                         Row{form->Ed_MailServerIp, "Email Server address:"}, Row{form->Ed_SntpPort, "SMTP Port"},
                         Row{form->Edt_FEail, "From Email Address:"}, Row{form->Ed_TMail, "To Email Address:"},
                         Row{form->Ed_UserName, "User Name:"}, Row{form->Ed_Password, "Password:"},
                         Row{form->Ed_Conpass, "Confirm Password:"}, Row{form->Cbk_Auth, "Authentication"},
                         Row{form->Cbk_SSL, "SSL/TLS"}, Row{form->CB_Schedule, "Schedule"}})
        EXPECT_EQ(buddyCaption(form.get(), r.field), r.caption);
    QStringList texts;
    for (QCheckBox* c : {form->CheckBox_System, form->CheckBox_Wireless, form->CheckBox_Notice,
                         form->CheckBox_EMNotifca, form->Cbk_Auth, form->Cbk_SSL})
        texts << c->text();
    EXPECT_EQ(texts, (QStringList{"System Activity", "Wireless Activity", "Notice", "Enable", "Enable", "Enable"}));
    EXPECT_EQ(form->LB_ScheduleUnit->text(), "hours or when Log is full");
    EXPECT_EQ(form->Bt_Apply->text(), "Save");
    EXPECT_EQ(form->Bt_Cancel->text(), "Cancel");
    QStringList services;
    for (int i = 0; i < form->CB_OutServer->count(); ++i)
        services << form->CB_OutServer->itemText(i);
    EXPECT_EQ(services, (QStringList{"Internal", "Gmail", "Hotmail"}));
    // Forty-nine entries. The ones checked fit half-hour steps: entry 1 is 0.5, entry 47 is 23.5
    // and entry 48 is 24.
    ASSERT_EQ(form->CB_Schedule->count(), 49);
    EXPECT_TRUE(form->CB_Schedule->isEditable());
    EXPECT_EQ(form->CB_Schedule->itemText(1), "0.5");
    EXPECT_EQ(form->CB_Schedule->itemText(47), "23.5");
    EXPECT_EQ(form->CB_Schedule->itemText(48), "24");

    // Maximum lengths.
    struct Limit {
        VtEdit* box;
        int max;
    };
    for (const Limit& l : {Limit{form->Ed_LogServerIp, 15}, Limit{form->Ed_MailServerIp, 15},
                           Limit{form->Ed_SntpPort, 5}, Limit{form->Edt_FEail, 254}, Limit{form->Ed_TMail, 254},
                           Limit{form->Ed_UserName, 64}, Limit{form->Ed_Password, 64}, Limit{form->Ed_Conpass, 64}}) {
        // Types three characters past the limit and expects the box to keep exactly the limit; for
        // example, the port box gets 8 digits and keeps 5.
        typeInto(l.box, QString(l.max + 3, QLatin1Char('1')));
        EXPECT_EQ(l.box->text().size(), l.max) << l.box->objectName().toStdString();
    }

    expectTabOrderAndFixedSize(form.get(),
                               {form->Ed_LogServerIp, form->CheckBox_System, form->CheckBox_Wireless,
                                form->CheckBox_Notice, form->CheckBox_EMNotifca, form->CB_OutServer,
                                form->Ed_MailServerIp, form->Ed_SntpPort, form->Edt_FEail, form->Ed_TMail,
                                form->Ed_UserName, form->Ed_Password, form->Ed_Conpass, form->Cbk_Auth,
                                form->Cbk_SSL, form->CB_Schedule, form->Bt_Apply, form->Bt_Cancel});

    // Cancel closes the form and writes nothing.
    click(form->Bt_Cancel);
    EXPECT_FALSE(form->isVisible());
    // The journal holds no SET line after Cancel.
    EXPECT_TRUE(sets().empty());
}

// The device's "none" values show as empty boxes: no server, port 0 and the
// default user "admin".
TEST_F(LogSettingsScreen, DefaultValuesShowEmpty)
{
    sim_->setValue(kMailServer, 'a', "0.0.0.0");
    sim_->setValue(kPort, 'i', "0");
    sim_->setValue(kUser, 's', "admin");
    auto form = open();
    EXPECT_EQ(form->Ed_MailServerIp->text(), "");
    EXPECT_EQ(form->Ed_SntpPort->text(), "");
    EXPECT_EQ(form->Ed_UserName->text(), "");
    EXPECT_EQ(form->Ed_LogServerIp->text(), "");
}

TEST_F(LogSettingsScreen, NotificationAndServiceRules)
{
    // Notification off as read from the device: every mail field starts disabled.
    sim_->setValue(kStatus, 'i', "0");
    auto form = open();
    QWidget* const mailFields[] = {form->Ed_MailServerIp, form->Edt_FEail, form->Ed_TMail,  form->Ed_UserName,
                                   form->Ed_Password,     form->Ed_Conpass, form->Ed_SntpPort, form->CB_OutServer,
                                   form->Cbk_Auth,        form->Cbk_SSL};
    for (QWidget* w : mailFields)
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // Turning notification on enables all ten fields, and turning it off disables them again.
    click(form->CheckBox_EMNotifca);
    for (QWidget* w : mailFields)
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    click(form->CheckBox_EMNotifca);
    EXPECT_FALSE(form->Ed_UserName->isEnabled());

    // A web mail service: authentication and SSL stay locked.
    sim_->setValue(kStatus, 'i', "1");
    sim_->setValue(kService, 'i', "3");
    auto hotmail = open();
    EXPECT_EQ(hotmail->CB_OutServer->currentText(), "Hotmail");
    EXPECT_TRUE(hotmail->Ed_UserName->isEnabled());
    EXPECT_FALSE(hotmail->Cbk_Auth->isEnabled());
    EXPECT_FALSE(hotmail->Cbk_SSL->isEnabled());
    sim_->setValue(kService, 'i', "1");
}

TEST_F(LogSettingsScreen, LogServerChecksRefuseBeforeAnythingIsWritten)
{
    struct Case {
        const char* server;
        bool notify;
        const char* after;
    };
    for (const Case& c : {Case{"", false, ""}, Case{"0.0.0.0", true, "0.0.0.0"}, Case{"127.0.0.1", true, ""},
                          Case{"10.0.0", false, ""}}) {
        SCOPED_TRACE(c.server);
        sim_->setValue(kStatus, 'i', c.notify ? "1" : "0");
        auto form = open();
        typeInto(form->Ed_LogServerIp, QString::fromLatin1(c.server));
        // Focus is moved away first, so that the check below proves the refusal puts focus back in
        // the server box.
        form->Bt_Cancel->setFocus();
        // Dialogs and journal are cleared after opening, so only what Save does is counted.
        dialogs_->clear();
        sim_->clearJournal();
        click(form->Bt_Apply);
        expectOneBox("Invalid Log Server / IP Address!", "Warning");
        EXPECT_EQ(form->Ed_LogServerIp->text(), c.after);
        EXPECT_EQ(QApplication::focusWidget(), form->Ed_LogServerIp);
        EXPECT_TRUE(sim_->journal().empty());
    }
}

TEST_F(LogSettingsScreen, MailChecksRefuseInOrderBeforeAnythingIsWritten)
{
    using Box = VtEdit* TLogSetForm::*;
    struct Case {
        const char* name;
        Box box;  // the box typed into, and focused on refusal
        const char* typed;
        const char* message;
        const char* after;
        Box focus = nullptr;  // when not the box typed into
    };
    const std::string longLocal(65, 'a');
    const std::string longAddress = longLocal + "@example.com";
    // A valid log server is typed first, so each refusal comes from the mail check under test. The
    // server boxes clear on refusal, the port goes back to the 25 that was read, and the other
    // boxes keep what was typed. An address with 65 characters before the @ is refused.
    const Case cases[] = {
        {"plus before @", &TLogSetForm::Edt_FEail, "a+b@example.com", "Invalid Email Address !", "a+b@example.com"},
        {"plus after @", &TLogSetForm::Ed_TMail, "admin@exa+mple.com", "Invalid Email Address !",
         "admin@exa+mple.com"},
        {"nothing before @", &TLogSetForm::Edt_FEail, "@example.com", "Invalid Email Address !", "@example.com"},
        {"nothing after @", &TLogSetForm::Ed_TMail, "admin@", "Invalid Email Address !", "admin@"},
        {"no @", &TLogSetForm::Ed_TMail, "admin.example.com", "Invalid Email Address !", "admin.example.com"},
        {"65 characters before @", &TLogSetForm::Edt_FEail, longAddress.c_str(), "Invalid Email Address !",
         longAddress.c_str()},
        {"empty server", &TLogSetForm::Ed_MailServerIp, "", "Invalid Mail Server / IP Address!", ""},
        {"loopback server", &TLogSetForm::Ed_MailServerIp, "127.0.0.1", "Invalid Mail Server / IP Address!", ""},
        {"port 0", &TLogSetForm::Ed_SntpPort, "0", "Please input valid SMTP Port.", "25"},
        {"port 65536", &TLogSetForm::Ed_SntpPort, "65536", "Please input valid SMTP Port.", "25"},
        {"port as text", &TLogSetForm::Ed_SntpPort, "abc", "Please input valid SMTP Port.", "25"},
        {"empty user", &TLogSetForm::Ed_UserName, "", "The Name field can not be blank.", ""},
        {"blank-led user", &TLogSetForm::Ed_UserName, " bob", "The first character can't be blank.", " bob"},
        {"user with #", &TLogSetForm::Ed_UserName, "bo#b", "The User Name is with invalid character.Please check it.",
         "bo#b"},
        {"other password", &TLogSetForm::Ed_Password, "secret2", "Please input the confirm new password correctly!",
         "secret2", &TLogSetForm::Ed_Conpass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = open();
        typeInto(form->Ed_LogServerIp, "192.168.0.10");
        // Dereferences the member pointer on this case's form.
        typeInto((*form).*(c.box), QString::fromLatin1(c.typed));
        form->Bt_Cancel->setFocus();
        dialogs_->clear();
        sim_->clearJournal();
        click(form->Bt_Apply);
        expectOneBox(c.message, "Warning");
        EXPECT_EQ(((*form).*(c.box))->text(), c.after);
        // Focus goes to the typed box unless the case names another; a password mismatch focuses
        // the confirmation box.
        EXPECT_EQ(QApplication::focusWidget(), (*form).*(c.focus ? c.focus : c.box));
        EXPECT_TRUE(sim_->journal().empty());
    }
}

// With notification on and no log server: remote logging off and server
// 0.0.0.0, then the mail settings (the password only once edited), the mail
// user and the schedule, in that order.
TEST_F(LogSettingsScreen, SaveWithNotificationWritesTheFourRequestsInOrder)
{
    auto form = open();
    click(form->Bt_Apply);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    // The address and server part of the mail write. The password is absent here because the box
    // was not edited.
    const std::string mailFields = kFrom + "=s:\"ap@example.com\" " + kTo + "=s:\"admin@example.com\" " +
                                   kMailServer + "=a:192.168.0.25 ";
    const std::string mailTail = kPort + "=i:25 " + kAuth + "=i:1 " + kSsl + "=i:0";
    EXPECT_EQ(sets(), (std::vector<std::string>{logSet("0.0.0.0", 0),
                                               set(kService + "=i:1 " + kStatus + "=i:1 " + mailFields + mailTail),
                                               set(kUser + "=s:\"mailer\""), set(kSchedule + "=s:\"12\"")}));
    EXPECT_EQ(status(*form), "Set Success!");
    EXPECT_EQ(form->Ed_LogServerIp->text(), "") << "0.0.0.0 shows empty again";

    // A log server turns remote logging on; an edited password goes too, and
    // the schedule is what the list shows, typed or chosen.
    typeInto(form->Ed_LogServerIp, "192.168.0.10");
    typeInto(form->Ed_Password, "n3w");
    typeInto(form->Ed_Conpass, "n3w");
    // The schedule list is editable, so typed text such as "0.5" is written as it stands.
    typeInto(form->CB_Schedule->lineEdit(), "0.5");
    sim_->clearJournal();
    click(form->Bt_Apply);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    EXPECT_EQ(sets(), (std::vector<std::string>{
                          logSet("192.168.0.10", 1),
                          set(kService + "=i:1 " + kStatus + "=i:1 " + mailFields + kPassword + "=s:\"n3w\" " +
                              mailTail),
                          set(kUser + "=s:\"mailer\""), set(kSchedule + "=s:\"0.5\"")}));
    EXPECT_EQ(status(*form), "Set Success!");
    // The simulator now holds the new password and remote logging turned on.
    EXPECT_EQ(sim_->value(kPassword), "s:\"n3w\"");
    EXPECT_EQ(sim_->value(kRemote), "i:1");
    EXPECT_EQ(form->Ed_LogServerIp->text(), "192.168.0.10");
}

// Notification off: only the switch goes from the mail settings, and the mail
// user's write carries nothing.
TEST_F(LogSettingsScreen, SaveWithoutNotificationWritesOnlyTheSwitch)
{
    auto form = open();
    click(form->CheckBox_EMNotifca);
    typeInto(form->Ed_LogServerIp, "192.168.0.10");
    // An invalid address and an empty user would be refused with notification on. Here no dialog
    // appears, so those checks are skipped.
    typeInto(form->Edt_FEail, "not an address");
    typeInto(form->Ed_UserName, "");
    chooseWithKeys(form->CB_Schedule, "3");
    click(form->Bt_Apply);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    // The mail write carries only kStatus=i:0, and the mail user write is a bare "SET v2c" with no
    // assignments.
    EXPECT_EQ(sets(), (std::vector<std::string>{logSet("192.168.0.10", 1), set(kStatus + "=i:0"), "SET v2c",
                                               set(kSchedule + "=s:\"3\"")}));
    EXPECT_EQ(status(*form), "Set Success!");
    // The device keeps its earlier address and user because neither was written.
    EXPECT_EQ(sim_->value(kFrom), "s:\"ap@example.com\"");
    EXPECT_EQ(sim_->value(kUser), "s:\"mailer\"");
}

// Choosing a service writes its index for a moment, reads the device's
// presets for it (not the notification switch) and writes the stored index
// back; only "Save" makes the choice the device's.
TEST_F(LogSettingsScreen, ChoosingAServiceShowsItsPresetsAndRestoresTheStoredOne)
{
    auto form = open();
    sim_->clearJournal();
    chooseWithKeys(form->CB_OutServer, "Gmail");
    // Writes the chosen index, reads that service's presets without kStatus, reads the user, and
    // then writes back the stored index 1.
    EXPECT_EQ(sim_->journal(), (std::vector<std::string>{
                                   set(kService + "=i:2"),
                                   "GET v2c" + oids({kService, kFrom, kTo, kMailServer, kPassword, kPort, kAuth, kSsl}),
                                   "GET v2c " + kUser, set(kService + "=i:1")}));
    EXPECT_EQ(form->CB_OutServer->currentText(), "Gmail");
    EXPECT_EQ(form->Ed_MailServerIp->text(), "74.125.24.108");
    EXPECT_EQ(form->Ed_SntpPort->text(), "465");
    EXPECT_EQ(form->Ed_UserName->text(), "gmailuser");
    // The presets hold no password, so both password boxes are empty, and the web service locks
    // authentication and SSL as checked.
    EXPECT_EQ(form->Ed_Password->text(), "");
    EXPECT_EQ(form->Ed_Conpass->text(), "");
    EXPECT_TRUE(form->Cbk_Auth->isChecked());
    EXPECT_TRUE(form->Cbk_SSL->isChecked());
    EXPECT_FALSE(form->Cbk_Auth->isEnabled());
    EXPECT_FALSE(form->Cbk_SSL->isEnabled());
    EXPECT_TRUE(form->CheckBox_EMNotifca->isChecked());
    // The device is as it was.
    EXPECT_EQ(sim_->value(kService), "i:1");
    EXPECT_EQ(sim_->value(kMailServer), "a:192.168.0.25");
    EXPECT_EQ(sim_->value(kUser), "s:\"mailer\"");
    EXPECT_EQ(form->StoredMailService, TLogSetForm::ServiceInternal);

    // Choosing the stored service again shows the device's own values and unlocks authentication.
    chooseWithKeys(form->CB_OutServer, "Internal");
    EXPECT_EQ(form->Ed_MailServerIp->text(), "192.168.0.25");
    EXPECT_EQ(form->Ed_UserName->text(), "mailer");
    EXPECT_TRUE(form->Cbk_Auth->isEnabled());

    // "Save" makes Hotmail the device's service; the next temporary choice
    // writes Hotmail back.
    chooseWithKeys(form->CB_OutServer, "Hotmail");
    EXPECT_EQ(form->Edt_FEail->text(), "") << "Hotmail's presets hold no addresses";
    typeInto(form->Edt_FEail, "ap@example.com");
    typeInto(form->Ed_TMail, "admin@example.com");
    typeInto(form->Ed_UserName, "hotuser");
    sim_->clearJournal();
    click(form->Bt_Apply);
    EXPECT_EQ(status(*form), "Set Success!");
    const std::vector<std::string> writes = sets();
    // Log, mail, mail user and schedule. The mail write has to start with service 3 and the status
    // switch.
    ASSERT_EQ(writes.size(), 4u);
    // rfind with position 0 returning 0 means writes[1] begins with this text.
    EXPECT_EQ(writes[1].rfind(set(kService + "=i:3 " + kStatus + "=i:1 "), 0), 0u) << writes[1];
    EXPECT_EQ(form->StoredMailService, TLogSetForm::ServiceHotmail);
    EXPECT_EQ(sim_->value(kService), "i:3");
    EXPECT_EQ(sim_->value(kUser), "s:\"hotuser\"");
    sim_->clearJournal();
    chooseWithKeys(form->CB_OutServer, "Gmail");
    // With Hotmail now stored, a temporary choice of Gmail writes 2 and then restores 3 instead of
    // 1.
    EXPECT_EQ(sets(), (std::vector<std::string>{set(kService + "=i:2"), set(kService + "=i:3")}));
    EXPECT_EQ(sim_->value(kService), "i:3");
    sim_->setValue(kService, 'i', "1");
}

// A refused write stops the rest; the stored service changes only once the
// device took the mail settings.
TEST_F(LogSettingsScreen, RefusedWriteShowsSetErrorAndKeepsTheStoredService)
{
    auto form = open();
    chooseWithKeys(form->CB_OutServer, "Hotmail");
    typeInto(form->Edt_FEail, "ap@example.com");
    typeInto(form->Ed_TMail, "admin@example.com");
    // Code 5 on kStatus makes the mail write fail, because that write carries kStatus.
    sim_->injectError(kStatus, 5);
    sim_->clearJournal();
    click(form->Bt_Apply);
    EXPECT_EQ(status(*form), "Set Error!");
    const std::vector<std::string> writes = sets();
    // The log write succeeded before the mail write failed.
    ASSERT_EQ(writes.size(), 2u) << "log and mail; the mail user and schedule are not written";
    EXPECT_EQ(writes[0], logSet("0.0.0.0", 0));
    // The mail write failed, so the stored index stays Internal and the device keeps service 1.
    EXPECT_EQ(form->StoredMailService, TLogSetForm::ServiceInternal);
    EXPECT_EQ(sim_->value(kService), "i:1");

    sim_->clearJournal();
    chooseWithKeys(form->CB_OutServer, "Gmail");
    // The next temporary choice restores 1, the still-stored service, and not Hotmail.
    EXPECT_EQ(sets(), (std::vector<std::string>{set(kService + "=i:2"), set(kService + "=i:1")}));
}

// A read that fails stops the loading without a message; a silent device
// costs only the capped time-outs. Without the stored service a choice of
// service leaves the device alone.
TEST_F(LogSettingsScreen, FailedReadAtOpeningStopsTheLoadingSilently)
{
    // The second read fails, so the loading stops there and the mail values are never read.
    sim_->injectError(kUser, 5);
    auto form = open();
    EXPECT_EQ(sim_->journal(), (std::vector<std::string>{
                                   "GET v2c" + oids({kSystem, kWireless, kNotice, kLogServer, kRemote}),
                                   "GET v2c " + kUser}));
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    EXPECT_TRUE(form->CheckBox_System->isChecked());
    EXPECT_FALSE(form->CheckBox_EMNotifca->isChecked());
    EXPECT_FALSE(form->CB_OutServer->isEnabled());
    // -1 marks that the service was never read.
    EXPECT_EQ(form->StoredMailService, -1);
    sim_->injectError(kUser, 0);

    // Resets the time-out cap to 0 when the test ends, even if an assertion leaves the test early.
    struct Uncap {
        ~Uncap() { VtSetTimeoutCapForTests(0); }
    } uncap;
    // Caps each time-out so the silent device costs little time.
    VtSetTimeoutCapForTests(20);
    sim_->setSilent(true);
    auto silent = open();
    sim_->setSilent(false);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    // Every read times out, and the log server box shows "(NULL)" instead of an address.
    EXPECT_EQ(silent->Ed_LogServerIp->text(), "(NULL)") << "what a failed read shows";
    EXPECT_EQ(silent->StoredMailService, -1);
    // Turns notification on so that the service list is enabled and can be chosen from.
    click(silent->CheckBox_EMNotifca);
    sim_->clearJournal();
    chooseWithKeys(silent->CB_OutServer, "Gmail");
    // With no stored service, the choice sends nothing at all, neither the temporary write nor the
    // reads.
    EXPECT_TRUE(sim_->journal().empty());
    EXPECT_FALSE(silent->Cbk_Auth->isEnabled());
}

}  // namespace
