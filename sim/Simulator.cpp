#include "Simulator.h"

#include "TftpClient.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

namespace ksrsim {

namespace {

std::string firstWord(std::string& rest) {
    size_t b = rest.find_first_not_of(' ');
    if (b == std::string::npos) {
        rest.clear();
        return {};
    }
    size_t e = rest.find(' ', b);
    std::string w = rest.substr(b, e == std::string::npos ? std::string::npos : e - b);
    rest = e == std::string::npos ? std::string() : rest.substr(e + 1);
    return w;
}

bool number(const std::string& t, long lo, long hi, long& out) {
    if (t.empty() || t.size() > 10) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    long v = std::stol(t);
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

std::string ipText(const Value& v) {
    std::string t = valueText(v);
    return t.size() > 2 ? t.substr(2) : std::string();
}

// This machine's local time of day as seconds of a clock without zones, so
// that the device's clock runs alongside it at a fixed offset.
std::time_t localWallTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return timegm(&tm);
}

// A clock reading (seconds of a clock without zones) as the device writes it.
std::string wallText(std::time_t wall) {
    std::tm tm{};
    gmtime_r(&wall, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%m/%d/%Y %H:%M:%S", &tm);
    return buf;
}

// "MM/DD/YYYY hh:mm:ss" with two-digit fields and a date of the calendar.
bool parseClockText(const std::string& text, std::time_t& out) {
    static const char shape[] = "99/99/9999 99:99:99";
    if (text.size() != sizeof shape - 1) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (shape[i] == '9' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != shape[i]) return false;
    std::tm tm{};
    tm.tm_mon = std::stoi(text.substr(0, 2)) - 1;
    tm.tm_mday = std::stoi(text.substr(3, 2));
    tm.tm_year = std::stoi(text.substr(6, 4)) - 1900;
    tm.tm_hour = std::stoi(text.substr(11, 2));
    tm.tm_min = std::stoi(text.substr(14, 2));
    tm.tm_sec = std::stoi(text.substr(17, 2));
    out = timegm(&tm);
    // timegm carries fields over (02/30 becomes 03/02): such a text is no date.
    return wallText(out) == text;
}

// A value of a column in use for "table fill": six octets ending in the row
// for a MAC, "r<row>c<col>" for text, 10.0.<row/256>.<row%256> for an
// address, the row number for numbers.
Value sampleValue(Value v, size_t row, uint32_t col) {
    auto n = static_cast<unsigned>(row);
    if (v.type == 's' && v.bytes.size() == 6 && v.bytes.find_first_not_of('\0') == std::string::npos)
        v.bytes = std::string{0, 0x11, 0x22, 0x33, 0, static_cast<char>(n)};
    else if (v.type == 's')
        v.bytes = "r" + std::to_string(n) + "c" + std::to_string(col);
    else if (v.type == 'a')
        v.bytes = std::string{10, 0, static_cast<char>(n / 256), static_cast<char>(n % 256)};
    else if (v.type != 'o')
        v.num = n;
    return v;
}

Value integer(long v) {
    Value x;
    x.type = 'i';
    x.num = v;
    return x;
}

}  // namespace

// The device's command variables: what each takes, reads back and starts.
// A later screen's device behaviour is one row here and one handler.
const std::vector<CommandVariable>& Simulator::builtInCommands() {
    static const std::vector<CommandVariable> table = {
        // name                             idle          accepts                 waits            starts
        {"deviceSettingApply",             0,            {1},                    {},              &Simulator::applySettings},
        {"deviceSettingDiscard",           0,            {1},                    {},              &Simulator::discardSettings},
        {"deviceRestart",                  0,            {1},                    {},              &Simulator::restartAfterAnswer},
        {"tftpcommand",                    4,            {2, 3, 5},              {2, 3, 5},       &Simulator::tftpTransfer},
        {"tftpUpgradeSettingCommand",      6,            {1, 2, 3, 4, 7, 8, 9},  {1, 3, 7, 8, 9}, &Simulator::upgrade},
        {"systemLogGetLog",                0,            {1},                    {1},             &Simulator::uploadLog},
        {"systemLogClearLocalLog",         0,            {1},                    {},              &Simulator::clearLog},
        {"dot11ApMode",                    std::nullopt, {},                     {},              &Simulator::changeApMode},
        {"refreshCurrentDynamicList",      0,            {1},                    {1},             &Simulator::refreshLeases},
        {"refreshCurrentStaticList",       0,            {1},                    {1},             &Simulator::refreshLeases},
        {"dhcpServerStaticDelete",         0,            {},                     {},              &Simulator::deleteStaticLease},
        {"managerDelete",                  0,            {},                     {},              &Simulator::deleteManagerRange},
        {"dot3Clear",                      0,            {1},                    {},              &Simulator::clearCounters},
        {"dot11Clear",                     0,            {1},                    {},              &Simulator::clearCounters},
        {"dot11ClientInformationRefresh",  0,            {1},                    {1},             &Simulator::refreshTable},
        {"dot11WdsRefresh",                0,            {1},                    {1},             &Simulator::refreshTable},
        {"dot11ARPSpoofingPreventionAction", std::nullopt, {0, 1},               {},              &Simulator::arpGateway},
        {"emailNtfMailServerIndex",        std::nullopt, {1, 2, 3},              {},              &Simulator::switchMailService},
        {"dot11VlanStatus",                std::nullopt, {0, 1},                 {},              &Simulator::enableVlans},
        {"dot11VlanListSurveydelete",      0,            {1},                    {},              &Simulator::deleteVlan},
        {"dot11PortListRefresh",           0,            {1},                    {},              &Simulator::refreshPortList},
        {"dot11RogueApSurveyRefresh",      0,            {1},                    {1},             &Simulator::scanRogueAps},
        {"dot11RogueApAddtoValid",         0,            {},                     {},              &Simulator::classifyRogueAp},
        {"dot11RogueApAddtoNeighbor",      0,            {},                     {},              &Simulator::classifyRogueAp},
        {"dot11RogueApAddtoRouge",         0,            {},                     {},              &Simulator::classifyRogueAp},
        {"dot11RogueApAddtoNew",           0,            {},                     {},              &Simulator::classifyRogueAp},
        {"deviceFactoryDefault",           0,            {1},                    {},              &Simulator::factoryDefault},
        {"languagePackClear",              0,            {1},                    {},              &Simulator::clearLanguagePack},
        {"dot11AutoRekeyControl",          std::nullopt, {0, 1},                 {},              &Simulator::rekey},
        {"dot11MssidAutoRekeyControl",     std::nullopt, {0, 1},                 {},              &Simulator::rekey},
        {"dot11RemoteApMacAddressDeleteAll", 0,          {1},                    {},              &Simulator::deleteAllPeers},
        {"dot11SiteSurveyRefresh",         0,            {1},                    {1},             &Simulator::survey},
        {"dot11WdsSiteSurveyRefresh",      0,            {1},                    {1},             &Simulator::survey},
        {"dot11MacCloneAddressRefresh",    0,            {1},                    {},              &Simulator::publishCloneCandidates},
        {"dot11QosRulesDelete",            0,            {},                     {},              &Simulator::deleteQosRule},
        {"dot11ApArrayScan",               0,            {1},                    {1},             &Simulator::scanArrays},
        {"dot11ScheduleAction",            0,            {},                     {},              &Simulator::scheduleCommand},
        {"dot11MacAccessControl",          std::nullopt, {1, 2, 3},              {},              &Simulator::aclCommand},
        {"dot11MacAccessControlMacAddressAdd", std::nullopt, {},                 {},              &Simulator::aclCommand},
        {"dot11MacAccessControlMacAddressDelete", std::nullopt, {},              {},              &Simulator::aclCommand},
    };
    return table;
}

Simulator::Simulator(DeviceModel model, SimSettings settings)
    : model_(std::move(model)), settings_(std::move(settings)), started_(Clock::now()), log_(model_.logLines) {
    for (const CommandVariable& c : builtInCommands()) commands_[c.name] = c;
    if (pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe_[0] = wakePipe_[1] = -1;
    for (const auto& [oid, o] : model_.store.objects()) initial_[oid] = o.value;
    loadApplied();
    snapshotApplied();
    publishHeardAtStart();
}

Simulator::~Simulator() {
    for (std::thread& t : workers_)
        if (t.joinable()) t.join();
    for (int fd : wakePipe_)
        if (fd >= 0) close(fd);
}

void Simulator::define(CommandVariable command) {
    std::string name = command.name;
    commands_[name] = std::move(command);
}

uint32_t Simulator::uptimeTicks() const {
    auto cs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started_).count() / 10;
    return static_cast<uint32_t>(cs);
}

std::string Simulator::deviceTime() const {
    return wallText(localWallTime(std::time(nullptr)) + clockOffset_);
}

Value Simulator::served(const Object& o) const {
    if (maskSecrets_ && isSecret(o)) {
        Value masked = o.value;
        masked.bytes.assign(o.value.bytes.size(), '*');
        return masked;
    }
    Value v;
    switch (o.computed) {
    case Computed::None:
        return o.value;
    case Computed::Uptime:
        v.type = 't';
        v.num = uptimeTicks();
        return v;
    case Computed::Clock:
        v.type = 's';
        v.bytes = deviceTime();
        return v;
    }
    return o.value;
}

int Simulator::injectedError(const Oid& oid) const {
    auto it = errors_.find(oid);
    return it == errors_.end() ? 0 : it->second;
}

const Oid* Simulator::nextRedirect(const Oid& oid) const {
    auto it = nextRedirects_.find(oid);
    return it == nextRedirects_.end() ? nullptr : &it->second;
}

Oid Simulator::named(const std::string& name) const {
    Oid o;
    model_.store.oidOf(name, o);
    return o;
}

const CommandVariable* Simulator::commandAt(const Oid& oid, CommandWrite* write) const {
    const Object* o = model_.store.find(oid);
    if (!o) return nullptr;
    if (o->computed == Computed::Clock) {
        static const CommandVariable clock{"", std::nullopt, {}, {}, &Simulator::setClock};
        return &clock;
    }
    std::string name = o->name;
    std::optional<DeviceModel::Cell> cell;
    if (name.empty() && (cell = model_.cellAt(oid))) name = cell->table->columns.at(cell->column).name;
    auto it = commands_.find(name);
    if (name.empty() || it == commands_.end()) return nullptr;
    if (write && cell) {
        write->table = cell->table;
        write->column = cell->column;
        write->slot = cell->slot;
    }
    return &it->second;
}

bool Simulator::hasBehaviour(const Oid& oid) const { return commandAt(oid) != nullptr; }

bool Simulator::defers(const Oid& oid, const Value& v) const {
    const CommandVariable* c = commandAt(oid);
    return c && v.type == 'i' && std::find(c->waits.begin(), c->waits.end(), v.num) != c->waits.end();
}

void Simulator::settle(const Oid& oid) {
    const CommandVariable* c = commandAt(oid);
    Object* o = model_.store.find(oid);
    if (c && c->idle && o && o->value.type == 'i') o->value = integer(*c->idle);
}

int Simulator::command(const Oid& oid, const Value& v, const std::string& requestKey, Done done) {
    auto now = Clock::now();
    for (auto it = finished_.begin(); it != finished_.end();) {
        if (now - it->second.at > std::chrono::minutes(2)) it = finished_.erase(it);
        else ++it;
    }
    std::string key = requestKey + " " + oidText(oid);
    auto f = finished_.find(key);
    if (f != finished_.end()) {
        settle(oid);
        return f->second.status;
    }
    auto p = pending_.find(key);
    if (p != pending_.end()) {
        p->second.waiters.push_back(std::move(done));
        return -1;
    }
    pending_[key].waiters.push_back(std::move(done));
    int status = startCommand(oid, v, [this, key, oid](int s) { finish(key, oid, s); });
    if (status >= 0) {
        pending_.erase(key);
        finished_[key] = {status, now};
        settle(oid);
    }
    return status;
}

void Simulator::finish(const std::string& key, const Oid& oid, int status) {
    auto p = pending_.find(key);
    if (p == pending_.end()) return;
    std::vector<Done> waiters = std::move(p->second.waiters);
    pending_.erase(p);
    finished_[key] = {status, Clock::now()};
    settle(oid);
    for (Done& d : waiters) d(status);
}

// ARP spoofing prevention: the action written with an address and a MAC
// address adds the pair (1) or deletes the gateway that has both (0). The
// gateway table is dynamic: it holds only the gateways in use, in rows 1..n
// (index .1, address .2, MAC .3), and the gateways after a deleted one move
// up a row.
int Simulator::arpGateway(const CommandWrite& w, Done) {
    const ModelTable* t = model_.tableNamed("dot11ARPSpoofingPreventionTable");
    if (!t) return kGenErr;
    const Value ip = model_.store.find(named("dot11ARPSpoofingPreventionIpAddress"))->value;
    const Value mac = model_.store.find(named("dot11ARPSpoofingPreventionMacAddress"))->value;
    if (mac.bytes.size() != 6) return kWrongValue;
    std::optional<size_t> match;
    bool taken = false;  // the address or the MAC address already bound
    for (size_t slot = 0; slot < t->indexes.size() && !model_.slotFree(*t, slot); ++slot) {
        std::map<uint32_t, Value> row = model_.slotValues(*t, slot);
        if (row[2] == ip && row[3] == mac) match = slot;
        taken = taken || row[2] == ip || row[3] == mac;
    }
    if (w.value.num == 1) {
        std::optional<size_t> slot = taken ? std::nullopt : model_.firstFreeSlot(*t);
        if (!slot) return kGenErr;
        model_.fillSlot(*t, *slot, {{1, integer(static_cast<long>(*slot) + 1)}, {2, ip}, {3, mac}});
        return kNoError;
    }
    if (!match) return kGenErr;
    model_.deleteAndCompact(*t, *match);
    // The index column holds each row's own number.
    for (size_t slot = *match; slot < t->indexes.size() && !model_.slotFree(*t, slot); ++slot)
        model_.fillSlot(*t, slot, {{1, integer(static_cast<long>(slot) + 1)}});
    return kNoError;
}

// E-mail notification: one row (.1) of DeviceRoot.5.4.11.1.1. Sender,
// recipient, server, authentication, password, port, SSL and user belong to
// the outgoing mail service that emailNtfMailServerIndex selects: writing the
// index keeps the fields shown for the old service and shows the new one's
// (its presets the first time). Notification switch and schedule are shared.
namespace {

const char* const kMailEntry = "1.3.6.1.4.1.28687.10.37.40.5.4.11.1.1";
const uint32_t kMailServiceColumns[] = {3, 4, 5, 6, 7, 10, 11, 13};

Oid mailCell(uint32_t column) {
    Oid o;
    parseOid(kMailEntry, o);
    o.push_back(column);
    o.push_back(1);
    return o;
}

// The device's presets of the two web mail services.
std::map<uint32_t, Value> mailPreset(long service) {
    auto text = [](const std::string& t) {
        Value v;
        v.type = 's';
        v.bytes = t;
        return v;
    };
    auto address = [](const std::string& dotted) {
        Value v;
        parseValue('a', dotted, v);
        return v;
    };
    const bool gmail = service == 2;
    return {{3, text("")},
            {4, text("")},
            {5, address(gmail ? "74.125.24.108" : "65.55.176.126")},
            {6, integer(1)},
            {7, text("")},
            {10, integer(gmail ? 465 : 587)},
            {11, integer(1)},
            {13, text(gmail ? "gmailuser" : "hotmailuser")}};
}

}  // namespace

int Simulator::switchMailService(const CommandWrite& w, Done) {
    const long service = w.value.num;
    if (service == mailService_) return kNoError;
    std::map<uint32_t, Value>& shown = mailServices_[mailService_];
    for (uint32_t col : kMailServiceColumns)
        if (const Object* o = model_.store.find(mailCell(col))) shown[col] = o->value;
    auto kept = mailServices_.find(service);
    const std::map<uint32_t, Value> fields = kept != mailServices_.end() ? kept->second : mailPreset(service);
    for (const auto& [col, value] : fields)
        if (Object* o = model_.store.find(mailCell(col))) o->value = value;
    mailService_ = service;
    return kNoError;
}

int Simulator::startCommand(const Oid& oid, const Value& v, Done done) {
    CommandWrite write;
    const CommandVariable* c = commandAt(oid, &write);
    if (!c) return kGenErr;
    write.value = v;
    write.name = c->name;
    // A command with a list of values does nothing for its idle one; one
    // that takes any value (a row index, say) leaves every value to its handler.
    if (v.type == 'i' && !c->accepts.empty()) {
        if (c->idle && v.num == *c->idle) return kNoError;
        if (std::find(c->accepts.begin(), c->accepts.end(), v.num) == c->accepts.end()) return kWrongValue;
    }
    return c->start(*this, write, std::move(done));
}

int Simulator::restartAfterAnswer(const CommandWrite&, Done) {
    restartPending_ = true;
    return kNoError;
}

int Simulator::applySettings(const CommandWrite& w, Done done) {
    snapshotApplied();
    saveApplied();
    addLog("System", "Settings applied");
    return restartAfterAnswer(w, std::move(done));
}

int Simulator::discardSettings(const CommandWrite& w, Done done) {
    for (auto& [oid, value] : applied_)
        if (Object* o = model_.store.find(oid)) o->value = value;
    addLog("System", "Settings discarded");
    return restartAfterAnswer(w, std::move(done));
}

int Simulator::upgrade(const CommandWrite& w, Done done) {
    switch (w.value.num) {
    case 4: return restartAfterAnswer(w, std::move(done));
    case 2: return kNoError;
    default: install(w.value.num, std::move(done)); return -1;
    }
}

int Simulator::tftpTransfer(const CommandWrite& w, Done done) {
    const Value& server = model_.store.find(named("tftpServerIPAddress"))->value;
    std::string file = model_.store.find(named("tftpRemoteFileName"))->value.bytes;
    auto answer = [done](bool ok) { done(ok ? kNoError : kGenErr); };
    if (w.value.num == 2) {
        if (fetchRunning_) return kGenErr;
        // Answered at once, the fetch goes on after the answer; the install
        // command still waits for it.
        const bool atOnce = answerGetAtOnce_;
        bool started = runTransfer(true, server, file, {}, [this, answer, file, atOnce](bool ok, std::string data) {
            fetchRunning_ = false;
            fetchedName_ = ok ? file : std::string();
            fetchOk_ = ok;
            fetchPending_ = ok;
            fetched_ = ok ? std::move(data) : std::string();
            std::vector<std::function<void()>> waiters;
            waiters.swap(fetchWaiters_);
            for (auto& f : waiters) f();
            if (!atOnce) answer(ok);
        });
        if (!started) return kGenErr;
        fetchRunning_ = true;
        return atOnce ? kNoError : -1;
    }
    // "Put" sends the configuration; "putacl" the access list.
    std::string data = w.value.num == 3 ? configDump() : aclText();
    return runTransfer(false, server, file, std::move(data), [answer](bool ok, std::string) { answer(ok); }) ? -1
                                                                                                             : kGenErr;
}

int Simulator::uploadLog(const CommandWrite&, Done done) {
    if (!logUpload_) return kNoError;  // a device that answers the command without sending anything
    const Value& server = model_.store.find(named("systemLogTFTPServerIPAddress"))->value;
    std::string file = model_.store.find(named("systemLogFileName"))->value.bytes;
    return runTransfer(false, server, file, logText(), [done](bool ok, std::string) { done(ok ? kNoError : kGenErr); })
               ? -1
               : kGenErr;
}

int Simulator::clearLog(const CommandWrite&, Done) {
    log_.clear();
    return kNoError;
}

// The new mode waits for the next restart; WDS and client mode end multi-SSID.
int Simulator::changeApMode(const CommandWrite& w, Done) {
    if (Object* status = model_.store.find(named("dot11ApModeStatus"))) status->value.bytes = "changed";
    if (w.value.num == 3 || w.value.num == 4)
        if (Object* multi = model_.store.find(named("dot11MssidState"))) multi->value = integer(0);
    return kNoError;
}

int Simulator::setClock(const CommandWrite& w, Done) {
    std::time_t set = 0;
    if (w.value.type != 's' || !parseClockText(w.value.bytes, set)) return kWrongValue;
    clockOffset_ = static_cast<long>(set - localWallTime(std::time(nullptr)));
    return kNoError;
}

// --- DHCP server: the current lease tables.

namespace {

constexpr unsigned kLeaseRebuildMs = 300;  // how long the device takes to list its leases
const char kCurrentDynamicEntry[] = "1.3.6.1.4.1.28687.10.37.40.3.1.4.2.1";
const char kCurrentStaticEntry[] = "1.3.6.1.4.1.28687.10.37.40.3.1.4.4.1";

struct DynamicClient {
    const char* host;
    unsigned char mac[6];
    bool expired;  // its lease has run out (lease 0)
};
// The clients holding a lease, on consecutive addresses from the pool start.
const DynamicClient kDynamicClients[] = {
    {"laptop-01", {0x00, 0x1A, 0x2B, 0x3C, 0x00, 0x01}, false},
    {"phone-02", {0x00, 0x1A, 0x2B, 0x3C, 0x00, 0x02}, false},
    {"camera-03", {0x00, 0x1A, 0x2B, 0x3C, 0x00, 0x03}, true},
};

Value octets(const std::string& bytes, char type) {
    Value v;
    v.type = type;
    v.bytes = bytes;
    return v;
}

}  // namespace

int Simulator::refreshLeases(const CommandWrite& w, Done done) {
    // The answer waits until the table has been rebuilt.
    bool dynamic = w.name == "refreshCurrentDynamicList";
    after(kLeaseRebuildMs, [this, dynamic, done] {
        publishLeases(dynamic);
        done(kNoError);
    });
    return -1;
}

// Every cell of the row back to its free value; an index that names no
// slot is refused.
int Simulator::freeTableRow(const std::string& table, long index) {
    const ModelTable* t = model_.tableNamed(table);
    if (!t) return kGenErr;
    std::optional<size_t> slot;
    if (index > 0) slot = model_.slotOfRow(*t, static_cast<uint32_t>(index));
    if (!slot) return kWrongValue;
    model_.freeSlot(*t, *slot);
    return kNoError;
}

int Simulator::deleteStaticLease(const CommandWrite& w, Done) {
    return freeTableRow("dhcpServerStaticTable", w.value.num);
}

// Frees the administrator address range in the row of this index.
int Simulator::deleteManagerRange(const CommandWrite& w, Done) {
    return w.value.num == 0 ? kNoError : freeTableRow("managerIpAddressTable", w.value.num);
}

// Resets the counters of the row: every column from the first counter up to
// the clear column.
int Simulator::clearCounters(const CommandWrite& w, Done) {
    Oid column = named(w.name == "dot3Clear" ? "dot3TransmittedPacketCount" : "dot11TransmittedPacketCount");
    const Oid clear = named(w.name);
    for (; column < clear; ++column[column.size() - 2])
        if (Object* o = model_.store.find(column)) o->value = integer(0);
    return kNoError;
}

// --- Wireless MAC ACL: the list is the model table "macAcl" of 256 slots (a
// free slot holds six zero octets). An address written to the add variable
// goes into the first free slot (genErr when none is free); one written to
// the delete variable frees the slot that holds it (genErr when none does),
// leaving a gap. A list mode other than 2 "Reject" switches zone defence
// off. The list travels as a file of one 12-digit address per line.

namespace {

const char kAclTable[] = "macAcl";
constexpr uint32_t kAclMacColumn = 2;

bool isMac(const Value& v) { return v.type == 's' && v.bytes.size() == 6; }
bool isFreeMac(const Value& v) { return v.bytes == std::string(6, '\0'); }

std::string hexText(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

}  // namespace

int Simulator::aclCommand(const CommandWrite& w, Done) {
    const ModelTable* t = model_.tableNamed(kAclTable);
    if (!t) return kGenErr;
    const Value& v = w.value;
    if (w.name == "dot11MacAccessControl") {
        if (v.num != 2)
            if (Object* zone = model_.store.find(named("dot11ZoneDefenceControl"))) zone->value = integer(0);
        return kNoError;
    }
    if (!isMac(v) || isFreeMac(v)) return kWrongValue;
    if (w.name == "dot11MacAccessControlMacAddressAdd")
        return model_.addRow(*t, {{kAclMacColumn, v}}, kAclMacColumn) ? kNoError : kGenErr;
    for (size_t slot = 0; slot < t->indexes.size(); ++slot)
        if (model_.slotValues(*t, slot).at(kAclMacColumn) == v) {
            model_.freeSlot(*t, slot);
            return kNoError;
        }
    return kGenErr;
}

std::string Simulator::aclText() const {
    std::string out;
    const ModelTable* t = model_.tableNamed(kAclTable);
    for (size_t slot = 0; t && slot < t->indexes.size(); ++slot)
        if (!model_.slotFree(*t, slot, kAclMacColumn))
            out += hexText(model_.slotValues(*t, slot).at(kAclMacColumn).bytes) + "\n";
    return out;
}

int Simulator::takeAcl(const std::string& text) {
    const ModelTable* t = model_.tableNamed(kAclTable);
    if (!t) return kGenErr;
    std::vector<Value> macs;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.empty()) continue;
        Value v;
        if (line.size() != 12 || !parseValue('x', line, v) || !isMac(v) || isFreeMac(v)) return kGenErr;
        macs.push_back(v);
    }
    if (macs.size() > t->indexes.size()) return kGenErr;
    for (size_t slot = 0; slot < t->indexes.size(); ++slot) {
        if (slot < macs.size()) model_.fillSlot(*t, slot, {{kAclMacColumn, macs[slot]}});
        else model_.freeSlot(*t, slot);
    }
    addLog("System", "Access control list replaced");
    return kNoError;
}

// --- VLAN

namespace {

const char* const kVlanPortNames[] = {"Mgmt", "LAN", "Primary", "S-1", "S-2", "S-3", "S-4", "S-5", "S-6",
                                      "S-7",  "W-1", "W-2",     "W-3", "W-4", "W-5", "W-6", "W-7", "W-8"};
constexpr uint32_t kVlanVidColumn = 2;
constexpr uint32_t kVlanNameColumn = 3;
constexpr uint32_t kVlanFirstPortColumn = 4;

}  // namespace

int Simulator::enableVlans(const CommandWrite& w, Done) {
    if (w.value.num == 0) return kNoError;
    if (Object* mode = model_.store.find(named("dot11ApMode")); mode && (mode->value.num == 3 || mode->value.num == 4))
        mode->value = integer(1);
    // "vlanID" becomes "disable", "both" becomes "ipaddress".
    if (Object* limit = model_.store.find(named("managerIpAddressStatus"));
        limit && (limit->value.num == 1 || limit->value.num == 3))
        limit->value = integer(limit->value.num - 1);
    return kNoError;
}

// The VLANs after the deleted one move up one slot; the last slot becomes free.
int Simulator::deleteVlan(const CommandWrite& w, Done) {
    model_.deleteAndCompact(*w.table, w.slot);
    return kNoError;
}

int Simulator::refreshPortList(const CommandWrite&, Done) {
    const ModelTable* vlans = model_.tableNamed("dot11GroupVlanTable");
    const ModelTable* ports = model_.tableNamed("dot11PortListTable");
    if (!vlans || !ports) return kNoError;
    for (size_t p = 0; p < ports->indexes.size() && p < std::size(kVlanPortNames); ++p) {
        std::string tagged, untagged;
        for (size_t s = 0; s < vlans->indexes.size(); ++s) {
            std::map<uint32_t, Value> vlan = model_.slotValues(*vlans, s);
            const long member = vlan[kVlanFirstPortColumn + static_cast<uint32_t>(p)].num;
            if (vlan[kVlanVidColumn].num == 0 || vlan[kVlanNameColumn].bytes.empty()) continue;
            if (member != 1 && member != 2) continue;
            std::string& list = member == 1 ? tagged : untagged;
            list += (list.empty() ? "" : ",") + std::to_string(vlan[kVlanVidColumn].num);
        }
        // Only the cells that exist are written: a test may have removed one.
        auto text = [](const std::string& t) {
            Value v;
            v.type = 's';
            v.bytes = t;
            return v;
        };
        model_.fillSlot(*ports, p, {{2, text(tagged)}, {3, text(untagged)}, {4, text(kVlanPortNames[p])}});
    }
    return kNoError;
}

// Only live leases exist as rows: the table is erased and written anew
// (a model table would keep every slot).
void Simulator::publishLeases(bool dynamic) {
    Oid entry;
    parseOid(dynamic ? kCurrentDynamicEntry : kCurrentStaticEntry, entry);
    model_.store.erasePrefix(entry);
    auto put = [&](uint32_t col, uint32_t row, const Value& v) {
        Oid o = entry;
        o.push_back(col);
        o.push_back(row);
        model_.store.put(o, v, false);
    };
    auto switchedOn = [&](const char* name) {
        const Object* o = model_.store.find(named(name));
        return o && o->value.num == 1;
    };
    if (dynamic) {
        if (!switchedOn("dhcpServerControl")) return;
        std::string address = model_.store.find(named("dynamicIpPoolStart"))->value.bytes;
        const int64_t seconds = model_.store.find(named("dynamicLeaseTime"))->value.num;
        uint32_t row = 1;
        for (const DynamicClient& c : kDynamicClients) {
            Value lease;
            lease.type = 't';
            lease.num = c.expired ? 0 : seconds * 100;
            put(2, row, octets(c.host, 's'));
            put(3, row, octets(std::string(reinterpret_cast<const char*>(c.mac), 6), 's'));
            put(4, row, octets(address, 'a'));
            put(5, row, lease);
            address[3] = static_cast<char>(static_cast<unsigned char>(address[3]) + 1);
            ++row;
        }
        return;
    }
    if (!switchedOn("dhcpServerStaticControl")) return;
    const ModelTable* t = model_.tableNamed("dhcpServerStaticTable");
    if (!t) return;
    // Every slot in use whose status is "Enable", at its own index.
    for (const Oid& idx : t->indexes) {
        auto cell = [&](uint32_t col) -> const Value& {
            Oid o = t->entry;
            o.push_back(col);
            o.insert(o.end(), idx.begin(), idx.end());
            return model_.store.find(o)->value;
        };
        if (cell(4).bytes == std::string(4, '\0') || cell(2).num != 1) continue;
        put(2, idx.back(), cell(3));
        put(3, idx.back(), cell(5));
        put(4, idx.back(), cell(4));
    }
}

// --- QoS: the rules stay in rows 1 … n.

// Removes rule `index` and moves every later rule up one row; an index that
// names no row is refused.
int Simulator::deleteQosRule(const CommandWrite& w, Done) {
    const ModelTable* t = model_.tableNamed("dot11QosRulesTable");
    if (!t) return kGenErr;
    std::optional<size_t> slot;
    if (w.value.num > 0) slot = model_.slotOfRow(*t, static_cast<uint32_t>(w.value.num));
    if (!slot) return kWrongValue;
    model_.deleteAndCompact(*t, *slot);
    return kNoError;
}

// --- AP array: the scan for arrays in reach and the member list.

namespace {

constexpr unsigned kArrayScanMs = 300;  // how long the device takes to scan
const char kArrayScanEntry[] = "1.3.6.1.4.1.28687.10.37.40.3.11.1.2.1.3.1.1";

// The array in reach besides the device's own, and the peer that shares the
// device's own array.
struct ArrayPeer {
    unsigned char address[4];
    unsigned char mac[6];
    const char* location;
};
const ArrayPeer kNeighbourMaster = {{192, 168, 0, 60}, {0x00, 0xA0, 0xC5, 0x22, 0x44, 0x60}, ""};
const ArrayPeer kOwnArrayPeer = {{192, 168, 0, 61}, {0x00, 0xA0, 0xC5, 0x22, 0x44, 0x61}, "Hall"};

template <size_t N>
std::string bytesOf(const unsigned char (&raw)[N]) {
    return std::string(reinterpret_cast<const char*>(raw), N);
}

}  // namespace

int Simulator::scanArrays(const CommandWrite&, Done done) {
    // The answer waits until both lists are new.
    after(kArrayScanMs, [this, done] {
        publishArrays();
        done(kNoError);
    });
    return -1;
}

// With the array on, the device's own array has two members: the device in
// its role and a peer (master unless the device is). The neighbouring array
// "Lobby" is always in reach.
void Simulator::publishArrays() {
    auto valueOf = [this](const char* name) { return model_.store.find(named(name))->value; };
    const bool enabled = valueOf("dot11APArrayStatus").num == 1;
    const long role = valueOf("dot11APArrayModeSelect").num;
    const long peerRole = role == 1 ? 3 : 1;
    const Value self = valueOf("hIPAddress");
    const Value selfMac = octets(valueOf("ifMacAddress").bytes, 's');
    const Value peer = octets(bytesOf(kOwnArrayPeer.address), 'a');
    const Value peerMac = octets(bytesOf(kOwnArrayPeer.mac), 's');

    Oid entry;
    parseOid(kArrayScanEntry, entry);
    model_.store.erasePrefix(entry);
    uint32_t row = 1;
    auto putArray = [&](const Value& name, const Value& master, const Value& mac, long masters, long backups,
                        long slaves) {
        const Value cells[] = {name,          master,          mac, integer(masters), integer(backups),
                               integer(slaves), integer(masters + backups + slaves)};
        for (uint32_t col = 2; col <= 8; ++col) {
            Oid o = entry;
            o.push_back(col);
            o.push_back(row);
            model_.store.put(o, cells[col - 2], false);
        }
        ++row;
    };
    if (enabled) {
        const bool selfMaster = role == 1;
        putArray(valueOf("dot11ApArrayName"), selfMaster ? self : peer, selfMaster ? selfMac : peerMac, 1,
                 role == 2 ? 1 : 0, role == 3 || peerRole == 3 ? 1 : 0);
    }
    putArray(octets("Lobby", 's'), octets(bytesOf(kNeighbourMaster.address), 'a'),
             octets(bytesOf(kNeighbourMaster.mac), 's'), 1, 1, 2);

    const ModelTable* members = model_.tableNamed("dot11APArrayMeberList");
    if (!members) return;
    for (size_t slot = 0; slot < members->indexes.size(); ++slot) {
        if (enabled && slot == 0)
            model_.fillSlot(*members, slot, {{3, integer(role)}, {4, self}, {5, selfMac}, {6, valueOf("sysLocation")}});
        else if (enabled && slot == 1)
            model_.fillSlot(*members, slot,
                            {{3, integer(peerRole)}, {4, peer}, {5, peerMac}, {6, octets(kOwnArrayPeer.location, 's')}});
        else
            model_.freeSlot(*members, slot);
    }
}

// --- Client and WDS information: tables the device rebuilds on request.

int Simulator::refreshTable(const CommandWrite& w, Done done) {
    const std::string table = w.name == "dot11WdsRefresh" ? "wdsInformation" : "clients";
    // A refresh that arrives while the table is being rebuilt waits for the
    // same rebuild.
    auto running = rebuilding_.find(table);
    if (running != rebuilding_.end()) {
        running->second.push_back(std::move(done));
        return -1;
    }
    const ModelTable* t = model_.tableNamed(table);
    if (!t) return kGenErr;
    rebuilding_[table].push_back(std::move(done));
    // While the device rebuilds the table every slot reads free; the rows
    // come back when it is ready, and only then is the command answered.
    std::vector<std::pair<size_t, std::map<uint32_t, Value>>> rows;
    for (size_t slot = 0; slot < t->indexes.size(); ++slot) {
        if (t->dynamic && model_.slotFree(*t, slot)) continue;
        rows.emplace_back(slot, model_.slotValues(*t, slot));
        model_.freeSlot(*t, slot);
    }
    after(kTableRebuildMs, [this, t, table, rows] {
        for (const auto& [slot, cells] : rows) model_.fillSlot(*t, slot, cells);
        std::vector<Done> waiters = std::move(rebuilding_[table]);
        rebuilding_.erase(table);
        for (Done& d : waiters) d(kNoError);
    });
    return -1;
}

// --- Intrusion: the access points the device hears, with the class it
// gives each one.

namespace {

const char kRogueSurveyEntry[] = "1.3.6.1.4.1.28687.10.37.40.3.4.4.4.1";
constexpr unsigned kRogueScanMs = 300;  // how long a scan takes
enum : uint32_t { kApChannel = 3, kApBssid = 5, kApBand = 8, kApSsid = 9, kApLastSeen = 10, kApType = 11, kApStatus = 12 };
enum : int { kApNew = 1, kApValid = 2, kApNeighborhood = 3, kApRogue = 4, kApDown = 1, kApUp = 2 };

struct HeardAccessPoint {
    int channel;
    unsigned char bssid[6];
    int band;  // 2 N, 1 G, 4 B
    const char* ssid;
    int type;
    int status;
};
// What the device hears when it starts: a few access points of each class.
const HeardAccessPoint kHeardAtStart[] = {
    {1, {0x00, 0x13, 0xCE, 0x10, 0x00, 0x01}, 2, "corp-office", kApValid, kApUp},
    {1, {0x00, 0x13, 0xCE, 0x10, 0x00, 0x02}, 2, "corp-guest", kApValid, kApUp},
    {3, {0x00, 0x21, 0x91, 0x4A, 0x0C, 0x11}, 1, "bakery-wifi", kApNeighborhood, kApUp},
    {6, {0x00, 0x1B, 0x2F, 0x77, 0x01, 0xA0}, 4, "printer-setup", kApNew, kApUp},
    {6, {0x00, 0x24, 0x01, 0x5E, 0x33, 0x02}, 1, "lobby-hotspot", kApNew, kApDown},
    {9, {0x02, 0x13, 0xCE, 0x10, 0x00, 0x01}, 2, "corp-office", kApRogue, kApUp},
    {11, {0x00, 0x26, 0x5A, 0x90, 0x1D, 0x44}, 2, "neighbor-5f", kApNeighborhood, kApDown},
    {11, {0x00, 0x0F, 0xB5, 0x61, 0x08, 0x3C}, 1, "FreeAirport", kApRogue, kApUp},
};

// Cells of one access point, by column.
using SurveyRow = std::map<uint32_t, Value>;

Oid surveyEntry() {
    Oid entry;
    parseOid(kRogueSurveyEntry, entry);
    return entry;
}

// The rows of the survey as they stand, in row order.
std::vector<SurveyRow> surveyRows(const ObjectStore& store) {
    const Oid entry = surveyEntry();
    std::map<uint32_t, SurveyRow> rows;
    for (auto it = store.objects().lower_bound(entry); it != store.objects().end(); ++it) {
        const Oid& oid = it->first;
        if (!oidStartsWith(oid, entry)) break;
        if (oid.size() == entry.size() + 2) rows[oid.back()][oid[entry.size()]] = it->second.value;
    }
    std::vector<SurveyRow> out;
    for (auto& [index, row] : rows) out.push_back(std::move(row));
    return out;
}

// The survey anew: the rows in the order of channel and BSSID, numbered from 1.
void publishSurvey(ObjectStore& store, std::vector<SurveyRow> rows) {
    const Oid entry = surveyEntry();
    std::stable_sort(rows.begin(), rows.end(), [](const SurveyRow& a, const SurveyRow& b) {
        auto key = [](const SurveyRow& r) {
            auto channel = r.find(kApChannel);
            auto bssid = r.find(kApBssid);
            return std::make_pair(channel == r.end() ? 0 : channel->second.num,
                                  bssid == r.end() ? std::string() : bssid->second.bytes);
        };
        return key(a) < key(b);
    });
    store.erasePrefix(entry);
    uint32_t index = 1;
    for (const SurveyRow& row : rows) {
        for (const auto& [column, value] : row) {
            Oid o = entry;
            o.push_back(column);
            o.push_back(index);
            store.put(o, value, false);
        }
        ++index;
    }
}

}  // namespace

void Simulator::publishHeardAtStart() {
    std::vector<SurveyRow> rows;
    for (const HeardAccessPoint& ap : kHeardAtStart) {
        SurveyRow row;
        row[kApChannel] = integer(ap.channel);
        row[kApBssid] = octets(std::string(reinterpret_cast<const char*>(ap.bssid), 6), 's');
        row[kApBand] = integer(ap.band);
        row[kApSsid] = octets(ap.ssid, 's');
        row[kApLastSeen] = octets(deviceTime(), 's');
        row[kApType] = integer(ap.type);
        row[kApStatus] = integer(ap.status);
        rows.push_back(std::move(row));
    }
    publishSurvey(model_.store, std::move(rows));
}

int Simulator::scanRogueAps(const CommandWrite&, Done done) {
    // A refresh that arrives during a scan waits for the same scan.
    rogueScanWaiters_.push_back(std::move(done));
    if (rogueScanWaiters_.size() > 1) return -1;
    // While the device scans its survey is empty; the access points it hears
    // (those it heard before) come back when it answers, each with the class
    // it had, numbered anew in the order of channel and BSSID, the ones up
    // seen now.
    std::vector<SurveyRow> heard = surveyRows(model_.store);
    model_.store.erasePrefix(surveyEntry());
    after(kRogueScanMs, [this, heard]() mutable {
        for (SurveyRow& row : heard)
            if (row.count(kApStatus) && row[kApStatus].num == kApUp) row[kApLastSeen] = octets(deviceTime(), 's');
        publishSurvey(model_.store, std::move(heard));
        std::vector<Done> waiters;
        waiters.swap(rogueScanWaiters_);
        for (Done& d : waiters) d(kNoError);
    });
    return -1;
}

int Simulator::classifyRogueAp(const CommandWrite& w, Done) {
    const long row = w.value.num;
    // The add-to variable names the class; its value the survey row.
    static const std::map<std::string, int> classes = {{"dot11RogueApAddtoValid", kApValid},
                                                       {"dot11RogueApAddtoNeighbor", kApNeighborhood},
                                                       {"dot11RogueApAddtoRouge", kApRogue},
                                                       {"dot11RogueApAddtoNew", kApNew}};
    if (row == 0) return kNoError;
    Oid cell = surveyEntry();
    cell.push_back(kApType);
    cell.push_back(static_cast<uint32_t>(row));
    Object* type = row > 0 ? model_.store.find(cell) : nullptr;
    if (!type) return kWrongValue;
    type->value = integer(classes.at(w.name));
    return kNoError;
}

// Wireless security: with masking on, the device shows WEP keys, the WPA
// passphrase and the RADIUS secret as "*" of their length, as real access
// points do. Periodical rekeying makes a new key at once and logs it.
bool Simulator::isSecret(const Object& o) const {
    for (const char* name : {"dot11PassPhrase", "dot11PrimaryRadiusSecret"})
        if (model_.store.find(named(name)) == &o) return true;
    // The key column of the WEP key table, and the keys, passphrases and
    // RADIUS secrets of the multi-SSID rows.
    for (const char* name : {"dot11WepKey", "dot11MssidWepKey", "dot11MssidPassPhrase"}) {
        const Oid column = named(name);
        if (column.empty()) continue;
        for (auto* p = model_.store.next(column, false); p && oidStartsWith(p->first, column);
             p = model_.store.next(p->first, false))
            if (&p->second == &o) return true;
    }
    return o.name.rfind("dot11MssidRADIUSSecret", 0) == 0;
}

// The new key goes to the rekey passphrase of the primary network, or for a
// multi-SSID row to that row's.
int Simulator::rekey(const CommandWrite& w, Done) {
    if (w.value.num == 0) return kNoError;
    Oid passphrase = named(w.table ? "dot11MssidAutoRekeyPassPhrase" : "dot11AutoRekeyPassPhrase");
    if (w.table) passphrase.insert(passphrase.end(), w.table->indexes[w.slot].begin(), w.table->indexes[w.slot].end());
    makeRekeyKey(passphrase);
    return kNoError;
}

void Simulator::makeRekeyKey(const Oid& passphrase) {
    static const char digits[] = "0123456789ABCDEF";
    std::string key;
    uint64_t seed =
        static_cast<uint64_t>(Clock::now().time_since_epoch().count()) ^ (++rekeyCount_ * 0x9E3779B97F4A7C15ULL);
    for (int i = 0; i < 16; ++i, seed = seed * 6364136223846793005ULL + 1442695040888963407ULL)
        key += digits[(seed >> 60) & 0xF];
    if (Object* o = model_.store.find(passphrase)) o->value.bytes = key;
    addLog("Security", "New WPA key of the periodical rekeying: " + key);
}

// --- System commands, firmware images and the last fetched file.

namespace {

// A line of a firmware image that names its version: "KSR4710-VERSION 2.10 build 3".
const char kVersionLine[] = "KSR4710-VERSION ";

uint32_t crc32Of(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

}  // namespace

int Simulator::factoryDefault(const CommandWrite& w, Done done) {
    factoryReset();
    return restartAfterAnswer(w, std::move(done));
}

int Simulator::clearLanguagePack(const CommandWrite&, Done) {
    addLog("System", "Language pack cleared");
    return kNoError;
}

void Simulator::factoryReset() {
    // Every value the model gave back, applied as well; objects added since
    // (by tests) stay as they are.
    for (const auto& [oid, value] : initial_)
        if (Object* o = model_.store.find(oid)) o->value = value;
    clockOffset_ = 0;
    snapshotApplied();
    saveApplied();
    addLog("System", "Factory defaults restored");
}

void Simulator::takeFirmwareVersion(const std::string& image) {
    size_t at = image.find(kVersionLine);
    if (at == std::string::npos || (at > 0 && image[at - 1] != '\n')) return;
    at += sizeof kVersionLine - 1;
    std::string version = image.substr(at, image.find_first_of("\r\n", at) - at);
    Object* o = model_.store.find(named("deviceInformationFirmwareVersion"));
    if (o && o->value.type == 's') o->value.bytes = version;
}

std::string Simulator::fetchedReport() const {
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(crc32Of(fetched_)));
    return fetchedName_ + " " + std::to_string(fetched_.size()) + " " + crc;
}

// --- WDS peers, site surveys and MAC clone candidates.

namespace {

const char kSiteSurveyEntry[] = "1.3.6.1.4.1.28687.10.37.40.2.1.3.3.1.3.2.1";
const char kWdsSiteSurveyEntry[] = "1.3.6.1.4.1.28687.10.37.40.2.1.3.3.1.4.2.1";
const char kCloneEntry[] = "1.3.6.1.4.1.28687.10.37.40.2.1.3.3.6.2.1";

// The access points the radio hears, on both bands. The last one is heard
// only on every other survey.
struct Neighbour {
    long channel;
    long signal;
    unsigned char bssid[6];
    const char* security;
    const char* ssid;
};
const Neighbour kNeighbours[] = {
    {6, 78, {0x00, 0xA0, 0xC5, 0x33, 0x00, 0x01}, "WPA2-PSK", "north-wing"},
    {36, 64, {0x00, 0xA0, 0xC5, 0x33, 0x00, 0x02}, "WPA2-PSK", "lab-5g"},
    {11, 52, {0x00, 0xA0, 0xC5, 0x33, 0x00, 0x03}, "WEP", "guest-hall"},
    {149, 40, {0x00, 0xA0, 0xC5, 0x33, 0x00, 0x04}, "None", "roof-5g"},
    {1, 35, {0x00, 0xA0, 0xC5, 0x33, 0x00, 0x05}, "WPA-PSK", "cafe"},
};

// The addresses the device sees on its LAN, offered for cloning.
const unsigned char kLanAddresses[][6] = {
    {0x00, 0x1A, 0x2B, 0x3C, 0x10, 0x01},
    {0x00, 0x1A, 0x2B, 0x3C, 0x10, 0x02},
    {0x00, 0x1A, 0x2B, 0x3C, 0x10, 0x03},
};

Oid cellOid(const Oid& entry, uint32_t column, uint32_t row) {
    Oid o = entry;
    o.push_back(column);
    o.push_back(row);
    return o;
}

Value mac(const unsigned char (&address)[6]) {
    return octets(std::string(reinterpret_cast<const char*>(address), 6), 's');
}

}  // namespace

// Every WDS peer slot back to six zero octets.
int Simulator::deleteAllPeers(const CommandWrite&, Done) {
    if (const ModelTable* t = model_.tableNamed("dot11RemoteApTable"))
        for (size_t slot = 0; slot < t->indexes.size(); ++slot) model_.freeSlot(*t, slot);
    return kNoError;
}

// The survey table is empty while the radio listens; the rows arrive, and
// the refresh is answered, when it is done. A refresh arriving meanwhile
// waits for the same survey.
int Simulator::survey(const CommandWrite& w, Done done) {
    const std::string command = w.name;
    auto running = rebuilding_.find(command);
    if (running != rebuilding_.end()) {
        running->second.push_back(std::move(done));
        return -1;
    }
    rebuilding_[command].push_back(std::move(done));
    const bool wds = command == "dot11WdsSiteSurveyRefresh";
    Oid entry;
    parseOid(wds ? kWdsSiteSurveyEntry : kSiteSurveyEntry, entry);
    model_.store.erasePrefix(entry);
    after(surveyDelayMs_, [this, command, wds, entry] {
        // Columns: channel, signal, BSSID, security, SSID (from 2 in the WDS
        // survey, from 3 in the client's).
        const uint32_t first = wds ? 2 : 3;
        const size_t heard = std::size(kNeighbours) - (++surveys_ % 2 == 0 ? 1 : 0);
        for (size_t i = 0; i < heard; ++i) {
            const Neighbour& n = kNeighbours[i];
            const uint32_t row = static_cast<uint32_t>(i + 1);
            model_.store.put(cellOid(entry, first, row), integer(n.channel), false);
            model_.store.put(cellOid(entry, first + 1, row), integer(n.signal), false);
            model_.store.put(cellOid(entry, first + 2, row), mac(n.bssid), false);
            model_.store.put(cellOid(entry, first + 3, row), octets(n.security, 's'), false);
            model_.store.put(cellOid(entry, first + 4, row), octets(n.ssid, 's'), false);
        }
        std::vector<Done> waiters = std::move(rebuilding_[command]);
        rebuilding_.erase(command);
        for (Done& d : waiters) d(kNoError);
    });
    return -1;
}

int Simulator::publishCloneCandidates(const CommandWrite&, Done) {
    Oid entry;
    parseOid(kCloneEntry, entry);
    model_.store.erasePrefix(entry);
    for (size_t i = 0; i < std::size(kLanAddresses); ++i)
        model_.store.put(cellOid(entry, 2, static_cast<uint32_t>(i + 1)), mac(kLanAddresses[i]), false);
    return kNoError;
}

// --- Schedule: the rule command and the rule list.

namespace {

// Columns of the rule list (dot11ScheduleListTable).
enum : uint32_t {
    kRuleName = 2,
    kRuleDays = 3,
    kRuleTimeFrame = 4,
    kRuleWireless = 5,
    kRuleSsidIndex = 6,
    kRuleSsid = 7,
    kRuleState = 8,
    kRuleOvernight = 9,
};
const char* const kRuleDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// "HH:MM" with hour 0..23 and minute 0..59.
bool clockTime(const std::string& t) {
    long hour = 0, minute = 0;
    return t.size() == 5 && t[2] == ':' && number(t.substr(0, 2), 0, 23, hour) && number(t.substr(3, 2), 0, 59, minute);
}

Value text(const std::string& t) {
    Value v;
    v.type = 's';
    v.bytes = t;
    return v;
}

}  // namespace

int Simulator::scheduleCommand(const CommandWrite& w, Done) {
    const long action = w.value.num;
    const ModelTable* rules = model_.tableNamed("dot11ScheduleListTable");
    if (!rules || (action != 0 && action != 1)) return rules ? kWrongValue : kGenErr;
    auto command = [this](const char* name) -> const Value& { return model_.store.find(named(name))->value; };
    const std::string name = command("dot11ScheduleRuleName").bytes;
    const int64_t ssid = command("dot11ScheduleSSIDIndex").num;
    auto cell = [&](uint32_t col, size_t slot) { return model_.slotValues(*rules, slot)[col]; };
    // The rules in use come first; a free slot has an empty name.
    size_t used = 0;
    while (used < rules->indexes.size() && !cell(kRuleName, used).bytes.empty()) ++used;

    if (action == 0) {
        size_t slot = 0;
        while (slot < used && !(cell(kRuleName, slot).bytes == name && cell(kRuleSsidIndex, slot).num == ssid)) ++slot;
        if (slot == used) return kWrongValue;
        model_.deleteAndCompact(*rules, slot);
        return kNoError;
    }

    const int64_t days = command("dot11ScheduleDaysSelect").num;
    const bool allDay = command("dot11ScheduleAllDaySelect").num == 1;
    const std::string start = command("dot11ScheduleRuleStartTime").bytes;
    const std::string end = command("dot11ScheduleRuleEndTime").bytes;
    if (name.empty() || ssid < 0 || ssid > 7 || days < 0 || days > 127 || used == rules->indexes.size() ||
        (!allDay && (!clockTime(start) || !clockTime(end))))
        return kWrongValue;
    for (size_t slot = 0; slot < used; ++slot)
        if (cell(kRuleSsidIndex, slot).num == ssid) return kWrongValue;

    std::string dayText;
    for (int d = 0; d < 7; ++d)
        if (days & (1 << d)) dayText += (dayText.empty() ? "" : ",") + std::string(kRuleDayNames[d]);
    Oid ssidCell;
    parseOid("1.3.6.1.4.1.28687.10.37.40.3.3.3.1.3.1." + std::to_string(ssid + 1), ssidCell);
    const Object* ssidName = model_.store.find(ssidCell);
    model_.fillSlot(*rules, used, {
        {kRuleName, text(name)},
        {kRuleDays, text(days == 0 ? "All Week" : dayText)},
        {kRuleTimeFrame, text(allDay ? "All Day(s)" : start + "-" + end)},
        {kRuleWireless, integer(1)},
        {kRuleSsidIndex, integer(static_cast<long>(ssid))},
        {kRuleSsid, text(ssidName ? ssidName->value.bytes : std::string())},
        {kRuleState, integer(command("dot11ScheduleNodeStatus").num == 1 ? 1 : 0)},
        {kRuleOvernight, integer(!allDay && command("dot11Over").num == 1 ? 1 : 0)},
    });
    return kNoError;
}

void Simulator::whenFetchIdle(std::function<void()> fn) {
    if (fetchRunning_) fetchWaiters_.push_back(std::move(fn));
    else fn();
}

void Simulator::install(long kind, Done done) {
    // The install waits for a fetch still running, so that "Get" followed at
    // once by the install command applies the file just fetched.
    whenFetchIdle([this, kind, done] {
        after(settings_.installDelayMs, [this, kind, done] {
            const bool pending = fetchPending_;
            fetchPending_ = false;
            if (kind == 9) {
                // "getacl" takes a file fetched since the last install; with
                // none it leaves the list as it is.
                done(pending ? takeAcl(fetched_) : kNoError);
                return;
            }
            if (!fetchOk_) {
                done(kGenErr);
                return;
            }
            if (kind == 1 && !settings_.refuseMarker.empty() &&
                fetched_.find(settings_.refuseMarker) != std::string::npos) {
                addLog("System", "Firmware image refused");
                done(kRefusedImage);
                return;
            }
            if (kind == 3 && !isConfigDump(fetched_)) {
                addLog("System", "Configuration file refused");
                done(kGenErr);
                return;
            }
            if (kind == 1) takeFirmwareVersion(fetched_);
            if (kind == 3) applyConfig(fetched_);
            addLog("System", kind == 1 ? "Firmware image installed" : "File installed");
            done(kNoError);
        });
    });
}

bool Simulator::runTransfer(bool get, const Value& server, const std::string& name, std::string data,
                            std::function<void(bool, std::string)> then) {
    std::string host = ipText(server);
    if (server.type != 'a' || host == "0.0.0.0" || name.empty()) return false;
    uint16_t port = settings_.tftpPort;
    unsigned timeout = settings_.tftpTimeoutSeconds;
    TftpPace pace = tftpPace_;
    workers_.emplace_back([this, get, host, port, name, timeout, pace, data = std::move(data),
                           then = std::move(then)] {
        TftpResult r = get ? tftpGet(host, port, name, timeout, pace) : tftpPut(host, port, name, data, timeout, pace);
        std::string line = std::string(get ? "GET " : "PUT ") + host + ":" + std::to_string(port) + " " + name +
                           " " + std::to_string(r.bytes) + (r.ok ? " ok" : " error " + r.error);
        {
            std::lock_guard<std::mutex> lock(doneMutex_);
            doneQueue_.emplace_back(std::this_thread::get_id(), [this, line, then, r]() mutable {
                tftpJournal_.push_back(line);
                then(r.ok, std::move(r.data));
            });
        }
        char c = 1;
        if (write(wakePipe_[1], &c, 1) < 0) { /* the loop also polls the queue on timers */ }
    });
    return true;
}

void Simulator::after(unsigned ms, std::function<void()> fn) {
    timers_.push_back({Clock::now() + std::chrono::milliseconds(ms), std::move(fn)});
}

int Simulator::timeoutMs() const {
    if (timers_.empty()) return -1;
    auto first = std::min_element(timers_.begin(), timers_.end(),
                                  [](const Timer& a, const Timer& b) { return a.at < b.at; })->at;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(first - Clock::now()).count();
    return ms < 0 ? 0 : static_cast<int>(ms) + 1;
}

void Simulator::runDue() {
    char buf[64];
    while (read(wakePipe_[0], buf, sizeof buf) > 0) {}
    std::deque<std::pair<std::thread::id, std::function<void()>>> done;
    {
        std::lock_guard<std::mutex> lock(doneMutex_);
        done.swap(doneQueue_);
    }
    for (auto& [id, fn] : done) {
        // The worker has nothing left to do but return: join it at once.
        auto t = std::find_if(workers_.begin(), workers_.end(), [&](const std::thread& w) { return w.get_id() == id; });
        if (t != workers_.end()) {
            t->join();
            workers_.erase(t);
        }
        fn();
    }
    auto now = Clock::now();
    std::vector<Timer> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->at <= now) {
            due.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    for (Timer& t : due) t.fn();
}

void Simulator::afterPacket() {
    if (restartPending_) restart(settings_.restartSilenceMs);
}

void Simulator::restart(unsigned silenceMs) {
    restartPending_ = false;
    if (restarting_) return;
    restarting_ = true;
    // A restart applies a changed mode.
    if (Object* status = model_.store.find(named("dot11ApModeStatus"))) status->value.bytes.clear();
    if (stopAgent) stopAgent();
    after(silenceMs, [this] {
        restarting_ = false;
        started_ = Clock::now();
        addLog("System", "System started");
        if (startAgent) startAgent();
    });
}

// Settings are the writable variables that keep what they are given (some
// with a side effect, like dot11ApMode): neither commands, which return to
// their idle value, nor the clock.
bool Simulator::isSetting(const Oid& oid, const Object& o) const {
    const CommandVariable* c = commandAt(oid);
    return o.writable && o.computed == Computed::None && !(c && c->idle);
}

void Simulator::snapshotApplied() {
    applied_.clear();
    for (const auto& [oid, o] : model_.store.objects())
        if (isSetting(oid, o)) applied_[oid] = o.value;
}

void Simulator::saveApplied() const {
    if (settings_.stateDir.empty()) return;
    std::ofstream f(settings_.stateDir + "/applied.txt", std::ios::trunc);
    for (const auto& [oid, v] : applied_) f << oidText(oid) << ' ' << valueText(v) << '\n';
}

void Simulator::loadApplied() {
    if (settings_.stateDir.empty()) return;
    std::ifstream f(settings_.stateDir + "/applied.txt");
    std::stringstream ss;
    ss << f.rdbuf();
    applyConfig(ss.str());
}

namespace {

// The first line of the configuration the device sends ("Put") and takes
// ("Configsave").
const char kConfigHeader[] = "# KSR-4710 configuration";

}  // namespace

bool Simulator::isConfigDump(const std::string& text) {
    std::string first = text.substr(0, text.find('\n'));
    if (!first.empty() && first.back() == '\r') first.pop_back();
    return first == kConfigHeader;
}

std::string Simulator::configDump() const {
    std::string out = std::string(kConfigHeader) + "\n";
    for (const auto& [oid, o] : model_.store.objects())
        if (isSetting(oid, o)) out += oidText(oid) + ' ' + valueText(o.value) + '\n';
    return out;
}

// Lines "<oid> <value in journal form>" (applied.txt, a configuration file):
// each writable variable named keeps its type; anything else is skipped.
void Simulator::applyConfig(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t sp = line.find(' ');
        Oid oid;
        Value v;
        if (sp == std::string::npos || !parseOid(line.substr(0, sp), oid) || !parseValueText(line.substr(sp + 1), v))
            continue;
        Object* o = model_.store.find(oid);
        if (o && isSetting(oid, *o) && o->value.type == v.type) o->value = v;
    }
}

