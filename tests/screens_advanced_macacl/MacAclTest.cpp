// Advanced \ Wireless MAC ACL against the simulated access point: opening
// (the client list built from the device's rebuilt client table, the rules
// for the access-control mode), the checks of both "Add" buttons, add,
// delete and "Save" as the device sees them, the refusal to close while the
// list is out, and the list exchanged as a file through the screen's TFTP
// server, which the device really fetches from and sends to.
#include "Filtermacacl.h"
#include "Newrequest.h"
#include "TftpCommands.h"
#include "TftpScreenFixture.h"
#include "VtEdit.h"
#include "VtListView.h"
#include "VtRequest.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"
#include "VtTFTPServer.h"
#include "Wait.h"
#include "WaitDialogDriver.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

#define ROOT "1.3.6.1.4.1.28687.10.37.40"
const std::string kZone = ROOT ".2.1.3.3.7.1.1.1.1";
const std::string kApMode = ROOT ".2.1.3.3.1.1.1.28.1";
const std::string kAccess = ROOT ".2.1.3.3.2.3.2.1.1.1";
const std::string kAdd = ROOT ".2.1.3.3.2.3.2.1.2.1";
const std::string kDelete = ROOT ".2.1.3.3.2.3.2.1.3.1";
const std::string kAclEntry = ROOT ".2.1.3.3.2.3.3.1";
// kAclMac ends with a dot, so appending a slot number gives that slot's address cell. For example,
// slot 2 gives kAclEntry + ".2.2", which list() writes and the tests read back through
// sim_->value.
const std::string kAclMac = kAclEntry + ".2.";  // + slot
const std::string kRefresh = ROOT ".2.1.3.3.4.1.1.1.1";
using namespace tftpvars;


// Every case of FailedTransfersSayTheFileWasNotSaved waits for this text, then expects it in one
// box captioned "ERROR".
const char* const kFail = "Fail to save the ACL file!";

// The device's list as it is: 256 slots. Every walk of it takes a few
// seconds (one row per tick of the event pump).
class MacAclFullList : public TftpScreenTest {
protected:
    // Each test starts from an emptied ACL table with zone defence 0, AP mode 1 and access control
    // 3, which the opening test shows as "Disable". The journal is cleared last, so the presets
    // written here never count among the screen's own reads and writes.
    void SetUp() override
    {
        TftpScreenTest::SetUp();
        presetDevice();
        sim_->control("table empty " + kAclEntry);
        sim_->setValue(kZone, 'i', "0");
        sim_->setValue(kApMode, 'i', "1");
        sim_->setValue(kAccess, 'i', "3");
        sim_->clearJournal();
    }

    // The addresses listed on the device, in slots 1, 2, ...
    void list(std::initializer_list<const char*> macs)
    {
        // Slots are numbered from 1 in the order given. An entry of "000000000000" fills its slot
        // with the all-zero address, which the opening test shows the screen treating as a free
        // slot.
        int slot = 1;
        for (const char* mac : macs)
            sim_->setValue(kAclMac + std::to_string(slot++), 'x', mac);
    }

    // Every asynchronous request of the screen has ended and what its
    // answers started has run.
    static bool idle(const TFM_FilterMACACL& form)
    {
        // Any busy request ends the check at once. The eight requests listed are the screen's add,
        // delete, list, refresh and client requests plus the two TFTP commands.
        for (const VtSNMPRequest2Edits* r : std::initializer_list<const VtSNMPRequest2Edits*>{
                 form.AddRequest, form.AddRequest2, form.DelRequest, form.AclListRequest, form.RefreshRequest,
                 form.ClientRequest, form.Commands->TransferCommand, form.Commands->UpgradeCommand})
            if (r->Busy)
                return false;
        // Pending events run only after every request has ended. This lets the handlers queued by
        // the last answers finish before MayClose and the wait dialog are looked at.
        QCoreApplication::processEvents();
        // MayClose is false while the screen's own work is out (the add test sees it false right
        // after the click). A current TFM_Waiting means a wait dialog is still up.
        return form.MayClose && !TFM_Waiting::current();
    }
    bool waitIdle(const TFM_FilterMACACL& form, int ms = 20000)
    {
        // The 20-second default leaves room for a walk of all 256 slots, which takes seconds at
        // one row per tick.
        return waitUntil([&] { return idle(form); }, ms);
    }

