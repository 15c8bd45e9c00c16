// Advanced \ DHCP Server, page 2, against the simulated access point: the
// static lease table of sixteen fixed slots, a new lease in the first free
// slot, an edited one in its own row, the static checks and the duplicate
// check, and deleting through the device's delete variable.
#include "DhcpFixture.h"

#include <QLabel>
#include <QPushButton>

namespace {

using namespace dhcptest;

const std::string kDelete = kRoot + "3.1.3.3.0";

struct Lease {
    std::string host, ip, mac, mask, gateway, dns, wins, domain;
};

class DhcpStaticScreen : public DhcpScreen {
protected:
    // A slot in use with status "Enable".
    static void putLease(int row, const std::string& host, const std::string& ip, const std::string& mac)
    {
        sim_->setValue(staticCell(2, row), 'i', "1");
        sim_->setValue(staticCell(3, row), 's', host);
        sim_->setValue(staticCell(4, row), 'a', ip);
        sim_->setValue(staticCell(5, row), 'x', mac);
        sim_->setValue(staticCell(6, row), 'a', "255.255.255.0");
    }

    // Opens the screen on page 2, once the walk the page change starts ended.
    std::unique_ptr<TFM_DHCP> openStaticPage()
    {
        auto form = open();
        showPage(*form, 1);
        EXPECT_TRUE(waitUntil([&] { return idle(*form); }));
        sim_->clearJournal();
        return form;
    }

    static void fill(TFM_DHCP& form, const Lease& l)
    {
        typeInto(form.ED_StaticHostName, QString::fromStdString(l.host));
        typeInto(form.ED_StaticAssignIP, QString::fromStdString(l.ip));
        typeInto(form.ED_StaticAssignMAC, QString::fromStdString(l.mac));
        typeInto(form.ED_StaticSubMask, QString::fromStdString(l.mask));
        typeInto(form.ED_StaticGateway, QString::fromStdString(l.gateway));
        typeInto(form.ED_StaticDNS, QString::fromStdString(l.dns));
        typeInto(form.ED_StaticWins, QString::fromStdString(l.wins));
        typeInto(form.ED_StaticDoname, QString::fromStdString(l.domain));
    }

    // Clicks entry `row` of the static lease list.
    static void clickEntry(TFM_DHCP& form, int row)
    {
        QTreeWidgetItem* item = form.User_ListView->topLevelItem(row);
        ASSERT_TRUE(item);
        QTest::mouseClick(form.User_ListView->viewport(), Qt::LeftButton, {},
                          form.User_ListView->visualItemRect(item).center());
        ASSERT_EQ(form.User_ListView->selectedRow(), row);
    }

    // The SET of one static row: status "Enable" and the eight columns.
    static std::string rowSet(int index, const Lease& l, bool withDomain = true)
    {
        auto cell = [&](int column) { return staticCell(column, index); };
        std::string line = "SET v2c " + cell(2) + "=i:1 " + cell(3) + "=s:\"" + l.host + "\" " + cell(4) +
                           "=a:" + l.ip + " " + cell(5) + "=x:" + l.mac + " " + cell(6) + "=a:" + l.mask + " " +
                           cell(7) + "=a:" + l.gateway + " " + cell(8) + "=a:" + l.dns + " " + cell(9) +
                           "=a:" + l.wins;
        if (withDomain)
            line += " " + cell(10) + "=s:\"" + l.domain + "\"";
        return line;
    }

    static std::string staticSwitchSet(int value)
    {
        return "SET v2c " + kStaticSwitch + "=i:" + std::to_string(value);
    }