std::string Simulator::logText() const {
    std::string out;
    for (const std::string& l : log_) out += l + "\n";
    return out;
}

void Simulator::addLog(const std::string& type, const std::string& message) {
    log_.push_back(deviceTime() + " | [" + type + "] " + message);
}

bool Simulator::controlSet(std::string rest, std::string* error) {
    Oid oid;
    if (!parseOid(firstWord(rest), oid)) {
        *error = "bad OID";
        return false;
    }
    std::string type = firstWord(rest);
    Value v;
    if (type.size() != 1 || !parseValue(type[0], rest, v, error)) {
        if (error->empty()) *error = "bad type";
        return false;
    }
    if (v.type == 'n') {
        *error = "cannot store a null value";
        return false;
    }
    Object* o = model_.store.find(oid);
    if (o && o->computed == Computed::Clock) {
        // A clock keeps running, from the time given.
        if (setClock(CommandWrite{v}, {}) == kNoError) return true;
        *error = "expected s MM/DD/YYYY hh:mm:ss";
        return false;
    }
    // The service index set directly names the field set the row shows now.
    if (o && o->name == "emailNtfMailServerIndex") mailService_ = v.num;
    if (o) {
        o->value = v;
        o->computed = Computed::None;
    } else {
        model_.store.put(oid, v, true);
    }
    // A value set by a test is the device's truth: a discard keeps it.
    if (isSetting(oid, *model_.store.find(oid))) applied_[oid] = v;
    return true;
}

