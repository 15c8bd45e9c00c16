// Home \ Wireless against the simulated access point: the WDS peer boxes
// (read from the peer table, checked, written after the radio and the
// security), the site surveys of the WDS modes and of client mode, and the
// MAC clone of client mode.
#include "WirelessFixture.h"
#include "VtEdit.h"
#include "VtListView.h"
#include "VtMessages.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>

#include <algorithm>

namespace {

using namespace wirelesstest;

const char* const kSameBssid =
    "There is an existent entry with the same MAC Address\nPlease change the MAC Address.";

class WirelessWds : public WirelessScreen {
protected:
    static VtEdit* box(TFM_Wirless& form, int k) { return form.findChild<VtEdit*>("Ed_ReMAddra" + QString::number(k)); }

    // The radio SET of a WDS save with the preset values (no auto scan).
    static std::string wdsRadioSet(const char* mode)
    {
        return setLine({{kSsid, "s:\"office-ap\""},
                        {kBroadcast, "i:1"},
                        {kChannel, "i:6"},
                        {kApMode, std::string("i:") + mode},
                        {kWidth, "i:2"}});
    }

    // Clicks a row of a list as a user does.
    static void clickRow(VtListView* list, int row)
    {
        QTreeWidgetItem* item = list->topLevelItem(row);
        ASSERT_NE(item, nullptr);
        QRect place = list->visualItemRect(item);
        place.setLeft(std::max(place.left(), list->columnWidth(0)));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    }

    // The row of a list whose column holds text, or -1.
    static int rowWith(const VtListView* list, int column, const QString& text)
    {
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->cell(row, column) == text)
                return row;
        return -1;
    }

    // Presses "Scan" of the survey and waits until it has ended.
    void scan(TFM_Wirless& form)
    {
        click(form.SiteScan);
        EXPECT_TRUE(waitUntil([&] { return form.Bt_Close->isEnabled(); }));
    }

    static std::vector<std::string> linesWith(const std::vector<std::string>& journal, const std::string& part)
    {
        std::vector<std::string> out;
        std::copy_if(journal.begin(), journal.end(), std::back_inserter(out),
                     [&](const std::string& l) { return l.find(part) != std::string::npos; });
        return out;
    }
};

// The peer table fills the boxes (a free slot shows empty); the group's
// caption and editability follow the mode; the survey lists carry the
// catalogue's column names.
TEST_F(WirelessWds, PeerBoxesAndGroupsByMode)
{
    sim_->setValue(kApMode, 'i', "3");
    sim_->setValue(peer(1), 'x', "00A0C5000001");
    sim_->setValue(peer(3), 'x', "00a0c5000003");
    auto form = open();
    TFM_Wirless& f = *form;
    EXPECT_EQ(f.GroupBox3->title(), "WDS");
    EXPECT_FALSE(f.GroupBox3->isHidden());
    EXPECT_FALSE(f.GroupBox4->isHidden());
    EXPECT_TRUE(f.GroupBox7->isHidden());
    EXPECT_EQ(f.GroupBox4->title(), "Site Survey");
    EXPECT_FALSE(f.LV_WdsSiteServey->isHidden());
    EXPECT_TRUE(f.LV_ClientSiteServey->isHidden());
    const QStringList peers = {"00A0C5000001", "", "00A0C5000003", "", "", "", "", ""};
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(box(f, k)->text(), peers[k]);
        EXPECT_FALSE(box(f, k)->isReadOnly());
        EXPECT_EQ(buddyCaption(form.get(), box(f, k)), QString::number(k + 1));
    }
    typeInto(box(f, 1), QStringLiteral("00A0C5000002FF"));
    EXPECT_EQ(box(f, 1)->text(), "00A0C5000002") << "twelve digits at the most";
    typeInto(box(f, 7), QStringLiteral("00:A0"));
    EXPECT_EQ(box(f, 7)->text(), "00A0") << "hexadecimal digits only";

    QStringList captions;
    for (int c = 1; c < f.LV_WdsSiteServey->columnCount(); ++c)
        captions << f.LV_WdsSiteServey->columnCaption(c);
    EXPECT_EQ(captions, (QStringList{"CH", "Signal", "BSSID", "Security", "SSID"}));
    EXPECT_EQ(f.LV_WdsSiteServey->columnWidth(0), 0);
    captions.clear();
    for (int c = 1; c < f.LV_ClientSiteServey->columnCount(); ++c)
        captions << f.LV_ClientSiteServey->columnCaption(c);
    EXPECT_EQ(captions, (QStringList{" CH", " Signal", " BSSID", " Security ", " SSID"}));
    EXPECT_EQ(f.LV_MacClone->columnCaption(1), "MAC Address");

    choose(f.CB_APMode, QStringLiteral("WDS with AP"));
    EXPECT_EQ(f.GroupBox3->title(), "WDS with AP");
    choose(f.CB_APMode, QStringLiteral("Wireless Client"));
    EXPECT_TRUE(f.GroupBox3->isHidden());
    EXPECT_TRUE(box(f, 0)->isReadOnly());
    EXPECT_FALSE(f.GroupBox7->isHidden());
    EXPECT_TRUE(f.LV_WdsSiteServey->isHidden());
    EXPECT_FALSE(f.LV_ClientSiteServey->isHidden());
    choose(f.CB_APMode, QStringLiteral("Access Point"));
    for (QGroupBox* g : {f.GroupBox3, f.GroupBox4, f.GroupBox7})
        EXPECT_TRUE(g->isHidden()) << g->objectName().toStdString();

    // A failed walk empties the boxes.
    sim_->injectError(peer(1), 5);
    click(f.Bt_Refresh);
    EXPECT_TRUE(waitUntil([&] { return !f.WdsTableRequest->Busy; }));
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(box(f, k)->text(), "") << k;
}

