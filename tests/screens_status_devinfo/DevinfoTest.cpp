// Status \ Device Information against the simulated access point: the six
// reads in their order (and nothing written), the security summary composed
// from five variables, the displays derived from the values read, and a
// failed step that stops the ones after it.
#include "Devinfo.h"
#include "ScreenFixture.h"
#include "ScreenLauncher.h"
#include "VtEdit.h"
#include "VtMessages.h"
#include "VtStatusBar.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>

#include <functional>
#include <memory>

#include <string>
#include <vector>

namespace {

// Drives the Device Information form against a simulator that all tests share, since the static
// helpers reach it through sim_. SetUp loads every variable the form reads and clears the request
// journal. Each test then opens a fresh form and checks its widgets, the status bar and the
// journal of requests. The constants name the variables the tests preset or inspect; all but
// kLocation hang off kRoot. presetDevice writes the whole device, while setSecurity writes only
// the five variables the security summary is composed from.
const std::string kRoot = "1.3.6.1.4.1.28687.10.37.40";
const std::string kGateway = kRoot + ".5.1.2.1.1.4.1";
const std::string kFirmware = kRoot + ".5.1.1.0";
const std::string kSsid = kRoot + ".2.1.3.3.1.1.1.1.1";
const std::string kChannel = kRoot + ".2.1.3.3.1.1.1.3.1";
const std::string kDataRate = kRoot + ".2.1.3.3.1.1.1.11.1";
const std::string kAuthentication = kRoot + ".2.1.3.3.2.1.1.1.1";
const std::string kEncryption = kRoot + ".2.1.3.3.2.1.1.2.1";
const std::string kCipher = kRoot + ".2.1.3.3.2.1.1.5.1";
const std::string kKeyType = kRoot + ".3.3.3.1.12.1.1";
const std::string kKey = kRoot + ".3.3.3.1.8.1.1";
const std::string kBand = kRoot + ".2.1.3.3.1.1.1.34.1";
const std::string kRole = kRoot + ".3.11.1.1.2.0";
const std::string kArrayName = kRoot + ".3.11.1.1.3.0";
const std::string kLocation = "1.3.6.1.2.1.1.6.0";

class DevInfoScreen : public ScreenTest {
protected:
    // Runs before every test. The simulator outlives the test, so state left by an earlier test
    // has to be undone here, before the form is opened.
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Lifts an error left on kSsid by the failure test, which injects code 5 there. Without
        // this, every later test would find the radio walk failing.
        sim_->injectError(kSsid, 0);
        presetDevice();
        // Clears the journal after presetting, so that the preset writes never appear in a test's
        // expected journal.
        sim_->clearJournal();
    }

    // Static so that it can be called again inside a loop to undo one case's change. The unnamed
    // OIDs are the Ethernet address values and the four MAC values that the first test expects to
    // see displayed.
    static void presetDevice()
    {
        sim_->setValue(kRoot + ".5.1.2.1.1.2.1", 'a', "192.168.1.20");
        sim_->setValue(kRoot + ".5.1.2.1.1.3.1", 'a', "255.255.255.0");
        sim_->setValue(kGateway, 'a', "192.168.1.1");
        sim_->setValue(kRoot + ".2.1.1.1.1.5.1", 'x', "00A0C5123450");
        sim_->setValue(kRoot + ".5.1.2.1.1.5.1", 'x', "00A0C5123451");
        sim_->setValue(kRoot + ".5.1.2.1.1.9.1", 'x', "00A0C5123452");
        sim_->setValue(kRoot + ".5.1.2.1.1.10.1", 'x', "00A0C5123458");
        sim_->setValue(kFirmware, 's', "1.00 build 1");
        sim_->setValue(kSsid, 's', "office-net");
        sim_->setValue(kChannel, 'i', "11");
        sim_->setValue(kDataRate, 's', "Best(up to 54)");
        // The preset security is authentication 6, encryption 1, cipher 2, key type 1 and an empty
        // key. The form shows this as "WPA2-Personal / AES".
        setSecurity("6", "1", "2", "1", "");
        sim_->setValue(kBand, 'i', "0");
        sim_->setValue(kArrayName, 's', "floor-2");
        sim_->setValue(kRole, 'i', "1");
        sim_->setValue(kLocation, 's', "hall");
    }

    // The key is written as a string ('s'); the other four values are written as integers ('i').
    static void setSecurity(const char* authentication, const char* encryption, const char* cipher,
                            const char* keyType, const char* key)
    {
        sim_->setValue(kAuthentication, 'i', authentication);
        sim_->setValue(kEncryption, 'i', encryption);
        sim_->setValue(kCipher, 'i', cipher);
        sim_->setValue(kKeyType, 'i', keyType);
        sim_->setValue(kKey, 's', key);
    }