bool Simulator::controlTable(std::string rest, std::vector<std::string>* reply, std::string* error) {
    std::string verb = firstWord(rest);
    Oid entry;
    if (!parseOid(firstWord(rest), entry)) {
        *error = "bad entry OID";
        return false;
    }
    const ModelTable* t = model_.table(entry);
    if (verb == "empty") {
        if (!t) {
            model_.store.erasePrefix(entry);
            return true;
        }
        // Fixed slots stay, each back to its free values; dynamic rows go.
        for (size_t slot = 0; slot < t->indexes.size(); ++slot) model_.freeSlot(*t, slot);
        return true;
    }
    if (verb == "fill") {
        long rows = 0, cols = 0;
        std::string rowsWord = firstWord(rest), colsWord = firstWord(rest), type = firstWord(rest);
        if (!number(rowsWord, 0, 1000000, rows)) {
            *error = "bad row count";
            return false;
        }
        if (t && colsWord.empty()) {
            // Slots 1..rows in use, each cell a value of its column's type.
            for (size_t slot = 0; slot < static_cast<size_t>(rows) && slot < t->indexes.size(); ++slot) {
                std::map<uint32_t, Value> cells;
                for (const auto& [col, c] : t->columns) cells[col] = sampleValue(c.freeValue, slot + 1, col);
                model_.fillSlot(*t, slot, cells);
            }
            return true;
        }
        if (!number(colsWord, 1, 1000, cols) || (!type.empty() && type.size() != 1)) {
            *error = "usage: table fill <entryOid> <rows> [<columns> [<type>]]";
            return false;
        }
        model_.store.fill(entry, static_cast<unsigned>(rows), static_cast<unsigned>(cols), type.empty() ? 's' : type[0]);
        return true;
    }
    (void)reply;
    *error = "usage: table fill|empty <entryOid> ...";
    return false;
}

