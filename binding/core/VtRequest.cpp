#include "VtRequest.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <net-snmp/library/snmpusm.h>

#include <arpa/inet.h>
#include <sys/select.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "Trace.h"
#include "VtMessages.h"
#include "VtSessionPool.h"
#include "VtValueFormat.h"

namespace {

void defaultProcessEvents() {
    VtSNMPProcessPendingEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void (*g_processEvents)() = &defaultProcessEvents;

int g_timeoutCap = 0;  // hundredths of a second; 0 = none

VtBlockingWaitHook g_waitHook = nullptr;
bool g_stopped = false;

// Longest slice of a blocking wait before the hook runs again.
constexpr long kWaitSliceUs = 10000;

// Outcomes reported by the library, delivered by the pump.
struct DeferredCompletion {
    int op;
    uint64_t id;
    netsnmp_pdu* pdu;  // a clone, or nullptr
};
std::vector<DeferredCompletion> g_deferred;

enum class Step { FirstRead, ContinueWalk, Write };

bool parseOid(const std::string& text, oid* out, size_t& len) {
    len = 0;
    size_t i = (!text.empty() && text[0] == '.') ? 1 : 0;
    if (i >= text.size()) return false;
    while (i < text.size()) {
        if (len >= MAX_OID_LEN || !isdigit(static_cast<unsigned char>(text[i]))) return false;
        unsigned long v = 0;
        while (i < text.size() && isdigit(static_cast<unsigned char>(text[i]))) {
            v = v * 10 + static_cast<unsigned>(text[i++] - '0');
            if (v > 0xFFFFFFFFUL) return false;
        }
        out[len++] = v;
        if (i < text.size()) {
            if (text[i] != '.' || i + 1 == text.size()) return false;
            ++i;
        }
    }
    return true;
}

std::string oidText(const oid* name, size_t len) {
    std::string text;
    text.reserve(len * 4);
    char buf[16];
    for (size_t i = 0; i < len; ++i) {
        int n = std::snprintf(buf, sizeof buf, i ? ".%lu" : "%lu", static_cast<unsigned long>(name[i]));
        text.append(buf, static_cast<size_t>(n));
    }
    return text;
}

bool startsWithOid(const std::string& text, const std::string& base) {
    return text.size() > base.size() + 1 && text.compare(0, base.size(), base) == 0 && text[base.size()] == '.';
}

// Whether OID text a comes after b in the order of GET-NEXT (sub-identifier by
// sub-identifier); false when either is not an OID.
bool oidAfter(const std::string& a, const std::string& b) {
    oid x[MAX_OID_LEN], y[MAX_OID_LEN];
    size_t xl = 0, yl = 0;
    return parseOid(a, x, xl) && parseOid(b, y, yl) && snmp_oid_compare(x, xl, y, yl) > 0;
}

bool isAbsent(const netsnmp_variable_list* vb) {
    return !vb || vb->type == ASN_NULL || vb->type == SNMP_NOSUCHOBJECT || vb->type == SNMP_NOSUCHINSTANCE ||
           vb->type == SNMP_ENDOFMIBVIEW;
}

bool isNumeric(u_char type) {
    return type == ASN_INTEGER || type == ASN_COUNTER || type == ASN_GAUGE || type == ASN_TIMETICKS ||
           type == ASN_UINTEGER;
}

// Text form of a received value for the item's syntax (no option labels).
std::string receivedText(int32_t syntax, const netsnmp_variable_list* vb) {
    bool absent = isAbsent(vb);
    switch (syntax) {
    case VT_SYNTAX_INTEGER:
        if (absent) return VtNullText;
        if (isNumeric(vb->type)) return std::to_string(static_cast<int32_t>(*vb->val.integer));
        if (vb->type == ASN_OCTET_STR) return std::string(reinterpret_cast<char*>(vb->val.string), vb->val_len);
        return VtNullText;
    case VT_SYNTAX_OBJECTID:
        if (absent || vb->type != ASN_OBJECT_ID) return VtNullText;
        return oidText(vb->val.objid, vb->val_len / sizeof(oid));
    case VT_SYNTAX_IPADDRESS:
        // Another type (an address sent as text, say) is no address at all.
        if (absent || vb->type != ASN_IPADDRESS || vb->val_len != 4 || !vb->val.string) return VtNullText;
        return std::to_string(vb->val.string[0]) + "." + std::to_string(vb->val.string[1]) + "." +
               std::to_string(vb->val.string[2]) + "." + std::to_string(vb->val.string[3]);
    case VT_SYNTAX_TIMETICKS:
        if (absent || !isNumeric(vb->type)) return VtNullText;
        return VtTimeTicksToText(static_cast<uint32_t>(*vb->val.integer));
    case VT_SYNTAX_MACADDRESS: {
        if (absent || vb->type != ASN_OCTET_STR || vb->val_len == 0) return "";
        static const char hex[] = "0123456789ABCDEF";
        std::string text;
        for (size_t i = 0; i < vb->val_len; ++i) {
            text += hex[vb->val.string[i] >> 4];
            text += hex[vb->val.string[i] & 15];
        }
        return text;
    }
    case VT_SYNTAX_DISPLAYSTR: {
        if (absent || vb->type != ASN_OCTET_STR || !vb->val.string) return "";
        const char* s = reinterpret_cast<const char*>(vb->val.string);
        return std::string(s, strnlen(s, vb->val_len));
    }
    default:
        VtRaise(-511);
    }
}

void addValue(netsnmp_pdu* pdu, const oid* name, size_t len, const VtSNMPVarItem& item) {
    std::string text = item.OptionList ? item.OptionList->ValueOf(item.Value) : item.Value;
    if (text == VtNullText) {
        snmp_pdu_add_variable(pdu, name, len, ASN_NULL, nullptr, 0);
        return;
    }
    switch (item.Syntax) {
    case VT_SYNTAX_INTEGER: {
        long v = VtLeadingInteger(text);
        snmp_pdu_add_variable(pdu, name, len, ASN_INTEGER, &v, sizeof v);
        break;
    }
    case VT_SYNTAX_OBJECTID: {
        oid value[MAX_OID_LEN];
        size_t n = 0;
        if (!parseOid(text, value, n)) {
            snmp_pdu_add_variable(pdu, name, len, ASN_NULL, nullptr, 0);
            break;
        }
        snmp_pdu_add_variable(pdu, name, len, ASN_OBJECT_ID, value, n * sizeof(oid));
        break;
    }
    case VT_SYNTAX_IPADDRESS: {
        in_addr a{};
        if (inet_pton(AF_INET, text.c_str(), &a) != 1) a.s_addr = 0;  // screens check addresses first
        snmp_pdu_add_variable(pdu, name, len, ASN_IPADDRESS, &a.s_addr, 4);
        break;
    }
    case VT_SYNTAX_TIMETICKS: {
        u_long v = VtTextToTimeTicks(text);
        snmp_pdu_add_variable(pdu, name, len, ASN_TIMETICKS, &v, sizeof v);
        break;
    }
    case VT_SYNTAX_MACADDRESS: {
        VtOctets octets = VtParseHexOctets(text);
        snmp_pdu_add_variable(pdu, name, len, ASN_OCTET_STR, octets.data(), octets.size());
        break;
    }
    case VT_SYNTAX_DISPLAYSTR:
        snmp_pdu_add_variable(pdu, name, len, ASN_OCTET_STR, text.data(), text.size());
        break;
    default:
        VtRaise(-511);
    }
}

// Text of a mapped code; the map is many-to-one only for -528.
std::string codeText(int code) {
    if (code == 0) return VtMapOutcome(0).second;
    if (code <= -101 && code >= -119) return VtMapOutcome(-100 - code).second;
    if (code <= -301 && code >= -314) return VtMapOutcome(1100 - code).second;
    if (code <= -201 && code >= -217) return VtMapOutcome(code - 1201).second;
    if (code <= -401 && code >= -423) return VtMapOutcome(code + 400).second;
    return VtCodeText(code);
}

const char* stepName(Step step, bool table) {
    if (step == Step::Write) return "set";
    return table ? "getnext" : "get";
}

}  // namespace

void VtSetProcessEventsHook(void (*hook)()) { g_processEvents = hook ? hook : &defaultProcessEvents; }
void VtProcessEvents() { g_processEvents(); }

VtBlockingWaitHook VtSetBlockingWaitHook(VtBlockingWaitHook hook) {
    VtBlockingWaitHook previous = g_waitHook;
    g_waitHook = hook;
    return previous;
}

void VtStopRequests(bool stopped) {
    if (stopped && !g_stopped) ksr::trace("snmp requests stopped: the program is ending");
    g_stopped = stopped;
}

bool VtRequestsStopped() { return g_stopped; }

void VtSetTimeoutCapForTests(int hundredths) { g_timeoutCap = hundredths > 0 ? hundredths : 0; }

long VtNetSnmpTimeout(int32_t hundredths) {
    if (g_timeoutCap > 0 && hundredths > g_timeoutCap) hundredths = g_timeoutCap;
    return static_cast<long>(hundredths) * 10000L;
}

// Engine internals, kept out of the public header.
struct VtSNMPRequest::Impl {
    // Builds the target; raises -509 for an address that does not resolve.
    static VtTargetParams target(VtSNMPRequest& r, bool write) {
        VtTargetParams p;
        if (!VtResolveTarget(r.Device.address, r.Device.port, p)) VtRaise(-509);
        p.version = r.Security.version == 3 ? 3 : (r.Security.version == 1 ? 1 : 0);
        p.community = write ? r.Security.writeCommunity : r.Security.readCommunity;
        p.security = r.Security;
        p.scope = r.Scope;
        p.timeout = r.Timeout;
        p.retries = r.Retries;
        return p;
    }

