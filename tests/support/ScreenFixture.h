#pragma once
// Shared set-up of the screen tests: one SNMP session for the process, one
// simulated access point per test suite, the session records pointed at it,
// a dialog recorder per test so no message box ever blocks, and a main-window
// seam whose values the test sets.
//
// A suite that needs simulator options (a TFTP port, v3 users) hides
// SetUpTestSuite:
//     static void SetUpTestSuite() { startSuite({{"--tftp-port", "6970"}}); }

#include "Dialogs.h"
#include "MainSeam.h"
#include "SimulatedDevice.h"
#include "WaitUntil.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using testsupport::waitUntil;

class QComboBox;
class QLineEdit;
class QWidget;
class VtListView;

class ScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startSuite({}); }
    static void TearDownTestSuite();
    static void startSuite(const simtest::SimOptions& options);
    void SetUp() override;
    void TearDown() override;

    // Journal lines of the SET requests the device received, oldest first.
    static std::vector<std::string> sets();
    // The journal holds a GETNEXT of an OID starting with `oidPrefix` after
    // the last SET: a walk of that table followed the last write.
    static bool walkedAfterLastSet(const std::string& oidPrefix);
    // The journal lines of a v2c SET with these varbinds ("<oid>", "i:1") and
    // of a v2c GET of these OIDs.
    static std::string setLine(const std::vector<std::pair<std::string, std::string>>& varbinds);
    static std::string getLine(std::initializer_list<std::string> oids);
    // The combo's item texts, in order.
    static QStringList items(const QComboBox* box);
    // The cells of the list's rows, in order.
    static std::vector<std::vector<std::string>> listedRows(const VtListView* list);

    // Every request naming `oid` is answered with this error status until
    // the test ends (the simulator's "error" control).
    void inject(const std::string& oid, int status);

    // Replaces the box's text the way a user does: select all, then type.
    static void typeInto(QLineEdit* box, const QString& text);
    static void click(QWidget* button);
    // Picks the item (its index, or the item showing `text`) from the open
    // list and confirms it, as a user does: the combo reports one choice
    // (activated). Fails the test when the list does not offer it or is
    // disabled.
    static void choose(QComboBox* box, int item);
    static void choose(QComboBox* box, const QString& text);
    // Steps the closed list to the item (its index, or the item showing
    // `text`) with the arrow keys, one item a key, as a user does. Fails the
    // test when the list does not offer it or is disabled.
    static void chooseWithKeys(QComboBox* box, int item);
    static void chooseWithKeys(QComboBox* box, const QString& text);
    // Shows the form and makes it the active window (so focus is real).
    static void showActive(QWidget* form);
    // Exactly one message box was shown since the recorder was last cleared.
    void expectOneBox(const char* text, const char* caption);
    // Tab from the first widget visits the others in the order given; the
    // form's size is fixed.
    static void expectTabOrderAndFixedSize(QWidget* form, std::initializer_list<QWidget*> order);
    // The caption of the label whose buddy is `field`, or "(none)".
    static QString buddyCaption(QWidget* form, QWidget* field);

    static simtest::SimulatedDevice* sim_;
    std::unique_ptr<DialogRecorder> dialogs_;
    // Installed for each test; empty values unless the test sets them.
    FixedMainSeam seam_;

private:
    std::vector<std::string> injectedErrors_;
};