    // The journal holds a walk of the static table started after the last SET.
    static bool walkedAfterLastSet() { return ScreenTest::walkedAfterLastSet(kStaticEntry + ".2 "); }
};

TEST_F(DhcpStaticScreen, PageShowsTheLeasesInUseAndDescribesTheFirstFreeSlot)
{
    putLease(2, "printer", "192.168.0.20", "00A0C9112233");
    putLease(5, "camera", "192.168.0.21", "0040F0445566");
    auto form = open();
    sim_->clearJournal();
    showPage(*form, 1);
    EXPECT_FALSE(form->isEnabled()) << "disabled until the walk has ended";
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }));
    EXPECT_TRUE(form->isEnabled());

    EXPECT_EQ(form->LV_StaticPoolSet->rowCount(), 16);
    EXPECT_EQ(rows(form->User_ListView), (std::vector<QStringList>{{"00A0C9112233", "192.168.0.20", "printer"},
                                                                   {"0040F0445566", "192.168.0.21", "camera"}}));
    // Slot 1 is free: a new lease goes there.
    EXPECT_EQ(form->LV_StaticPoolSet->selectedRow(), 0);
    EXPECT_EQ(form->Lb_Index->text(), "1");
    EXPECT_EQ(form->ED_StaticAssignIP->text(), "");
    EXPECT_EQ(form->ED_StaticAssignMAC->text(), "");
    EXPECT_EQ(form->ED_StaticGateway->text(), "");
    EXPECT_EQ(status(form->StatusBar2), "Get OK!");
    EXPECT_TRUE(form->NewEntry);
    EXPECT_FALSE(form->Btn_Del->isEnabled());
    EXPECT_TRUE(form->Btn_Add->isEnabled());
    EXPECT_EQ(form->Btn_Add->text(), "Save");
    EXPECT_EQ(form->Btn_Del->text(), "Del");

    // Switch and domain-name status were read again, with the shorter time-out.
    EXPECT_EQ(form->StaticSwitchRequest->Request.Timeout, 3000);
    EXPECT_EQ(form->DomainStatusRequest->Request.Timeout, 3000);
    bool readSwitch = false;
    for (const std::string& line : sim_->journal())
        readSwitch = readSwitch || line == "GET v2c " + kStaticSwitch;
    EXPECT_TRUE(readSwitch);

    const char* columns[] = {"MAC Address", "IP Address", "Host Name"};
    const int widths[] = {160, 120, 80};
    ASSERT_EQ(form->User_ListView->columnCount(), 3);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(form->User_ListView->columnCaption(c), columns[c]);
        EXPECT_EQ(form->User_ListView->columnWidth(c), widths[c]);
    }
    struct Row {
        VtEdit* edit;
        const char* label;
        int maxLength;
    };
    for (const Row& r : {Row{form->ED_StaticHostName, "Host Name", 20}, Row{form->ED_StaticAssignIP, "Assigned IP", 15},
                         Row{form->ED_StaticAssignMAC, "Assigned MAC Address", 12},
                         Row{form->ED_StaticSubMask, "Subnet Mask ", 15}, Row{form->ED_StaticGateway, "Gateway ", 15},
                         Row{form->ED_StaticWins, "Wins ", 15}, Row{form->ED_StaticDNS, "DNS ", 15},
                         Row{form->ED_StaticDoname, "Domain Name ", 30}}) {
        SCOPED_TRACE(r.label);
        EXPECT_EQ(buddyCaption(form.get(), r.edit), r.label);
        EXPECT_TRUE(r.edit->isEnabled());
        typeInto(r.edit, QString(40, QLatin1Char('a')));
        EXPECT_EQ(r.edit->text().size(), r.maxLength);
    }
    expectTabOrderAndFixedSize(form.get(), {form->CB_Fuction2, form->ED_StaticHostName, form->ED_StaticAssignIP,
                                            form->ED_StaticAssignMAC, form->ED_StaticSubMask, form->ED_StaticGateway,
                                            form->ED_StaticWins, form->ED_StaticDNS, form->ED_StaticDoname,
                                            form->Btn_Add});
}