    static void checkList(VtSNMPRequest& r, Step step) {
        if (r.VarList.ItemType > MVT_UMV) VtRaise(-515);
        if (step == Step::ContinueWalk && !r.VarList.IsTable()) VtRaise(-510);
    }

    // The PDU of one step, with one varbind per qualifying item (none is a
    // PDU of its own, which the agent answers like any other); nullptr when
    // an item's OID is not an object identifier (a table write without keys
    // ends in "."). OIDs go to trace.
    static netsnmp_pdu* buildPdu(VtSNMPRequest& r, Step step, std::string& traced) {
        VtSNMPVarList& list = r.VarList;
        bool table = list.IsTable();
        int command = step == Step::Write ? SNMP_MSG_SET : (table ? SNMP_MSG_GETNEXT : SNMP_MSG_GET);
        netsnmp_pdu* pdu = snmp_pdu_create(command);
        std::string keyText;
        if (step == Step::Write && table)
            for (int k = 0; k < list.PKeyCount && k < list.Count(); ++k)
                keyText += (k ? "." : "") + r.KeyToOidText(k);
        try {
            for (int i = 0; i < list.Count(); ++i) {
                VtSNMPVarItem& item = list[i];
                bool use = step == Step::Write ? list.IsWritable(i) && !(table && i < list.PKeyCount)
                                               : list.IsReadable(i);
                if (!use) continue;
                std::string name;
                if (step == Step::ContinueWalk) {
                    name = item.InstanceOid;
                } else if (list.ItemType == SVT_SV) {
                    name = item.Oid + ".0";
                } else if (step == Step::Write && table) {
                    name = item.Oid + "." + keyText;
                } else {
                    name = item.Oid;
                }
                if (step == Step::FirstRead) item.InstanceOid.clear();
                oid o[MAX_OID_LEN];
                size_t len = 0;
                if (!parseOid(name, o, len)) {
                    ksr::trace("snmp %s: not an object identifier: \"%s\"", stepName(step, table), name.c_str());
                    snmp_free_pdu(pdu);
                    return nullptr;
                }
                if (step == Step::Write)
                    addValue(pdu, o, len, item);
                else
                    snmp_add_null_var(pdu, o, len);
                if (traced.size() < 400) traced += " " + name;
            }
        } catch (...) {
            snmp_free_pdu(pdu);
            throw;
        }
        return pdu;
    }

