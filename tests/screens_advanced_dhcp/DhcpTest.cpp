// Advanced \ DHCP Server against the simulated access point: the pool as
// loaded and written (range <-> end address), the dynamic checks in their
// order, the switches and domain-name rules, the current lease lists of
// page 3, and closing, which waits for the first walk of the static table.
#include "DhcpFixture.h"
#include "ScreenLauncher.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

using namespace dhcptest;

TEST_F(DhcpScreen, OpensOnThePoolPageWithTheDeviceValues)
{
    auto form = open();
    EXPECT_EQ(form->windowTitle(), "Advanced \\ DHCP Server");
    ASSERT_EQ(form->PageControl1->count(), 3);
    EXPECT_EQ(form->PageControl1->tabText(0), " Dynamic Pool Settings ");
    EXPECT_EQ(form->PageControl1->tabText(1), "Static Pool Settings  ");
    EXPECT_EQ(form->PageControl1->tabText(2), " Current IP Mapping List  ");
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);

    EXPECT_EQ(form->CB_Fuction1->currentText(), "Enable");
    EXPECT_EQ(form->Ed_IPAF->text(), "192.168.0.100");
    EXPECT_EQ(form->Ed_PoolRan->text(), "100") << "192.168.0.100 to 192.168.0.199";
    EXPECT_EQ(form->Ed_SubMask->text(), "255.255.255.0");
    for (VtEdit* e : {form->Ed_Gateway, form->Ed_Wins, form->Ed_DNS})
        EXPECT_EQ(e->text(), "") << "0.0.0.0 is shown empty";
    EXPECT_EQ(form->Ed_DomNa->text(), "lab");
    EXPECT_EQ(form->Ed_Lease->text(), "86400");
    EXPECT_EQ(status(form->StatusBar1), "Get OK!");
    EXPECT_EQ(status(form->StatusBar2), "Get OK!");

    // Once the first walk of the static table ended, page 1 can be saved and
    // the dialog closed.
    EXPECT_FALSE(form->Busy);
    EXPECT_TRUE(form->Bt_Apply->isEnabled());
    EXPECT_TRUE(form->Bt_Cancel->isEnabled());
    EXPECT_EQ(form->Bt_Apply->text(), "Save");
    EXPECT_EQ(form->Bt_Cancel->text(), "Cancel");
    EXPECT_EQ(form->Bt_RefreshStaticPool->text(), "Refresh");

    struct Row {
        VtEdit* edit;
        const char* label;
        int maxLength;
    };
    for (const Row& r : {Row{form->Ed_IPAF, "IP Assigned From", 15},
                         Row{form->Ed_PoolRan, "The Range of Pool (1-254)", 3}, Row{form->Ed_SubMask, "Subnet Mask", 15},
                         Row{form->Ed_Gateway, "Gateway", 15}, Row{form->Ed_Wins, "Wins", 15},
                         Row{form->Ed_DNS, "DNS", 15}, Row{form->Ed_DomNa, "Domain Name", 30},
                         Row{form->Ed_Lease, "Lease Time (60 - 31536000 sec)", 8}}) {
        SCOPED_TRACE(r.label);
        EXPECT_EQ(buddyCaption(form.get(), r.edit), r.label);
        EXPECT_TRUE(r.edit->isEnabled());
        typeInto(r.edit, QString(40, QLatin1Char('1')));
        EXPECT_EQ(r.edit->text().size(), r.maxLength);
    }
    EXPECT_EQ(buddyCaption(form.get(), form->CB_Fuction1), "Function Enable/Disable");
    expectTabOrderAndFixedSize(form.get(), {form->CB_Fuction1, form->Ed_IPAF, form->Ed_PoolRan, form->Ed_SubMask,
                                            form->Ed_Gateway, form->Ed_Wins, form->Ed_DNS, form->Ed_DomNa,
                                            form->Ed_Lease, form->Bt_Apply, form->Bt_Cancel});
    for (QWidget* hidden : std::initializer_list<QWidget*>{form->CB_APMode, form->CB_DNStatus, form->LV_StaticPoolSet,
                                                           form->Lb_Index, form->CB_StaticStatus, form->LV_Dy,
                                                           form->LV_Static, form->CoboxDynamic, form->CoboxStatic,
                                                           form->Bt_Edit, form->StatusBar3})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();

    // Opening asks both current lists to be rebuilt.
    EXPECT_EQ(sets(), (std::vector<std::string>{"SET v2c " + kRefreshDynamic + "=i:1",
                                                "SET v2c " + kRefreshStatic + "=i:1"}));
    // Each page-1 request with its time-out as built at opening.
    EXPECT_EQ(form->PoolRequest->Request.Timeout, 10000);
    EXPECT_EQ(form->SwitchRequest->Request.Timeout, 10000);
    EXPECT_EQ(form->StaticTableRequest->Request.Timeout, 10000);
}

