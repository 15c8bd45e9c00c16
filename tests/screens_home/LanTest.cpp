// Home \ LAN against the simulated access point: the form as loaded, the
// address checks in their order, and exactly which variables each Save
// writes for every change of mode.
#include "Lan.h"
#include "ScreenFixture.h"
#include "ScreenLauncher.h"
#include "VtEdit.h"
#include "VtListView.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// The four LAN variables share this prefix and differ only in the number after it; the expected
// journal lines below are built from these strings, so a changed OID shows up as a plain string
// mismatch.
const std::string kLan = "1.3.6.1.4.1.28687.10.37.40.2.1.1.1.1.";
const std::string kMode = kLan + "1.1";
const std::string kAddress = kLan + "2.1";
const std::string kMask = kLan + "3.1";
const std::string kGateway = kLan + "4.1";

class LanScreen : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // An error code of 0 clears an injected refusal, as FailedWriteKeepsTheLoadedMode relies
        // on; doing it here stops a refusal set earlier from leaking into this test's saves.
        sim_->injectError(kMode, 0);
        // Mode 1 loads as the static item (index 0) and 2 as the DHCP item (index 1), as the tests
        // below check.
        sim_->setValue(kMode, 'i', "1");
        sim_->setValue(kAddress, 'a', "192.168.0.50");
        sim_->setValue(kMask, 'a', "255.255.255.0");
        sim_->setValue(kGateway, 'a', "0.0.0.0");
        // Cleared last so the journal holds only the screen's own requests; the opening test
        // expects exactly two entries.
        sim_->clearJournal();
    }

    // No wait follows showActive: the tests read the loaded boxes and LoadedMode right after this
    // returns.
    std::unique_ptr<TFM_LanCfg> open()
    {
        auto form = std::make_unique<TFM_LanCfg>();
        showActive(form.get());
        return form;
    }

    static QString status(const TFM_LanCfg& form) { return form.StatusBar->panelText(0); }

    static void fill(TFM_LanCfg& form, const QString& address, const QString& mask, const QString& gateway)
    {
        typeInto(form.ED_IpAddr, address);
        typeInto(form.ED_SubMask, mask);
        typeInto(form.ED_DefGw, gateway);
    }

    // The six address controls, all shown or all hidden.
    static bool addressRowsShown(TFM_LanCfg& form)
    {
        // Each edit counts once and so does every label whose buddy it is, so with one label per
        // edit a fully shown form gives 6; any other nonzero count means a partly hidden row and
        // fails the check, while the return is true only for 6.
        int shown = 0;
        for (VtEdit* e : {form.ED_IpAddr, form.ED_SubMask, form.ED_DefGw}) {
            shown += !e->isHidden();
            for (QLabel* label : form.findChildren<QLabel*>())
                if (label->buddy() == e)
                    shown += !label->isHidden();
        }
        EXPECT_TRUE(shown == 0 || shown == 6) << shown << " of 6 shown";
        return shown == 6;
    }

    // Expected journal line for a mode write, e.g. modeSet(2) gives "SET v2c " + kMode + "=i:2".
    static std::string modeSet(int value) { return "SET v2c " + kMode + "=i:" + std::to_string(value); }
    // The three addresses go out together in one SET, always in the order address, mask, gateway,
    // each typed 'a'.
    static std::string addressSet(const std::string& a, const std::string& m, const std::string& g)
    {
        return "SET v2c " + kAddress + "=a:" + a + " " + kMask + "=a:" + m + " " + kGateway + "=a:" + g;
    }
};

TEST_F(LanScreen, OpensWithModeAndAddressesOfAStaticDevice)
{
    sim_->setValue(kGateway, 'a', "192.168.0.1");
    auto form = open();
    EXPECT_EQ(form->windowTitle(), "Home \\ LAN");
    ASSERT_EQ(form->CB_IPFrom->count(), 2);
    EXPECT_EQ(form->CB_IPFrom->itemText(0), "Static IP(Manual)");
    EXPECT_EQ(form->CB_IPFrom->itemText(1), "Dynamic IP(DHCP)");
    EXPECT_FALSE(form->CB_IPFrom->isEditable());
    EXPECT_EQ(form->CB_IPFrom->currentIndex(), 0);
    EXPECT_EQ(form->ED_IpAddr->text(), "192.168.0.50");
    EXPECT_EQ(form->ED_SubMask->text(), "255.255.255.0");
    EXPECT_EQ(form->ED_DefGw->text(), "192.168.0.1");
    EXPECT_TRUE(addressRowsShown(*form));
    EXPECT_EQ(form->LoadedMode, TFM_LanCfg::ModeStatic);

    EXPECT_EQ(buddyCaption(form.get(), form->CB_IPFrom), "Get IP From");
    EXPECT_EQ(buddyCaption(form.get(), form->ED_IpAddr), "IP Address");
    EXPECT_EQ(buddyCaption(form.get(), form->ED_SubMask), "Subnet Mask");
    EXPECT_EQ(buddyCaption(form.get(), form->ED_DefGw), "Default Gateway");
    for (VtEdit* e : {form->ED_IpAddr, form->ED_SubMask, form->ED_DefGw}) {
        // Sixteen characters are typed; the box keeps the first 15, so the final '4' is dropped.
        typeInto(e, QStringLiteral("123.123.123.1234"));
        EXPECT_EQ(e->text(), "123.123.123.123") << "15 characters at most";
    }
    EXPECT_EQ(form->BT_LanCfgOk->text(), "Save");
    EXPECT_EQ(form->BT_LanCfgCancel->text(), "Cancel");

    expectTabOrderAndFixedSize(form.get(), {form->CB_IPFrom, form->ED_IpAddr, form->ED_SubMask, form->ED_DefGw,
                                            form->BT_LanCfgOk, form->BT_LanCfgCancel});

    const auto journal = sim_->journal();
    // The mode is read alone first, then the three addresses in one request.
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0], "GET v2c " + kMode);
    EXPECT_EQ(journal[1], "GET v2c " + kAddress + " " + kMask + " " + kGateway);
}

