/*
 * Shared fixture for screen tests, which talk to a simulated SNMP device. startSuite starts the
 * SNMP session and the event processor once per process and creates a device for each suite, and
 * TearDownTestSuite deletes it. Before each test, SetUp points the global device and security
 * records at that device. The helpers drive Qt widgets through simulated keys and clicks, and read
 * back the requests the simulator has recorded in its journal. Each error injected through inject
 * is listed so that TearDown can set it back.
 */
#include "ScreenFixture.h"

#include "ScreenTftp.h"
#include "SnmpEventProcessor.h"
#include "VtMessages.h"
#include "VtListView.h"
#include "VtSession.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

simtest::SimulatedDevice* ScreenTest::sim_ = nullptr;

void ScreenTest::startSuite(const simtest::SimOptions& options)
{
    // Static, so the folder holding the boot counter lives for the whole process; the
    // VtSNMPStarted check stops a later suite from starting the session and the event processor a
    // second time.
    static QTemporaryDir sessionDir;
    if (!VtSNMPStarted()) {
        VtStartSNMP(sessionDir.path().toStdString());
        SnmpEventProcessor::start();
    }
    sim_ = new simtest::SimulatedDevice(options);
}

void ScreenTest::TearDownTestSuite()
{
    delete sim_;
    sim_ = nullptr;
}

void ScreenTest::SetUp()
{
    VtResetMessageTables();
    // These are the global records that new requests copy, so setting them here sends every
    // request made in the test to the simulator, using v2c.
    VtSNMPDevice.address = sim_->address();
    VtSNMPDevice.port = sim_->port();
    VtSNMPSecurity.version = 1;  // v2c
    // The device is shared across the suite, so a silence set by an earlier test is undone here.
    sim_->setSilent(false);
    dialogs_ = std::make_unique<DialogRecorder>();
    installMainSeam(&seam_);
    // A screen's TFTP server listens on loopback only in tests.
    ScreenTftp::setBindAddress("127.0.0.1");
}

void ScreenTest::TearDown()
{
    // Each OID injected during the test is set back to status 0, so the shared device does not
    // carry it into the next test.
    for (const std::string& oid : injectedErrors_)
        sim_->injectError(oid, 0);
    injectedErrors_.clear();
    installMainSeam(nullptr);
    dialogs_.reset();
}

void ScreenTest::inject(const std::string& oid, int status)
{
    sim_->injectError(oid, status);
    injectedErrors_.push_back(oid);
}

std::vector<std::string> ScreenTest::sets()
{
    std::vector<std::string> out;
    // rfind with position 0 only matches at the start of the line, so this is a prefix test.
    for (const std::string& line : sim_->journal())
        if (line.rfind("SET ", 0) == 0)
            out.push_back(line);
    return out;
}

bool ScreenTest::walkedAfterLastSet(const std::string& oidPrefix)
{
    bool walked = false;
    // Each SET clears the flag, so only a GETNEXT under the prefix after the last SET counts: the
    // journal SET, GETNEXT, SET gives false, while SET, GETNEXT gives true.
    for (const std::string& line : sim_->journal()) {
        if (line.rfind("SET ", 0) == 0)
            walked = false;
        else if (line.rfind("GETNEXT v2c " + oidPrefix, 0) == 0)
            walked = true;
    }
    return walked;
}

std::string ScreenTest::setLine(const std::vector<std::pair<std::string, std::string>>& varbinds)
{
    // Builds the line in the journal's own format: {{"1.2","5"}} gives "SET v2c 1.2=5", ready to
    // compare with sets().
    std::string line = "SET v2c";
    for (const auto& [oid, value] : varbinds)
        line += " " + oid + "=" + value;
    return line;
}

std::string ScreenTest::getLine(std::initializer_list<std::string> oids)
{
    std::string line = "GET v2c";
    for (const std::string& oid : oids)
        line += " " + oid;
    return line;
}

QStringList ScreenTest::items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

