// The device model on its own: value texts, the loader's tables and free
// slots, and the store's successor order.

#include "ObjectStore.h"

#include <gtest/gtest.h>

using namespace ksrsim;

namespace {

// Parses an OID text and records a test failure on a bad one without stopping the test.
Oid oid(const std::string& text) {
    Oid o;
    EXPECT_TRUE(parseOid(text, o)) << text;
    return o;
}

}  // namespace

// Each case is parsed by its type letter, printed with valueText, and parsed back from that text
// with parseValueText. It must then equal the parsed value.
TEST(SimModel, ValueTextsRoundTrip) {
    struct Case {
        char type;
        std::string input;
        std::string text;
    } cases[] = {
        {'i', "-2147483648", "i:-2147483648"},
        {'u', "4294967295", "u:4294967295"},
        {'t', "0", "t:0"},
        {'a', "127.0.0.2", "a:127.0.0.2"},
        {'o', "1.3.6.1.4.1.28687.10.37.40", "o:1.3.6.1.4.1.28687.10.37.40"},
        {'s', "say \"hi\" \\ there", "s:\"say \\\"hi\\\" \\\\ there\""},
        {'s', "", "s:\"\""},
        {'x', "000000000000", "x:000000000000"},
        {'x', "00:a0:ff", "x:00A0FF"},
        {'x', "4142", "s:\"AB\""},  // printable octets read as text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        Value v;
        ASSERT_TRUE(parseValue(c.type, c.input, v));
        EXPECT_EQ(valueText(v), c.text);
        Value back;
        ASSERT_TRUE(parseValueText(c.text, back));
        EXPECT_EQ(back, v);
    }
    // Rejected inputs: one past the signed maximum, trailing letters, a negative unsigned value,
    // addresses with three or five parts or an octet of 256, an empty arc, an odd hex digit count,
    // non-hex digits, and an unknown type letter.
    for (auto [type, bad] : std::initializer_list<std::pair<char, const char*>>{
             {'i', "2147483648"}, {'i', "12abc"}, {'u', "-1"}, {'a', "10.0.1"}, {'a', "256.1.1.1"},
             {'a', "1.2.3.4.5"}, {'o', "1..3"}, {'x', "ABC"}, {'x', "zz"}, {'q', "1"}}) {
        Value v;
        EXPECT_FALSE(parseValue(type, bad, v)) << type << " " << bad;
    }
}

// The store holds four integer objects. Two sit under the device root at arcs 9 and 10, which
// differ in text order from numeric order.
TEST(SimModel, SuccessorIsLexicographicAcrossTheTree) {
    ObjectStore s;
    for (const char* o : {"1.3.6.1.2.1.1.1.0", "1.3.6.1.4.1.28687.10.37.40.2.1.1.1.1.2.1",
                          "1.3.6.1.4.1.28687.10.37.40.10.1.0", "1.3.6.1.4.1.28687.10.37.40.9.1.0"}) {
        Value v;
        v.type = 'i';
        s.put(oid(o), v);
    }
    // With false, next() returns the first object strictly after the given OID, even when that OID
    // is only a stem such as 1.3.
    EXPECT_EQ(oidText(s.next(oid("1.3"), false)->first), "1.3.6.1.2.1.1.1.0");
    EXPECT_EQ(oidText(s.next(oid("1.3.6.1.2.1.1.1.0"), false)->first), "1.3.6.1.4.1.28687.10.37.40.2.1.1.1.1.2.1");
    // 9 comes before 10 (numeric arcs, not text order).
    EXPECT_EQ(oidText(s.next(oid("1.3.6.1.4.1.28687.10.37.40.2.1.1.1.1.2.1"), false)->first),
              "1.3.6.1.4.1.28687.10.37.40.9.1.0");
    // With true, next() also accepts an exact match.
    EXPECT_EQ(oidText(s.next(oid("1.3.6.1.2.1.1.1.0"), true)->first), "1.3.6.1.2.1.1.1.0");
    // Nothing follows the last object, so next() gives nullptr instead of wrapping around.
    EXPECT_EQ(s.next(oid("1.3.6.1.4.1.28687.10.37.40.10.1.0"), false), nullptr);
    // Prefixes compare whole arcs, so .40.1 matches nothing under .40.10. The root itself covers
    // three of the four objects, and one is left.
    EXPECT_EQ(s.erasePrefix(oid("1.3.6.1.4.1.28687.10.37.40.1")), 0u);  // not a prefix of .10
    EXPECT_EQ(s.erasePrefix(oid("1.3.6.1.4.1.28687.10.37.40")), 3u);
    EXPECT_EQ(s.size(), 1u);
}

