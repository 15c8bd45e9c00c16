// Advanced \WLAN Partition against the simulated access point: what the radio
// rows show for each device value, which rows can be changed in which mode,
// the one set request of all ten variables, and the warning on blocking
// Ethernet traffic.
#include "Filterwlanpartition.h"
#include "ScreenFixture.h"
#include "VtListView.h"  // completes the type VtSNMPRequest2Edits.h names
#include "VtRadioGroup.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

// Exercises the WLAN partition screen against a simulated SNMP agent whose values and request
// journal the fixture controls. Each test presets the agent, opens the form and reads back the
// text each radio row shows and which rows are enabled. It then clicks Save and compares the
// journal with one SET that partitionSet builds. The ten variables keep one fixed order, access
// first, the eight rows, then link integrity, in both the GET the screen sends on opening and the
// SET it sends on Save.
#define ROOT "1.3.6.1.4.1.28687.10.37.40"
const std::string kBand = ROOT ".2.1.3.3.1.1.1.34.1";
const std::string kApMode = ROOT ".2.1.3.3.1.1.1.28.1";
const std::string kMultiSsid = ROOT ".3.3.1.1.1.1";
const std::string kAccess = ROOT ".2.1.3.3.2.3.1.1.2.1";
const std::string kLinkIntegrity = ROOT ".3.2.1.1.3.1";
// Station connection of row 0 (Primary SSID) .. 7 (Multi-SSID 7).
std::string connection(int row)
{
    // Row 0 puts 4 in the next-to-last position and row 7 puts 11, so connection(2) ends in
    // ".1.1.6.1".
    return ROOT ".2.1.3.3.2.3.1.1." + std::to_string(row + 4) + ".1";
}

// The ten partition variables in the request's order, with their values.
std::string partitionSet(int access, const std::vector<int>& rows, int linkIntegrity)
{
    // The vector is indexed without a check, so it must hold at least eight values;
    // partitionSet(1, {1,0,2,1,0,2,1,0}, 0) gives the access assignment, eight row assignments and
    // the link assignment, ten in all.
    std::string line = "SET v2c " + kAccess + "=i:" + std::to_string(access);
    for (int row = 0; row < 8; ++row)
        line += " " + connection(row) + "=i:" + std::to_string(rows[row]);
    return line + " " + kLinkIntegrity + "=i:" + std::to_string(linkIntegrity);
}

class WlanPartitionScreen : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The failure test injects code 5 on these two variables and sets code 0 to lift it, so
        // each test starts with 0 on both.
        for (const std::string& oid : {kAccess, kApMode})
            sim_->injectError(oid, 0);
        // The rows cycle through 1, 0, 2, so all three radio items appear among the default rows.
        preset(1, true, 1, {1, 0, 2, 1, 0, 2, 1, 0}, 0);
    }

    // AP mode, multi-SSID on or off, Ethernet-to-WLAN access, the eight
    // station-connection values, link integrity.
    void preset(int apMode, bool multiSsid, int access, const std::vector<int>& rows, int linkIntegrity)
    {
        // The band is always 1, which the first test expects shown as "5GHz" in a disabled box.
        sim_->setValue(kBand, 'i', "1");
        sim_->setValue(kApMode, 'i', std::to_string(apMode));
        sim_->setValue(kMultiSsid, 'i', multiSsid ? "1" : "0");
        sim_->setValue(kAccess, 'i', std::to_string(access));
        for (int row = 0; row < 8; ++row)
            sim_->setValue(connection(row), 'i', std::to_string(rows[row]));
        sim_->setValue(kLinkIntegrity, 'i', std::to_string(linkIntegrity));
        // Clearing last means the journal holds only the requests the form sends from opening
        // onward.
        sim_->clearJournal();
    }

    // Tests call reset() on the returned form before opening another one.
    std::unique_ptr<TFM_WLANPart> open()
    {
        auto form = std::make_unique<TFM_WLANPart>();
        showActive(form.get());
        return form;
    }

    static QString status(const TFM_WLANPart& form) { return form.StatusBar->simpleText(); }

    // What each row shows: the selected item's text.
    static std::vector<QString> shown(const TFM_WLANPart& form)
    {
        std::vector<QString> out;
        for (VtRadioGroup* g : form.RadioRows())
            out.push_back(g->itemText(g->itemIndex()));
        return out;
    }
    static std::vector<bool> rowsEnabled(const TFM_WLANPart& form)
    {
        std::vector<bool> out;
        for (VtRadioGroup* g : form.RadioRows())
            out.push_back(g->isEnabled());
        return out;
    }

    // The item is a button index, and tests pass TFM_WLANPart::RadioEnable, RadioDisable or
    // RadioGuestMode.
    static void choose(VtRadioGroup* row, int item) { click(row->button(item)); }
};

