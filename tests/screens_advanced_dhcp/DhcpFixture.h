/*
 * Fixture shared by the DHCP screen tests. SetUp fills the static simulator `sim_` with AP mode 1,
 * both switches on, domain status 0 and a fixed pool, empties the static table, unsets both
 * current lease tables and then clears the journal, so each test's journal holds only what its
 * form sends. Tests that make the device fail go through `inject`, which records the OID in
 * `injected_`; TearDown sets each recorded OID back to status 0 so the failure does not reach the
 * next test. `open` shows the form and polls `idle` until the form and all five of its requests
 * are no longer busy. `setPool` and `poolSet` use the same field order, so a test can preset a
 * pool and then build the exact SET line it expects.
 */
#pragma once
// The DHCP Server screen's test fixture: the simulated device preset with a
// known pool and an empty static lease table, the OIDs the screen uses, and
// helpers that drive the form as a user does.
#include "Dhcp.h"
#include "Newrequest.h"
#include "ScreenFixture.h"
#include "VtEdit.h"
#include "VtListView.h"
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"

#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace dhcptest {

// Unlike the ARP root, this one ends with a dot, so the suffixes below are appended without one.
const std::string kRoot = "1.3.6.1.4.1.28687.10.37.40.";
const std::string kApMode = kRoot + "2.1.3.3.1.1.1.28.1";
const std::string kSwitch = kRoot + "3.1.1.0";
// The pool's table entry, also ending with a dot. Each name below adds a column and row 1; for
// example, kStart is column 3, row 1.
const std::string kPool = kRoot + "3.1.2.2.1.";
const std::string kStart = kPool + "3.1";
const std::string kEnd = kPool + "4.1";
const std::string kMask = kPool + "6.1";
const std::string kGateway = kPool + "7.1";
const std::string kWins = kPool + "8.1";
const std::string kDns = kPool + "9.1";
const std::string kDomain = kPool + "10.1";
const std::string kLease = kPool + "11.1";
const std::string kDomainStatus = kRoot + "3.1.2.3.0";
const std::string kStaticSwitch = kRoot + "3.1.3.1.0";
const std::string kStaticEntry = kRoot + "3.1.3.2.1";
const std::string kRefreshDynamic = kRoot + "3.1.4.1.0";
const std::string kCurrentDynamic = kRoot + "3.1.4.2.1";
const std::string kRefreshStatic = kRoot + "3.1.4.3.0";
const std::string kCurrentStatic = kRoot + "3.1.4.4.1";

// A cell of the static lease table.
inline std::string staticCell(int column, int row)
{
    // For example, staticCell(2, 5) yields kStaticEntry + ".2.5": column 2, row 5.
    return kStaticEntry + "." + std::to_string(column) + "." + std::to_string(row);
}

// A pool row's values in the order `setPool` writes them and `poolSet` expects them. Addresses are
// written with type a, the domain with type s and the lease with type i.
struct Pool {
    std::string start, end, mask, gateway, wins, dns, domain;
    int lease;
};

class DhcpScreen : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        sim_->setValue(kApMode, 'i', "1");
        sim_->setValue(kSwitch, 'i', "1");
        setPool({"192.168.0.100", "192.168.0.199", "255.255.255.0", "0.0.0.0", "0.0.0.0", "0.0.0.0", "lab", 86400});
        sim_->setValue(kDomainStatus, 'i', "0");
        sim_->setValue(kStaticSwitch, 'i', "1");
        sim_->control("table empty " + kStaticEntry);
        sim_->control("unset " + kCurrentDynamic);
        sim_->control("unset " + kCurrentStatic);
        sim_->clearJournal();
    }

    void TearDown() override
    {
        // Undoes each recorded injection with status 0 before the base teardown, because `sim_`
        // outlives the test.
        for (const std::string& oid : injected_)
            sim_->injectError(oid, 0);
        ScreenTest::TearDown();
    }

    void inject(const std::string& oid, int status)
    {
        sim_->injectError(oid, status);
        // Records the OID so that TearDown can undo the injection.
        injected_.push_back(oid);
    }

    static void setPool(const Pool& p)
    {
        sim_->setValue(kStart, 'a', p.start);
        sim_->setValue(kEnd, 'a', p.end);
        sim_->setValue(kMask, 'a', p.mask);
        sim_->setValue(kGateway, 'a', p.gateway);
        sim_->setValue(kWins, 'a', p.wins);
        sim_->setValue(kDns, 'a', p.dns);
        sim_->setValue(kDomain, 's', p.domain);
        sim_->setValue(kLease, 'i', std::to_string(p.lease));
    }

    // The SET of the pool row; no domain name when it is left out.
    static std::string poolSet(const Pool& p, bool withDomain = true)
    {
        // Uses the same order as `setPool`: start, end, mask, gateway, WINS, DNS, then the
        // optional domain and the lease.
        std::string line = "SET v2c " + kStart + "=a:" + p.start + " " + kEnd + "=a:" + p.end + " " + kMask +
                           "=a:" + p.mask + " " + kGateway + "=a:" + p.gateway + " " + kWins + "=a:" + p.wins + " " +
                           kDns + "=a:" + p.dns;
        if (withDomain)
            line += " " + kDomain + "=s:\"" + p.domain + "\"";
        return line + " " + kLease + "=i:" + std::to_string(p.lease);
    }

    // For example, switchSet(0) yields "SET v2c <switch>=i:0".
    static std::string switchSet(int value) { return "SET v2c " + kSwitch + "=i:" + std::to_string(value); }

    // Every asynchronous request of the form has had its answer.
    static bool idle(const TFM_DHCP& form)
    {
        return !form.Busy && !form.StaticTableRequest->Busy && !form.DynamicRefreshRequest->Busy &&
               !form.StaticRefreshRequest->Busy && !form.CurrentDynamicRequest->Busy &&
               !form.CurrentStaticRequest->Busy;
    }

    // Opens the screen and waits until the work it starts has ended.
    std::unique_ptr<TFM_DHCP> open()
    {
        auto form = std::make_unique<TFM_DHCP>();
        showActive(form.get());
        // EXPECT, so a timeout is recorded as a failure but the form is still returned.
        EXPECT_TRUE(waitUntil([&] { return idle(*form); }));
        return form;
    }

    // The status bar's first panel holds the result text.
    static QString status(VtStatusBar* bar) { return bar->panelText(0); }

    static void showPage(TFM_DHCP& form, int page)
    {
        QTabBar* tabs = form.PageControl1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
        // A fatal ASSERT returns only from this helper; the calling test goes on unless it checks
        // for the failure.
        ASSERT_EQ(form.PageControl1->currentIndex(), page);
    }

    static void fillPool(TFM_DHCP& form, const QString& start, const QString& range)
    {
        typeInto(form.Ed_IPAF, start);
        typeInto(form.Ed_PoolRan, range);
    }

    static std::vector<QStringList> rows(const VtListView* list)
    {
        std::vector<QStringList> out;
        // One cell list per row, in display order.
        for (int r = 0; r < list->rowCount(); ++r)
            out.push_back(list->rowCells(r));
        return out;
    }

    std::vector<std::string> injected_;
};

}  // namespace dhcptest