// A new lease: the switch, then one SET at the first free slot with status
// "Enable" and the eight columns (empty gateway, DNS and WINS as 0.0.0.0;
// no domain name while the device uses only its dynamic one), then a walk
// that lists it and moves on to the next free slot.
TEST_F(DhcpStaticScreen, NewLeaseGoesIntoTheFirstFreeSlot)
{
    for (const char* domainStatus : {"0", "1"}) {
        SCOPED_TRACE(domainStatus);
        sim_->control("table empty " + kStaticEntry);
        putLease(1, "printer", "192.168.0.20", "00A0C9112233");
        putLease(2, "camera", "192.168.0.21", "0040F0445566");
        sim_->setValue(kDomainStatus, 'i', domainStatus);
        const bool withDomain = std::string(domainStatus) == "0";
        auto form = openStaticPage();
        EXPECT_EQ(form->ED_StaticDoname->isEnabled(), withDomain);
        EXPECT_EQ(form->Lb_Index->text(), "3");

        const Lease lease{"cam-3", "192.168.0.30", "0011223344AA", "255.255.255.0",
                          "0.0.0.0", "0.0.0.0", "0.0.0.0", "lab"};
        fill(*form, {lease.host, lease.ip, "0011223344aa", lease.mask, "", "", "", withDomain ? "lab" : ""});
        click(form->Btn_Add);
        EXPECT_TRUE(dialogs_->shown.isEmpty());
        EXPECT_FALSE(form->isEnabled()) << "while the row is written";
        ASSERT_TRUE(waitUntil([&] { return idle(*form); }));

        EXPECT_EQ(sets(), (std::vector<std::string>{staticSwitchSet(1), rowSet(3, lease, withDomain)}));
        EXPECT_TRUE(walkedAfterLastSet());
        EXPECT_EQ(form->User_ListView->rowCount(), 3);
        EXPECT_EQ(form->User_ListView->rowCells(2), (QStringList{"0011223344AA", "192.168.0.30", "cam-3"}));
        EXPECT_EQ(form->Lb_Index->text(), "4") << "the next free slot";
        EXPECT_EQ(form->ED_StaticAssignIP->text(), "");
        EXPECT_EQ(status(form->StatusBar2), "Get OK!");
        EXPECT_TRUE(form->isEnabled());
    }
}

// Selecting an entry loads its row ("0.0.0.0" boxes shown empty); "Save"
// writes that row in place, also when nothing was changed (the duplicate
// check skips the entry's own row).
TEST_F(DhcpStaticScreen, EditedLeaseStaysInItsOwnRow)
{
    putLease(1, "printer", "192.168.0.20", "00A0C9112233");
    putLease(4, "camera", "192.168.0.21", "0040F0445566");
    sim_->setValue(staticCell(10, 4), 's', "cams");
    auto form = openStaticPage();
    clickEntry(*form, 1);
    EXPECT_FALSE(form->NewEntry);
    EXPECT_EQ(form->Lb_Index->text(), "4");
    EXPECT_EQ(form->ED_StaticHostName->text(), "camera");
    EXPECT_EQ(form->ED_StaticAssignIP->text(), "192.168.0.21");
    EXPECT_EQ(form->ED_StaticAssignMAC->text(), "0040F0445566");
    EXPECT_EQ(form->ED_StaticSubMask->text(), "255.255.255.0");
    EXPECT_EQ(form->ED_StaticGateway->text(), "");
    EXPECT_EQ(form->ED_StaticDoname->text(), "cams");
    EXPECT_TRUE(form->Btn_Del->isEnabled());

    click(form->Btn_Add);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }));
    const Lease same{"camera", "192.168.0.21", "0040F0445566", "255.255.255.0", "0.0.0.0", "0.0.0.0", "0.0.0.0",
                     "cams"};
    EXPECT_EQ(sets(), (std::vector<std::string>{staticSwitchSet(1), rowSet(4, same)}));

    sim_->clearJournal();
    clickEntry(*form, 0);
    typeInto(form->ED_StaticHostName, "laser");
    typeInto(form->ED_StaticGateway, "192.168.0.1");
    click(form->Btn_Add);
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }));
    const Lease edited{"laser", "192.168.0.20", "00A0C9112233", "255.255.255.0", "192.168.0.1", "0.0.0.0", "0.0.0.0",
                       ""};
    EXPECT_EQ(sets(), (std::vector<std::string>{staticSwitchSet(1), rowSet(1, edited)}));
    EXPECT_EQ(form->User_ListView->rowCells(0), (QStringList{"00A0C9112233", "192.168.0.20", "laser"}));
}