    std::unique_ptr<TFM_FilterMACACL> open()
    {
        // EXPECT rather than ASSERT, so a form that never settles is still returned and the
        // calling test reports its own failures.
        auto form = std::make_unique<TFM_FilterMACACL>();
        showActive(form.get());
        EXPECT_TRUE(waitIdle(*form));
        return form;
    }
    // Opened, with nothing journaled or shown yet.
    std::unique_ptr<TFM_FilterMACACL> openClean()
    {
        auto form = open();
        // This drops the opening's reads, its client-table refresh write and any boxes, so a test
        // checks only what follows.
        sim_->clearJournal();
        dialogs_->clear();
        return form;
    }

    static QStringList column(const VtListView* list, int c)
    {
        // Reads column c of each visible row from top to bottom, and gives an empty list for an
        // empty view.
        QStringList out;
        for (int row = 0; row < list->rowCount(); ++row)
            out << list->cell(row, c);
        return out;
    }
    // Column 1 holds the address; column 0 holds the running ID, which counts from 1 over listed
    // rows only.
    static QStringList listed(const TFM_FilterMACACL& form) { return column(form.LV_UerMACAddress, 1); }

    static void selectRow(VtListView* list, int row)
    {
        // Clicking the centre of the row's rectangle selects it the way a user would, so the
        // screen's selection handling runs. The row must exist and be on screen.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->topLevelItem(row)).center());
    }

    static QString status(const TFM_FilterMACACL& form) { return form.StatusBar->panelText(0); }

};

// A device with 16 slots, for the tests that walk the list again and again.
class MacAclScreen : public MacAclFullList {
protected:
    static void SetUpTestSuite()
    {
        // This runs once for the whole suite, after the base suite set-up. Unsetting slots 17 to
        // 256 leaves the 16 slots the class comment describes.
        MacAclFullList::SetUpTestSuite();
        for (int slot = 17; slot <= 256; ++slot)
            sim_->control("unset " + kAclMac + std::to_string(slot));
    }
};