// The static page's switch shows what the server switch holds when both
// were read.
TEST_F(DhcpScreen, StaticSwitchShowsTheServerSwitch)
{
    sim_->setValue(kStaticSwitch, 'i', "0");
    auto form = open();
    EXPECT_EQ(form->CB_Fuction1->currentIndex(), TFM_DHCP::ItemEnable);
    EXPECT_EQ(form->CB_Fuction2->currentIndex(), TFM_DHCP::ItemEnable);
    ASSERT_EQ(form->CB_Fuction2->count(), 2);
    EXPECT_EQ(form->CB_Fuction2->itemText(0), "Disable");
    EXPECT_EQ(form->CB_Fuction2->itemText(1), "Enable");
}

// The device stores the pool as two addresses; the page shows a count.
TEST_F(DhcpScreen, RangeIsShownFromTheDevicePool)
{
    struct Case {
        const char* start;
        const char* end;
        const char* range;
    };
    for (const Case& c : {Case{"10.0.0.20", "10.0.0.29", "10"}, Case{"10.0.0.20", "10.0.0.20", "1"},
                          Case{"10.0.0.20", "10.0.0.19", "0"}, Case{"10.0.0.20", "10.0.0.15", "-4"}}) {
        SCOPED_TRACE(std::string(c.start) + " - " + c.end);
        sim_->setValue(kStart, 'a', c.start);
        sim_->setValue(kEnd, 'a', c.end);
        auto form = open();
        EXPECT_EQ(form->Ed_PoolRan->text(), c.range);
    }
}

// The range as typed, the end address it writes, or the check that
// refuses it (the offending box cleared when it held text).
TEST_F(DhcpScreen, PoolRangeBecomesTheEndAddress)
{
    struct Case {
        const char* start;
        const char* range;
        const char* message;  // null: written
        const char* end;
    };
    const Case cases[] = {
        {"192.168.0.100", "155", nullptr, "192.168.0.254"},
        {"192.168.0.1", "1", nullptr, "192.168.0.1"},
        {"192.168.0.100", "156", "Invaild IP range!", nullptr},
        {"192.168.0.100", "0", "Invalid IP range!.", nullptr},
        {"192.168.0.100", "255", "Invalid IP range!.", nullptr},
        {"192.168.0.100", "x", "Invalid IP range!.", nullptr},
        {"192.168.0.100", "", "Invalid IP range!", nullptr},
    };
    auto form = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " + " + c.range);
        dialogs_->clear();
        sim_->clearJournal();
        fillPool(*form, c.start, c.range);
        click(form->Bt_Apply);
        if (c.message) {
            expectOneBox(c.message, "Warning");
            EXPECT_EQ(form->Ed_PoolRan->text(), "");
            EXPECT_EQ(form->focusWidget(), form->Ed_PoolRan);
            EXPECT_TRUE(sets().empty());
            continue;
        }
        EXPECT_TRUE(dialogs_->shown.isEmpty());
        ASSERT_EQ(sets().size(), 2u);
        EXPECT_EQ(sets()[1], poolSet({c.start, c.end, "255.255.255.0", "0.0.0.0", "0.0.0.0", "0.0.0.0", "lab", 86400}));
        EXPECT_EQ(form->Ed_PoolRan->text(), c.range) << "shown as a count again after the reload";
    }
}

