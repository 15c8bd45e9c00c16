/*
 * Implements the simulated device's variables: it parses and prints OIDs and typed values, keeps
 * objects in a map sorted by OID, and runs table-slot operations and the model-file loader on top
 * of that store. Text enters through parseValue or parseValueText and becomes a Value inside an
 * Object. Because the map's order is lexicographic, next() walks objects in order and all OIDs
 * under a prefix lie next to each other. DeviceModel's slot helpers address each cell as
 * entry.column.index and go through the store. The Loader reads lines in order, so a column line
 * must follow its table line and a cell line must follow its column.
 */
#include "ObjectStore.h"

#include "IniFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace ksrsim {

using ksr::trimmed;

// Takes an optional leading dot, then decimal arcs split by single dots. Each arc must be at most
// 2^32-1, and the OID may have at most 128 arcs. For example ".1.3.6" gives {1,3,6}, while "",
// ".", "1..2" and "1." fail. On failure, out may keep the arcs parsed so far.
bool parseOid(const std::string& text, Oid& out) {
    out.clear();
    size_t i = (!text.empty() && text[0] == '.') ? 1 : 0;
    if (i >= text.size()) return false;
    while (i < text.size()) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        uint64_t part = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            part = part * 10 + static_cast<uint64_t>(text[i] - '0');
            // The check runs after every digit, so part stays at most 0xFFFFFFFF before the next
            // multiply and part*10+9 can never overflow 64 bits.
            if (part > 0xFFFFFFFFull) return false;
            ++i;
        }
        out.push_back(static_cast<uint32_t>(part));
        if (i < text.size()) {
            // A dot that ends the text would leave an empty last arc, so it is rejected here.
            if (text[i] != '.' || i + 1 == text.size()) return false;
            ++i;
        }
    }
    return out.size() <= 128;
}

// Arcs are joined by dots with no leading dot, so an empty OID prints as an empty string.
std::string oidText(const Oid& oid) {
    std::string s;
    for (size_t i = 0; i < oid.size(); ++i) {
        if (i) s += '.';
        s += std::to_string(oid[i]);
    }
    return s;
}

// An equal OID counts as starting with itself, and an empty prefix matches every OID.
bool oidStartsWith(const Oid& oid, const Oid& prefix) {
    return oid.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), oid.begin());
}