    // SNMP++'s outcome for an invalid object identifier.
    static constexpr int kInvalidOid = -17;

    // An SNMPv3 engine discovery probe: a reportable GET without varbinds from
    // the empty user, which the agent answers with a report that names its
    // engine (the library then stores it in the session).
    static netsnmp_pdu* probePdu() {
        if (!usm_get_user(nullptr, 0, "")) {
            auto* user = static_cast<usmUser*>(calloc(1, sizeof(usmUser)));
            if (!user) return nullptr;
            user->name = strdup("");
            user->secName = strdup("");
            user->authProtocolLen = USM_AUTH_PROTO_NOAUTH_LEN;
            user->authProtocol = snmp_duplicate_objid(usmNoAuthProtocol, user->authProtocolLen);
            user->privProtocolLen = USM_PRIV_PROTO_NOPRIV_LEN;
            user->privProtocol = snmp_duplicate_objid(usmNoPrivProtocol, user->privProtocolLen);
            usm_add_user(user);
        }
        netsnmp_pdu* pdu = snmp_pdu_create(SNMP_MSG_GET);
        pdu->version = SNMP_VERSION_3;
        pdu->securityName = strdup("");
        pdu->securityNameLen = 0;
        pdu->securityLevel = SNMP_SEC_LEVEL_NOAUTH;
        pdu->securityModel = SNMP_SEC_MODEL_USM;
        return pdu;
    }