// With the domain-name status "dynamic" a clicked entry's domain name
// cannot be edited.
TEST_F(DhcpStaticScreen, ClickedEntryKeepsTheDomainNameLockedUnderDynamic)
{
    putLease(1, "printer", "192.168.0.20", "00A0C9112233");
    sim_->setValue(kDomainStatus, 'i', "1");
    auto form = openStaticPage();
    clickEntry(*form, 0);
    EXPECT_TRUE(form->ED_StaticHostName->isEnabled());
    EXPECT_FALSE(form->ED_StaticDoname->isEnabled());
}

// Each case breaks one box of a valid lease; the first failing check in
// order is reported, its box focused and cleared or kept, and nothing is
// written. An odd second MAC digit shows the shared check's own box first.
TEST_F(DhcpStaticScreen, StaticChecksRunInOrder)
{
    struct Case {
        const char* box;
        const char* text;
        std::vector<const char*> messages;
        const char* focus;
        bool cleared;
    };
    const char* ip = "Please input valid IP address";
    const char* mac = "Please input valid MAC address.";
    const Case cases[] = {
        {"ED_StaticHostName", "", {"Invalid Host Name!"}, "ED_StaticHostName", false},
        {"ED_StaticHostName", "cam#1", {"Invalid Host Name!"}, "ED_StaticHostName", false},
        {"ED_StaticAssignIP", "", {ip}, "ED_StaticAssignIP", false},
        {"ED_StaticAssignIP", "127.0.0.1", {ip}, "ED_StaticAssignIP", true},
        {"ED_StaticAssignMAC", "000000000000", {mac}, "ED_StaticAssignMAC", true},
        {"ED_StaticAssignMAC", "0011223344A", {mac}, "ED_StaticAssignMAC", true},
        {"ED_StaticAssignMAC", "011122334455", {"Invalid MAC Address.", mac}, "ED_StaticAssignMAC", true},
        {"ED_StaticSubMask", "255.0.255.0", {"Please input valid SubMask."}, "ED_StaticSubMask", true},
        {"ED_StaticSubMask", "192.0.0.0", {"Please input valid IP Address."}, "ED_StaticAssignIP", true},
        {"ED_StaticGateway", "10.0.0.255", {"Please input valid Gateway."}, "ED_StaticGateway", true},
        {"ED_StaticWins", "wins", {"Please input valid Wins."}, "ED_StaticWins", true},
        {"ED_StaticDNS", "10.0.0", {"Please input valid DNS."}, "ED_StaticDNS", true},
        {"ED_StaticDoname", "my lab", {"Invalid Domain Name!"}, "ED_StaticDoname", false},
    };
    auto form = openStaticPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " = \"" + c.text + "\"");
        // A MAC whose second digit is 0 passes.
        fill(*form, {"cam-3", "192.168.0.30", "001122334455", "255.255.255.0", "192.168.0.1", "192.168.0.1",
                     "192.168.0.1", "lab"});
        auto* box = form->findChild<VtEdit*>(c.box);
        ASSERT_TRUE(box);
        typeInto(box, c.text);
        dialogs_->clear();
        click(form->Btn_Add);
        QStringList expected;
        for (const char* m : c.messages)
            expected << m;
        EXPECT_EQ(dialogs_->texts(), expected);
        for (const auto& shown : dialogs_->shown)
            EXPECT_EQ(shown.caption, "Warning");
        auto* focused = form->findChild<VtEdit*>(c.focus);
        EXPECT_EQ(form->focusWidget(), focused);
        EXPECT_EQ(focused->text(), c.cleared ? QString() : QString::fromLatin1(c.text));
    }
    EXPECT_TRUE(sets().empty());
    EXPECT_TRUE(form->ED_StaticHostName->isEnabled()) << "a failed check leaves the boxes editable";
}