namespace {

// The whole text must be a base-10 number inside [lo, hi]; a trailing character leaves *end
// non-null and fails. For example "-1" with lo 0 fails, and out is left unchanged.
bool parseNumber(const std::string& t, int64_t lo, int64_t hi, int64_t& out) {
    if (t.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(t.c_str(), &end, 10);
    if (errno || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool parseIp(const std::string& t, std::string& bytes) {
    unsigned a[4];
    char tail;
    // If any character follows the fourth number, %c matches it and the count becomes 5, so a
    // count of 4 means the text ends right there. %3u reads at most three digits per part, so
    // "1234.1.1.1" stops early and fails.
    if (std::sscanf(t.c_str(), "%3u.%3u.%3u.%3u%c", &a[0], &a[1], &a[2], &a[3], &tail) != 4) return false;
    // sscanf would skip blanks and accept signs, so the text is also checked to hold exactly three
    // dots and nothing but digits and dots.
    if (std::count(t.begin(), t.end(), '.') != 3) return false;
    for (char c : t)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return false;
    bytes.clear();
    for (unsigned x : a) {
        if (x > 255) return false;
        bytes.push_back(static_cast<char>(x));
    }
    return true;
}

// Spaces, colons and dashes between digits are skipped, so "00:a0-ff" gives three octets. An odd
// number of digits fails, and empty text gives empty bytes.
bool parseHex(const std::string& t, std::string& bytes) {
    std::string digits;
    for (char c : t) {
        if (c == ' ' || c == ':' || c == '-') continue;
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        digits += c;
    }
    if (digits.size() % 2) return false;
    bytes.clear();
    for (size_t i = 0; i < digits.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return true;
}

// Only ASCII 0x20..0x7E counts as printable; an empty string is printable.
bool printable(const std::string& b) {
    for (unsigned char c : b)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

}  // namespace

// The result is built in a local Value, so out changes only on success. 'x' produces type 's', so
// after parsing a hex string and a text string are the same kind of value. The 'n' type ignores
// the text, and 's' keeps it exactly as given.
bool parseValue(char type, const std::string& text, Value& out, std::string* error) {
    Value v;
    bool ok = true;
    switch (type) {
    case 'i':
        v.type = 'i';
        ok = parseNumber(text, INT32_MIN, INT32_MAX, v.num);
        break;
    // Gauge, counter and timeticks share the unsigned 32-bit range and keep their own type letter.
    case 'u': case 'c': case 't':
        v.type = type;
        ok = parseNumber(text, 0, UINT32_MAX, v.num);
        break;
    case 'a':
        v.type = 'a';
        ok = parseIp(text, v.bytes);
        break;
    case 'o':
        v.type = 'o';
        ok = parseOid(text, v.oid);
        break;
    case 's':
        v.type = 's';
        v.bytes = text;
        break;
    case 'x':
        v.type = 's';
        ok = parseHex(text, v.bytes);
        break;
    case 'n':
        v.type = 'n';
        break;
    default:
        if (error) *error = std::string("unknown type '") + type + "'";
        return false;
    }
    if (!ok) {
        if (error) *error = "bad value \"" + text + "\" for type " + type;
        return false;
    }
    out = v;
    return true;
}

// Numbers print as "<type>:<num>". An 's' value prints quoted, with a backslash before each quote
// or backslash, only when every byte is printable. Otherwise it prints as "x:" with uppercase hex,
// so bytes 00 A0 become "x:00A0". Any unknown type prints as "n".
std::string valueText(const Value& v) {
    switch (v.type) {
    case 'i': case 'u': case 'c': case 't':
        return std::string(1, v.type) + ":" + std::to_string(v.num);
    case 'a': {
        std::string s = "a:";
        for (size_t i = 0; i < v.bytes.size(); ++i) {
            if (i) s += '.';
            s += std::to_string(static_cast<unsigned char>(v.bytes[i]));
        }
        return s;
    }
    case 'o':
        return "o:" + oidText(v.oid);
    case 's': {
        if (printable(v.bytes)) {
            std::string s = "s:\"";
            for (char c : v.bytes) {
                if (c == '"' || c == '\\') s += '\\';
                s += c;
            }
            return s + "\"";
        }
        static const char* hex = "0123456789ABCDEF";
        std::string s = "x:";
        for (unsigned char c : v.bytes) {
            s += hex[c >> 4];
            s += hex[c & 15];
        }
        return s;
    }
    default:
        return "n";
    }
}

// "n" gives a default Value of type 'n'. Any other text needs a one-letter type and a colon, and
// all types except 's' go straight to parseValue. An 's' body must be quoted and is unescaped
// here; for example s:"a\"b" becomes a"b.
bool parseValueText(const std::string& text, Value& out) {
    if (text == "n") {
        out = Value{};
        return true;
    }
    if (text.size() < 2 || text[1] != ':') return false;
    std::string body = text.substr(2);
    if (text[0] != 's') return parseValue(text[0], body, out);
    if (body.size() < 2 || body.front() != '"' || body.back() != '"') return false;
    std::string raw;
    for (size_t i = 1; i + 1 < body.size(); ++i) {
        if (body[i] == '\\') {
            // The character after a backslash must come before the closing quote, so a body such
            // as "a\" (with the quote escaped) fails.
            if (i + 2 >= body.size()) return false;
            ++i;
        }
        raw += body[i];
    }
    return parseValue('s', raw, out);
}

// The pointer points into the map node, so it stays valid until that object is erased.
Object* ObjectStore::find(const Oid& oid) {
    auto it = objects_.find(oid);
    return it == objects_.end() ? nullptr : &it->second;
}

const Object* ObjectStore::find(const Oid& oid) const {
    auto it = objects_.find(oid);
    return it == objects_.end() ? nullptr : &it->second;
}

// Vector order puts a prefix before its extensions. For example, with 1.3 and 1.3.1 stored,
// next(1.3, false) returns 1.3.1, and next(1.3, true) returns 1.3 itself.
const std::pair<const Oid, Object>* ObjectStore::next(const Oid& oid, bool inclusive) const {
    auto it = inclusive ? objects_.lower_bound(oid) : objects_.upper_bound(oid);
    return it == objects_.end() ? nullptr : &*it;
}

// For an existing OID only the value is replaced; its access, name and computed kind stay, and the
// new name is not registered. A new object starts with Computed::None, and a repeated name now
// points to the newest OID.
Object& ObjectStore::put(const Oid& oid, const Value& v, bool writable, const std::string& name) {
    auto it = objects_.find(oid);
    if (it != objects_.end()) {
        it->second.value = v;
        return it->second;
    }
    Object& o = objects_[oid];
    o.value = v;
    o.writable = writable;
    o.name = name;
    if (!name.empty()) names_[name] = oid;
    return o;
}

// Every key that extends prefix sorts right after lower_bound(prefix), so a single forward scan
// finds the whole run and the erase removes it in one call. names_ is not touched, and the count
// removed is returned.
size_t ObjectStore::erasePrefix(const Oid& prefix) {
    auto first = objects_.lower_bound(prefix);
    auto last = first;
    size_t n = 0;
    while (last != objects_.end() && oidStartsWith(last->first, prefix)) {
        ++last;
        ++n;
    }
    objects_.erase(first, last);
    return n;
}

void ObjectStore::fill(const Oid& entry, unsigned rows, unsigned columns, char type) {
    for (unsigned c = 1; c <= columns; ++c) {
        for (unsigned r = 1; r <= rows; ++r) {
            Oid oid = entry;
            oid.push_back(c);
            oid.push_back(r);
            Value v;
            switch (type) {
            case 'i': case 'u': case 'c': case 't':
                v.type = type;
                v.num = r;
                break;
            case 'a':
                v.type = 'a';
                v.bytes = std::string{10, 0, static_cast<char>(r / 256), static_cast<char>(r % 256)};
                break;
            case 'x':
                v.type = 's';
                v.bytes = std::string(4, '\0') + static_cast<char>(r / 256) + static_cast<char>(r % 256);
                break;
            default:
                v.type = 's';
                v.bytes = "r" + std::to_string(r) + "c" + std::to_string(c);
            }
            // Hinted insertion: rows of one column arrive in order.
            auto it = objects_.lower_bound(oid);
            // One lower_bound both finds an existing cell and serves as the insert hint, so a new
            // cell needs no second search.
            if (it != objects_.end() && it->first == oid) {
                it->second.value = v;
            } else {
                Object o;
                o.value = v;
                o.writable = true;
                objects_.emplace_hint(it, std::move(oid), std::move(o));
            }
        }
    }
}

bool ObjectStore::oidOf(const std::string& name, Oid& out) const {
    auto it = names_.find(name);
    if (it == names_.end()) return false;
    out = it->second;
    return true;
}

// The search is linear and matches the exact entry OID; with duplicates, the first table wins.
const ModelTable* DeviceModel::table(const Oid& entry) const {
    for (const ModelTable& t : tables)
        if (t.entry == entry) return &t;
    return nullptr;
}

const ModelTable* DeviceModel::tableNamed(const std::string& name) const {
    for (const ModelTable& t : tables)
        if (t.name == name) return &t;
    return nullptr;
}

std::optional<DeviceModel::Cell> DeviceModel::cellAt(const Oid& oid) const {
    for (const ModelTable& t : tables) {
        if (oid.size() <= t.entry.size() || !oidStartsWith(oid, t.entry)) continue;
        uint32_t column = oid[t.entry.size()];
        if (!t.columns.count(column)) return std::nullopt;
        Oid index(oid.begin() + static_cast<std::ptrdiff_t>(t.entry.size()) + 1, oid.end());
        auto it = std::find(t.indexes.begin(), t.indexes.end(), index);
        if (it == t.indexes.end()) return std::nullopt;
        return Cell{&t, column, static_cast<size_t>(it - t.indexes.begin())};
    }
    return std::nullopt;
}

// slot must be below t.indexes.size(), because it indexes the vector directly.
Oid DeviceModel::cellOid(const ModelTable& t, uint32_t column, size_t slot) const {
    Oid o = t.entry;
    o.push_back(column);
    o.insert(o.end(), t.indexes[slot].begin(), t.indexes[slot].end());
    return o;
}

// Only the last arc of each index is compared, so with a prefix the first slot ending in row wins;
// empty indexes are skipped.
std::optional<size_t> DeviceModel::slotOfRow(const ModelTable& t, uint32_t row) const {
    for (size_t i = 0; i < t.indexes.size(); ++i)
        if (!t.indexes[i].empty() && t.indexes[i].back() == row) return i;
    return std::nullopt;
}

// In a dynamic table the answer comes from the first column looked at (the lowest-numbered one, or
// keyColumn): the slot is free exactly when that cell is absent. In a fixed table a missing cell
// counts as free. A keyColumn that is not among the columns, or a table with no columns, makes
// every slot free.
bool DeviceModel::slotFree(const ModelTable& t, size_t slot, uint32_t keyColumn) const {
    for (const auto& [col, c] : t.columns) {
        if (keyColumn && col != keyColumn) continue;
        const Object* o = store.find(cellOid(t, col, slot));
        if (t.dynamic) return o == nullptr;
        if (o && o->value != c.freeValue) return false;
    }
    return true;
}

// Slots are checked in order, so the lowest free position is returned.
std::optional<size_t> DeviceModel::firstFreeSlot(const ModelTable& t, uint32_t keyColumn) const {
    for (size_t i = 0; i < t.indexes.size(); ++i)
        if (slotFree(t, i, keyColumn)) return i;
    return std::nullopt;
}

std::map<uint32_t, Value> DeviceModel::slotValues(const ModelTable& t, size_t slot) const {
    std::map<uint32_t, Value> values;
    for (const auto& [col, c] : t.columns) {
        const Object* o = store.find(cellOid(t, col, slot));
        values[col] = o ? o->value : c.freeValue;
    }
    return values;
}

// Entries in cells for columns the table lacks are ignored. A cell that already exists changes
// only when a value is given for it. A missing cell is created only in a dynamic table, unnamed,
// with the given value or the free value and the column's access.
void DeviceModel::fillSlot(const ModelTable& t, size_t slot, const std::map<uint32_t, Value>& cells) {
    for (const auto& [col, c] : t.columns) {
        Oid o = cellOid(t, col, slot);
        auto given = cells.find(col);
        if (Object* obj = store.find(o)) {
            if (given != cells.end()) obj->value = given->second;
        } else if (t.dynamic) {
            store.put(o, given != cells.end() ? given->second : c.freeValue, c.writable);
        }
    }
}

void DeviceModel::freeSlot(const ModelTable& t, size_t slot) {
    for (const auto& [col, c] : t.columns) {
        Oid o = cellOid(t, col, slot);
        // erasePrefix also removes any deeper OIDs below the cell's OID, not only the cell itself.
        if (t.dynamic) store.erasePrefix(o);
        else if (Object* obj = store.find(o)) obj->value = c.freeValue;
    }
}

// Each later slot's values are copied one slot up, and the last slot is freed at the end. For
// example, in a dynamic table of four slots with rows 0..2 in use, deleting slot 1 copies slot 2
// into slot 1, frees slot 2 because slot 3 is absent, then frees slot 3, which does nothing.
void DeviceModel::deleteAndCompact(const ModelTable& t, size_t slot) {
    // A slot past the end is ignored.
    if (slot >= t.indexes.size()) return;
    for (size_t i = slot; i + 1 < t.indexes.size(); ++i) {
        // In a dynamic table, an absent next row means this row must vanish rather than be
        // refilled with free values.
        bool nextAbsent = t.dynamic && slotFree(t, i + 1);
        if (nextAbsent) {
            freeSlot(t, i);
        } else {
            fillSlot(t, i, slotValues(t, i + 1));
        }
    }
    freeSlot(t, t.indexes.size() - 1);
}

std::optional<size_t> DeviceModel::addRow(const ModelTable& t, const std::map<uint32_t, Value>& cells,
                                          uint32_t keyColumn) {
    // When no slot is free, nothing is written and nullopt is returned.
    std::optional<size_t> slot = firstFreeSlot(t, keyColumn);
    if (slot) fillSlot(t, *slot, cells);
    return slot;
}

namespace {

// Splits off the first blank-separated word of rest.
std::string word(std::string& rest) {
    // Blanks are spaces and tabs. Afterwards, rest begins at the separator after the word, and
    // all-blank input clears rest and returns an empty word.
    size_t b = rest.find_first_not_of(" \t");
    if (b == std::string::npos) {
        rest.clear();
        return {};
    }
    size_t e = rest.find_first_of(" \t", b);
    std::string w = rest.substr(b, e == std::string::npos ? std::string::npos : e - b);
    rest = e == std::string::npos ? std::string() : rest.substr(e);
    return w;
}

// A value text of the model file: a quoted string keeps blanks and takes
// \" and \\ escapes; anything else is the trimmed rest of the line.
bool valueWord(const std::string& rest, std::string& out) {
    std::string t = trimmed(rest);
    if (t.empty() || t[0] != '"') {
        out = t;
        return true;
    }
    out.clear();
    for (size_t i = 1; i < t.size(); ++i) {
        if (t[i] == '\\' && i + 1 < t.size()) {
            out += t[++i];
        } else if (t[i] == '"') {
            // The closing quote must be the last character, so text after it makes the value bad.
            return i + 1 == t.size();
        } else {
            out += t[i];
        }
    }
    // Reaching the end without a closing quote is an unterminated string.
    return false;
}

// Holds the model being filled and the define names seen so far; the defines last only for one
// call to loadModelText.
struct Loader {
    DeviceModel& model;
    std::map<std::string, Oid> defines;

    // The part before the first dot is looked up as a define, and any arcs after the dot are
    // appended to it. For example, with "e" defined as 1.3.6, "e.2.1" gives 1.3.6.2.1 and "e."
    // fails. Text with no known head is parsed as a plain numeric OID.
    bool oid(const std::string& text, Oid& out) {
        size_t dot = text.find('.');
        std::string head = text.substr(0, dot);
        auto it = defines.find(head);
        if (it == defines.end()) return parseOid(text, out);
        out = it->second;
        if (dot == std::string::npos) return true;
        Oid tail;
        if (!parseOid(text.substr(dot + 1), tail)) return false;
        out.insert(out.end(), tail.begin(), tail.end());
        return true;
    }

    // The pointer points into model.tables, so it is used only within one line, before any later
    // table line can add to the vector and move it.
    ModelTable* table(const std::string& name) { return const_cast<ModelTable*>(model.tableNamed(name)); }

    // The type word must be one letter; parseValue then checks it and fills in why.
    bool typedValue(const std::string& typeWord, const std::string& rest, Value& v, std::string& why) {
        if (typeWord.size() != 1) {
            why = "bad type \"" + typeWord + "\"";
            return false;
        }
        char type = typeWord[0];
        std::string text;
        if (!valueWord(rest, text)) {
            why = "unterminated string";
            return false;
        }
        if (text.empty() && type != 's' && type != 'x') {
            // Defaults of an empty value: 0, 0.0.0.0, 0.0.
            text = type == 'a' ? "0.0.0.0" : type == 'o' ? "0.0" : "0";
        }
        return parseValue(type, text, v, &why);
    }

    bool access(const std::string& w, bool& writable, std::string& why) {
        if (w == "rw") writable = true;
        else if (w == "ro") writable = false;
        else {
            why = "access must be ro or rw, not \"" + w + "\"";
            return false;
        }
        return true;
    }

    // Returns true for blank lines and lines whose first word starts with '#'; for any other bad
    // line it puts a reason in why.
    bool line(std::string rest, std::string& why) {
        std::string kw = word(rest);
        if (kw.empty() || kw[0] == '#') return true;
        if (kw == "define") {
            std::string name = word(rest);
            Oid o;
            if (name.empty() || !oid(word(rest), o)) {
                why = "define needs a name and an OID";
                return false;
            }
            // Defining the same name again replaces the earlier OID.
            defines[name] = o;
            return true;
        }
        if (kw == "object" || kw == "uptime" || kw == "clock") {
            std::string name = word(rest);
            Oid o;
            if (!oid(word(rest), o)) {
                why = "bad OID";
                return false;
            }
            if (kw == "uptime") {
                Value v;
                v.type = 't';
                // The stored 't' value only sets the type; the computed kind is set even when the
                // OID already existed, in which case put keeps the old access and name.
                model.store.put(o, v, false, name).computed = Computed::Uptime;
                return true;
            }
            if (kw == "clock") {
                // clock <name> <oid> <ro|rw>: read as the time of day; a
                // write sets the clock.
                bool writable = false;
                if (!access(word(rest), writable, why)) return false;
                Value v;
                v.type = 's';
                model.store.put(o, v, writable, name).computed = Computed::Clock;
                return true;
            }
            // object <name> <oid> <type> <ro|rw> <value>; the value is the rest of the line.
            std::string type = word(rest);
            bool writable = false;
            if (!access(word(rest), writable, why)) return false;
            Value v;
            if (!typedValue(type, rest, v, why)) return false;
            model.store.put(o, v, writable, name);
            return true;
        }
        if (kw == "table") {
            // table <name> <entryOid> <first>..<last> [prefix <p>] [dynamic]
            ModelTable t;
            t.name = word(rest);
            if (!oid(word(rest), t.entry)) {
                why = "bad entry OID";
                return false;
            }
            std::string range = word(rest);
            unsigned first = 0, last = 0;
            char tail;
            // A count of exactly 2 rejects trailing text after the last number, and the range may
            // hold at most 100001 rows. For example "1..10" gives ten slots.
            if (std::sscanf(range.c_str(), "%u..%u%c", &first, &last, &tail) != 2 || first > last ||
                last - first > 100000) {
                why = "bad row range \"" + range + "\"";
                return false;
            }
            Oid prefix;
            // "prefix" takes the next word as a plain numeric OID, without define names, and a
            // later prefix replaces an earlier one.
            for (std::string option = word(rest); !option.empty(); option = word(rest)) {
                if (option == "dynamic") {
                    t.dynamic = true;
                } else if (option != "prefix" || !parseOid(word(rest), prefix)) {
                    why = option == "prefix" ? "bad prefix" : "unknown table option \"" + option + "\"";
                    return false;
                }
            }
            // Each index is the prefix plus the row number; for example prefix 1.4 with range 1..2
            // gives 1.4.1 and 1.4.2.
            for (unsigned r = first; r <= last; ++r) {
                Oid idx = prefix;
                idx.push_back(r);
                t.indexes.push_back(idx);
            }
            // The table is copied into the vector; with a repeated name, tableNamed keeps finding
            // the first table.
            model.tables.push_back(t);
            return true;
        }
        if (kw == "column") {
            // column <table> <col> <name> <type> <ro|rw> [free value]
            ModelTable* t = table(word(rest));
            if (!t) {
                why = "column of an unknown table";
                return false;
            }
            int64_t col = 0;
            // Column numbers start at 1, because 0 means "no key column" in slotFree.
            if (!parseNumber(word(rest), 1, UINT32_MAX, col)) {
                why = "bad column number";
                return false;
            }
            std::string name = word(rest);
            std::string type = word(rest);
            bool writable = false;
            if (!access(word(rest), writable, why)) return false;
            Value v;
            if (!typedValue(type, rest, v, why)) return false;
            auto c = static_cast<uint32_t>(col);
            // Declaring a column again replaces its name, free value and access.
            t->columns[c] = ModelColumn{name, v, writable};
            Oid column = t->entry;
            column.push_back(c);
            // The column name maps to entry.column, without an index.
            model.store.setName(name, column);
            // A fixed table gets every cell created now with the free value. A dynamic table gets
            // no cells here; its rows appear through cell lines or addRow.
            if (!t->dynamic)
                for (size_t slot = 0; slot < t->indexes.size(); ++slot)
                    model.store.put(model.cellOid(*t, c, slot), v, writable);
            return true;
        }
        if (kw == "cell") {
            // cell <table> <index> <col> <value>: a slot in use at start
            ModelTable* t = table(word(rest));
            Oid idx;
            int64_t col = 0;
            if (!t || !parseOid(word(rest), idx) || !parseNumber(word(rest), 1, UINT32_MAX, col)) {
                why = "cell needs a known table, an index and a column";
                return false;
            }
            // The index is a plain numeric OID and must exactly match one of the table's slots.
            auto slot = std::find(t->indexes.begin(), t->indexes.end(), idx);
            auto column = t->columns.find(static_cast<uint32_t>(col));
            if (slot == t->indexes.end() || column == t->columns.end()) {
                why = "cell outside the table's slots";
                return false;
            }
            const Value& free = column->second.freeValue;
            char type = free.type;
            std::string text;
            if (!valueWord(rest, text)) {
                why = "unterminated string";
                return false;
            }
            Value v;
            // An 's' column whose free value is six octets reads a 12-character value as hex, so
            // "00A0FF000001" becomes six octets.
            if (type == 's' && text.size() == 12 && free.bytes.size() == 6) type = 'x';  // MAC
            if (!parseValue(type, text, v, &why)) return false;
            // In a dynamic table this brings the row into being, with free values in its other
            // columns; in a fixed table it only updates existing cells.
            model.fillSlot(*t, static_cast<size_t>(slot - t->indexes.begin()), {{column->first, v}});
            return true;
        }
        if (kw == "log") {
            model.logLines.push_back(trimmed(rest));
            return true;
        }
        why = "unknown keyword \"" + kw + "\"";
        return false;
    }
};

}  // namespace

// Lines are numbered from 1, and loading stops at the first bad line with "<fileName>:<n>: <why>".
// The model is not cleared first, so earlier lines, and anything already in the model, stay in
// place.
bool loadModelText(const std::string& text, DeviceModel& model, std::string* error,
                   const std::string& fileName) {
    Loader loader{model, {}};
    std::istringstream in(text);
    std::string l;
    int n = 0;
    while (std::getline(in, l)) {
        ++n;
        std::string why;
        if (!loader.line(l, why)) {
            if (error) *error = fileName + ":" + std::to_string(n) + ": " + why;
            return false;
        }
    }
    return true;
}

// Reads the whole file first, then parses it with the path as the file name in error messages.
bool loadModel(const std::string& path, DeviceModel& model, std::string* error) {
    std::ifstream f(path);
    if (!f) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    return loadModelText(ss.str(), model, error, path);
}

}  // namespace ksrsim