TEST(SimModel, LoaderBuildsTablesWithFreeSlots) {
    DeviceModel m;
    std::string error;
    // The loader takes a comment line, a define, plain objects, a table with three rows, column
    // defaults, explicit cells and a log line.
    ASSERT_TRUE(loadModelText(R"(# comment
define Root 1.3.6.1.4.1.28687.10.37.40
object sysName 1.3.6.1.2.1.1.5.0 s rw "KSR 4710"
object hIPAddress Root.2.1.1.1.1.2.1 a rw 127.0.0.2
object gw Root.2.1.1.1.1.4.1 a ro
table peers Root.3.5.1 1..3 prefix 1
column peers 2 peerMac x rw 000000000000
column peers 3 peerName s rw ""
column peers 4 peerVid i rw 0
cell peers 1.2 2 0011223344AA
cell peers 1.2 3 "second peer"
log 01/01/2010 00:00:01 | [System] started
)",
                              m, &error))
        << error;
    EXPECT_EQ(valueText(m.store.find(oid("1.3.6.1.2.1.1.5.0"))->value), "s:\"KSR 4710\"");
    EXPECT_EQ(valueText(m.store.find(oid("1.3.6.1.4.1.28687.10.37.40.2.1.1.1.1.4.1"))->value), "a:0.0.0.0");
    EXPECT_FALSE(m.store.find(oid("1.3.6.1.4.1.28687.10.37.40.2.1.1.1.1.4.1"))->writable);
    // Cells without a cell statement hold the column default. The statement "cell peers 1.2"
    // addresses prefix 1 and row 2.
    EXPECT_EQ(valueText(m.store.find(oid("1.3.6.1.4.1.28687.10.37.40.3.5.1.2.1.1"))->value), "x:000000000000");
    EXPECT_EQ(valueText(m.store.find(oid("1.3.6.1.4.1.28687.10.37.40.3.5.1.2.1.2"))->value), "x:0011223344AA");
    EXPECT_EQ(valueText(m.store.find(oid("1.3.6.1.4.1.28687.10.37.40.3.5.1.3.1.2"))->value), "s:\"second peer\"");
    EXPECT_EQ(valueText(m.store.find(oid("1.3.6.1.4.1.28687.10.37.40.3.5.1.4.1.3"))->value), "i:0");
    ASSERT_NE(m.table(oid("1.3.6.1.4.1.28687.10.37.40.3.5.1")), nullptr);
    // The range 1..3 gives three indexes.
    EXPECT_EQ(m.table(oid("1.3.6.1.4.1.28687.10.37.40.3.5.1"))->indexes.size(), 3u);
    Oid named;
    ASSERT_TRUE(m.store.oidOf("peerName", named));
    // oidOf() on a column name gives the column OID without any row suffix.
    EXPECT_EQ(oidText(named), "1.3.6.1.4.1.28687.10.37.40.3.5.1.3");
    // The text after the log keyword is kept as it stands.
    EXPECT_EQ(m.logLines, std::vector<std::string>{"01/01/2010 00:00:01 | [System] started"});

    // Each bad statement follows an empty line, so the error must name file and line as m.txt:2
    // and contain the reason word.
    for (auto [text, why] : std::initializer_list<std::pair<const char*, const char*>>{
             {"object a 1.3.x i rw 1", "bad OID"},
             {"object a 1.3 i rx 1", "access"},
             {"object a 1.3 a rw 1.2.3", "bad value"},
             {"object a 1.3 s rw \"open", "unterminated"},
             {"column nowhere 1 a i rw 0", "unknown table"},
             {"frobnicate", "unknown keyword"}}) {
        DeviceModel bad;
        EXPECT_FALSE(loadModelText(std::string("\n") + text, bad, &error, "m.txt")) << text;
        EXPECT_NE(error.find("m.txt:2: "), std::string::npos) << error;
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
}