    // Varbind processing shared by the blocking step and async completions.
    // Returns true when a table row was read. With async, a -102 answer
    // settles result->Code from the first readable item and stops there.
    static bool processVarbinds(VtSNMPRequest& r, int code, netsnmp_variable_list* vbs, bool async,
                                VtSNMPError* result, bool& ok, bool& reported) {
        VtSNMPVarList& list = r.VarList;
        bool table = list.IsTable();
        std::string keyText = table ? list.KeyText() : std::string();
        int unfinished = 0;
        std::string suffix;
        bool haveSuffix = false;
        netsnmp_variable_list* vb = vbs;
        for (int i = 0; i < list.Count(); ++i) {
            if (!list.IsReadable(i)) continue;
            VtSNMPVarItem& item = list[i];
            netsnmp_variable_list* cur = vb;
            if (vb) vb = vb->next_variable;
            std::string vbOid = cur ? oidText(cur->name, cur->name_length) : std::string();
            if (code == -102 && table) {
                if (async) {
                    if (item.InstanceOid == vbOid) {
                        auto m = VtMapOutcome(0);
                        result->Code = m.first;
                        result->Message = m.second;
                    }
                    result->Last = true;
                    return false;
                }
                if (item.InstanceOid == vbOid) return false;  // echoed last row: the walk is over
                if (!reported) {
                    ok = false;
                    r.ReportError(-102, VtMapOutcome(2).second);
                    reported = true;
                }
            }
            bool finished = false;
            if (table) finished = r.EndOfColumn(i, vbOid);
            if (finished) {
                item.Value = VtNotDoneText;
                item.InstanceOid = item.Oid + "." + keyText;
            } else {
                std::string text = receivedText(item.Syntax, cur);
                item.Value = item.OptionList ? item.OptionList->LabelOf(text) : text;
                item.InstanceOid = vbOid;
                ++unfinished;
                if (!haveSuffix && startsWithOid(vbOid, item.Oid)) {
                    suffix = vbOid.substr(item.Oid.size() + 1);
                    haveSuffix = true;
                }
            }
        }
        if (table && unfinished > 0) {
            std::string rest = suffix;
            for (int k = 0; k < list.PKeyCount && k < list.Count(); ++k) {
                rest = r.KeyFromSuffix(k, rest);
                list[k].InstanceOid = list[k].Oid + "." + suffix;
            }
            return true;
        }
        return false;
    }

    // A blocking wait: the state the library's own synchronous wait keeps.
    struct SyncState {
        bool waiting = false;
        int status = STAT_SUCCESS;
        int reqid = 0;
        netsnmp_pdu* pdu = nullptr;
    };

    // The session callback of a blocking wait, with the outcomes the
    // library's synchronous response gives: a response is kept, a report
    // ends the wait with its report type (except notInTimeWindow, after which
    // the library sends again), a time-out or a broken connection ends it.
    static int syncInput(int op, netsnmp_session* session, int reqid, netsnmp_pdu* pdu, void* magic) {
        auto* state = static_cast<SyncState*>(magic);
        if (reqid != state->reqid && pdu && pdu->command != SNMP_MSG_REPORT) return 0;
        state->waiting = false;
        if (op == NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE && pdu) {
            if (pdu->command == SNMP_MSG_REPORT) {
                int type = snmpv3_get_report_type(pdu);
                if (SNMPV3_IGNORE_UNAUTH_REPORTS || type == SNMPERR_NOT_IN_TIME_WINDOW) state->waiting = true;
                state->pdu = nullptr;
                state->status = STAT_ERROR;
                session->s_snmp_errno = type;
            } else if (pdu->command == SNMP_MSG_RESPONSE) {
                state->pdu = snmp_clone_pdu(pdu);
                state->status = STAT_SUCCESS;
                session->s_snmp_errno = SNMPERR_SUCCESS;
            } else {
                state->status = STAT_ERROR;
                session->s_snmp_errno = SNMPERR_PROTOCOL;
                return 0;
            }
        } else if (op == NETSNMP_CALLBACK_OP_TIMED_OUT) {
            state->pdu = nullptr;
            state->status = STAT_TIMEOUT;
            session->s_snmp_errno = SNMPERR_TIMEOUT;
        } else if (op == NETSNMP_CALLBACK_OP_DISCONNECT) {
            state->pdu = nullptr;
            state->status = STAT_ERROR;
            session->s_snmp_errno = SNMPERR_ABORT;
        }
        return 1;
    }