// A new lease may not repeat a listed address or MAC (compared in upper
// case); the boxes stay editable and nothing is written.
TEST_F(DhcpStaticScreen, DuplicateAddressOrMacIsRejected)
{
    putLease(1, "printer", "192.168.0.20", "00A0C9112233");
    auto form = openStaticPage();
    struct Case {
        const char* ip;
        const char* mac;
        const char* message;
        const char* focus;
    };
    for (const Case& c : {Case{"192.168.0.20", "001122334455",
                               "Reject: The IP Address has already existed in Static pool.", "ED_StaticAssignIP"},
                          Case{"192.168.0.30", "00a0c9112233", "Reject: The MAC has already existed in Static pool.",
                               "ED_StaticAssignMAC"}}) {
        SCOPED_TRACE(c.message);
        fill(*form, {"cam-3", c.ip, c.mac, "255.255.255.0", "", "", "", ""});
        dialogs_->clear();
        click(form->Btn_Add);
        expectOneBox(c.message, "Warning");
        EXPECT_EQ(form->focusWidget()->objectName(), c.focus);
        for (QWidget* w : std::initializer_list<QWidget*>{form->ED_StaticAssignIP, form->ED_StaticAssignMAC,
                                                          form->Btn_Add})
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    }
    EXPECT_TRUE(sets().empty());
}

// A full table and no entry selected: no row for a new lease.
TEST_F(DhcpStaticScreen, FullTableRefusesANewLease)
{
    sim_->control("table fill " + kStaticEntry + " 16");
    auto form = openStaticPage();
    EXPECT_EQ(form->User_ListView->rowCount(), 16);
    EXPECT_EQ(form->LV_StaticPoolSet->selectedRow(), -1);
    fill(*form, {"cam-3", "192.168.0.30", "001122334455", "255.255.255.0", "", "", "", ""});
    click(form->Btn_Add);
    expectOneBox("The Static Pool is full!", "Warning");
    EXPECT_TRUE(sets().empty());
}

// "Del" asks first; OK writes the entry's index to the delete variable and
// walks the table, which shows the slot free; Cancel writes nothing.
TEST_F(DhcpStaticScreen, DeleteFreesTheEntrysSlot)
{
    putLease(1, "printer", "192.168.0.20", "00A0C9112233");
    putLease(3, "camera", "192.168.0.21", "0040F0445566");
    auto form = openStaticPage();

    clickEntry(*form, 1);
    dialogs_->confirmAnswers = {false};
    click(form->Btn_Del);
    ASSERT_EQ(dialogs_->shown.size(), 1);
    EXPECT_EQ(dialogs_->shown[0].kind, "confirm");
    EXPECT_EQ(dialogs_->shown[0].caption, "Warning");
    EXPECT_EQ(dialogs_->shown[0].text, "Are you sure that you want to delete this entry?");
    EXPECT_TRUE(sets().empty());

    click(form->Btn_Del);  // OK
    EXPECT_EQ(sets(), std::vector<std::string>{"SET v2c " + kDelete + "=i:3"});
    EXPECT_EQ(status(form->StatusBar2), "Delete OK!");
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }));
    EXPECT_TRUE(walkedAfterLastSet());
    EXPECT_EQ(sim_->value(staticCell(4, 3)), "a:0.0.0.0");
    EXPECT_EQ(sim_->value(staticCell(3, 3)), "s:\"\"");
    EXPECT_EQ(rows(form->User_ListView), (std::vector<QStringList>{{"00A0C9112233", "192.168.0.20", "printer"}}));
    EXPECT_EQ(form->Lb_Index->text(), "2") << "the first free slot";
    EXPECT_TRUE(form->User_ListView->isEnabled());
    EXPECT_FALSE(form->Btn_Del->isEnabled()) << "no entry is selected";
}

// A delete the device refuses is not reported done and leaves the list.
TEST_F(DhcpStaticScreen, RefusedDeleteShowsTheErrorAndKeepsTheList)
{
    putLease(1, "printer", "192.168.0.20", "00A0C9112233");
    auto form = openStaticPage();
    inject(kDelete, 5);
    clickEntry(*form, 0);
    click(form->Btn_Del);
    EXPECT_EQ(sets().size(), 1u);
    EXPECT_NE(status(form->StatusBar2), "Delete OK!");
    EXPECT_FALSE(status(form->StatusBar2).isEmpty()) << "the device's refusal is shown";
    EXPECT_FALSE(form->StaticTableRequest->Busy) << "no walk";
    EXPECT_EQ(form->User_ListView->rowCount(), 1);
    EXPECT_EQ(sim_->value(staticCell(4, 1)), "a:192.168.0.20");
}