// A device on DHCP: the address rows are hidden until the user chooses the
// static item; saving then writes the mode first and the addresses after it.
TEST_F(LanScreen, FromDhcpToStaticWritesModeThenAddresses)
{
    sim_->setValue(kMode, 'i', "2");
    auto form = open();
    EXPECT_EQ(form->CB_IPFrom->currentIndex(), 1);
    EXPECT_EQ(form->LoadedMode, TFM_LanCfg::ModeDynamic);
    EXPECT_FALSE(addressRowsShown(*form));
    EXPECT_EQ(form->ED_DefGw->text(), "") << "0.0.0.0 is shown as an empty box";

    chooseWithKeys(form->CB_IPFrom, TFM_LanCfg::ModeStatic);
    EXPECT_TRUE(addressRowsShown(*form));
    fill(*form, "10.1.2.3", "255.255.0.0", "10.1.0.1");
    // Cleared so that sets() holds only this Save's writes.
    sim_->clearJournal();
    click(form->BT_LanCfgOk);

    EXPECT_TRUE(dialogs_->shown.isEmpty());
    EXPECT_EQ(status(*form), "Set OK!");
    // The mode goes out before the addresses, as two separate SETs.
    EXPECT_EQ(sets(), (std::vector<std::string>{modeSet(1), addressSet("10.1.2.3", "255.255.0.0", "10.1.0.1")}));
    // After a successful write the loaded mode follows the new choice, which decides what the next
    // Save writes.
    EXPECT_EQ(form->LoadedMode, TFM_LanCfg::ModeStatic);
}

// Static -> DHCP writes the mode alone; a second Save with DHCP writes
// nothing; back to static writes the mode and the addresses; a further
// static Save writes the addresses alone. An empty gateway goes out as
// 0.0.0.0 and is shown empty again.
TEST_F(LanScreen, EachSaveWritesOnlyWhatChangedInKind)
{
    auto form = open();
    chooseWithKeys(form->CB_IPFrom, TFM_LanCfg::ModeDynamic);
    EXPECT_FALSE(addressRowsShown(*form));
    click(form->BT_LanCfgOk);
    EXPECT_EQ(status(*form), "Set OK!");
    EXPECT_EQ(sets(), std::vector<std::string>{modeSet(2)});

    // Emptied so the check below shows that the second Save set no text at all.
    form->StatusBar->setPanelText(0, QString());
    click(form->BT_LanCfgOk);
    // The journal was not cleared, so the one SET is still the mode write from the first Save.
    EXPECT_EQ(sets().size(), 1u) << "a second Save with DHCP writes nothing";
    EXPECT_EQ(status(*form), "") << "and shows no text";

    chooseWithKeys(form->CB_IPFrom, TFM_LanCfg::ModeStatic);
    EXPECT_TRUE(addressRowsShown(*form));
    click(form->BT_LanCfgOk);
    // The addresses written are whatever the boxes still hold; the empty gateway box goes out as
    // 0.0.0.0.
    EXPECT_EQ(sets(), (std::vector<std::string>{modeSet(2), modeSet(1),
                                                addressSet("192.168.0.50", "255.255.255.0", "0.0.0.0")}));

    sim_->clearJournal();
    fill(*form, "192.168.0.60", "255.255.255.0", "");
    click(form->BT_LanCfgOk);
    EXPECT_EQ(status(*form), "Set OK!");
    // The mode is unchanged, so only the address SET goes out.
    EXPECT_EQ(sets(), std::vector<std::string>{addressSet("192.168.0.60", "255.255.255.0", "0.0.0.0")});
    EXPECT_EQ(form->ED_DefGw->text(), "");
    EXPECT_EQ(sim_->value(kGateway), "a:0.0.0.0");
    EXPECT_TRUE(dialogs_->shown.isEmpty());
}