TEST_F(WlanPartitionScreen, OpensWithTheDeviceValuesInFourReads)
{
    auto form = open();
    EXPECT_EQ(form->windowTitle(), "Advanced \\WLAN Partition");
    EXPECT_EQ(form->GB_Internal->title(), "Internal Station Connection");
    // The trailing spaces are part of the expected captions; only "Primary SSID" and "Multi-SSID
    // 4" have none.
    const char* const captions[] = {"Primary SSID",  "Multi-SSID 1 ", "Multi-SSID 2 ", "Multi-SSID 3 ",
                                    "Multi-SSID 4",  "Multi-SSID 5 ", "Multi-SSID 6 ", "Multi-SSID 7 "};
    const auto rows = form->RadioRows();
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(buddyCaption(form.get(), rows[row]), captions[row]);
        EXPECT_EQ(rows[row]->items(), (QStringList{"Enable", "Disable ", "GuestMode"}));
        EXPECT_EQ(rows[row]->objectName(), QStringLiteral("RadioGroup%1").arg(row + 1));
        // The three choices side by side, as one row.
        EXPECT_EQ(rows[row]->button(2)->y(), rows[row]->button(0)->y());
        EXPECT_GT(rows[row]->button(2)->x(), rows[row]->button(1)->x());
        EXPECT_GT(rows[row]->button(1)->x(), rows[row]->button(0)->x());
    }
    EXPECT_EQ(buddyCaption(form.get(), form->CB_WBand), "Wireless Band");
    EXPECT_EQ(buddyCaption(form.get(), form->Cbox_LinkInte), "Link Integrity");
    EXPECT_EQ(buddyCaption(form.get(), form->CB_WLANAccess), "Ethernet to WLAN Access");
    EXPECT_EQ(form->Btn_Apply->text(), "Save");

    EXPECT_EQ(form->CB_WBand->currentText(), "5GHz");
    EXPECT_FALSE(form->CB_WBand->isEnabled());
    EXPECT_EQ(form->CB_WLANAccess->currentText(), "Enable");
    EXPECT_EQ(form->Cbox_LinkInte->currentText(), "Disable");
    EXPECT_EQ(shown(*form), (std::vector<QString>{"Enable", "Disable ", "GuestMode", "Enable", "Disable ",
                                                  "GuestMode", "Enable", "Disable "}));
    // These four widgets exist on the form but must stay hidden.
    for (QWidget* hidden : std::initializer_list<QWidget*>{form->Cbox_PriSSID, form->Cbox_MultiSSID7,
                                                            form->CB_ApMode, form->Chkbox_MulssidStatus})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_EQ(rowsEnabled(*form), std::vector<bool>(8, true));
    EXPECT_EQ(status(*form), "");

    // This GET lists the variables in the same order partitionSet writes them.
    std::string partitionGet = "GET v2c " + kAccess;
    for (int row = 0; row < 8; ++row)
        partitionGet += " " + connection(row);
    partitionGet += " " + kLinkIntegrity;
    EXPECT_EQ(sim_->journal(), (std::vector<std::string>{"GET v2c " + kBand, "GET v2c " + kApMode,
                                                         "GET v2c " + kMultiSsid, partitionGet}));
    EXPECT_TRUE(dialogs_->shown.isEmpty());

    // One tab stop per row (arrow keys move within it), top to bottom.
    expectTabOrderAndFixedSize(form.get(), {form->Cbox_LinkInte, form->CB_WLANAccess, rows[0]->button(0),
                                            rows[1]->button(0), rows[2]->button(0), rows[3]->button(0),
                                            rows[4]->button(0), rows[5]->button(0), rows[6]->button(0),
                                            rows[7]->button(0), form->Btn_Apply});
}

