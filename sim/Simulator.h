#pragma once
// The simulated access point's behaviour, apart from the SNMP engine: the
// object store, the command variables and what they make the device do, the
// fault switches tests can throw, the journals, and the control commands.
// Single-threaded: everything runs on the agent's loop; TFTP transfers run on
// worker threads and hand their results back through wakeFd().

#include "ObjectStore.h"
#include "TftpClient.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ksrsim {

struct SimSettings {
    std::string stateDir;
    unsigned restartSilenceMs = 5000;
    unsigned installDelayMs = 1000;
    uint16_t tftpPort = 69;
    unsigned tftpTimeoutSeconds = 30;
    std::string refuseMarker = "KSR4710-REFUSED";
};

// SNMP error statuses the behaviours answer with.
enum : int { kNoError = 0, kGenErr = 5, kWrongValue = 10, kRefusedImage = 19 };

// How long the device takes to rebuild its client or WDS table.
constexpr unsigned kTableRebuildMs = 300;

class Simulator;

// A write that reached a command variable: the value written, the
// variable's name and, when the variable is a column of a model table, the
// cell's table, column and slot.
struct CommandWrite {
    Value value;
    const ModelTable* table = nullptr;
    uint32_t column = 0;
    size_t slot = 0;
    std::string name;  // of the command variable (or column)
};

// A variable whose write makes the device do something beyond storing the
// value: a scalar, or a column of a model table (every cell of the column).
// Only integer writes are checked against idle, accepts and waits.
struct CommandVariable {
    std::string name;           // of the object or of the table column (model file)
    std::optional<long> idle;   // read back once the command has ended; writing it starts nothing.
                                // None: the written value stays and every write starts the command
    std::vector<long> accepts;  // further values it takes; others are refused with wrongValue
                                // (empty: any value)
    std::vector<long> waits;    // values whose answer waits until the command has ended
    // What it starts: returns the answer's status, or -1 when the answer
    // waits and done(status) follows from the loop.
    std::function<int(Simulator&, const CommandWrite&, std::function<void(int)> done)> start;
};

class Simulator {
public:
    using Clock = std::chrono::steady_clock;
    using Done = std::function<void(int status)>;

    Simulator(DeviceModel model, SimSettings settings);
    ~Simulator();

    ObjectStore& store() { return model_.store; }
    DeviceModel& model() { return model_; }
    const SimSettings& settings() const { return settings_; }

    // Adds a command variable, or replaces the one of that name: how a test
    // gives a model of its own a behaviour.
    void define(CommandVariable command);

    // Current value of an object as served (computed ones computed).
    Value served(const Object& o) const;
    uint32_t uptimeTicks() const;
    // The device's time of day, "MM/DD/YYYY hh:mm:ss" (a clock object reads
    // it; writing a clock object sets it; log lines carry it).
    std::string deviceTime() const;

    // Fault switches read by the agent for every PDU.
    bool silent() const { return silent_ || restarting_; }
    unsigned delayMs() const { return delayMs_; }
    int injectedError(const Oid& oid) const;
    // The object a GET-NEXT answers in place of oid (a misbehaving agent),
    // or nullptr.
    const Oid* nextRedirect(const Oid& oid) const;

    // Keeps the newest 100000 lines: a simulator left running for days under
    // the module's polls must not grow without bound.
    void journalPdu(std::string line) {
        if (journal_.size() >= 100000) journal_.erase(journal_.begin(), journal_.begin() + 10000);
        journal_.push_back(std::move(line));
    }

    // Whether the object is a command variable (or a clock).
    bool hasBehaviour(const Oid& oid) const;
    // Whether this SET starts a command that takes time (its answer waits).
    bool defers(const Oid& oid, const Value& v) const;
    // After the agent stored the written value of a finished command: the
    // variable reads back its idle value.
    void settle(const Oid& oid);
    // A SET of a command variable. Returns the status at once, or -1 when
    // the answer is held back until done(status) is called from the loop.
    // requestKey names the request (manager's address and request id): a
    // retransmission joins the running command or gets the answer of the
    // finished one; it never starts the command again.
    int command(const Oid& oid, const Value& v, const std::string& requestKey, Done done);