    // Sends pdu (which the library then owns) on a blocking session and waits
    // for its outcome, as snmp_sess_synch_response does, but in slices of at
    // most kWaitSliceUs with the wait hook between them. Only this session's
    // socket is read: asynchronous answers wait for the pump.
    static int waitForResponse(void* sessp, netsnmp_pdu* pdu, netsnmp_pdu** response) {
        *response = nullptr;
        netsnmp_session* ss = snmp_sess_session(sessp);
        SyncState state;
        snmp_callback savedCallback = ss->callback;
        void* savedMagic = ss->callback_magic;
        ss->callback = &syncInput;
        ss->callback_magic = &state;
        if ((state.reqid = snmp_sess_send(sessp, pdu)) == 0) {
            snmp_free_pdu(pdu);
            state.status = STAT_ERROR;
        } else {
            state.waiting = true;
        }
        VtBlockingWaitHook hook = state.waiting ? g_waitHook : nullptr;
        struct Phases {
            VtBlockingWaitHook hook;
            explicit Phases(VtBlockingWaitHook h) : hook(h) {
                if (hook) hook(VtWaitPhase::Begin);
            }
            ~Phases() {
                if (hook) hook(VtWaitPhase::End);
            }
        } phases(hook);
        while (state.waiting) {
            int numfds = 0;
            int block = NETSNMP_SNMPBLOCK;
            fd_set fds;
            FD_ZERO(&fds);
            timeval tv{};
            snmp_sess_select_info_flags(sessp, &numfds, &fds, &tv, &block, NETSNMP_SELECT_NOALARMS);
            if (block == 1 || tv.tv_sec > 0 || tv.tv_usec > kWaitSliceUs) tv = timeval{0, kWaitSliceUs};
            int count = select(numfds, &fds, nullptr, nullptr, &tv);
            if (count > 0) {
                snmp_sess_read(sessp, &fds);
            } else if (count == 0) {
                snmp_sess_timeout(sessp);  // acts only on tries whose time is up
            } else if (errno != EINTR) {
                snmp_set_detail(strerror(errno));
                state.status = STAT_ERROR;
                state.waiting = false;
            }
            if (state.waiting && hook) hook(VtWaitPhase::Waiting);
        }
        ss->callback = savedCallback;
        ss->callback_magic = savedMagic;
        *response = state.pdu;
        return state.status;
    }

    static int outcomeOf(int status, netsnmp_pdu* response, void* sessp) {
        if (status == STAT_TIMEOUT) return -5;
        if (status == STAT_SUCCESS && response) {
            if (response->command == SNMP_MSG_REPORT) return VtOutcomeFromNetSnmp(snmpv3_get_report_type(response));
            return static_cast<int>(response->errstat);
        }
        netsnmp_session* s = sessp ? snmp_sess_session(sessp) : nullptr;
        int err = s ? s->s_snmp_errno : SNMPERR_GENERR;
        if (err == SNMPERR_TIMEOUT) return -5;
        return VtOutcomeFromNetSnmp(err ? err : SNMPERR_GENERR);
    }

    struct Async : VtAsyncRecord {
        VtSNMPRequest* request = nullptr;
        std::shared_ptr<bool> alive;
        VtSNMPCompletion completion;
        bool processValues = false;
        std::string address;
        uint16_t port = 0;
        uint64_t id = 0;
        void* sessp = nullptr;
        // The request's PDU while its SNMPv3 engine discovery probe is out.
        netsnmp_pdu* held = nullptr;
        int32_t timeout = 0;
        int32_t retries = 0;

        ~Async() override {
            if (held) snmp_free_pdu(held);
        }
        void sessionClosed() override {
            if (*alive) --request->Pending;
            delete this;
        }
        void* magic() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(id)); }