TEST_F(MacAclFullList, OpeningReadsTheModesRebuildsTheClientsAndListsTheAddresses)
{
    // Slot 2 holds the all-zero address, so only slots 1 and 3 should be listed, numbered 1 and 2.
    list({"0011223344AA", "000000000000", "0011223344BB"});  // a gap in slot 2
    auto form = std::make_unique<TFM_FilterMACACL>();
    showActive(form.get());
    ASSERT_TRUE(waitIdle(*form));

    EXPECT_EQ(form->windowTitle(), "Advanced \\ Wireless MAC ACL");
    EXPECT_EQ(buddyCaption(form.get(), form->CB_Band), "Band");
    EXPECT_EQ(buddyCaption(form.get(), form->CB_AccessControl), "Access Control");
    EXPECT_EQ(buddyCaption(form.get(), form->Ed_MacAdd), "MAC Address");
    EXPECT_EQ(buddyCaption(form.get(), form->Ed_UpgFile), "Upload File :");
    EXPECT_EQ(form->GB_MacList->title(), "MAC Address");
    EXPECT_EQ(form->GB_Client->title(), "Current Client Information ");
    EXPECT_EQ(form->GB_Upload->title(), "Upload ACL File");
    EXPECT_EQ(form->GB_Download->title(), "Download ACL File");
    // Btn_Add adds the address typed into Ed_MacAdd, and Bt_Add adds the client selected in
    // LV_ClientUser, as the later tests use them.
    for (auto [button, text] : {std::pair{form->Btn_Add, "Add"}, {form->Bt_Add, "Add"}, {form->Bt_Del, "Delete"},
                                {form->Bt_Browse, "Browse"}, {form->Bt_Upload, "Upload"},
                                {form->Bt_Download, "Download"}, {form->Bt_Apply, "Save"}})
        EXPECT_EQ(button->text(), text);
    EXPECT_EQ(form->LV_UerMACAddress->columnCaption(0), "ID");
    EXPECT_EQ(form->LV_UerMACAddress->columnCaption(1), "MAC Address");
    const char* clientColumns[] = {"MAC Address", "SSID", "Band", "Authentication", "Signal"};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(form->LV_ClientUser->columnCaption(c), clientColumns[c]);
    // These controls work off screen. For example, Ed_MacAdd2 takes the selected client's address,
    // and LV_GetMAC keeps one row per slot.
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             form->CB_ZoneStatus, form->Cbox_ACLAPmode, form->Ed_MacAdd2, form->Ed_MACAddr, form->LA_Index,
             form->LV_GetMAC, form->CB_GetInfo, form->LV_ClientTable, form->Ed_TfpSrv, form->CB_TfpCom,
             form->CB_UpgCom})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    // The hidden command lists hold the TFTP command names at fixed indices: "putacl" at 3 in
    // CB_TfpCom and "getacl" at 7 in CB_UpgCom.
    EXPECT_EQ(form->CB_TfpCom->itemText(3), "putacl");
    EXPECT_EQ(form->CB_UpgCom->itemText(7), "getacl");
    EXPECT_FALSE(form->CB_Band->isEnabled());
    EXPECT_EQ(form->CB_Band->currentText(), "2.4GHz");
    EXPECT_EQ(form->CB_AccessControl->currentText(), "Disable");

    // The device rebuilt its client table before it was walked; the free
    // row is left out, the authentication named as the list names it.
    EXPECT_EQ(sets(), std::vector<std::string>{setLine({{kRefresh, "i:1"}})});
    ASSERT_EQ(form->LV_ClientUser->rowCount(), 2);
    EXPECT_EQ(form->LV_ClientUser->rowCells(0), (QStringList{"0013CE1A2B01", "KSR-4710", "G", "WPA2-PSK", "62"}));
    EXPECT_EQ(form->LV_ClientUser->rowCells(1), (QStringList{"0013CE1A2B03", "guest", "N", "OPEN", "38"}));

    // Numbered, without the free slots; the hidden copy keeps every slot.
    EXPECT_EQ(column(form->LV_UerMACAddress, 0), (QStringList{"1", "2"}));
    EXPECT_EQ(listed(*form), (QStringList{"0011223344AA", "0011223344BB"}));
    // The hidden copy keeps all 256 slots, including free ones, while the visible list showed only
    // two.
    EXPECT_EQ(form->LV_GetMAC->rowCount(), 256);
    EXPECT_TRUE(form->Bt_Del->isEnabled());
    EXPECT_TRUE(form->Bt_Apply->isEnabled());
    // "Disable": nothing can be added.
    EXPECT_FALSE(form->Ed_MacAdd->isEnabled());
    EXPECT_FALSE(form->Btn_Add->isEnabled());
    EXPECT_FALSE(form->Bt_Add->isEnabled());

    ASSERT_NE(form->Server, nullptr);
    // The screen's TFTP server listens on the fixture's port_ with a request timeout of 300.
    EXPECT_EQ(form->Server->Port(), port_);
    EXPECT_EQ(form->Server->Request().TimeOut, 300);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
}

TEST_F(MacAclScreen, TabOrderAndFixedSize)
{
    // Access control 2 enables typing and Btn_Add. Selecting a client then enables Bt_Add, so both
    // Add buttons are in the tab chain.
    sim_->setValue(kAccess, 'i', "2");
    auto form = open();
    selectRow(form->LV_ClientUser, 0);  // the second "Add" takes part then
    expectTabOrderAndFixedSize(form.get(),
                               {form->CB_AccessControl, form->Ed_MacAdd, form->Btn_Add, form->LV_UerMACAddress,
                                form->Bt_Del, form->LV_ClientUser, form->Bt_Add, form->Ed_UpgFile, form->Bt_Browse,
                                form->Bt_Upload, form->Bt_Download, form->Bt_Apply});
}