// After "Save" the boxes describe a new lease again: "Del" does nothing
// until an entry is selected anew, even while it is still enabled.
TEST_F(DhcpStaticScreen, DelAfterSaveDoesNothing)
{
    putLease(1, "printer", "192.168.0.20", "00A0C9112233");
    auto form = openStaticPage();
    clickEntry(*form, 0);
    typeInto(form->ED_StaticHostName, "bad name");
    click(form->Btn_Add);
    expectOneBox("Invalid Host Name!", "Warning");
    ASSERT_TRUE(form->Btn_Del->isEnabled());
    dialogs_->clear();
    click(form->Btn_Del);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    EXPECT_TRUE(sets().empty());

    // A successful Save: "Del" is disabled and its action refused.
    typeInto(form->ED_StaticHostName, "printer");
    click(form->Btn_Add);
    form->Btn_DelClick();
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }));
    form->Btn_DelClick();
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    EXPECT_EQ(sets().size(), 2u) << "switch and row only";
}

// With the static switch at "Disable" the boxes and lists are locked and
// "Save" writes the switch alone.
TEST_F(DhcpStaticScreen, DisabledStaticSwitchWritesTheSwitchAlone)
{
    putLease(1, "printer", "192.168.0.20", "00A0C9112233");
    auto form = openStaticPage();
    chooseWithKeys(form->CB_Fuction2, TFM_DHCP::ItemDisable);
    EXPECT_FALSE(form->ED_StaticAssignIP->isEnabled());
    EXPECT_FALSE(form->User_ListView->isEnabled());
    click(form->Btn_Add);
    EXPECT_EQ(sets(), std::vector<std::string>{staticSwitchSet(0)});
    EXPECT_EQ(status(form->StatusBar2), "Setting Success!");

    inject(kStaticSwitch, 5);
    click(form->Btn_Add);
    EXPECT_EQ(status(form->StatusBar2), "Setting Error!");
}

// A refused row write is shown and the lease can be saved again.
TEST_F(DhcpStaticScreen, RefusedRowWriteCanBeRetried)
{
    auto form = openStaticPage();
    inject(staticCell(4, 1), 5);
    fill(*form, {"cam-1", "192.168.0.30", "001122334455", "255.255.255.0", "", "", "", ""});
    click(form->Btn_Add);
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }));
    EXPECT_TRUE(form->isEnabled());
    EXPECT_NE(status(form->StatusBar2), "Setting Success!");
    EXPECT_TRUE(form->Btn_Add->isEnabled());
    EXPECT_TRUE(form->ED_StaticAssignIP->isEnabled());
    EXPECT_EQ(sets().size(), 2u) << "switch and the refused row";
}

// A page change while the opening walk still runs: the second walk follows
// the first instead of mixing its rows into it.
TEST_F(DhcpStaticScreen, WalkAskedForDuringAWalkFollowsIt)
{
    putLease(2, "printer", "192.168.0.20", "00A0C9112233");
    auto form = std::make_unique<TFM_DHCP>();
    form->show();
    ASSERT_TRUE(form->StaticTableRequest->Busy);
    form->PageControl1->setCurrentIndex(1);
    ASSERT_TRUE(waitUntil([&] { return idle(*form); }));
    EXPECT_TRUE(form->isEnabled());
    ASSERT_EQ(form->LV_StaticPoolSet->rowCount(), 16);
    for (int row = 0; row < 16; ++row)
        EXPECT_EQ(form->LV_StaticPoolSet->cell(row, TFM_DHCP::ColIndex), QString::number(row + 1));
    EXPECT_EQ(form->User_ListView->rowCount(), 1);
    EXPECT_EQ(form->Lb_Index->text(), "1");
}

}  // namespace