    // The loop: milliseconds until the next timer (-1: none), run what is
    // due, and the descriptor that becomes readable when a worker finished.
    int timeoutMs() const;
    void runDue();
    int wakeFd() const { return wakePipe_[0]; }

    // Restarts: the agent is stopped after the answer went out and started
    // again when the silence ends (hooks set by the program).
    std::function<void()> stopAgent;
    std::function<void()> startAgent;
    void afterPacket();
    void restart(unsigned silenceMs);

    // One control line; reply lines in *reply. Returns false with the
    // reason in *error for "ERR <reason>".
    bool control(const std::string& line, std::vector<std::string>* reply, std::string* error);
    bool quitRequested() const { return quit_; }

private:
    struct Pending {
        std::vector<Done> waiters;
    };
    struct Finished {
        int status;
        Clock::time_point at;
    };
    struct Timer {
        Clock::time_point at;
        std::function<void()> fn;
    };

    // The command variables the device knows (Simulator.cpp).
    static const std::vector<CommandVariable>& builtInCommands();
    const CommandVariable* commandAt(const Oid& oid, CommandWrite* write = nullptr) const;
    int startCommand(const Oid& oid, const Value& v, Done done);
    void finish(const std::string& key, const Oid& oid, int status);

    // What the built-in commands start.
    int applySettings(const CommandWrite& w, Done done);
    int discardSettings(const CommandWrite& w, Done done);
    int restartAfterAnswer(const CommandWrite& w, Done done);
    int tftpTransfer(const CommandWrite& w, Done done);
    int upgrade(const CommandWrite& w, Done done);
    int uploadLog(const CommandWrite& w, Done done);
    int clearLog(const CommandWrite& w, Done done);
    int changeApMode(const CommandWrite& w, Done done);
    int setClock(const CommandWrite& w, Done done);

    void after(unsigned ms, std::function<void()> fn);
    // Starts a TFTP transfer with the device as client; then(ok, data) runs on
    // the loop. Returns false (nothing started) when server or name is unusable.
    bool runTransfer(bool get, const Value& server, const std::string& name, std::string data,
                     std::function<void(bool, std::string)> then);
    void whenFetchIdle(std::function<void()> fn);
    bool isSecret(const Object& o) const;
    int deleteAllPeers(const CommandWrite& w, Done done);
    int survey(const CommandWrite& w, Done done);
    int publishCloneCandidates(const CommandWrite& w, Done done);
    int rekey(const CommandWrite& w, Done done);
    void makeRekeyKey(const Oid& passphrase);
    void install(long kind, Done done);
    // DHCP server: rebuild a current lease table, then answer.
    int refreshLeases(const CommandWrite& w, Done done);
    void publishLeases(bool dynamic);
    // Row `index` of a one-key table of the model back to its free values
    // (noError), or wrongValue when no slot has that index.
    int freeTableRow(const std::string& table, long index);
    int deleteStaticLease(const CommandWrite& w, Done done);
    int deleteManagerRange(const CommandWrite& w, Done done);
    int clearCounters(const CommandWrite& w, Done done);
    // Empties the model table, fills it again after kTableRebuildMs and then
    // answers the refresh command that asked for it.
    int refreshTable(const CommandWrite& w, Done done);
    int arpGateway(const CommandWrite& w, Done done);
    // VLAN: enabling VLANs ends WDS and client mode and a VLAN-based
    // administrator limit; 1 written to a slot's delete column frees the slot
    // and moves the later VLANs up; a port-list refresh recomputes the port
    // table from the VLAN table.
    int enableVlans(const CommandWrite& w, Done done);
    int deleteVlan(const CommandWrite& w, Done done);
    int refreshPortList(const CommandWrite& w, Done done);
    // Intrusion: the access points heard at start; a scan that answers once
    // the survey is back; an add-to command moving a survey row into its
    // class (wrongValue for a row that does not exist).
    void publishHeardAtStart();
    int scanRogueAps(const CommandWrite& w, Done done);
    int classifyRogueAp(const CommandWrite& w, Done done);
    // QoS: a rule's delete moves the later rules up.
    int deleteQosRule(const CommandWrite& w, Done done);
    // AP array: scan, then rebuild the scan list and the member list.
    int scanArrays(const CommandWrite& w, Done done);
    void publishArrays();
    // Schedule: the command variables name a rule; action 1 "add" appends
    // it after the rules in use (one per SSID, eight at most), action 0
    // "del" removes the rule of that name and SSID index and moves the
    // later rules up. wrongValue when refused.
    int scheduleCommand(const CommandWrite& w, Done done);
    // System commands, firmware images and the last fetched file.
    int factoryDefault(const CommandWrite& w, Done done);
    int clearLanguagePack(const CommandWrite& w, Done done);
    void factoryReset();
    void takeFirmwareVersion(const std::string& image);
    std::string fetchedReport() const;  // "<name> <bytes> <crc32>"
    std::string configDump() const;
    // Wireless MAC ACL: the add, delete and mode variables; the list as the
    // file "putacl" sends and "getacl" takes.
    int aclCommand(const CommandWrite& w, Done done);
    std::string aclText() const;
    int takeAcl(const std::string& text);
    // A file the device sent with "Put" (its first line), as "Configsave" takes it.
    static bool isConfigDump(const std::string& text);
    void applyConfig(const std::string& text);
    bool isSetting(const Oid& oid, const Object& o) const;
    void snapshotApplied();
    void saveApplied() const;
    void loadApplied();
    std::string logText() const;
    void addLog(const std::string& type, const std::string& message);
    Oid named(const std::string& name) const;
    bool controlSet(std::string rest, std::string* error);
    bool controlTable(std::string rest, std::vector<std::string>* reply, std::string* error);