TEST_F(MacAclScreen, AccessControlRuleWarnsForZoneDefenceAndClientModeLocksIt)
{
    // With zone defence on, choosing "Accept" or "Disable" warns, while "Reject" does not.
    sim_->setValue(kZone, 'i', "1");
    sim_->setValue(kAccess, 'i', "2");
    auto form = openClean();
    EXPECT_TRUE(form->Ed_MacAdd->isEnabled());
    EXPECT_TRUE(form->Btn_Add->isEnabled());

    struct Case {
        const char* choice;
        bool warns;
        bool addable;
    };
    for (const Case& c : {Case{"Accept", true, true}, Case{"Reject", false, true}, Case{"Disable", true, false}}) {
        SCOPED_TRACE(c.choice);
        dialogs_->clear();
        choose(form->CB_AccessControl, c.choice);
        if (c.warns)
            expectOneBox("Zone defence would be disable!", "Warning");
        else
            EXPECT_TRUE(dialogs_->shown.isEmpty());
        EXPECT_EQ(form->Ed_MacAdd->isEnabled(), c.addable);
        EXPECT_EQ(form->Btn_Add->isEnabled(), c.addable);
    }
    // Choosing writes nothing; zone defence is read again each time.
    EXPECT_TRUE(sets().empty());
    const std::vector<std::string> journal = sim_->journal();
    // Each of the three choose calls reads kZone once, which gives exactly three reads.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), getLine({kZone})), 3);  // one per choice

    // A client station: "Disable", and no way to change it.
    form.reset();
    sim_->setValue(kZone, 'i', "0");
    sim_->setValue(kAccess, 'i', "1");
    sim_->setValue(kApMode, 'i', "4");
    form = openClean();
    EXPECT_EQ(form->CB_AccessControl->currentText(), "Disable");
    EXPECT_FALSE(form->CB_AccessControl->isEnabled());
    EXPECT_FALSE(form->Ed_MacAdd->isEnabled());
    EXPECT_FALSE(form->Btn_Add->isEnabled());
    // Even with a client selected, Bt_Add stays disabled in this mode.
    selectRow(form->LV_ClientUser, 0);
    EXPECT_FALSE(form->Bt_Add->isEnabled());
}

TEST_F(MacAclScreen, AddChecksRefuseInOrderAndWriteNothing)
{
    sim_->setValue(kAccess, 'i', "2");
    list({"0011223344AA"});
    auto form = openClean();
    struct Case {
        const char* typed;
        const char* message;
        const char* caption;
    };
    // Each case gets past the checks before the one it fails. "0F0000000000" has the right length
    // and is non-zero. "0011223344aa" passes every address check and fails only as a duplicate, so
    // the duplicate comparison ignores case against the listed "0011223344AA".
    const Case cases[] = {
        {"0011223344A", "The length is 12 in MAC Address.", "Error"},
        {"000000000000", "Please input a valid MAC Address.", "Warning"},
        {"0F0000000000", "Invalid MAC Address.", "Warning"},  // a group address
        {"0011223344aa", "Reject: The MAC already exists ", "Warning"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs_->clear();
        typeInto(form->Ed_MacAdd, c.typed);
        // Focus leaves Ed_MacAdd before the click, as it would when a user moves to a button.
        form->Bt_Apply->setFocus();
        click(form->Btn_Add);
        expectOneBox(c.message, c.caption);
        // A refused address stays in the edit unchanged, and MayClose stays true because nothing
        // was sent.
        EXPECT_EQ(form->Ed_MacAdd->text(), c.typed);
        EXPECT_TRUE(form->MayClose);
    }
    EXPECT_TRUE(sets().empty());
}

TEST_F(MacAclFullList, FullListRefusesBothAddButtons)
{
    sim_->setValue(kAccess, 'i', "2");
    // The table is filled to all 256 slots, so the visible list holds 256 rows before either add
    // is tried.
    sim_->control("table fill " + kAclEntry + " 256");
    auto form = openClean();
    ASSERT_EQ(form->LV_UerMACAddress->rowCount(), 256);

    typeInto(form->Ed_MacAdd, "00AABBCCDDEE");
    click(form->Btn_Add);
    expectOneBox("Maximum number of MAC Address List is 256 !", "Warning");
    // Unlike the other add refusals, the full-list refusal empties the typed address.
    EXPECT_EQ(form->Ed_MacAdd->text(), "");

    dialogs_->clear();
    // Bt_Add gives the same refusal for a selected client, and the form stays enabled because no
    // request was sent.
    selectRow(form->LV_ClientUser, 1);
    ASSERT_TRUE(form->Bt_Add->isEnabled());
    click(form->Bt_Add);
    expectOneBox("Maximum number of MAC Address List is 256 !", "Warning");
    EXPECT_TRUE(sets().empty());
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(MacAclScreen, AddWritesTheAddressAndListsItAsTheDeviceHoldsIt)
{
    sim_->setValue(kAccess, 'i', "1");
    list({"0011223344AA"});
    auto form = openClean();
    typeInto(form->Ed_MacAdd, "00a0c9112233");
    click(form->Btn_Add);
    // Right after the click, the screen is busy: it refuses to close and disables Save and Delete
    // until the write and the walks end.
    EXPECT_FALSE(form->MayClose);
    EXPECT_FALSE(form->Bt_Apply->isEnabled());
    EXPECT_FALSE(form->Bt_Del->isEnabled());
    ASSERT_TRUE(waitIdle(*form));

    // The lower-case address typed is written upper-case. The device places it in the first free
    // slot, 2, as the slot check below shows.
    EXPECT_EQ(sets(), std::vector<std::string>{setLine({{kAdd, "x:00A0C9112233"}})});
    // Both walks again after the write.
    const std::vector<std::string> journal = sim_->journal();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "GETNEXT v2c " + kAclEntry + ".2"), 2);
    EXPECT_EQ(listed(*form), (QStringList{"0011223344AA", "00A0C9112233"}));
    EXPECT_EQ(sim_->value(kAclMac + "2"), "x:00A0C9112233");
    EXPECT_EQ(form->Ed_MacAdd->text(), "");
    EXPECT_EQ(status(*form), "Get OK!");
    EXPECT_TRUE(form->Bt_Apply->isEnabled());
    EXPECT_TRUE(dialogs_->shown.isEmpty());

    // A refused add: the error shown, the screen usable, nothing listed.
    inject(kAdd, 5);
    sim_->clearJournal();
    typeInto(form->Ed_MacAdd, "00A0C9445566");
    click(form->Btn_Add);
    ASSERT_TRUE(waitIdle(*form));
    EXPECT_EQ(status(*form), "(SNMP) Cannot perform operation, General Error!");
    EXPECT_EQ(sets(), std::vector<std::string>{setLine({{kAdd, "x:00A0C9445566"}})});
    EXPECT_EQ(form->LV_UerMACAddress->rowCount(), 2);
    EXPECT_TRUE(form->Bt_Apply->isEnabled());
    EXPECT_TRUE(form->Bt_Del->isEnabled());
}