        // Sends pdu (which the library then owns) with the request's time-out
        // and retries; returns 0 or the failure in SNMP++ numbering.
        int send(netsnmp_pdu* pdu) {
            netsnmp_session* s = snmp_sess_session(sessp);
            s->timeout = VtNetSnmpTimeout(timeout);
            s->retries = retries;
            if (snmp_sess_async_send(sessp, pdu, &Impl::callback, magic())) return 0;
            return VtOutcomeFromNetSnmp(s->s_snmp_errno ? s->s_snmp_errno : SNMPERR_BAD_SENDTO);
        }
    };

    // Net-SNMP's callback only queues the outcome; the pump delivers it. The
    // first final outcome of a request counts: the library reports some
    // answers twice (a report as a security error, then as a message).
    static int callback(int op, netsnmp_session*, int, netsnmp_pdu* pdu, void* magic) {
        if (op == NETSNMP_CALLBACK_OP_RESEND) return 1;
        uint64_t id = reinterpret_cast<uintptr_t>(magic);
        if (!VtPoolFind(id)) return 1;
        for (const auto& d : g_deferred)
            if (d.id == id) return 1;
        g_deferred.push_back({op, id, pdu ? snmp_clone_pdu(pdu) : nullptr});
        return 1;
    }

    static int outcomeOfCallback(int op, const netsnmp_pdu* pdu) {
        if (op == NETSNMP_CALLBACK_OP_TIMED_OUT) return -5;
        if (op == NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE && pdu)
            return pdu->command == SNMP_MSG_REPORT ? VtOutcomeFromNetSnmp(snmpv3_get_report_type(const_cast<netsnmp_pdu*>(pdu)))
                                                   : static_cast<int>(pdu->errstat);
        if (op == NETSNMP_CALLBACK_OP_SEC_ERROR && pdu)
            return VtOutcomeFromNetSnmp(snmpv3_get_report_type(const_cast<netsnmp_pdu*>(pdu)));
        return -22;  // send failed
    }

    // A completion raised: reported through the request's OnResult (when the
    // request still exists), and the pump goes on.
    static void completionRaised(const std::shared_ptr<bool>& alive, VtSNMPRequest& r, int code,
                                 const std::string& message) {
        ksr::trace("snmp completion raised %d: %s", code, message.c_str());
        if (!*alive) return;
        try {
            r.ReportError(code, message);
        } catch (...) {
            ksr::trace("snmp result report raised as well");
        }
    }

    static void deliver(int op, netsnmp_pdu* pdu, uint64_t id) {
        auto* rec = static_cast<Async*>(VtPoolFind(id));
        if (!rec) return;  // its request or session is gone
        int outcome = outcomeOfCallback(op, pdu);
        if (rec->held) {
            // The discovery probe was answered (by a report, which the
            // library passes as a message or as a security error) or timed
            // out: with the agent's engine known, the request itself goes out
            // now, under a new id (late outcomes of the probe find nothing).
            netsnmp_pdu* held = rec->held;
            rec->held = nullptr;
            bool answered = op == NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE || op == NETSNMP_CALLBACK_OP_SEC_ERROR;
            if (*rec->alive && answered && VtEngineKnown(rec->sessp)) {
                VtPoolUntrack(id);
                id = rec->id = VtPoolTrack(rec);
                outcome = rec->send(held);
                if (outcome == 0) return;
                snmp_free_pdu(held);
                op = NETSNMP_CALLBACK_OP_SEND_FAILED;
                pdu = nullptr;
            } else {
                snmp_free_pdu(held);
                ksr::trace("snmp engine discovery at %s:%u failed -> %d", rec->address.c_str(), rec->port, outcome);
            }
        }
        VtPoolUntrack(id);
        std::unique_ptr<Async> owned(rec);
        if (!*rec->alive) return;
        VtSNMPRequest& r = *rec->request;

        VtSNMPError result;
        auto m = VtMapOutcome(outcome);
        result.Code = m.first;
        result.Message = m.second;
        result.ErrorIndex = (pdu && op == NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE) ? static_cast<int32_t>(pdu->errindex) : 0;
        result.AgentAddress = rec->address;
        result.AgentPort = rec->port;
        result.Last = true;
        bool table = r.VarList.IsTable();
        bool received = op == NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE && pdu && pdu->command != SNMP_MSG_REPORT;
        try {
            if (received && ((result.Code == 0 && rec->processValues) || (result.Code == -102 && table))) {
                bool ok = true, reported = false;
                int code = result.Code;
                bool row = processVarbinds(r, code, pdu->variables, true, &result, ok, reported);
                if (code == 0) result.Last = !(table && row);
            }
        } catch (const VtException& e) {
            result.Code = e.code();
            result.Message = e.what();
            result.Last = true;
        }
        ksr::trace("snmp async answer -> %d", result.Code);
        // Pending drops before the completion runs: a completion that ends
        // its request's owner must not wait out the destructor's bound for
        // its own answer.
        auto completion = std::move(rec->completion);
        std::shared_ptr<bool> alive = rec->alive;
        --r.Pending;
        if (!completion) return;
        try {
            completion(result, r.VarList);
        } catch (const VtException& e) {
            completionRaised(alive, r, e.code(), e.what());
        } catch (const std::exception& e) {
            completionRaised(alive, r, -528, e.what());
        } catch (...) {
            completionRaised(alive, r, -528, VtCodeText(-528));
        }
    }

    static void sendAsync(VtSNMPRequest& r, Step step, VtSNMPCompletion completion) {
        checkList(r, step);
        VtTargetParams p = target(r, step == Step::Write);
        const char* what = stepName(step, r.VarList.IsTable());
        std::string traced;
        netsnmp_pdu* pdu = buildPdu(r, step, traced);
        int outcome = kInvalidOid;
        void* sessp = pdu ? VtPoolSession(p, true, outcome) : nullptr;
        if (sessp) {
            auto rec = std::make_unique<Async>();
            rec->request = &r;
            rec->alive = r.alive_;
            rec->completion = std::move(completion);
            rec->processValues = step != Step::Write;
            rec->address = p.address;
            rec->port = p.port;
            rec->sessionKey = p.key(true);
            rec->sessp = sessp;
            rec->timeout = r.Timeout;
            rec->retries = r.Retries;
            netsnmp_pdu* first = pdu;
            if (!VtEngineKnown(sessp)) {
                // SNMPv3 agent not discovered yet: probe first, without
                // waiting; the pump sends the request once the engine is
                // known. A silent agent times the probe out after the
                // request's own time-out and retries.
                first = probePdu();
                rec->held = pdu;
            }
            rec->id = VtPoolTrack(rec.get());
            ksr::trace("snmp async %s%s%s", what, traced.c_str(), rec->held ? " (discovering the engine first)" : "");
            outcome = first ? rec->send(first) : -2;
            if (outcome == 0) {
                ++r.Pending;
                rec.release();
                return;
            }
            VtPoolUntrack(rec->id);
            if (first != pdu && first) snmp_free_pdu(first);
            rec->held = nullptr;
        }
        if (pdu) snmp_free_pdu(pdu);
        // The send failed at once: reported now, not counted as pending.
        auto m = VtMapOutcome(outcome);
        ksr::trace("snmp async %s failed -> %d", what, m.first);
        r.ReportError(m.first, m.second);
    }

    // Sends one blocking PDU; returns the mapped code and the response (owned by the caller).
    static int sendBlocking(VtSNMPRequest& r, Step step, netsnmp_pdu*& response) {
        response = nullptr;
        checkList(r, step);
        VtTargetParams p = target(r, step == Step::Write);
        std::string traced;
        netsnmp_pdu* pdu = buildPdu(r, step, traced);
        int outcome = kInvalidOid;
        void* sessp = pdu ? VtPoolSession(p, false, outcome) : nullptr;
        const char* what = stepName(step, r.VarList.IsTable());
        if (sessp) {
            netsnmp_session* s = snmp_sess_session(sessp);
            s->timeout = VtNetSnmpTimeout(r.Timeout);
            s->retries = r.Retries;
            ksr::trace("snmp %s%s: waiting, %ld ms per try, %d retries", what, traced.c_str(), s->timeout / 1000,
                       s->retries);
            if (!VtEngineKnown(sessp)) {
                // SNMPv3 agent not discovered yet: probe it first, waiting
                // as for the request itself. The next send tries afresh.
                netsnmp_pdu* probe = probePdu();
                netsnmp_pdu* answer = nullptr;
                if (probe) waitForResponse(sessp, probe, &answer);
                if (answer) snmp_free_pdu(answer);
                if (!VtEngineKnown(sessp)) {
                    ksr::trace("snmp engine discovery at %s failed", p.peer.c_str());
                    snmp_free_pdu(pdu);
                    VtPoolDiscard(p, false);
                    pdu = nullptr;
                    sessp = nullptr;
                    outcome = -5;
                }
            }
        }
        if (sessp) {
            int status = waitForResponse(sessp, pdu, &response);
            outcome = outcomeOf(status, response, sessp);
            if (status != STAT_SUCCESS && outcome != -5) VtPoolDiscard(p, false);
            if (response && response->command == SNMP_MSG_REPORT) {
                snmp_free_pdu(response);
                response = nullptr;
            }
        } else if (pdu) {
            snmp_free_pdu(pdu);
        }
        int code = VtMapOutcome(outcome).first;
        ksr::trace("snmp %s%s -> %d", what, traced.c_str(), code);
        return code;
    }
};