// The checks of a WDS-mode save, in order; after each, nothing is written.
TEST_F(WirelessWds, PeerChecks)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, QString>> boxes;
        const char* message;
        const char* caption;
        int focus;
        bool cleared;
    };
    const Case cases[] = {
        {"same address in lower and upper case",
         {{1, QStringLiteral("00a0c5aabbcc")}, {4, QStringLiteral("00A0C5AABBCC")}},
         "Exist same MAC address.", "Warning", 4, false},
        {"eleven digits in box 1", {{0, QStringLiteral("00A0C5AABBC")}},
         "The length is 12 in IEEE802.11g MAC address.", "Error", 0, false},
        {"eleven digits in box 3", {{2, QStringLiteral("00A0C5AABBC")}}, "The length is 12 MAC address.", "Error", 2,
         false},
        {"a group address", {{1, QStringLiteral("01A0C5AABBCC")}}, "Invalid MAC Address.", "Warning", 1, true},
    };
    sim_->setValue(kApMode, 'i', "3");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto form = open();
        for (const auto& [k, text] : c.boxes)
            typeInto(box(*form, k), text);
        expectRefused(*form, c.message, c.caption, box(*form, c.focus));
        EXPECT_EQ(box(*form, c.focus)->text().isEmpty(), c.cleared);
    }

    // Two free slots are not the same address.
    auto form = open();
    typeInto(box(*form, 2), QStringLiteral("000000000000"));
    typeInto(box(*form, 5), QStringLiteral("000000000000"));
    save(*form);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    EXPECT_EQ(status(*form), "Setting Success!");
}