// Each case breaks one box of a valid pool; the first failing check in
// order is reported, its box cleared (or left empty) and focused, and
// nothing is written.
TEST_F(DhcpScreen, DynamicChecksRunInOrder)
{
    struct Case {
        const char* box;
        const char* text;
        const char* message;
    };
    const char* ip = "Please input valid IP address";
    const char* lease = "Please input a number between 60 and 31536000.";
    const Case cases[] = {
        {"Ed_IPAF", "", ip},
        {"Ed_IPAF", "127.0.0.1", ip},
        {"Ed_IPAF", "10.0.0", ip},
        {"Ed_SubMask", "255.0.255.0", "Please input valid SubMask."},
        {"Ed_SubMask", "", "Please input valid SubMask."},
        {"Ed_SubMask", "0.0.0.0", "Please input valid SubMask."},
        // The start's first number must lie below the mask's.
        {"Ed_SubMask", "192.0.0.0", "Please input valid IP Address."},
        {"Ed_IPAF", "192.168.0.0", "Please input valid IP Address."},
        {"Ed_Gateway", "10.0.0.255", "Please input valid Gateway."},
        {"Ed_Wins", "10.0.x.1", "Invalid WINS!"},
        {"Ed_DNS", "dns.example", "Please input valid DNS!"},
        {"Ed_DomNa", "my lab", "Invaild Domain Name!"},
        {"Ed_DomNa", "lab#1", "Invaild Domain Name!"},
        {"Ed_Lease", "59", lease},
        {"Ed_Lease", "31536001", lease},
        {"Ed_Lease", "", lease},
    };
    auto form = open();
    sim_->clearJournal();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " = \"" + c.text + "\"");
        // A valid pool, then the one broken box.
        fillPool(*form, "192.168.0.100", "50");
        typeInto(form->Ed_SubMask, "255.255.255.0");
        for (VtEdit* e : {form->Ed_Gateway, form->Ed_Wins, form->Ed_DNS})
            typeInto(e, "192.168.0.1");
        typeInto(form->Ed_DomNa, "lab.example-1_a@b");
        typeInto(form->Ed_Lease, "31536000");
        auto* box = form->findChild<VtEdit*>(c.box);
        ASSERT_TRUE(box);
        typeInto(box, c.text);
        dialogs_->clear();
        click(form->Bt_Apply);
        expectOneBox(c.message, "Warning");
        auto* focused = qobject_cast<VtEdit*>(form->focusWidget());
        ASSERT_TRUE(focused);
        EXPECT_EQ(focused->text(), "");
        // The start address answers for the address-and-mask check.
        EXPECT_EQ(focused->objectName().toStdString(),
                  std::string(c.message) == "Please input valid IP Address." ? "Ed_IPAF" : c.box);
    }
    EXPECT_TRUE(sets().empty());
}

// "Enable": the switch, then the pool row with the end address computed
// and empty gateway, WINS and DNS as 0.0.0.0; after the reload the boxes
// are empty again.
TEST_F(DhcpScreen, EnableWritesTheSwitchThenThePool)
{
    auto form = open();
    sim_->clearJournal();
    fillPool(*form, "10.1.1.10", "20");
    typeInto(form->Ed_SubMask, "255.255.0.0");
    typeInto(form->Ed_Wins, "10.1.0.2");
    typeInto(form->Ed_DomNa, "");
    typeInto(form->Ed_Lease, "3600");
    click(form->Bt_Apply);

    EXPECT_TRUE(dialogs_->shown.isEmpty());
    EXPECT_EQ(sets(), (std::vector<std::string>{
                          switchSet(1),
                          poolSet({"10.1.1.10", "10.1.1.29", "255.255.0.0", "0.0.0.0", "10.1.0.2", "0.0.0.0", "", 3600}),
                      }));
    EXPECT_EQ(status(form->StatusBar1), "Setting Success!");
    EXPECT_EQ(form->Ed_PoolRan->text(), "20");
    EXPECT_EQ(form->Ed_Gateway->text(), "");
    EXPECT_EQ(form->Ed_Wins->text(), "10.1.0.2");
    EXPECT_EQ(form->Ed_DNS->text(), "");
    EXPECT_EQ(sim_->value(kEnd), "a:10.1.1.29");
    // The reload read the pool back.
    const auto journal = sim_->journal();
    EXPECT_EQ(journal.back().rfind("GET v2c " + kStart, 0), 0u) << journal.back();
}

// Both writes are made even when the first is refused; then no success is
// shown and the boxes filled for the write keep 0.0.0.0.
TEST_F(DhcpScreen, RefusedSwitchStillWritesThePool)
{
    auto form = open();
    inject(kSwitch, 5);
    sim_->clearJournal();
    fillPool(*form, "192.168.0.100", "10");
    click(form->Bt_Apply);
    EXPECT_EQ(sets().size(), 2u);
    EXPECT_EQ(sets()[1], poolSet({"192.168.0.100", "192.168.0.109", "255.255.255.0", "0.0.0.0", "0.0.0.0",
                                  "0.0.0.0", "lab", 86400}));
    EXPECT_NE(status(form->StatusBar1), "Setting Success!");
    EXPECT_FALSE(status(form->StatusBar1).isEmpty()) << "the refusal is shown";
    EXPECT_EQ(form->Ed_PoolRan->text(), "10");
    EXPECT_EQ(form->Ed_Gateway->text(), "0.0.0.0");
}

