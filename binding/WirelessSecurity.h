#pragma once
// The security of a wireless network as the Wireless and Multi-SSID screens
// offer it: the Authentication (Security) and WPA Mode choices and the device
// authentication value each pair stands for, the option lists of the security
// variables, and the rules for WEP keys, passphrases, key intervals and
// RADIUS settings that both screens check. Each screen words and orders its
// own messages. Qt-free.

#include "VtCatalogue.h"

#include <cstddef>
#include <string>

// Option lists of the security variables.
extern const VtOptionList SecOptCipherType;      // 1 auto, 2 aes, 3 tkip, 4 wep
extern const VtOptionList SecOptKeyEntryMethod;  // 1 ASCII, 2 HEX
extern const VtOptionList SecOptKeyIndex;        // 1 First .. 4 Fourth
extern const VtOptionList SecOptRekeyControl;    // 0 Manual, 1 "Periodical Key Change " (trailing blank)
extern const VtOptionList SecOptWeekday;         // 0 Sun .. 6 Sat

namespace WirelessSecurity {

// Items of the Authentication and WPA Mode lists.
inline constexpr char kOpenSystem[] = "Open System";
inline constexpr char kShareKey[] = "Share Key";
inline constexpr char kPersonal[] = "WPA-Personal";
inline constexpr char kEnterprise[] = "WPA-Enterprise";
inline constexpr char k8021x[] = "802.1x";
inline constexpr char kWpaAuto[] = "AUTO(WPA or WPA2)";
inline constexpr char kWpa2Only[] = "WPA2 Only";
inline constexpr char kWpaOnly[] = "WPA Only";

// Authentication values of the device (dot11Authentication and
// dot11MssidAuthentication use the same numbers).
enum Authentication {
    AuthOpenSystem = 1,
    AuthSharedKey = 2,
    AuthWpaPsk = 4,
    AuthWpaEap = 5,
    AuthWpa2Psk = 6,
    AuthWpa2Eap = 7,
    AuthWpa2AutoPsk = 8,
    AuthWpa2AutoEap = 9,
    AuthDot1x = 10,
};

// One (Authentication, WPA Mode) pair and its device value; wpaMode is null
// where the WPA Mode plays no part.
struct Choice {
    const char* authentication;
    const char* wpaMode;
    int value;
};
extern const Choice kChoices[];
extern const std::size_t kChoiceCount;

// The device value of a pair; 0 when no pair matches.
int valueOf(const std::string& authentication, const std::string& wpaMode);
// The pair a device value stands for, or null.
const Choice* choiceOf(int value);

// Items of the visible cipher list (item i is the device value i + 1) and of
// the WEP key size lists; both end in nullptr.
extern const char* const kCipherItems[];
extern const char* const kKeySizeItems[];

// Security, WPA Mode and cipher lists both screens offer, each ending in
// nullptr. With additional SSIDs an access point offers every security but
// Share Key, and WDS with AP only Open System and WPA-Personal, without "WPA
// Only" and, for an additional SSID, without TKIP.
extern const char* const kApMultiAuth[];   // Open System, WPA-Personal, WPA-Enterprise, 802.1x
extern const char* const kOpenPersonal[];  // Open System, WPA-Personal
extern const char* const kAllWpa[];        // AUTO(WPA or WPA2), WPA2 Only, WPA Only
extern const char* const kWdsApWpa[];      // AUTO(WPA or WPA2), WPA2 Only
extern const char* const kWdsApCiphers[];  // Auto, AES
inline constexpr int kKeySize64 = 0;
inline constexpr int kKeySize128 = 1;

// WEP keys: the length a key of this type and size has (ASCII 5 or 13, HEX 10
// or 26), and the size item a key of this length shows (anything but the
// 128-bit length shows 64 bits).
int wepKeyLength(bool hex, int sizeItem);
int keySizeItemOf(bool hex, std::size_t length);
// The value the device sends in place of a secret: one or more "*".
bool isMasked(const std::string& text);
// Only 0-9, A-F and a-f (the empty text passes).
bool isHexText(const std::string& text);

// A decimal number of digits only, from lo to hi; the empty text fails.
bool numberInRange(const std::string& text, long lo, long hi);
inline constexpr long kKeyIntervalMin = 300;  // seconds, group key and RADIUS key intervals
inline constexpr long kKeyIntervalMax = 9999999;
inline constexpr long kRekeyHoursMin = 1;  // periodical rekeying interval
inline constexpr long kRekeyHoursMax = 168;
inline constexpr long kRadiusPortMin = 1;
inline constexpr long kRadiusPortMax = 65535;
inline constexpr std::size_t kPassphraseMin = 8;
inline constexpr std::size_t kPassphraseMax = 63;
inline constexpr std::size_t kSecretMax = 64;
inline constexpr int kKeyIntervalDigits = 7;  // longest text of a key interval box
inline constexpr int kRekeyHoursDigits = 3;
// The RADIUS secret holds more than blanks.
bool hasSecret(const std::string& secret);

// The rekey start time "HH:MM": the two characters before the colon, the
// two after it (empty when there are none), and the two joined back.
std::string startHour(const std::string& time);
std::string startMinute(const std::string& time);
std::string startTime(const std::string& hour, const std::string& minute);

}  // namespace WirelessSecurity