TEST_F(MacAclScreen, AddFromTheClientListSwitchesToRejectFirst)
{
    sim_->setValue(kAccess, 'i', "1");
    auto form = openClean();
    // Bt_Add is disabled until a client is selected. Selecting row 0 copies its address into the
    // hidden Ed_MacAdd2.
    EXPECT_FALSE(form->Bt_Add->isEnabled());
    selectRow(form->LV_ClientUser, 0);
    EXPECT_EQ(form->Ed_MacAdd2->text(), "0013CE1A2B01");
    ASSERT_TRUE(form->Bt_Add->isEnabled());
    click(form->Bt_Add);
    // The whole form is disabled while this two-step write is out, not just the button.
    EXPECT_FALSE(form->isEnabled());
    EXPECT_FALSE(form->Bt_Add->isEnabled());
    ASSERT_TRUE(waitIdle(*form));

    // Access control is switched to 2 ("Reject") before the add is written, in that order.
    EXPECT_EQ(sets(),
              (std::vector<std::string>{setLine({{kAccess, "i:2"}}), setLine({{kAdd, "x:0013CE1A2B01"}})}));
    EXPECT_EQ(listed(*form), QStringList{"0013CE1A2B01"});
    EXPECT_EQ(form->CB_AccessControl->currentText(), "Reject");
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(form->Ed_MacAdd2->text(), "");

    // The same station again: refused from the visible list.
    sim_->clearJournal();
    // The add emptied Ed_MacAdd2. Selecting row 1 and then row 0 makes row 0 a new selection, so
    // its address is taken again.
    selectRow(form->LV_ClientUser, 1);
    selectRow(form->LV_ClientUser, 0);
    click(form->Bt_Add);
    expectOneBox("The MAC already exists ", "Warning");
    EXPECT_TRUE(sets().empty());
}