    // Each call builds a new form, so every open reads the device afresh. The caller owns the form
    // and destroys it at the end of its scope.
    static std::unique_ptr<TFM_DevInfo> open()
    {
        auto form = std::make_unique<TFM_DevInfo>();
        // Shows the form and makes it active. The reads checked below have already happened by the
        // time this returns.
        showActive(form.get());
        return form;
    }

    // The status bar's simple text is where a failed step reports its error. It stays empty on
    // success.
    static QString status(const TFM_DevInfo& form) { return form.StatusBar->simpleText(); }
};

TEST_F(DevInfoScreen, OpensWithEveryValueReadInSixStepsAndNothingWritten)
{
    auto form = open();
    EXPECT_EQ(form->windowTitle(), "Status \\ Device Information");
    EXPECT_EQ(status(*form), "");

    struct Row {
        QWidget* field;
        const char* label;
        const char* shown;
    };
    // One row per display: the widget, the caption expected of its buddy label, and the text
    // expected inside it. Firmware "1.00 build 1" shows as "1.00", role 1 shows as "Master", and
    // the security summary is composed from the five preset variables.
    const Row rows[] = {
        {form->Ed_Firmware, "Firmware Version:", "1.00"},
        {form->Ed_Mac, "MAC Address:", "00A0C5123450"},
        {form->LAB_Primary, "Primary:", "00A0C5123451"},
        {form->Lab_Seccondary1, "SSID 1~7:", "00A0C5123452"},
        {form->Lab_Seccondary2, "(none)", "00A0C5123458"},
        {form->Ed_IPaddr, "IP Address: ", "192.168.1.20"},
        {form->Ed_SubMask, "Subnet Mask:", "255.255.255.0"},
        {form->Ed_Gate, "Gateway: ", "192.168.1.1"},
        {form->Ed_SSID, "SSID", "office-net"},
        {form->Ed_Channel, "Channel ", "11"},
        {form->Ed_Sec, "Security Level:", "WPA2-Personal / AES"},
        {form->Ed_DRate, "Data Rate", "Best(up to 54)"},
        {form->Ed_Array, "Ap Array", "floor-2"},
        {form->Ed_Role, "Role", "Master"},
        {form->Ed_Location, "Location", "hall"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        // Rows labelled "(none)" have no caption to compare, and the Primary row's caption is not
        // compared. The label text is still used for the trace.
        if (std::string(r.label) != "(none)" && r.field != form->LAB_Primary)
            EXPECT_EQ(buddyCaption(form.get(), r.field), r.label);
        // Edit boxes must be read-only and visible. Every other row is read as a QLabel, and only
        // its text is compared.
        if (auto* edit = qobject_cast<VtEdit*>(r.field)) {
            EXPECT_EQ(edit->text().toStdString(), r.shown);
            EXPECT_TRUE(edit->isReadOnly());
            EXPECT_TRUE(edit->isVisible());
        } else {
            EXPECT_EQ(qobject_cast<QLabel*>(r.field)->text().toStdString(), r.shown);
        }
    }
    // Band 0 from the preset gives the 2.4GHz title, written with no space before the parenthesis.
    EXPECT_EQ(form->GB_Wireless->title(), "Wireless(2.4GHz)");
    // These group boxes are found by title among all of the form's children, because the test
    // reaches them through no field.
    for (const char* caption : {"Device Information", "Ethernet", "Ap Array"}) {
        bool found = false;
        for (QGroupBox* g : form->findChildren<QGroupBox*>())
            found = found || g->title() == caption;
        EXPECT_TRUE(found) << caption;
    }
    // These combo boxes exist on the form but stay hidden. The values they would hold appear only
    // through the read-only edits.
    for (QWidget* hidden : std::vector<QWidget*>{form->CB_Authentication, form->CB_Encryption, form->CB_CipherType,
                                                 form->CB_WepKeyEntryMethod, form->ED_Key, form->CB_Band,
                                                 form->Cbox_Role})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();

    // The read-only edits are the whole tab chain, from firmware to location in this order.
    expectTabOrderAndFixedSize(form.get(), {form->Ed_Firmware, form->Ed_Mac, form->Ed_IPaddr, form->Ed_SubMask,
                                            form->Ed_Gate, form->Ed_SSID, form->Ed_Channel, form->Ed_Sec,
                                            form->Ed_DRate, form->Ed_Array, form->Ed_Role, form->Ed_Location});

    // Reads only, in the order of the steps; the radio row is walked.
    const std::string radio = kRoot + ".2.1.3.3.1.1.1.";
    // Eight requests, all reads. The radio walk takes two GETNEXT lines: first with the column
    // prefixes .1, .3 and .11, then with the instance OIDs the first one returned (kSsid,
    // kChannel, kDataRate). The security step takes two GETs.
    const std::vector<std::string> expected = {
        "GET v2c " + kRoot + ".5.1.2.1.1.2.1 " + kRoot + ".5.1.2.1.1.3.1 " + kGateway + " " + kRoot +
            ".2.1.1.1.1.5.1 " + kRoot + ".5.1.2.1.1.5.1 " + kRoot + ".5.1.2.1.1.9.1 " + kRoot + ".5.1.2.1.1.10.1",
        "GET v2c " + kFirmware,
        "GETNEXT v2c " + radio + "1 " + radio + "3 " + radio + "11",
        "GETNEXT v2c " + kSsid + " " + kChannel + " " + kDataRate,
        "GET v2c " + kAuthentication + " " + kEncryption + " " + kCipher,
        "GET v2c " + kKeyType + " " + kKey,
        "GET v2c " + kBand,
        "GET v2c " + kArrayName + " " + kRole + " " + kLocation,
    };
    // The whole journal is compared, so any SET or any extra read would fail this test.
    EXPECT_EQ(sim_->journal(), expected);
}

TEST_F(DevInfoScreen, SecuritySummaryFollowsAuthenticationEncryptionCipherAndKeySize)
{
    struct Case {
        const char* authentication;
        const char* encryption;
        const char* cipher;
        const char* keyType;
        const char* key;
        const char* summary;
    };
    // Key lengths for the WEP cases: 13 ASCII characters, 26 hex digits and 10 hex digits.
    const std::string ascii13(13, 'k'), hex26(26, 'A'), hex10(10, '0');
    // Traced from the table: cipher 1, 2 and 3 give AUTO, AES and TKIP, while cipher 4 gives a key
    // size. With key type 1, 13 characters give 128bits, 5 give 64bits and 7 give no size. With
    // key type 2, 26 digits give 128bits, while 10 digits or an empty key give 64bits. Encryption
    // 0 gives "None" only under authentication 1. Authentication 10 shows WEP whatever the cipher,
    // and codes 3 and 42 give an empty summary.
    const Case cases[] = {
        {"6", "1", "2", "1", "", "WPA2-Personal / AES"},
        {"1", "1", "4", "1", ascii13.c_str(), "Open / 128bits"},
        {"1", "1", "4", "2", hex26.c_str(), "Open / 128bits"},
        {"1", "1", "4", "1", "abcdefg", "Open / "},
        {"1", "1", "4", "1", "abcde", "Open / 64bits"},
        {"1", "1", "4", "2", hex10.c_str(), "Open / 64bits"},
        {"1", "1", "4", "2", "", "Open / 64bits"},
        {"1", "0", "4", "1", ascii13.c_str(), "None"},
        {"2", "0", "4", "1", ascii13.c_str(), "Shared Key / 128bits"},
        {"4", "1", "3", "1", "", "WPA-Personal / TKIP"},
        {"5", "1", "1", "1", "", "WPA-Enterprise / AUTO"},
        {"7", "1", "2", "1", "", "WPA2-Enterprise / AES"},
        {"8", "1", "1", "1", "", "WPA2-Auto-Personal / AUTO"},
        {"9", "1", "3", "1", "", "WPA2-Auto-Enterprise / TKIP"},
        {"10", "1", "2", "1", "", "802.1x / WEP"},
        {"3", "1", "2", "1", "", ""},
        {"42", "1", "2", "1", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.authentication) + "/" + c.encryption + "/" + c.cipher + "/" + c.keyType + "/" +
                     c.key);
        // Written before open, so each new form reads this case's values. The next case overwrites
        // all five variables.
        setSecurity(c.authentication, c.encryption, c.cipher, c.keyType, c.key);
        auto form = open();
        EXPECT_EQ(form->Ed_Sec->text().toStdString(), c.summary);
        // An unknown code still leaves the status bar empty. The summary is simply blank, and no
        // error is raised.
        EXPECT_EQ(status(*form), "");
    }
}

