#pragma once
// The simulated device's variables: one sorted store of object instances,
// each with its syntax, access and value. Free of Net-SNMP so that the model,
// its loader and the value texts can be tested on their own.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ksrsim {

using Oid = std::vector<uint32_t>;

bool parseOid(const std::string& text, Oid& out);  // "1.3.6" or ".1.3.6"
std::string oidText(const Oid& oid);
bool oidStartsWith(const Oid& oid, const Oid& prefix);

// One value. type: 'i' integer, 'u' gauge, 'c' counter, 't' timeticks,
// 'a' IP address (bytes holds 4 octets), 'o' object identifier, 's' octet
// string (printable or not), 'n' null.
struct Value {
    char type = 'n';
    int64_t num = 0;
    std::string bytes;
    Oid oid;

    bool operator==(const Value& o) const {
        return type == o.type && num == o.num && bytes == o.bytes && oid == o.oid;
    }
    bool operator!=(const Value& o) const { return !(*this == o); }
};

// Parses the value text of the control protocol and the model file. type
// 'x' reads hex octets (blanks and ':' ignored) into an 's' value. Returns
// false with a reason in *error when the text does not fit the type.
bool parseValue(char type, const std::string& text, Value& out, std::string* error = nullptr);

// Journal form: "i:1", "a:127.0.0.2", "o:1.3.6.1", "s:\"text\"", "x:00A0FF", "n".
std::string valueText(const Value& v);
// The reverse of valueText.
bool parseValueText(const std::string& text, Value& out);

// Objects whose value is computed when read instead of stored.
enum class Computed : uint8_t {
    None,
    Uptime,  // timeticks since the last start
    Clock,   // the device's time of day as text "MM/DD/YYYY hh:mm:ss"
};

struct Object {
    std::string name;       // empty for objects created at run time and table cells
    Value value;
    bool writable = false;
    Computed computed = Computed::None;
};

class ObjectStore {
public:
    Object* find(const Oid& oid);
    const Object* find(const Oid& oid) const;
    // The first object after oid (at or after it when inclusive).
    const std::pair<const Oid, Object>* next(const Oid& oid, bool inclusive) const;

    // Creates the object when absent (writable, named as given).
    Object& put(const Oid& oid, const Value& v, bool writable = true, const std::string& name = {});
    size_t erasePrefix(const Oid& prefix);
    // Columns 1..columns of rows 1..rows under entry; values by type:
    // 's' "r<row>c<col>", 'i'/'u'/'c'/'t' the row number, 'a' 10.0.<row/256>.<row%256>,
    // 'x' six octets ending in the row number.
    void fill(const Oid& entry, unsigned rows, unsigned columns, char type);

    // Name -> OID for every named object (and tables' column names).
    bool oidOf(const std::string& name, Oid& out) const;
    void setName(const std::string& name, const Oid& oid) { names_[name] = oid; }

    size_t size() const { return objects_.size(); }
    const std::map<Oid, Object>& objects() const { return objects_; }

private:
    std::map<Oid, Object> objects_;
    std::map<std::string, Oid> names_;
};

struct ModelColumn {
    std::string name;
    Value freeValue;                          // what the column holds in a free slot
    bool writable = false;
};

// A table of the model. Its slots are the instance suffixes of its range;
// helpers address a slot by its position in indexes. A fixed table serves
// every slot at all times (a free slot holds the free values); a dynamic
// one serves only the rows in use, which come and go.
struct ModelTable {
    std::string name;
    Oid entry;
    std::vector<Oid> indexes;                 // instance suffixes of the slots
    std::map<uint32_t, ModelColumn> columns;
    bool dynamic = false;
};

struct DeviceModel {
    ObjectStore store;
    std::vector<ModelTable> tables;
    std::vector<std::string> logLines;        // the device log at start

    const ModelTable* table(const Oid& entry) const;
    const ModelTable* tableNamed(const std::string& name) const;

    // The table cell an OID names: its table, column and slot.
    struct Cell {
        const ModelTable* table = nullptr;
        uint32_t column = 0;
        size_t slot = 0;
    };
    std::optional<Cell> cellAt(const Oid& oid) const;
    Oid cellOid(const ModelTable& t, uint32_t column, size_t slot) const;
    // The slot whose index ends in row (the row number devices write into
    // their delete and action variables).
    std::optional<size_t> slotOfRow(const ModelTable& t, uint32_t row) const;

    // A slot is free when its cell of keyColumn holds the column's free value
    // (keyColumn 0: every cell does); a dynamic table's slot, when its row is
    // absent.
    bool slotFree(const ModelTable& t, size_t slot, uint32_t keyColumn = 0) const;
    std::optional<size_t> firstFreeSlot(const ModelTable& t, uint32_t keyColumn = 0) const;
    // The row's values by column (free values for an absent row).
    std::map<uint32_t, Value> slotValues(const ModelTable& t, size_t slot) const;
    // Stores the given cells of a slot; the other cells keep their values (an
    // absent row of a dynamic table comes into being with the free values).
    void fillSlot(const ModelTable& t, size_t slot, const std::map<uint32_t, Value>& cells);
    // Every cell back to its free value; a dynamic table's row goes away.
    void freeSlot(const ModelTable& t, size_t slot);
    // Frees the slot and moves every later slot up by one, so that the rows
    // in use stay together at the front.
    void deleteAndCompact(const ModelTable& t, size_t slot);
    // Fills the first free slot; nothing (and no slot) when the table is full.
    std::optional<size_t> addRow(const ModelTable& t, const std::map<uint32_t, Value>& cells,
                                 uint32_t keyColumn = 0);
};

// Loads the model file (format in sim/README.md). Returns false with
// "<file>:<line>: <reason>" in *error on the first bad line.
bool loadModel(const std::string& path, DeviceModel& model, std::string* error);
bool loadModelText(const std::string& text, DeviceModel& model, std::string* error,
                   const std::string& fileName = "model");

}  // namespace ksrsim