TEST(SimModel, ShippedModelLoads) {
    DeviceModel m;
    std::string error;
    // Loads the model file whose path KSR_SIM_MODEL_FILE gives, then checks that it names every
    // object the application's lists rely on.
    ASSERT_TRUE(loadModel(KSR_SIM_MODEL_FILE, m, &error)) << error;
    for (const char* name : {"sysDescr", "sysUpTime", "hGetIPFrom", "hIPAddress", "hSubnetMask", "hDefaultGateway",
                             "ifIpAddress", "wirelessLed2dot4G", "dot11ApMode", "deviceSettingApply",
                             "tftpcommand", "tftpUpgradeSettingCommand", "systemLogGetLog"}) {
        Oid o;
        EXPECT_TRUE(m.store.oidOf(name, o)) << name;
    }
}

TEST(SimModel, SlotHelpersOfFixedAndDynamicTables) {
    DeviceModel m;
    std::string error;
    // leases is a fixed table indexed 1..3 with no prefix. Row 1 has a host and an address, row 2
    // has only a host, and row 3 is at its defaults. gateways is dynamic and has one row made by
    // its cell statement.
    ASSERT_TRUE(loadModelText(R"(define Root 1.3.6.1.4.1.28687.10.37.40
table leases Root.3.1.3.2.1 1..3
column leases 3 leaseHost s rw ""
column leases 4 leaseIp a rw 0.0.0.0
cell leases 1 3 first
cell leases 1 4 10.0.0.1
cell leases 2 3 named-but-no-address
table gateways Root.3.15.2.4.1 1..3 prefix 1 dynamic
column gateways 2 gatewayIp a rw
column gateways 3 gatewayMac x rw 000000000000
cell gateways 1.2 2 10.0.0.2
clock timeOfDay Root.4.8.7.0 rw
)",
                              m, &error))
        << error;
    const ModelTable& leases = *m.tableNamed("leases");
    const ModelTable& gateways = *m.tableNamed("gateways");
    auto ip = [](const char* text) {
        Value v;
        EXPECT_TRUE(parseValue('a', text, v));
        return v;
    };
    auto hosts = [&] {
        std::vector<std::string> out;
        // Collects the host column of each of the three slots, in slot order.
        for (size_t slot = 0; slot < 3; ++slot) out.push_back(m.slotValues(leases, slot).at(3).bytes);
        return out;
    };

    // Free by the address alone, or only when every cell is free.
    EXPECT_EQ(m.firstFreeSlot(leases, 4), std::optional<size_t>(1));
    EXPECT_EQ(m.firstFreeSlot(leases), std::optional<size_t>(2));
    // With column 4 as the deciding column, rows go into slots 1 and then 2. The fourth row finds
    // no free slot.
    EXPECT_EQ(m.addRow(leases, {{4, ip("10.0.0.3")}}, 4), std::optional<size_t>(1));
    EXPECT_EQ(m.addRow(leases, {{4, ip("10.0.0.4")}}, 4), std::optional<size_t>(2));
    EXPECT_EQ(m.addRow(leases, {{4, ip("10.0.0.5")}}, 4), std::nullopt);  // full
    EXPECT_EQ(valueText(m.slotValues(leases, 2).at(4)), "a:10.0.0.4");

    // Delete and compact: later rows move up, the last slot is free again.
    m.deleteAndCompact(leases, 0);
    EXPECT_EQ(hosts(), (std::vector<std::string>{"named-but-no-address", "", ""}));
    EXPECT_EQ(valueText(m.store.find(oid("1.3.6.1.4.1.28687.10.37.40.3.1.3.2.1.4.2"))->value), "a:10.0.0.4");
    EXPECT_TRUE(m.slotFree(leases, 2));
    // freeSlot() on a fixed table resets the cells to their defaults, but the objects themselves
    // stay in the store.
    m.freeSlot(leases, 0);
    EXPECT_TRUE(m.slotFree(leases, 0));
    EXPECT_NE(m.store.find(oid("1.3.6.1.4.1.28687.10.37.40.3.1.3.2.1.3.1")), nullptr);  // fixed slots stay

    // A dynamic table holds only its rows in use; the cell statement made row 1.2.
    auto rows = [&] {
        std::vector<std::string> out;
        const Oid& entry = gateways.entry;
        for (auto* p = m.store.next(entry, true); p && oidStartsWith(p->first, entry); p = m.store.next(p->first, false)) {
            Oid cell(p->first.begin() + static_cast<std::ptrdiff_t>(entry.size()), p->first.end());
            out.push_back(oidText(cell) + "=" + valueText(p->second.value));
        }
        return out;
    };
    // The cell statement created row 2 in slot 1. Column 3 took its default there, and the other
    // slots have no objects.
    EXPECT_EQ(rows(), (std::vector<std::string>{"2.1.2=a:10.0.0.2", "3.1.2=x:000000000000"}));
    // With no deciding column, addRow() takes the first slot without a row: slot 0, then slot 2.
    // After that all three are in use.
    EXPECT_EQ(m.addRow(gateways, {{2, ip("10.0.0.1")}}), std::optional<size_t>(0));
    EXPECT_EQ(m.addRow(gateways, {{2, ip("10.0.0.3")}}), std::optional<size_t>(2));
    EXPECT_EQ(m.addRow(gateways, {}), std::nullopt);
    // The rows at slots 1 and 2 move up to rows 1 and 2. Row 3's objects are removed rather than
    // reset.
    m.deleteAndCompact(gateways, 0);
    EXPECT_EQ(rows(), (std::vector<std::string>{"2.1.1=a:10.0.0.2", "2.1.2=a:10.0.0.3", "3.1.1=x:000000000000",
                                                "3.1.2=x:000000000000"}));
    // In a dynamic table, freeing a slot erases its cells, so only row 1 remains.
    m.freeSlot(gateways, 1);
    EXPECT_EQ(rows(), (std::vector<std::string>{"2.1.1=a:10.0.0.2", "3.1.1=x:000000000000"}));

    // Cells name their table, column and slot; rows are found by their last arc.
    auto cell = m.cellAt(oid("1.3.6.1.4.1.28687.10.37.40.3.15.2.4.1.3.1.3"));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->table, &gateways);
    EXPECT_EQ(cell->column, 3u);
    EXPECT_EQ(cell->slot, 2u);
    EXPECT_FALSE(m.cellAt(oid("1.3.6.1.4.1.28687.10.37.40.3.15.2.4.1.9.1.1")));  // no such column
    EXPECT_FALSE(m.cellAt(oid("1.3.6.1.4.1.28687.10.37.40.3.15.2.4.1.2.1.4")));  // beyond the slots
    // slotOfRow() maps a row's last arc through the index list: row 3 is slot 2, and 4 lies
    // outside 1..3.
    EXPECT_EQ(m.slotOfRow(gateways, 3), std::optional<size_t>(2));
    EXPECT_EQ(m.slotOfRow(gateways, 4), std::nullopt);

    // The clock statement makes a computed, writable string object.
    const Object* clock = m.store.find(oid("1.3.6.1.4.1.28687.10.37.40.4.8.7.0"));
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->computed, Computed::Clock);
    EXPECT_TRUE(clock->writable);
    EXPECT_EQ(clock->value.type, 's');

    // Unknown table options, a non-numeric prefix and an unknown clock access word all fail, each
    // with its own reason text.
    for (auto [text, why] : std::initializer_list<std::pair<const char*, const char*>>{
             {"table t 1.3.1 1..3 sideways", "unknown table option"},
             {"table t 1.3.1 1..3 prefix x", "bad prefix"},
             {"clock c 1.3.1.0 sometimes", "access"}}) {
        DeviceModel bad;
        EXPECT_FALSE(loadModelText(text, bad, &error)) << text;
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
}