// After the radio and the security: "deleteall", then only the occupied
// boxes at their own slots (none: a write that carries nothing). Both count.
TEST_F(WirelessWds, PeerWritesFollowTheSecurity)
{
    sim_->setValue(kApMode, 'i', "3");
    sim_->setValue(peer(2), 'x', "00A0C5000002");
    auto form = open();
    typeInto(box(*form, 1), QString());
    EXPECT_EQ(save(*form), (std::vector<std::string>{
                               wdsRadioSet("3"),
                               openSystemSet(),
                               setLine({{kDeleteAll, "i:1"}}),
                               "SET v2c",
                               setLine({{kApArray, "i:0"}}),
                           }));
    EXPECT_EQ(status(*form), "Setting Success!");
    EXPECT_EQ(sim_->value(peer(2)), "x:000000000000");

    sim_->setValue(kApMode, 'i', "2");
    form = open();
    typeInto(box(*form, 0), QStringLiteral("00a0c5000001"));
    typeInto(box(*form, 2), QStringLiteral("00A0C5000003"));
    const auto writes = save(*form);
    ASSERT_EQ(writes.size(), 5u);
    EXPECT_EQ(writes[0], wdsRadioSet("2"));
    EXPECT_EQ(writes[2], setLine({{kDeleteAll, "i:1"}}));
    EXPECT_EQ(writes[3], setLine({{peer(1), "x:00A0C5000001"}, {peer(3), "x:00A0C5000003"}}));
    ASSERT_TRUE(waitUntil([&] { return !form->WdsTableRequest->Busy; }));
    EXPECT_EQ(box(*form, 0)->text(), "00A0C5000001") << "read back by the Refresh";
    EXPECT_EQ(box(*form, 2)->text(), "00A0C5000003");

    // A refused peer write: "Setting error!", no Refresh, the boxes stay.
    typeInto(box(*form, 2), QStringLiteral("00A0C5000033"));
    sim_->injectError(peer(3), 10);
    save(*form);
    EXPECT_EQ(status(*form), "Setting error!");
    const auto journal = sim_->journal();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back(), setLine({{kApArray, "i:0"}})) << "nothing read after the writes";
    EXPECT_EQ(box(*form, 2)->text(), "00A0C5000033");
}

// "Scan": the start command, then (only after its answer) the walk of the
// survey of the mode; the screen waits meanwhile and tells what it does.
TEST_F(WirelessWds, SurveyScanWaitsForTheDevice)
{
    sim_->setValue(kApMode, 'i', "3");
    auto form = open();
    TFM_Wirless& f = *form;
    sim_->clearJournal();
    click(f.SiteScan);
    EXPECT_EQ(status(f), "Detecting...");
    for (QWidget* w : {static_cast<QWidget*>(f.SiteScan), static_cast<QWidget*>(f.Bt_Apply),
                       static_cast<QWidget*>(f.Bt_Refresh), static_cast<QWidget*>(f.Bt_Close)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    f.reject();
    EXPECT_TRUE(f.isVisible()) << "no closing while the device surveys";
    EXPECT_TRUE(waitUntil([&] { return f.Bt_Close->isEnabled(); }));
    EXPECT_TRUE(f.SiteScan->isEnabled());
    EXPECT_TRUE(f.Bt_Apply->isEnabled());
    EXPECT_EQ(status(f).toStdString(), VtMapOutcome(0).second) << "the walk's result";
    const int heard = f.LV_WdsSiteServey->rowCount();
    EXPECT_GE(heard, 4);
    const int north = rowWith(f.LV_WdsSiteServey, 3, QStringLiteral("00A0C5330001"));
    ASSERT_GE(north, 0);
    EXPECT_EQ(f.LV_WdsSiteServey->rowCells(north).mid(1),
              (QStringList{"6", "78", "00A0C5330001", "WPA2-PSK", "north-wing"}));
    const auto journal = sim_->journal();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), setLine({{kWdsSiteScan, "i:1"}}));
    EXPECT_GE(linesWith(journal, kWdsSiteEntry).size(), 4u);
    EXPECT_TRUE(linesWith(journal, kSiteEntry).empty()) << "the client survey is not read";

    // The access points come and go between surveys.
    scan(f);
    EXPECT_EQ(std::abs(f.LV_WdsSiteServey->rowCount() - heard), 1);

    // A refused start: its error, the screen usable again, no walk.
    sim_->injectError(kWdsSiteScan, 5);
    sim_->clearJournal();
    scan(f);
    EXPECT_NE(status(f), "Refresh...!");
    EXPECT_FALSE(status(f).isEmpty());
    EXPECT_TRUE(f.SiteScan->isEnabled());
    EXPECT_TRUE(linesWith(sim_->journal(), kWdsSiteEntry).empty());
}

// While a mode change waits to be applied, "Scan" stays disabled, also
// after a survey.
TEST_F(WirelessWds, ScanStaysOffWhileTheModeChangeIsPending)
{
    sim_->setValue(kApMode, 'i', "4");
    sim_->setValue(kModeStatus, 's', "changed");
    auto form = open();
    EXPECT_FALSE(form->SiteScan->isEnabled());
    form->SiteScanClick();
    EXPECT_TRUE(waitUntil([&] { return form->Bt_Close->isEnabled(); }));
    EXPECT_FALSE(form->SiteScan->isEnabled());
    EXPECT_TRUE(form->Bt_Apply->isEnabled());
    EXPECT_GE(form->LV_ClientSiteServey->rowCount(), 4) << "the client survey, in client mode";
}

