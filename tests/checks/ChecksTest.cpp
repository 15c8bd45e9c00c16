/*
 * Table-driven tests for the shared text checks (host address, subnet mask, address with mask,
 * MAC, plain text, name text, network part) and for the rules of the local address list. Each
 * table row pairs an input with the verdict the check must return. A failing expectation prints
 * the input in quotes, so empty strings and edge spaces show up in the message.
 */
#include "Checks.h"
#include "LocalAddressList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// One row of a check table: the input and whether the check under test must accept it.
struct Case {
    std::string text;
    bool passes;
};

// Quotes the text for failure messages, so an empty string or a leading or trailing space stays
// visible.
std::string show(const std::string& text) { return "\"" + text + "\""; }

TEST(SharedChecks, HostAddress)
{
    // The refusals cover loopback, a first octet of 0 or 224, a last octet of 255, an octet above
    // 255, too few or too many parts, empty parts, non-digits, a minus sign, surrounding spaces,
    // the empty string and a number far too large for an octet, which must not wrap back into
    // range.
    const Case cases[] = {
        {"192.168.0.1", true},
        {"1.0.0.0", true},
        {"223.255.255.254", true},
        {"010.0.0.1", true},  // leading zeros still read as decimal
        {"127.0.0.1", false},
        {"224.0.0.1", false},
        {"0.1.2.3", false},
        {"10.0.0.255", false},
        {"10.256.0.1", false},
        {"10.0.0", false},
        {"10.0.0.1.5", false},
        {".10.0.0.1", false},
        {"10.", false},
        {"10..0.1", false},
        {"10.0.0.x", false},
        {"10.0.0.-1", false},
        {"10.0.0.1 ", false},
        {" 10.0.0.1", false},
        {"", false},
        {"99999999999.0.0.1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ksr::isHostAddress(c.text), c.passes) << show(c.text);
}

TEST(SharedChecks, SubnetMask)
{
    const Case cases[] = {
        {"255.255.255.0", true},
        {"192.0.0.0", true},
        {"255.255.255.252", true},
        {"255.255.255.254", true},
        {"255.255.128.0", true},
        {"128.0.0.0", false},
        {"255.255.255.255", false},
        {"255.0.255.0", false},
        {"255.96.0.0", false},
        {"255.255.1.0", false},
        {"0.0.0.0", false},
        {"255.255.256.0", false},
        {"255.255.255", false},
        {"255.255.255.0 ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ksr::isSubnetMask(c.text), c.passes) << show(c.text);
}

TEST(SharedChecks, AddressAndMask)
{
    // An address, the mask it is checked with, and the expected verdict.
    struct Pair {
        std::string address, mask;
        bool passes;
    };
    const Pair cases[] = {
        {"192.168.1.10", "255.255.255.0", true},
        {"10.1.2.3", "255.0.0.0", true},
        {"192.168.1.0", "255.255.255.0", false},    // host part all zeros
        {"192.168.1.255", "255.255.255.0", false},  // host part all ones
        {"0.0.0.5", "255.255.255.0", false},        // network part zero
        {"192.168.1.10", "bad", false},
        {"192.168.1.300", "255.255.255.0", false},
    };
    for (const Pair& c : cases)
        EXPECT_EQ(ksr::isAddressAndMask(c.address, c.mask), c.passes) << c.address << " / " << c.mask;
}

TEST(SharedChecks, MacAddress)
{
    // Twelve hex digits with no separators, in either case. The lowest bit of the first byte, the
    // Ethernet group bit, must be clear, so an odd second digit fails (01, 0F, 0b) while 02 and 0e
    // pass. The all-zero address is refused.
    const Case cases[] = {
        {"00112233AABB", true},
        {"02112233aabb", true},
        {"0e0000000001", true},
        {"01112233AABB", false},
        {"0F0000000000", false},
        {"0b0000000000", false},  // group bit in lower case
        {"000000000000", false},
        {"", false},
        {"0", false},              // too short to hold a second digit
        {"0011223344", false},
        {"00112233AABBCC", false},
        {"0011223344GG", false},
        {"00:11:22:33:44:55", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ksr::isMacAddress(c.text), c.passes) << show(c.text);
}

TEST(SharedChecks, PlainTextAndBlankEdges)
{
    // Plain text accepts the empty string and printable ASCII including punctuation. Any byte with
    // the high bit set is refused, whether part of a UTF-8 sequence or a lone 0x80.
    EXPECT_TRUE(ksr::isPlainText(""));
    EXPECT_TRUE(ksr::isPlainText("Office 2, floor ~3"));
    EXPECT_FALSE(ksr::isPlainText("Caf\xc3\xa9"));  // UTF-8 é
    EXPECT_FALSE(ksr::isPlainText("\x80"));

    // Unlike plain text, the blank-edge check refuses the empty string and a lone space. It also
    // refuses a space at either end, while a space inside is allowed.
    const Case edges[] = {
        {"my ap", true},
        {"x", true},
        {"", false},
        {" ap", false},
        {"ap ", false},
        {"my ap ", false},
        {" ", false},
    };
    for (const Case& c : edges)
        EXPECT_EQ(ksr::hasNoBlankEdge(c.text), c.passes) << show(c.text);
}

TEST(SharedChecks, NameText)
{
    // Name text accepts the empty string, letters, digits, underscore, hyphen, dot and @. It
    // refuses spaces, non-ASCII bytes, slash, colon and brackets.
    const Case names[] = {
        {"", true},
        {"Array_1-b", true},
        {"ap@lab.example", true},
        {"my array", false},
        {"Caf\xc3\xa9", false},  // UTF-8 é
        {"a/b", false},
        {"a:b", false},
        {"[x]", false},
    };
    for (const Case& c : names)
        EXPECT_EQ(ksr::isNameText(c.text), c.passes) << show(c.text);
}

TEST(SharedChecks, NetworkOf)
{
    // Each address octet is ANDed with the matching mask octet, so 77 & 0 gives 0. The last two
    // cases show an unreadable part counts as 0 and empty input still yields a dotted quad of
    // zeros.
    EXPECT_EQ(ksr::networkOf("192.168.1.77", "255.255.255.0"), "192.168.1.0");
    EXPECT_EQ(ksr::networkOf("10.20.30.40", "255.255.0.0"), "10.20.0.0");
    EXPECT_EQ(ksr::networkOf("10.x.30.40", "255.255.255.0"), "10.0.30.0");
    EXPECT_EQ(ksr::networkOf("", ""), "0.0.0.0");
}

TEST(LocalAddressList, UniqueShortEntriesOnlyGrow)
{
    // add returns false for each refusal: a duplicate, empty text, or an entry of 16 characters or
    // more. Accepted entries keep their insertion order.
    ksr::LocalAddressList list;
    EXPECT_TRUE(list.add("192.168.0.10"));
    EXPECT_FALSE(list.add("192.168.0.10"));
    EXPECT_FALSE(list.add(""));
    EXPECT_FALSE(list.add("fe80::1234:5678:9abc"));  // 16 characters or more
    EXPECT_TRUE(list.add("10.0.0.1"));

    // discover appends the host's interface addresses after the hand-added entries. It leaves
    // those entries in the first two places and skips any address already listed.
    list.discover();
    list.discover();  // a second discovery adds no duplicates and removes nothing
    const auto& all = list.addresses();
    ASSERT_GE(all.size(), 3u);  // the loopback interface is always up
    EXPECT_EQ(all[0], "192.168.0.10");
    EXPECT_EQ(all[1], "10.0.0.1");
    EXPECT_NE(std::find(all.begin(), all.end(), "127.0.0.1"), all.end());
    // Pairwise check that no address appears twice after the two discoveries.
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j)
            EXPECT_NE(all[i], all[j]);
}

}  // namespace