// "Disable" writes the switch alone and locks the pool boxes; the domain
// name stays editable while the static switch is on, since one rule sets
// both domain-name boxes.
TEST_F(DhcpScreen, DisableWritesTheSwitchAlone)
{
    auto form = open();
    sim_->clearJournal();
    chooseWithKeys(form->CB_Fuction1, TFM_DHCP::ItemDisable);
    for (VtEdit* e : {form->Ed_IPAF, form->Ed_PoolRan, form->Ed_SubMask, form->Ed_Gateway, form->Ed_Wins,
                      form->Ed_DNS, form->Ed_Lease})
        EXPECT_FALSE(e->isEnabled()) << e->objectName().toStdString();
    EXPECT_TRUE(form->Ed_DomNa->isEnabled());
    click(form->Bt_Apply);
    EXPECT_EQ(sets(), std::vector<std::string>{switchSet(0)});
    EXPECT_EQ(status(form->StatusBar1), "Setting Success!");

    chooseWithKeys(form->CB_Fuction1, TFM_DHCP::ItemEnable);
    EXPECT_TRUE(form->Ed_IPAF->isEnabled());
    EXPECT_TRUE(form->Bt_Apply->isEnabled());
}

// Which domain-name boxes can be edited; with "static" the dynamic domain
// name is also left out of the pool's write.
TEST_F(DhcpScreen, DomainNameStatusDecidesTheDomainNameBoxes)
{
    struct Case {
        const char* status;
        bool dynamicBox;
        bool staticBox;
    };
    for (const Case& c : {Case{"0", true, true}, Case{"1", true, false}, Case{"2", false, true}}) {
        SCOPED_TRACE(c.status);
        sim_->setValue(kDomainStatus, 'i', c.status);
        auto form = open();
        EXPECT_EQ(form->Ed_DomNa->isEnabled(), c.dynamicBox);
        EXPECT_EQ(form->ED_StaticDoname->isEnabled(), c.staticBox);
        sim_->clearJournal();
        click(form->Bt_Apply);
        const bool written = std::string(c.status) != "2";
        EXPECT_EQ(sets(), (std::vector<std::string>{switchSet(1),
                                                    poolSet({"192.168.0.100", "192.168.0.199", "255.255.255.0",
                                                             "0.0.0.0", "0.0.0.0", "0.0.0.0", "lab", 86400},
                                                            written)}));
    }
}

// In wireless-client mode both switches read "Disable" and are locked, and
// the lists cannot be refreshed.
TEST_F(DhcpScreen, WirelessClientLocksTheSwitches)
{
    sim_->setValue(kApMode, 'i', "4");
    auto form = open();
    for (QComboBox* box : {form->CB_Fuction1, form->CB_Fuction2}) {
        EXPECT_EQ(box->currentText(), "Disable") << box->objectName().toStdString();
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
    }
    EXPECT_FALSE(form->Bt_RefreshStaticPool->isEnabled());
    EXPECT_FALSE(form->Ed_IPAF->isEnabled());

    // A page change reads the switch again; it stays locked at "Disable".
    showPage(*form, 2);
    showPage(*form, 0);
    EXPECT_EQ(form->CB_Fuction1->currentText(), "Disable");
    EXPECT_FALSE(form->CB_Fuction1->isEnabled());
    EXPECT_FALSE(form->Ed_IPAF->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }));
}