// A client takes SSID and channel of a network on its band; WDS takes the
// BSSID into the first free box, warns about one already there, and does
// nothing when all eight are taken.
TEST_F(WirelessWds, PickingSurveyRows)
{
    struct Case {
        const char* band;
        const char* bssid;  // the row picked
        const char* ssid;   // after the pick
        const char* channel;
    };
    const Case cases[] = {
        {"0", "00A0C5330002", "office-ap", "6"},  // channel 36 on 2.4 GHz: ignored
        {"0", "00A0C5330003", "guest-hall", "11"},
        {"1", "00A0C5330001", "office-ap", "36"},  // channel 6 on 5 GHz: ignored
        {"1", "00A0C5330002", "lab-5g", "36"},
    };
    sim_->setValue(kApMode, 'i', "4");
    sim_->setValue(kIndoorList, 's', "36 40 44 48 149");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.band) + " " + c.bssid);
        sim_->setValue(kBand, 'i', c.band);
        sim_->setValue(kChannel, 'i', *c.band == '0' ? "6" : "36");
        auto form = open();
        scan(*form);
        const int row = rowWith(form->LV_ClientSiteServey, 3, QLatin1String(c.bssid));
        ASSERT_GE(row, 0);
        clickRow(form->LV_ClientSiteServey, row);
        EXPECT_EQ(form->Ed_SSID->text(), c.ssid);
        EXPECT_EQ(form->CB_Chanal->currentText(), c.channel);
    }

    sim_->setValue(kBand, 'i', "0");
    sim_->setValue(kChannel, 'i', "6");
    sim_->setValue(kApMode, 'i', "2");
    sim_->setValue(peer(1), 'x', "00A0C5000001");
    auto form = open();
    TFM_Wirless& f = *form;
    typeInto(box(f, 1), QStringLiteral("00A0C5"));  // not an address yet: taken over
    scan(f);
    VtListView* list = f.LV_WdsSiteServey;
    const int north = rowWith(list, 3, QStringLiteral("00A0C5330001"));
    ASSERT_GE(north, 0);
    clickRow(list, north);
    EXPECT_EQ(box(f, 1)->text(), "00A0C5330001");
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    clickRow(list, north);
    expectOneBox(kSameBssid, "Warning");

    for (int k = 2; k < 8; ++k)
        typeInto(box(f, k), QStringLiteral("00A0C500000") + QString::number(k));
    dialogs_->clear();
    const int lab = rowWith(list, 3, QStringLiteral("00A0C5330002"));
    ASSERT_GE(lab, 0);
    clickRow(list, lab);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    for (int k = 0; k < 8; ++k)
        EXPECT_NE(box(f, k)->text(), "00A0C5330002") << k;
}