std::vector<std::vector<std::string>> ScreenTest::listedRows(const VtListView* list)
{
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < list->rowCount(); ++r) {
        std::vector<std::string> cells;
        for (const QString& c : list->rowCells(r))
            cells.push_back(c.toStdString());
        rows.push_back(cells);
    }
    return rows;
}

void ScreenTest::typeInto(QLineEdit* box, const QString& text)
{
    box->setFocus(Qt::TabFocusReason);
    // Ctrl+A followed by Delete clears the existing text, so the typed text replaces it instead of
    // being appended.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    for (const QChar ch : text) {
        // QTest types only ASCII by key; other letters arrive as a key event
        // carrying the character, as from a keyboard with that letter.
        if (ch.unicode() < 128)
            QTest::keyClick(box, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void ScreenTest::click(QWidget* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

void ScreenTest::choose(QComboBox* box, int item)
{
    ASSERT_TRUE(item >= 0 && item < box->count()) << box->objectName().toStdString() << " has no item " << item;
    ASSERT_TRUE(box->isEnabled()) << box->objectName().toStdString();
    box->setFocus(Qt::TabFocusReason);
    // Picks the item from the open popup with Return, as a user would, and then asserts that the
    // box really took it.
    box->showPopup();
    QAbstractItemView* view = box->view();
    view->setCurrentIndex(view->model()->index(item, box->modelColumn()));
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(box->currentIndex(), item);
}

void ScreenTest::choose(QComboBox* box, const QString& text)
{
    const int item = box->findText(text);
    ASSERT_GE(item, 0) << text.toStdString() << " is not offered";
    choose(box, item);
}

void ScreenTest::chooseWithKeys(QComboBox* box, int item)
{
    ASSERT_TRUE(item >= 0 && item < box->count()) << box->objectName().toStdString() << " has no item " << item;
    ASSERT_TRUE(box->isEnabled()) << box->objectName().toStdString();
    box->setFocus(Qt::TabFocusReason);
    // Arrow keys on the closed box move one item at a time, so every item between the current one
    // and the target becomes current along the way.
    while (box->currentIndex() < item)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > item)
        QTest::keyClick(box, Qt::Key_Up);
}

void ScreenTest::chooseWithKeys(QComboBox* box, const QString& text)
{
    const int item = box->findText(text, Qt::MatchExactly);
    ASSERT_GE(item, 0) << text.toStdString() << " is not offered";
    chooseWithKeys(box, item);
}

void ScreenTest::showActive(QWidget* form)
{
    form->show();
    // Focus and key events need an active window, so the test waits until the window manager has
    // activated the form.
    QApplication::setActiveWindow(form);
    EXPECT_TRUE(QTest::qWaitForWindowActive(form));
}

QString ScreenTest::buddyCaption(QWidget* form, QWidget* field)
{
    for (QLabel* label : form->findChildren<QLabel*>())
        if (label->buddy() == field)
            return label->text();
    // The placeholder makes a missing label show up readably in a failed comparison.
    return QStringLiteral("(none)");
}

void ScreenTest::expectTabOrderAndFixedSize(QWidget* form, std::initializer_list<QWidget*> order)
{
    // A fixed size means the minimum size equals the maximum size.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    auto it = order.begin();
    (*it)->setFocus(Qt::TabFocusReason);
    for (++it; it != order.end(); ++it) {
        QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(form->focusWidget(), *it) << "Tab should reach " << (*it)->objectName().toStdString();
    }
}

void ScreenTest::expectOneBox(const char* text, const char* caption)
{
    // Exactly one dialog may have been recorded; the ASSERT ends this helper before it would index
    // into an empty list.
    ASSERT_EQ(dialogs_->shown.size(), 1);
    EXPECT_EQ(dialogs_->shown[0].kind, "messageBox");
    EXPECT_EQ(dialogs_->shown[0].caption, caption);
    EXPECT_EQ(dialogs_->shown[0].text, text);
}