// Each row fails one check (or several: the first in order is reported);
// the offending box is cleared and focused and nothing is written.
TEST_F(LanScreen, AddressChecksRunInOrder)
{
    struct Case {
        const char* address;
        const char* mask;
        const char* gateway;
        const char* message;
        const char* box;
    };
    const char* ip = "Please input valid IP Address.";
    const char* mask = "Please input valid Subnet Mask.";
    const char* gw = "Invalid gateway address !";
    // Rows are grouped by the box reported: address failures, including one whose mask and gateway
    // are also bad, then mask failures, then addresses refused only in combination with their
    // mask, then gateways, the last with a trailing blank.
    const Case cases[] = {
        {"127.0.0.1", "255.255.255.0", "", ip, "ED_IpAddr"},
        {"224.0.0.1", "255.255.255.0", "", ip, "ED_IpAddr"},
        {"192.168.0.255", "255.255.255.0", "", ip, "ED_IpAddr"},
        {"10.0.0", "255.0.0.0", "", ip, "ED_IpAddr"},
        {"127.0.0.1", "128.0.0.0", "x", ip, "ED_IpAddr"},
        {"192.168.0.50", "255.255.255.255", "", mask, "ED_SubMask"},
        {"192.168.0.50", "128.0.0.0", "", mask, "ED_SubMask"},
        {"192.168.0.50", "255.0.255.0", "x", mask, "ED_SubMask"},
        {"192.168.0.0", "255.255.255.0", "", ip, "ED_IpAddr"},
        {"200.1.1.1", "192.0.0.0", "", ip, "ED_IpAddr"},
        {"192.168.0.50", "255.255.255.0", "192.168.0.255", gw, "ED_DefGw"},
        {"192.168.0.50", "255.255.255.0", "10.0.0.1 ", gw, "ED_DefGw"},
    };
    auto form = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " / " + c.mask + " / " + c.gateway);
        dialogs_->clear();
        fill(*form, c.address, c.mask, c.gateway);
        click(form->BT_LanCfgOk);
        expectOneBox(c.message, "Warning");
        // The case names the box by its object name.
        auto* box = form->findChild<VtEdit*>(c.box);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), "");
        EXPECT_EQ(form->focusWidget(), box);
    }
    EXPECT_TRUE(sets().empty());
    // No request was sent, so the status panel keeps its empty text.
    EXPECT_EQ(status(*form), "");
}

// A refused write shows "Set Error!" and keeps the loaded mode, so the next
// Save repeats it; from DHCP a refused mode write stops before the addresses.
TEST_F(LanScreen, FailedWriteKeepsTheLoadedMode)
{
    auto form = open();
    // Error 5 makes the device refuse the mode write.
    sim_->injectError(kMode, 5);
    chooseWithKeys(form->CB_IPFrom, TFM_LanCfg::ModeDynamic);
    click(form->BT_LanCfgOk);
    EXPECT_EQ(status(*form), "Set Error!");
    // After the refusal the loaded mode stays static, so the next Save still sees a change of mode
    // and writes it again.
    EXPECT_EQ(form->LoadedMode, TFM_LanCfg::ModeStatic);

    sim_->injectError(kMode, 0);
    click(form->BT_LanCfgOk);
    EXPECT_EQ(status(*form), "Set OK!");
    // The journal was not cleared, so both attempts at the mode write are listed.
    EXPECT_EQ(sets(), (std::vector<std::string>{modeSet(2), modeSet(2)}));
    EXPECT_EQ(sim_->value(kMode), "i:2");

    sim_->clearJournal();
    sim_->injectError(kMode, 5);
    chooseWithKeys(form->CB_IPFrom, TFM_LanCfg::ModeStatic);
    click(form->BT_LanCfgOk);
    EXPECT_EQ(status(*form), "Set Error!");
    // The refused mode write stops the Save: no address SET follows it.
    EXPECT_EQ(sets(), std::vector<std::string>{modeSet(1)});
    EXPECT_EQ(form->LoadedMode, TFM_LanCfg::ModeDynamic);
}

TEST_F(LanScreen, EachOpeningIsANewFormThatReadsTheDevice)
{
    for (const char* mode : {"1", "2"}) {
        sim_->setValue(kMode, 'i', mode);
        // -2 is a sentinel: if the timer never ran, shown + 1 cannot match either mode.
        int shown = -2;
        // The zero-delay timer runs from within openScreen, while the form published in FM_LanCfg
        // is open; it records the loaded index and cancels so openScreen returns.
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(FM_LanCfg);
            shown = FM_LanCfg->CB_IPFrom->currentIndex();
            click(FM_LanCfg->BT_LanCfgCancel);
        });
        openScreen<TFM_LanCfg, FM_LanCfg>();
        // The published pointer is cleared once the form has closed.
        EXPECT_EQ(FM_LanCfg, nullptr);
        EXPECT_EQ(shown + 1, std::stoi(mode));
    }
    // Two GETs per opening, two openings.
    EXPECT_EQ(sim_->journal().size(), 4u);
}

TEST_F(LanScreen, CancelClosesWithoutWriting)
{
    auto form = open();
    fill(*form, "10.9.9.9", "255.0.0.0", "");
    click(form->BT_LanCfgCancel);
    EXPECT_FALSE(form->isVisible());
    // Cancel closes the dialog with the Rejected result.
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_TRUE(sets().empty());
}

}  // namespace