VtSNMPRequest::VtSNMPRequest()
    : Timeout(VtSNMPDefaultTimeout),
      Device(VtSNMPDevice),
      Scope(VtSNMPScope),
      Security(VtSNMPSecurity),
      alive_(std::make_shared<bool>(true)) {}

VtSNMPRequest::~VtSNMPRequest() {
    Enabled = false;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(6000);
    while (Pending > 0 && std::chrono::steady_clock::now() < until) VtProcessEvents();
    *alive_ = false;  // answers still out are dropped when they arrive
}

void VtSNMPRequest::ReportError(int32_t code, const std::string& message) {
    ++ErrorCount;
    if (!OnResult) return;
    VtSNMPError e;
    e.Code = code;
    e.Message = message;
    e.Number = static_cast<int64_t>(ErrorCount);
    OnResult(&e);
}

bool VtSNMPRequest::Read(bool first, bool& ok) {
    if (!Enabled || g_stopped) {
        ok = false;
        return false;
    }
    Step step = first ? Step::FirstRead : Step::ContinueWalk;
    netsnmp_pdu* response = nullptr;
    int code = Impl::sendBlocking(*this, step, response);
    std::unique_ptr<netsnmp_pdu, void (*)(netsnmp_pdu*)> guard(response, &snmp_free_pdu);
    bool table = VarList.IsTable();
    bool reported = false;
    if (code != 0 && !(code == -102 && table)) {
        ok = false;
        ReportError(code, codeText(code));
        reported = true;
    }
    return Impl::processVarbinds(*this, code, response ? response->variables : nullptr, false, nullptr, ok,
                                 reported);
}