TEST_F(MacAclScreen, DeleteAsksFirstAndTheLastAddressDisablesTheList)
{
    sim_->setValue(kAccess, 'i', "1");
    list({"0011223344AA", "0011223344BB"});
    auto form = openClean();

    // Cancelled: nothing written.
    dialogs_->confirmAnswers = {false};
    selectRow(form->LV_UerMACAddress, 0);
    click(form->Bt_Del);
    ASSERT_EQ(dialogs_->shown.size(), 1);
    EXPECT_EQ(dialogs_->shown[0].kind, "confirm");
    EXPECT_EQ(dialogs_->shown[0].caption, "Warning");
    EXPECT_EQ(dialogs_->shown[0].text, "Are you sure that you want to delete this mac address?");
    EXPECT_TRUE(sets().empty());

    // The first of two: only the delete; its slot stays free.
    click(form->Bt_Del);
    ASSERT_TRUE(waitIdle(*form));
    EXPECT_EQ(sets(), std::vector<std::string>{setLine({{kDelete, "x:0011223344AA"}})});
    // The device marks the freed slot with the all-zero address, and the remaining address is
    // renumbered to ID 1.
    EXPECT_EQ(sim_->value(kAclMac + "1"), "x:000000000000");
    EXPECT_EQ(listed(*form), QStringList{"0011223344BB"});
    EXPECT_EQ(column(form->LV_UerMACAddress, 0), QStringList{"1"});
    EXPECT_EQ(form->CB_AccessControl->currentText(), "Accept");

    // The last one: "Disable" is written before the delete.
    sim_->clearJournal();
    selectRow(form->LV_UerMACAddress, 0);
    click(form->Bt_Del);
    ASSERT_TRUE(waitIdle(*form));
    // Removing the last address writes access control 3 ("Disable") before the delete. Adding is
    // then shut off, as in the opening test.
    EXPECT_EQ(sets(),
              (std::vector<std::string>{setLine({{kAccess, "i:3"}}), setLine({{kDelete, "x:0011223344BB"}})}));
    EXPECT_EQ(form->LV_UerMACAddress->rowCount(), 0);
    EXPECT_EQ(form->CB_AccessControl->currentText(), "Disable");
    EXPECT_FALSE(form->Btn_Add->isEnabled());

    // Nothing selected: nothing asked.
    dialogs_->clear();
    // With the list empty nothing is selected, so Delete returns without asking.
    click(form->Bt_Del);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
}

TEST_F(MacAclScreen, SaveWritesApModeAccessControlAndTheClientTable)
{
    sim_->setValue(kAccess, 'i', "2");
    auto form = openClean();
    choose(form->CB_AccessControl, "Accept");
    click(form->Bt_Apply);
    ASSERT_TRUE(waitIdle(*form));
    // The client table's write carries nothing.
    EXPECT_EQ(sets(),
              (std::vector<std::string>{setLine({{kApMode, "i:1"}}), setLine({{kAccess, "i:1"}}), setLine({})}));
    EXPECT_EQ(status(*form), "Save OK!");
    EXPECT_EQ(form->LV_ClientUser->rowCount(), 2);  // read again after the write

    // If the access-control write is refused with error 5, the status reads "Save Fail!".
    inject(kAccess, 5);
    click(form->Bt_Apply);
    ASSERT_TRUE(waitIdle(*form));
    EXPECT_EQ(status(*form), "Save Fail!");
}