// The radio items stand for the values by meaning, shown and written.
TEST_F(WlanPartitionScreen, RadioItemsShowAndWriteTheValueTheyName)
{
    struct Case {
        int deviceValue;
        const char* shown;
        int chosenItem;
        int written;
    };
    // Device values map to items by meaning, not by index: 1 shows "Enable", 0 shows "Disable "
    // and 2 shows "GuestMode". For example, a device value of 0 shows "Disable ", and choosing
    // RadioEnable writes 1.
    const Case cases[] = {
        {1, "Enable", TFM_WLANPart::RadioDisable, 0},
        {0, "Disable ", TFM_WLANPart::RadioEnable, 1},
        {2, "GuestMode", TFM_WLANPart::RadioEnable, 1},
        {1, "Enable", TFM_WLANPart::RadioGuestMode, 2},
        {0, "Disable ", TFM_WLANPart::RadioDisable, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Multi-SSID 5 carries the device's other spelling of the labels.
        preset(1, true, 1, {c.deviceValue, 1, 1, 1, 1, c.deviceValue, 1, 1}, 1);
        auto form = open();
        EXPECT_EQ(shown(*form)[0], c.shown);
        EXPECT_EQ(shown(*form)[5], c.shown);
        choose(form->RadioGroup1, c.chosenItem);
        choose(form->RadioGroup6, c.chosenItem);
        click(form->Btn_Apply);
        EXPECT_EQ(sets(), std::vector<std::string>{partitionSet(1, {c.written, 1, 1, 1, 1, c.written, 1, 1}, 1)});
        EXPECT_EQ(status(*form), "Setting Success!");
        // After the SET, the simulator holds the value in its typed form, for example "i:2".
        EXPECT_EQ(sim_->value(connection(0)), "i:" + std::to_string(c.written));
    }
}

TEST_F(WlanPartitionScreen, ModesDecideWhichRowsCanChangeAndSaveWritesAllTen)
{
    const std::vector<int> loaded = {1, 0, 2, 1, 0, 2, 1, 0};

    // Multi-SSID off: only the primary row; the other rows go back as loaded.
    preset(1, false, 0, loaded, 1);
    auto form = open();
    EXPECT_EQ(rowsEnabled(*form), (std::vector<bool>{true, false, false, false, false, false, false, false}));
    EXPECT_TRUE(form->Cbox_LinkInte->isEnabled());
    EXPECT_TRUE(form->CB_WLANAccess->isEnabled());
    choose(form->RadioGroup1, TFM_WLANPart::RadioGuestMode);
    click(form->Btn_Apply);
    // Row 0 becomes 2 from GuestMode, and the seven disabled rows keep their loaded values.
    EXPECT_EQ(sets(), std::vector<std::string>{partitionSet(0, {2, 0, 2, 1, 0, 2, 1, 0}, 1)});
    EXPECT_EQ(status(*form), "Setting Success!");
    // The form is destroyed before the next preset, so it sends nothing after the agent changes.
    form.reset();

    // Wireless Client mode (multi-SSID on or not): nothing can change; Save
    // writes the loaded values back.
    for (bool multiSsid : {true, false}) {
        SCOPED_TRACE(multiSsid);
        // AP mode 4 disables every row and both combo boxes, whatever the multi-SSID setting.
        preset(4, multiSsid, 1, loaded, 0);
        form = open();
        EXPECT_EQ(rowsEnabled(*form), std::vector<bool>(8, false));
        EXPECT_FALSE(form->Cbox_LinkInte->isEnabled());
        EXPECT_FALSE(form->CB_WLANAccess->isEnabled());
        click(form->Btn_Apply);
        // Even with nothing editable, Save still sends the full ten-variable SET.
        EXPECT_EQ(sets(), std::vector<std::string>{partitionSet(1, loaded, 0)});
        form.reset();
    }

    // WDS with multi-SSID on: every row.
    preset(3, true, 1, loaded, 0);
    form = open();
    EXPECT_EQ(rowsEnabled(*form), std::vector<bool>(8, true));
}

TEST_F(WlanPartitionScreen, BlockingEthernetTrafficWarnsOnEachChangeAndStillSaves)
{
    // The text, with its missing space after the comma, must match the box exactly.
    const char* warning = "AP will block all multicast/broadcast packets from Ethernet to wireless,except DHCP'S !";
    auto form = open();
    // Item 0 of the access box is "Disable" and item 1 is "Enable".
    chooseWithKeys(form->CB_WLANAccess, 0);  // "Disable"
    expectOneBox(warning, "Warning");
    EXPECT_EQ(form->CB_WLANAccess->currentText(), "Disable");

    dialogs_->clear();
    chooseWithKeys(form->CB_WLANAccess, 1);  // back to "Enable": no warning
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    chooseWithKeys(form->CB_WLANAccess, 0);  // "Disable" again: warned again
    expectOneBox(warning, "Warning");

    click(form->Btn_Apply);
    // Access 0 is saved despite the warning; rows and link integrity come from the SetUp preset.
    EXPECT_EQ(sets(), std::vector<std::string>{partitionSet(0, {1, 0, 2, 1, 0, 2, 1, 0}, 0)});
}

TEST_F(WlanPartitionScreen, FailedReadOpensAnywayAndFailedWriteSaysSo)
{
    // Code 5 makes the simulator fail the AP mode read.
    sim_->injectError(kApMode, 5);
    auto form = open();
    // startsWith allows further text after the error message in the status bar.
    EXPECT_TRUE(status(*form).startsWith("Get: (SNMP) Cannot perform operation, General Error!"))
        << status(*form).toStdString();
    // The partition itself was read.
    EXPECT_EQ(shown(*form)[2], "GuestMode");
    sim_->injectError(kApMode, 0);

    // With the access variable refused, the single SET fails as a whole. The screen reports this
    // only in the status bar, without a dialog.
    sim_->injectError(kAccess, 5);
    click(form->Btn_Apply);
    EXPECT_EQ(status(*form), "Setting Error!");
    EXPECT_TRUE(dialogs_->shown.isEmpty());
}

}  // namespace