bool Simulator::control(const std::string& rawLine, std::vector<std::string>* reply, std::string* error) {
    std::string rest = rawLine;
    if (!rest.empty() && rest.back() == '\r') rest.pop_back();
    std::string cmd = firstWord(rest);
    error->clear();
    long n = 0;
    auto onOff = [&](bool& flag) {
        std::string w = firstWord(rest);
        if (w != "on" && w != "off") {
            *error = "expected on or off";
            return false;
        }
        flag = w == "on";
        return true;
    };
    auto millis = [&](long& out) {
        if (!number(firstWord(rest), 0, 86400000, out)) {
            *error = "expected milliseconds";
            return false;
        }
        return true;
    };
    if (cmd == "silent") return onOff(silent_);
    if (cmd == "mask") return onOff(maskSecrets_);
    if (cmd == "survey-delay") {
        if (!millis(n)) return false;
        surveyDelayMs_ = static_cast<unsigned>(n);
        return true;
    }
    if (cmd == "delay") {
        if (!millis(n)) return false;
        delayMs_ = static_cast<unsigned>(n);
        return true;
    }
    if (cmd == "restart-silence") {
        if (!millis(n)) return false;
        settings_.restartSilenceMs = static_cast<unsigned>(n);
        return true;
    }
    if (cmd == "install-delay") {
        if (!millis(n)) return false;
        settings_.installDelayMs = static_cast<unsigned>(n);
        return true;
    }
    if (cmd == "restart") {
        long ms = settings_.restartSilenceMs;
        if (!rest.empty() && !millis(ms)) return false;
        restart(static_cast<unsigned>(ms));
        return true;
    }
    if (cmd == "error") {
        Oid oid;
        if (!parseOid(firstWord(rest), oid) || !number(firstWord(rest), 0, 255, n)) {
            *error = "usage: error <oid> <status>";
            return false;
        }
        if (n == 0) errors_.erase(oid);
        else errors_[oid] = static_cast<int>(n);
        return true;
    }
    if (cmd == "next-redirect") {
        Oid from, to;
        std::string target;
        if (!parseOid(firstWord(rest), from) || (target = firstWord(rest)).empty() ||
            (target != "off" && !parseOid(target, to))) {
            *error = "usage: next-redirect <oid> <answer-oid>|off";
            return false;
        }
        if (target == "off") nextRedirects_.erase(from);
        else nextRedirects_[from] = to;
        return true;
    }
    if (cmd == "set") return controlSet(rest, error);
    if (cmd == "get") {
        Oid oid;
        const Object* o = parseOid(firstWord(rest), oid) ? model_.store.find(oid) : nullptr;
        if (!o) {
            *error = "no such object";
            return false;
        }
        // The stored value, also of a secret the device serves masked.
        reply->push_back(valueText(isSecret(*o) ? o->value : served(*o)));
        return true;
    }
    if (cmd == "walk") {
        Oid prefix;
        if (!parseOid(firstWord(rest), prefix)) {
            *error = "bad OID";
            return false;
        }
        for (auto* p = model_.store.next(prefix, true); p && oidStartsWith(p->first, prefix);
             p = model_.store.next(p->first, false))
            reply->push_back(oidText(p->first) + " " + valueText(served(p->second)));
        return true;
    }
    if (cmd == "unset") {
        Oid prefix;
        if (!parseOid(firstWord(rest), prefix)) {
            *error = "bad OID";
            return false;
        }
        model_.store.erasePrefix(prefix);
        for (auto it = applied_.lower_bound(prefix); it != applied_.end() && oidStartsWith(it->first, prefix);)
            it = applied_.erase(it);
        return true;
    }
    if (cmd == "fill") return controlTable("fill " + rest, reply, error);
    if (cmd == "table") return controlTable(rest, reply, error);
    if (cmd == "tftp-rate") {
        if (!number(firstWord(rest), 0, 1000000000, n)) {
            *error = "usage: tftp-rate <bytes per second>";
            return false;
        }
        tftpPace_.bytesPerSecond = static_cast<unsigned long>(n);
        return true;
    }
    if (cmd == "tftp-stall") {
        std::string bytesWord = firstWord(rest);
        long ms = 0;
        if (bytesWord == "off") {
            tftpPace_.stallAfter = -1;
            return true;
        }
        if (!number(bytesWord, 0, 2000000000, n) || !number(firstWord(rest), 0, 86400000, ms)) {
            *error = "usage: tftp-stall <bytes> <ms>|off";
            return false;
        }
        tftpPace_.stallAfter = n;
        tftpPace_.stallMs = static_cast<unsigned>(ms);
        return true;
    }
    if (cmd == "tftp-answer") {
        std::string w = firstWord(rest);
        if (w != "at-once" && w != "after") {
            *error = "usage: tftp-answer at-once|after";
            return false;
        }
        answerGetAtOnce_ = w == "at-once";
        return true;
    }
    if (cmd == "tftp-fetched") {
        if (!fetchedName_.empty()) reply->push_back(fetchedReport());
        return true;
    }
    if (cmd == "journal" || cmd == "tftp-journal") {
        auto& j = cmd == "journal" ? journal_ : tftpJournal_;
        std::string w = firstWord(rest);
        if (w == "clear") j.clear();
        else if (w.empty()) reply->insert(reply->end(), j.begin(), j.end());
        else {
            *error = "usage: " + cmd + " [clear]";
            return false;
        }
        return true;
    }
    if (cmd == "log") {
        std::string w = firstWord(rest);
        std::string upload = w == "upload" ? firstWord(rest) : std::string();
        if (w == "clear") log_.clear();
        else if (w == "add") log_.push_back(rest);
        else if (w.empty()) reply->insert(reply->end(), log_.begin(), log_.end());
        else if (upload == "on" || upload == "off") logUpload_ = upload == "on";
        else {
            *error = "usage: log [add <line>|clear|upload on|off]";
            return false;
        }
        return true;
    }
    if (cmd == "quit") {
        quit_ = true;
        return true;
    }
    *error = cmd.empty() ? "empty command" : "unknown command \"" + cmd + "\"";
    return false;
}

}  // namespace ksrsim