TEST_F(DevInfoScreen, DisplaysDerivedFromTheValuesRead)
{
    struct Case {
        const char* what;
        std::string oid;
        char type;
        const char* value;
        // Reads the display under test from the opened form, so that each case can check a
        // different widget.
        std::function<QString(const TFM_DevInfo&)> shown;
        const char* expected;
    };
    const auto firmware = [](const TFM_DevInfo& f) { return f.Ed_Firmware->text(); };
    const Case cases[] = {
        {"firmware cut at its first blank", kFirmware, 's', "1.00 build 5", firmware, "1.00"},
        {"longer version number", kFirmware, 's', "10.01 build 2", firmware, "10.01"},
        {"version without a build", kFirmware, 's', "2.3", firmware, "2.3"},
        {"no gateway", kGateway, 'a', "0.0.0.0", [](const TFM_DevInfo& f) { return f.Ed_Gate->text(); }, "N/A"},
        {"5 GHz band", kBand, 'i', "1", [](const TFM_DevInfo& f) { return f.GB_Wireless->title(); },
         "Wireless(5GHz)"},
        {"backup master", kRole, 'i', "2", [](const TFM_DevInfo& f) { return f.Ed_Role->text(); }, "Backup Master"},
        {"slave", kRole, 'i', "3", [](const TFM_DevInfo& f) { return f.Ed_Role->text(); }, "Slave"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restores the whole device before each case, because SetUp runs only once for this loop
        // and one case's change would otherwise carry into the next.
        presetDevice();
        sim_->setValue(c.oid, c.type, c.value);
        auto form = open();
        EXPECT_EQ(c.shown(*form).toStdString(), c.expected);
    }
}

// The radio walk fails: the steps before it have filled their boxes, the
// error text is in the status bar, and no later step was made.
TEST_F(DevInfoScreen, AFailedStepStopsTheStepsAfterIt)
{
    // Code 5 on kSsid makes the radio walk fail on its SSID column. The steps before it have
    // already succeeded.
    sim_->injectError(kSsid, 5);
    auto form = open();
    // The status bar shows the text that VtMapOutcome pairs with code 5.
    EXPECT_EQ(status(*form).toStdString(), VtMapOutcome(5).second);
    EXPECT_EQ(form->Ed_IPaddr->text(), "192.168.1.20");
    EXPECT_EQ(form->Ed_Firmware->text(), "1.00");
    // The walk fills nothing, SSID included, and the later steps never run, so their boxes stay
    // empty.
    for (VtEdit* e : {form->Ed_SSID, form->Ed_Channel, form->Ed_DRate, form->Ed_Sec, form->Ed_Array, form->Ed_Role,
                      form->Ed_Location})
        EXPECT_EQ(e->text().toStdString(), "") << e->objectName().toStdString();
    // The band step never ran, so the group keeps the title it started with, which has a space
    // before the parenthesis, unlike the derived "Wireless(2.4GHz)".
    EXPECT_EQ(form->GB_Wireless->title(), "Wireless (2.4GHz)");

    std::vector<std::string> reads;
    for (const std::string& line : sim_->journal()) {
        // rfind with position 0 tests for a prefix, so any line starting with SET fails this
        // check.
        EXPECT_EQ(line.rfind("SET", 0), std::string::npos) << line;
        reads.push_back(line);
    }
    ASSERT_FALSE(reads.empty());
    // This prefix matches both the walk's column request and kSsid, so it shows that the walk
    // produced the last request.
    EXPECT_NE(reads.back().find(kRoot + ".2.1.3.3.1.1.1.1"), std::string::npos) << "the walk was the last read";
    // No request mentions a variable belonging to the security, band or Ap Array steps.
    for (const std::string& later : {kAuthentication, kKeyType, kBand, kArrayName})
        for (const std::string& line : reads)
            EXPECT_EQ(line.find(later), std::string::npos) << line;
}

TEST_F(DevInfoScreen, OpensFromItsMenuCommandEachTimeAfresh)
{
    // Two different firmware strings show that the second opening reads the device again instead
    // of reusing the first form.
    for (const char* firmware : {"1.00 build 1", "1.02 build 7"}) {
        sim_->setValue(kFirmware, 's', firmware);
        QString shown;
        // The zero-delay timer is queued before openScreen and fires from within it, because shown
        // is already set when openScreen returns. It reads the firmware box and closes the form.
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(FM_DevInfo);
            shown = FM_DevInfo->Ed_Firmware->text();
            FM_DevInfo->close();
        });
        openScreen<TFM_DevInfo, FM_DevInfo>();
        // Closing the form leaves the global form pointer null.
        EXPECT_EQ(FM_DevInfo, nullptr);
        // The firmware is cut at its first blank: "1.02 build 7" becomes "1.02", which is the
        // first four characters here.
        EXPECT_EQ(shown.toStdString(), std::string(firmware).substr(0, 4));
    }
    EXPECT_TRUE(dialogs_->shown.isEmpty());
}

}  // namespace
