/*
 * Defines option lists for the cipher, key entry, key index, rekey and weekday fields. The
 * WirelessSecurity namespace maps the screen's authentication and WPA-mode selections to
 * dot11Authentication values and back through one choice table. It also holds item lists for
 * drop-downs, WEP key-length rules and text helpers that check input and split or join a start
 * time.
 */
#include "WirelessSecurity.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>

namespace {
const VtOptionPair kCipherType[] = {{1, "auto"}, {2, "aes"}, {3, "tkip"}, {4, "wep"}, {0, nullptr}};
const VtOptionPair kKeyEntryMethod[] = {{1, "ASCII"}, {2, "HEX"}, {0, nullptr}};
const VtOptionPair kKeyIndex[] = {{1, "First"}, {2, "Second"}, {3, "Third"}, {4, "Fourth"}, {0, nullptr}};
const VtOptionPair kRekeyControl[] = {{0, "Manual"}, {1, "Periodical Key Change "}, {0, nullptr}};
const VtOptionPair kWeekday[] = {{0, "Sun"}, {1, "Mon"}, {2, "Tue"}, {3, "Wed"},
                                 {4, "Thu"}, {5, "Fri"}, {6, "Sat"}, {0, nullptr}};

// Only spaces are stripped: "  ab " gives "ab", and an all-space text gives "".
std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
}  // namespace

const VtOptionList SecOptCipherType(kCipherType);
const VtOptionList SecOptKeyEntryMethod(kKeyEntryMethod);
const VtOptionList SecOptKeyIndex(kKeyIndex);
const VtOptionList SecOptRekeyControl(kRekeyControl);
const VtOptionList SecOptWeekday(kWeekday);

namespace WirelessSecurity {

// Rows with a null wpaMode match whatever WPA mode is selected.
const Choice kChoices[] = {
    {kOpenSystem, nullptr, AuthOpenSystem},     {kShareKey, nullptr, AuthSharedKey},
    {kPersonal, kWpaOnly, AuthWpaPsk},          {kPersonal, kWpa2Only, AuthWpa2Psk},
    {kPersonal, kWpaAuto, AuthWpa2AutoPsk},     {kEnterprise, kWpaOnly, AuthWpaEap},
    {kEnterprise, kWpa2Only, AuthWpa2Eap},      {kEnterprise, kWpaAuto, AuthWpa2AutoEap},
    {k8021x, nullptr, AuthDot1x},
};
const std::size_t kChoiceCount = std::size(kChoices);

const char* const kCipherItems[] = {"Auto", "AES", "TKIP", nullptr};
const char* const kKeySizeItems[] = {"64Bits", "128Bits", nullptr};

const char* const kApMultiAuth[] = {kOpenSystem, kPersonal, kEnterprise, k8021x, nullptr};
const char* const kOpenPersonal[] = {kOpenSystem, kPersonal, nullptr};
const char* const kAllWpa[] = {kWpaAuto, kWpa2Only, kWpaOnly, nullptr};
const char* const kWdsApWpa[] = {kWpaAuto, kWpa2Only, nullptr};
const char* const kWdsApCiphers[] = {"Auto", "AES", nullptr};

int valueOf(const std::string& authentication, const std::string& wpaMode)
{
    // The first row in table order wins; no match returns 0. Example: kPersonal with kWpaOnly
    // gives AuthWpaPsk, and kOpenSystem gives AuthOpenSystem with any mode.
    for (const Choice& c : kChoices)
        if (authentication == c.authentication && (!c.wpaMode || wpaMode == c.wpaMode))
            return c.value;
    return 0;
}

const Choice* choiceOf(int value)
{
    // Values not in the table return nullptr.
    for (const Choice& c : kChoices)
        if (c.value == value)
            return &c;
    return nullptr;
}

int wepKeyLength(bool hex, int sizeItem)
{
    // Any size item other than kKeySize128 counts as 64 bits: 5 ASCII or 10 hex characters; 128
    // bits needs 13 or 26.
    const bool bits128 = sizeItem == kKeySize128;
    if (hex)
        return bits128 ? 26 : 10;
    return bits128 ? 13 : 5;
}

int keySizeItemOf(bool hex, std::size_t length)
{
    // Only the exact 128-bit length gives kKeySize128: a hex key of 26 characters does, one of 20
    // falls back to kKeySize64.
    return static_cast<int>(length) == wepKeyLength(hex, kKeySize128) ? kKeySize128 : kKeySize64;
}

bool isMasked(const std::string& text)
{
    // "*****" counts as masked; "" does not.
    return !text.empty() && text.find_first_not_of('*') == std::string::npos;
}

bool isHexText(const std::string& text)
{
    // An empty text passes, as all_of is true on an empty range.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

bool numberInRange(const std::string& text, long lo, long hi)
{
    // Digits only, with no sign; at most ten of them, so strtoll cannot overflow. "0042" is within
    // 0..100.
    if (text.empty() || text.size() > 10 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; }))
        return false;
    const long long n = std::strtoll(text.c_str(), nullptr, 10);
    return n >= lo && n <= hi;
}

bool hasSecret(const std::string& secret)
{
    return !trimmed(secret).empty();
}

std::string startHour(const std::string& time)
{
    const auto colon = time.find(':');
    if (colon == std::string::npos)
        return {};
    // Takes up to two characters before the first colon: "9:30" gives "9", "14:05" gives "14", and
    // no colon gives "".
    const auto from = colon >= 2 ? colon - 2 : 0;
    return time.substr(from, colon - from);
}

std::string startMinute(const std::string& time)
{
    const auto colon = time.find(':');
    // Up to two characters after the colon: "14:5" gives "5".
    return colon == std::string::npos ? std::string() : time.substr(colon + 1, 2);
}

std::string startTime(const std::string& hour, const std::string& minute)
{
    // " 9" and "05 " give "9:05".
    return trimmed(hour) + ":" + trimmed(minute);
}

}  // namespace WirelessSecurity