void VtSNMPRequest::Write(bool& ok) {
    if (!Enabled || g_stopped) {
        ok = false;
        return;
    }
    netsnmp_pdu* response = nullptr;
    int code = Impl::sendBlocking(*this, Step::Write, response);
    if (response) snmp_free_pdu(response);
    if (code != 0) {
        ok = false;
        ReportError(code, codeText(code));
    }
}

void VtSNMPRequest::ReadAsync(VtSNMPCompletionFn fn, void* arg, bool first) {
    ReadAsync(fn ? VtSNMPCompletion([fn, arg](VtSNMPError& e, VtSNMPVarList& l) { fn(arg, &e, &l); })
                 : VtSNMPCompletion(),
              first);
}

void VtSNMPRequest::ReadAsync(VtSNMPCompletion completion, bool first) {
    if (!Enabled || g_stopped) return;
    Impl::sendAsync(*this, first ? Step::FirstRead : Step::ContinueWalk, std::move(completion));
}

void VtSNMPRequest::WriteAsync(VtSNMPCompletionFn fn, void* arg) {
    WriteAsync(fn ? VtSNMPCompletion([fn, arg](VtSNMPError& e, VtSNMPVarList& l) { fn(arg, &e, &l); })
                  : VtSNMPCompletion());
}

void VtSNMPRequest::WriteAsync(VtSNMPCompletion completion) {
    if (!Enabled || g_stopped) return;
    Impl::sendAsync(*this, Step::Write, std::move(completion));
}

std::string VtSNMPRequest::KeyFromSuffix(int k, const std::string& suffix) {
    if (suffix.empty()) VtRaise(-514);
    size_t dot = suffix.find('.');
    std::string part = suffix.substr(0, dot);
    VtSNMPVarItem& key = VarList[k];
    std::string text = VtIntegerKeyToText(static_cast<uint32_t>(std::strtoul(part.c_str(), nullptr, 10)));
    key.Value = key.OptionList ? key.OptionList->LabelOf(text) : text;
    return dot == std::string::npos ? std::string() : suffix.substr(dot + 1);
}

std::string VtSNMPRequest::KeyToOidText(int k) {
    return VarList.KeyOidText(k);
}

bool VtSNMPRequest::EndOfColumn(int i, const std::string& responseOid) {
    // Beyond the column, or no progress: an answer that is not past the
    // previous one (a repeat, or an agent going backwards or in a cycle)
    // would make the walk go on for ever.
    const VtSNMPVarItem& item = VarList[i];
    return !startsWithOid(responseOid, item.Oid) ||
           (!item.InstanceOid.empty() && !oidAfter(responseOid, item.InstanceOid));
}

void VtRunDeferredCompletions() {
    std::vector<DeferredCompletion> due;
    due.swap(g_deferred);
    for (auto& d : due) {
        VtSNMPRequest::Impl::deliver(d.op, d.pdu, d.id);
        if (d.pdu) snmp_free_pdu(d.pdu);
    }
}