// Page 3: the refresh writes go out first; the lists fill from the walks
// that follow the device's answers, a run-out lease shows "TimeOut".
TEST_F(DhcpScreen, CurrentListsFillAfterTheDeviceRebuiltThem)
{
    sim_->setValue(staticCell(2, 3), 'i', "1");
    sim_->setValue(staticCell(3, 3), 's', "printer");
    sim_->setValue(staticCell(4, 3), 'a', "192.168.0.20");
    sim_->setValue(staticCell(5, 3), 'x', "00A0C9112233");
    auto form = open();
    const std::vector<QStringList> dynamicRows = {
        {"laptop-01", "001A2B3C0001", "192.168.0.100", "1 day 0:00:00.00"},
        {"phone-02", "001A2B3C0002", "192.168.0.101", "1 day 0:00:00.00"},
        {"camera-03", "001A2B3C0003", "192.168.0.102", "TimeOut"},
    };
    const std::vector<QStringList> staticRows = {{"printer", "00A0C9112233", "192.168.0.20"}};
    EXPECT_EQ(rows(form->LV_DynPool), dynamicRows);
    EXPECT_EQ(rows(form->LV_StaticPool), staticRows);

    // The device forgets its lists; page 3 asks for them again.
    sim_->control("unset " + kCurrentDynamic);
    sim_->control("unset " + kCurrentStatic);
    sim_->clearJournal();
    showPage(*form, 2);
    ASSERT_TRUE(waitUntil([] { return sets().size() == 2; }));
    EXPECT_EQ(sets(), (std::vector<std::string>{"SET v2c " + kRefreshDynamic + "=i:1",
                                                "SET v2c " + kRefreshStatic + "=i:1"}));
    EXPECT_EQ(status(form->StatusBar4), "Get OK");
    // The walks started beside the writes find nothing yet.
    ASSERT_TRUE(waitUntil([&] { return !form->CurrentDynamicRequest->Busy && !form->CurrentStaticRequest->Busy; }));
    ASSERT_TRUE(form->DynamicRefreshRequest->Busy) << "the device is still rebuilding";
    EXPECT_EQ(form->LV_DynPool->rowCount(), 0);
    EXPECT_EQ(form->LV_StaticPool->rowCount(), 0);

    ASSERT_TRUE(waitUntil([&] { return idle(*form); }));
    EXPECT_EQ(rows(form->LV_DynPool), dynamicRows);
    EXPECT_EQ(rows(form->LV_StaticPool), staticRows);
    EXPECT_EQ(status(form->StatusBar4), "Get OK");
    EXPECT_EQ(form->LV_DynPool->columnCaption(3), "Lease time ");

    // "Refresh" does the same.
    sim_->clearJournal();
    click(form->Bt_RefreshStaticPool);
    EXPECT_TRUE(waitUntil([] { return sets().size() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }));
    EXPECT_EQ(rows(form->LV_DynPool), dynamicRows);
}

// Back on page 1 the pool, switch and domain-name status are read again,
// by requests rebuilt with the shorter time-out.
TEST_F(DhcpScreen, PageOneIsReadAgainWhenShown)
{
    auto form = open();
    showPage(*form, 2);
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }));
    setPool({"10.0.0.20", "10.0.0.29", "255.0.0.0", "10.0.0.1", "0.0.0.0", "0.0.0.0", "", 600});
    sim_->setValue(kDomainStatus, 'i', "2");
    showPage(*form, 0);
    EXPECT_EQ(form->Ed_IPAF->text(), "10.0.0.20");
    EXPECT_EQ(form->Ed_PoolRan->text(), "10");
    EXPECT_EQ(form->Ed_Gateway->text(), "10.0.0.1");
    EXPECT_EQ(form->Ed_Wins->text(), "");
    EXPECT_EQ(form->Ed_Lease->text(), "600");
    EXPECT_FALSE(form->Ed_DomNa->isEnabled());
    EXPECT_EQ(form->PoolRequest->Request.Timeout, 3000);
    EXPECT_EQ(form->SwitchRequest->Request.Timeout, 3000);
    EXPECT_EQ(form->DomainStatusRequest->Request.Timeout, 3000);
    // The rebuilt pool request still limits typing.
    typeInto(form->Ed_PoolRan, "1234");
    EXPECT_EQ(form->Ed_PoolRan->text(), "123");
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }));
}

// The dialog cannot be closed while the first walk of the static table
// runs, and can be once it ended, even in failure.
TEST_F(DhcpScreen, ClosingWaitsForTheFirstStaticWalk)
{
    inject(staticCell(3, 1), 5);
    auto form = std::make_unique<TFM_DHCP>();
    form->show();  // no event has run yet: the walk's answer is still to come
    ASSERT_TRUE(form->Busy);
    EXPECT_FALSE(form->Bt_Cancel->isEnabled());
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());

    ASSERT_TRUE(waitUntil([&] { return idle(*form); }));
    EXPECT_FALSE(status(form->StatusBar1).isEmpty());
    EXPECT_NE(status(form->StatusBar1), "Get OK!") << "the walk's failure is shown";
    EXPECT_TRUE(form->Bt_Cancel->isEnabled());
    click(form->Bt_Cancel);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
}

TEST_F(DhcpScreen, OpensFromItsMenuCommandAndCloses)
{
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(FM_DHCP);
        ASSERT_TRUE(waitUntil([&] { return idle(*FM_DHCP); }));
        click(FM_DHCP->Bt_Cancel);
    });
    openScreen<TFM_DHCP, FM_DHCP>();
    EXPECT_EQ(FM_DHCP, nullptr);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
}

}  // namespace