// Clone: "Enable" and "Mac Source" enable the address and its "Scan"; the
// scan lists the device's LAN addresses, a click takes one.
TEST_F(WirelessWds, CloneScanAndPick)
{
    sim_->setValue(kApMode, 'i', "4");
    auto form = open();
    TFM_Wirless& f = *form;
    EXPECT_EQ(status(f), "Get OK!");
    EXPECT_EQ(f.Cbox_Status->currentText(), "Disable");
    EXPECT_EQ(f.Cbox_MacSource->currentText(), "Auto");
    EXPECT_EQ(f.Ed_CloneMac->text(), "") << "a free address shows empty";
    for (QWidget* w : {static_cast<QWidget*>(f.Cbox_MacSource), static_cast<QWidget*>(f.Ed_CloneMac),
                       static_cast<QWidget*>(f.Bt_CloneScan)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    choose(f.Cbox_Status, QStringLiteral("Enable"));
    EXPECT_TRUE(f.Cbox_MacSource->isEnabled());
    EXPECT_FALSE(f.Ed_CloneMac->isEnabled());
    choose(f.Cbox_MacSource, QStringLiteral("Manual"));
    EXPECT_TRUE(f.Ed_CloneMac->isEnabled());
    EXPECT_TRUE(f.Bt_CloneScan->isEnabled());
    EXPECT_EQ(buddyCaption(form.get(), f.Ed_CloneMac), "MAC Address");

    typeInto(f.Ed_CloneMac, QStringLiteral("001A2B3C100"));
    sim_->clearJournal();
    click(f.Bt_CloneScan);
    expectOneBox("The length is 12 in MAC Address.", "Error");
    EXPECT_EQ(QApplication::focusWidget(), f.Ed_CloneMac);
    EXPECT_TRUE(sim_->journal().empty());

    typeInto(f.Ed_CloneMac, QString());
    dialogs_->clear();
    click(f.Bt_CloneScan);
    EXPECT_TRUE(dialogs_->shown.isEmpty()) << "an empty address scans";
    EXPECT_EQ(status(f), "Scan Success");
    EXPECT_EQ(sets(), std::vector<std::string>{setLine({{kCloneScan, "i:1"}})});
    ASSERT_TRUE(waitUntil([&] { return !f.CloneTableRequest->Busy; }));
    ASSERT_EQ(f.LV_MacClone->rowCount(), 3);
    clickRow(f.LV_MacClone, 1);
    EXPECT_EQ(f.Ed_CloneMac->text(), "001A2B3C1002");

    // A refused refresh: its error, no "Scan Success", no walk.
    sim_->injectError(kCloneScan, 5);
    sim_->clearJournal();
    click(f.Bt_CloneScan);
    EXPECT_NE(status(f), "Scan Success");
    EXPECT_FALSE(status(f).isEmpty());
    EXPECT_TRUE(linesWith(sim_->journal(), kCloneEntry).empty());
}

// A client's save: the clone status, then the clone source (and the address
// for a manual source) before the radio; a manual address must be usable.
TEST_F(WirelessWds, CloneWritesComeBeforeTheRadio)
{
    sim_->setValue(kApMode, 'i', "4");
    sim_->setValue(kCloneStatus, 'i', "1");
    sim_->setValue(kCloneSource, 'i', "2");
    sim_->setValue(kCloneMac, 'x', "001A2B3C1001");
    for (const char* mac : {"000000000000", "001A2B3C100", "011A2B3C1001"}) {
        SCOPED_TRACE(mac);
        auto form = open();
        typeInto(form->Ed_CloneMac, QLatin1String(mac));
        expectRefused(*form, "Invalid MAC Address.", "Warning", form->Ed_CloneMac);
    }

    auto form = open();
    EXPECT_EQ(form->Ed_CloneMac->text(), "001A2B3C1001");
    typeInto(form->Ed_CloneMac, QStringLiteral("001a2b3c10ff"));
    auto writes = save(*form);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    ASSERT_GE(writes.size(), 3u);
    EXPECT_EQ(writes[0], setLine({{kCloneStatus, "i:1"}}));
    EXPECT_EQ(writes[1], setLine({{kCloneSource, "i:2"}, {kCloneMac, "x:001A2B3C10FF"}}));
    EXPECT_EQ(writes[2], setLine({{kSsid, "s:\"office-ap\""}, {kApMode, "i:4"}, {kWidth, "i:2"}}));
    EXPECT_EQ(status(*form), "Setting Success!");

    choose(form->Cbox_MacSource, QStringLiteral("Auto"));
    writes = save(*form);
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(writes[1], setLine({{kCloneSource, "i:1"}})) << "no address for the automatic source";

    // Clone off: only the status; the address is not checked.
    choose(form->Cbox_Status, QStringLiteral("Disable"));
    writes = save(*form);
    EXPECT_TRUE(dialogs_->shown.isEmpty());
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(writes[0], setLine({{kCloneStatus, "i:0"}}));
    EXPECT_EQ(writes[1], setLine({{kSsid, "s:\"office-ap\""}, {kApMode, "i:4"}, {kWidth, "i:2"}}));

    // The clone writes do not decide the result.
    sim_->setValue(kCloneStatus, 'i', "1");
    form = open();
    sim_->injectError(kCloneMac, 10);
    save(*form);
    EXPECT_EQ(status(*form), "Setting Success!");
    sim_->injectError(kCloneMac, 0);
}

}  // namespace