    DeviceModel model_;
    SimSettings settings_;
    Clock::time_point started_;
    long clockOffset_ = 0;  // seconds the device's clock is ahead of this machine's
    std::map<std::string, CommandVariable> commands_;
    std::map<Oid, Value> applied_;
    std::vector<std::string> log_;
    bool logUpload_ = true;  // "log upload off": systemLogGetLog is answered without sending

    // E-mail notification: the outgoing mail service whose fields the row
    // shows (the model starts with 1 "Internal"), and the fields kept for
    // the others, by column.
    int switchMailService(const CommandWrite& w, Done done);
    long mailService_ = 1;
    std::map<long, std::map<uint32_t, Value>> mailServices_;

    bool silent_ = false;
    bool maskSecrets_ = false;  // keys, passphrase and RADIUS secret read as "*"
    uint64_t rekeyCount_ = 0;
    unsigned surveyDelayMs_ = 1500;  // how long a site survey takes
    uint64_t surveys_ = 0;
    bool restarting_ = false;
    bool restartPending_ = false;
    bool quit_ = false;
    unsigned delayMs_ = 0;
    std::map<Oid, int> errors_;
    std::map<Oid, Oid> nextRedirects_;

    std::vector<std::string> journal_;
    std::vector<std::string> tftpJournal_;

    std::map<std::string, Pending> pending_;
    std::map<std::string, Finished> finished_;
    std::vector<Timer> timers_;

    // The device's TFTP client: its pace ("tftp-rate", "tftp-stall"), and
    // whether "Get" is answered as soon as the fetch has started
    // ("tftp-answer at-once") rather than when it has ended.
    TftpPace tftpPace_;
    bool answerGetAtOnce_ = false;

    // Fetched image: what the last "Get" brought and whether one still runs.
    bool fetchRunning_ = false;
    bool fetchOk_ = false;
    bool fetchPending_ = false;  // a fetched file no install has taken yet
    std::string fetched_;
    std::string fetchedName_;        // empty when the last fetch failed
    std::map<Oid, Value> initial_;   // every value as the model file gave it
    std::vector<std::function<void()>> fetchWaiters_;

    // Tables being rebuilt, with the refreshes waiting for each.
    std::map<std::string, std::vector<Done>> rebuilding_;

    // The refreshes waiting for the survey scan under way (none: no scan).
    std::vector<Done> rogueScanWaiters_;

    // Worker threads hand completions over through this queue and pipe.
    int wakePipe_[2] = {-1, -1};
    std::mutex doneMutex_;
    std::deque<std::pair<std::thread::id, std::function<void()>>> doneQueue_;
    std::vector<std::thread> workers_;
};

}  // namespace ksrsim