TEST_F(MacAclScreen, ClosingWaitsForTheListWalk)
{
    auto form = std::make_unique<TFM_FilterMACACL>();
    showActive(form.get());
    // The first walk is still out.
    form->reject();
    EXPECT_TRUE(form->isVisible());
    ASSERT_TRUE(waitIdle(*form));

    // An add under way, held by the device.
    sim_->setValue(kAccess, 'i', "2");
    choose(form->CB_AccessControl, "Reject");
    // The simulated device's answers are delayed while the add is sent, so the add is still out
    // when close() is tried.
    sim_->control("delay 300");
    typeInto(form->Ed_MacAdd, "00A0C9112233");
    click(form->Btn_Add);
    sim_->control("delay 0");
    // close() is refused in the same way as reject(). Once everything is idle, reject() hides the
    // form.
    form->close();
    EXPECT_TRUE(form->isVisible());
    ASSERT_TRUE(waitIdle(*form));
    form->reject();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(MacAclScreen, DownloadMakesTheDeviceWriteItsListIntoTheChosenFile)
{
    list({"0011223344AA", "000000000000", "0011223344BB"});
    auto form = openClean();
    struct Case {
        const char* chosen;  // the name typed in the save dialog
        const char* told;    // the name the device is told and writes
    };
    // The device is told a name ending in ".acl". A name without the extension gets ".acl"
    // appended, "LIST.ACL" is kept as it is, and "list.txt" becomes "list.txt.acl".
    for (const Case& c : {Case{"list", "list.acl"}, Case{"LIST.ACL", "LIST.ACL"}, Case{"list.txt", "list.txt.acl"}}) {
        SCOPED_TRACE(c.chosen);
        sim_->clearJournal();
        dialogs_->clear();
        // A different path is typed into the upload box first, to show that a successful download
        // empties it.
        typeInto(form->Ed_UpgFile, "/somewhere/else.acl");
        dialogs_->fileAnswers = {folder_.filePath(c.chosen)};
        click(form->Bt_Download);
        // The OK box alone is not enough: the wait also needs the screen idle, so the follow-up
        // "getacl" has ended before anything is checked.
        ASSERT_TRUE(waitUntil([&] { return shownText("The ACL file saved successfully!") && idle(*form); }));
        ASSERT_EQ(dialogs_->shown.size(), 2);
        EXPECT_EQ(dialogs_->shown[0].kind, "save");
        EXPECT_EQ(dialogs_->shown[0].text, "*.acl|*.acl|all files|*.*");
        EXPECT_EQ(dialogs_->shown[0].defaultExtension, ".acl");
        EXPECT_EQ(dialogs_->shown[1].caption, "OK");
        EXPECT_EQ(sets(), (std::vector<std::string>{targetSet(c.told), transferSet(5),
                                                    upgradeSet(9)}));
        // The file lists only the used slots, one per line, with the free slot 2 left out.
        EXPECT_EQ(readFile(folder_.filePath(c.told)), "0011223344AA\n0011223344BB\n");
        EXPECT_EQ(form->Ed_UpgFile->text(), "");
    }
    // The "getacl" that follows a download changes nothing.
    EXPECT_EQ(sim_->value(kAclMac + "3"), "x:0011223344BB");
}

TEST_F(MacAclScreen, UploadReplacesTheDevicesListAndShowsIt)
{
    list({"0011223344AA"});
    // The file mixes a CRLF ending, a blank line and lower case. The list read back holds just
    // three upper-case addresses.
    const QString path = writeFile("edited.acl", "00A0C9000001\r\n00A0C9000002\n\n00a0c9000003\n");
    auto form = openClean();
    // The driver records each wait dialog shown during the upload and ends it tick by tick.
    WaitDialogDriver waits(WaitDialogDriver::Tick);
    typeInto(form->Ed_UpgFile, path);
    click(form->Bt_Upload);
    ASSERT_TRUE(waitUntil([&] { return shownText("The ACL file update successfully!") && idle(*form); }));

    EXPECT_EQ(sets(), (std::vector<std::string>{targetSet("edited.acl"), transferSet(2),
                                                upgradeSet(9)}));
    EXPECT_EQ(listed(*form), (QStringList{"00A0C9000001", "00A0C9000002", "00A0C9000003"}));
    ASSERT_EQ(waits.seen.size(), 1u);
    EXPECT_EQ(waits.seen[0].remaining, 4);
    EXPECT_EQ(waits.seen[0].second, "Updating ACL file...");
    EXPECT_FALSE(waits.seen[0].sendReboot);
    expectOneBox("The ACL file update successfully!", "OK");
    // Unlike a download, a successful upload keeps its path in the edit.
    EXPECT_EQ(form->Ed_UpgFile->text(), path);
    EXPECT_EQ(status(*form), "Get OK!");
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(MacAclScreen, FailedTransfersSayTheFileWasNotSaved)
{
    list({"0011223344AA"});
    struct Case {
        const char* name;
        bool upload;          // an upload; otherwise a download
        QByteArray content;   // of the uploaded file
        bool removeFile;      // the file is gone before the device asks for it
        std::string refused;  // a variable the device refuses
        std::vector<std::string> writes;
    };
    // "good" is a one-address list, used where a case's failure must come from the refusal or the
    // missing file rather than the content.
    const QByteArray good = "00A0C9000001\n";
    const std::string get = transferSet(2);
    const std::string getacl = upgradeSet(9);
    const Case cases[] = {
        {"getacl refused", true, good, false, kUpgradeCommand, {targetSet("in.acl"), get, getacl}},
        {"file not a list", true, "not an address\n", false, "", {targetSet("in.acl"), get, getacl}},
        {"file removed before the fetch", true, good, true, "", {targetSet("in.acl"), get, getacl}},
        {"upload target refused", true, good, false, kServerAddress, {targetSet("in.acl")}},
        {"putacl refused", false, {}, false, kTransferCommand, {targetSet("out.acl"), transferSet(5)}},
    };
    auto form = openClean();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile("in.acl", c.content);
        if (!c.refused.empty())
            sim_->injectError(c.refused, 5);
        // The hook captures the loop's case by reference. It removes the file after the target is
        // saved, so the device's fetch finds nothing. It is cleared after the loop so it does not
        // outlive the cases.
        form->Commands->Target->AfterSave = [&] {
            if (c.removeFile)
                QFile::remove(path);
        };
        sim_->clearJournal();
        dialogs_->clear();
        WaitDialogDriver waits(WaitDialogDriver::Tick);
        if (c.upload) {
            typeInto(form->Ed_UpgFile, path);
            click(form->Bt_Upload);
        } else {
            dialogs_->fileAnswers = {folder_.filePath("out")};
            click(form->Bt_Download);
            // The save dialog's record is dropped, so expectOneBox sees only the error box.
            dialogs_->shown.removeFirst();  // the save dialog
        }
        ASSERT_TRUE(waitUntil([&] { return shownText(kFail) && idle(*form); }));
        if (!c.refused.empty())
            sim_->injectError(c.refused, 0);

        expectOneBox(kFail, "ERROR");
        EXPECT_EQ(sets(), c.writes);
        // No wait dialog is shown for any failure, the device's list and the screen's list are
        // unchanged, and both running flags are back to false.
        EXPECT_TRUE(waits.seen.empty());
        EXPECT_EQ(listed(*form), QStringList{"0011223344AA"});
        EXPECT_EQ(sim_->value(kAclMac + "1"), "x:0011223344AA");
        EXPECT_FALSE(form->UploadRunning);
        EXPECT_FALSE(form->DownloadRunning);
    }
    form->Commands->Target->AfterSave = nullptr;
}

TEST_F(MacAclScreen, TransferChecksRefuseBeforeAnythingIsWritten)
{
    writeFile("list.acl", "x");
    writeFile("notes.txt", "x");
    const QString dir = folder_.path() + "/";
    auto form = openClean();
    struct Case {
        const char* name;
        QPushButton* button;
        QString path;  // typed into the upload box, or chosen in the save dialog
        const char* message;
    };
    const Case cases[] = {
        {"empty upload box", form->Bt_Upload, "", "Empty file is not accepted."},
        {"a .txt file", form->Bt_Upload, dir + "notes.txt", "File format error! Please try again!"},
        {"a missing file", form->Bt_Upload, dir + "gone.acl", "File format error! Please try again!"},
        {"bare upload name", form->Bt_Upload, "list.acl", "The file path is error."},
        {"save dialog cancelled", form->Bt_Download, "", "Empty file is not accepted."},
        {"bare download name", form->Bt_Download, "list.acl", "The file path is error."},
    };
    const QString previousFolder = QDir::currentPath();
    // Bare names are refused even though "list.acl" exists in the current folder, so the check
    // looks at the form of the path and not only at whether the file exists. The folder is
    // restored afterwards.
    QDir::setCurrent(folder_.path());  // "list.acl" exists here, as a bare name
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.button == form->Bt_Upload)
            typeInto(form->Ed_UpgFile, c.path);
        else if (!c.path.isEmpty())
            dialogs_->fileAnswers = {c.path};
        dialogs_->clear();
        click(c.button);
        ASSERT_FALSE(dialogs_->shown.isEmpty());
        // The last box is checked, because a download's save dialog is recorded before it.
        const DialogRecorder::Shown& box = dialogs_->shown.back();
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(box.caption, "Warning");
    }
    QDir::setCurrent(previousFolder);
    EXPECT_TRUE(sets().empty());
}

TEST_F(MacAclScreen, ServerThatCannotStartEndsTheProgram)
{
    // Holding the port keeps it bound, so the screen's TFTP server cannot open its socket there.
    LoopbackPort taken;
    setTftpPort(taken.port());
    TFM_FilterMACACL form;
    EXPECT_EQ(form.Server, nullptr);
    // The form's constructor shows the init error, leaves Server null and ends the program once,
    // as counted by programEnds_.
    EXPECT_EQ(programEnds_, 1);
    EXPECT_TRUE(dialogs_->texts().contains(
        "TFTP Service Init Error:(VtTFTP) Fail to open socket!Please check if the network is ready."));
    // Let the walks end before the form goes.
    EXPECT_TRUE(waitUntil([&] { return form.MayClose; }, 20000));
}

}  // namespace
