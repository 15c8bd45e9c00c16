// The security rules the Wireless and Multi-SSID screens share
// (binding/WirelessSecurity), by tables of cases.
#include "WirelessSecurity.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace WirelessSecurity;

// Each row pairs the Authentication caption and the WPA Mode caption with the device value. Open
// System ignores the WPA mode. Share Key and 802.1x take an empty mode. The last two rows give 0:
// WPA-Personal needs a WPA mode, and the captions match only with exact case.
TEST(WirelessSecurityRules, ChoicesMapBothWays)
{
    struct Case {
        const char* authentication;
        const char* wpaMode;
        int value;
    };
    const Case cases[] = {
        {"Open System", "", AuthOpenSystem},       {"Open System", "WPA Only", AuthOpenSystem},
        {"Share Key", "", AuthSharedKey},          {"WPA-Personal", "WPA Only", AuthWpaPsk},
        {"WPA-Personal", "WPA2 Only", AuthWpa2Psk}, {"WPA-Personal", "AUTO(WPA or WPA2)", AuthWpa2AutoPsk},
        {"WPA-Enterprise", "WPA Only", AuthWpaEap}, {"WPA-Enterprise", "WPA2 Only", AuthWpa2Eap},
        {"WPA-Enterprise", "AUTO(WPA or WPA2)", AuthWpa2AutoEap}, {"802.1x", "", AuthDot1x},
        {"WPA-Personal", "", 0},                   {"wpa-personal", "WPA Only", 0},
    };
    for (const Case& c : cases) {
        // Names the failing pair, because one loop runs every row.
        SCOPED_TRACE(std::string(c.authentication) + " / " + c.wpaMode);
        EXPECT_EQ(valueOf(c.authentication, c.wpaMode), c.value);
    }
    // Walks kChoices end to end and expects choiceOf to return the table entry itself, compared by
    // pointer, for every value in the table.
    for (const Choice* c = kChoices; c != kChoices + kChoiceCount; ++c)
        EXPECT_EQ(choiceOf(c->value), c);
    // 3 is a value that no entry in kChoices holds, so the lookup finds nothing.
    EXPECT_EQ(choiceOf(3), nullptr);
}

TEST(WirelessSecurityRules, KeysIntervalsAndStartTimes)
{
    // The first argument picks the HEX lengths, which are twice the ASCII ones: 5 and 13 become 10
    // and 26.
    EXPECT_EQ(wepKeyLength(false, kKeySize64), 5);
    EXPECT_EQ(wepKeyLength(false, kKeySize128), 13);
    EXPECT_EQ(wepKeyLength(true, kKeySize64), 10);
    EXPECT_EQ(wepKeyLength(true, kKeySize128), 26);
    // keySizeItemOf runs the other way. With HEX, only 26 gives 128 and every other length falls
    // back to 64. With ASCII, 13 gives 128.
    EXPECT_EQ(keySizeItemOf(true, 26), kKeySize128);
    EXPECT_EQ(keySizeItemOf(true, 13), kKeySize64) << "any other length";
    EXPECT_EQ(keySizeItemOf(false, 13), kKeySize128);

    // A masked text must be non-empty and consist only of '*'. One other character anywhere makes
    // it an ordinary key.
    EXPECT_TRUE(isMasked("**********"));
    EXPECT_FALSE(isMasked(""));
    EXPECT_FALSE(isMasked("*****a****"));
    EXPECT_TRUE(isHexText("09afAF"));
    EXPECT_FALSE(isHexText("09 af"));
    EXPECT_FALSE(isHexText("0G"));

    struct Range {
        const char* text;
        bool inRange;
    };
    // Only plain decimal digits inside the inclusive bounds pass, so 300 and 9999999 are accepted.
    // A blank text, a leading space, an exponent, a sign and a twenty-digit value are all refused.
    for (const Range& r : {Range{"300", true}, Range{"9999999", true}, Range{"299", false}, Range{"10000000", false},
                           Range{"", false}, Range{" 300", false}, Range{"3e2", false}, Range{"-300", false},
                           Range{"99999999999999999999", false}}) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(numberInRange(r.text, kKeyIntervalMin, kKeyIntervalMax), r.inRange);
    }
    // A secret made only of spaces counts as none. Spaces around other text do not make it empty.
    EXPECT_FALSE(hasSecret("   "));
    EXPECT_TRUE(hasSecret(" a "));

    // Splits the start time at the colon and keeps the digits as written, so "8:5" stays "8" and
    // "5". Without a colon there is no minute. startTime trims both parts before joining them with
    // ':'.
    EXPECT_EQ(startHour("08:30"), "08");
    EXPECT_EQ(startMinute("08:30"), "30");
    EXPECT_EQ(startHour("8:5"), "8");
    EXPECT_EQ(startMinute("8:5"), "5");
    EXPECT_EQ(startHour(""), "");
    EXPECT_EQ(startMinute("0830"), "");
    EXPECT_EQ(startTime(" 23", "05 "), "23:05");
}

}  // namespace
