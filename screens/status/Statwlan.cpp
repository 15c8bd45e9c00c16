/*
 * Describes the WLAN statistics screen as data for CounterForm: the wireless interface's eleven
 * read-only counters, its writable clear variable, the boxes, and the captions, messages and a
 * longer clear time-out. The constructor gives StatWLANScreen to CounterForm and then copies the
 * edits it built into the eleven named members by position.
 */
#include "Statwlan.h"

#include "VtCatalogue.h"

namespace {

// The clear variable writes 1 for "clear" and 0 for "nothing".
const VtOptionPair StatWLANClearTable[] = {{0, "nothing"}, {1, "clear"}, {0, nullptr}};
const VtOptionList StatWLANOptClear(StatWLANClearTable);

// Fixed lists: the wireless interface's counter row, instance 1.
const VtSNMPVariable StatWLANCounterVars[] = {
    {VT_DEVICE_ROOT ".5.2.2.1.1.1.19.1", "dot11TransmittedPacketCount", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY,
     nullptr},
    {VT_DEVICE_ROOT ".5.2.2.1.1.1.20.1", "dot11TransmittedBytesCount", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY,
     nullptr},
    {VT_DEVICE_ROOT ".5.2.2.1.1.1.21.1", "dot11TransmittedDroppedPacketCount", VT_SYNTAX_INTEGER,
     VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".5.2.2.1.1.1.22.1", "dot11TransmittedRetryCount", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY,
     nullptr},
    {VT_DEVICE_ROOT ".5.2.2.1.1.1.23.1", "dot11ReceivedPacketCount", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".5.2.2.1.1.1.24.1", "dot11ReceivedBytesCount", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".5.2.2.1.1.1.25.1", "dot11ReceivedDroppedPacketCount", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY,
     nullptr},
    {VT_DEVICE_ROOT ".5.2.2.1.1.1.26.1", "dot11ReceivedCRCCount", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".5.2.2.1.1.1.27.1", "dot11ReceivedDecryptionErrorCount", VT_SYNTAX_INTEGER,
     VT_ACCESS_READONLY, nullptr},
    {VT_DEVICE_ROOT ".5.2.2.1.1.1.28.1", "dot11ReceivedMICErrorCount", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY,
     nullptr},
    {VT_DEVICE_ROOT ".5.2.2.1.1.1.29.1", "dot11ReceivedPHYErrorCount", VT_SYNTAX_INTEGER, VT_ACCESS_READONLY,
     nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};
// The clear variable is column 30 of the same row instance 1, right after the last counter column,
// 29.
const VtSNMPVariable StatWLANClearVars[] = {
    {VT_DEVICE_ROOT ".5.2.2.1.1.1.30.1", "dot11Clear", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &StatWLANOptClear},
    {nullptr, nullptr, 0, 0, nullptr},
};

// Four transmit boxes (flag false) come first, then seven receive boxes (flag true). Each box
// stands in the same position as the counter its label names in StatWLANCounterVars.
const CounterBox StatWLANBoxes[] = {
    {"Transmitted Packet Count", "Ed_TranPCount", false},
    {"Trasmitted Bytes Count", "Edt_TransBCount", false},
    {"Dropped Packet Count", "Edt_DropPCount", false},
    {"Transmition Retry Count", "Ed_TranReCount", false},
    {"Received Packet Count ", "Edt_RecPacCount", true},
    {"Received Bytes Count ", "Edt_RecByCount", true},
    {"Dropped Packet Count", "Edt_DropPacCount", true},
    {"Received CRC Count", "Edt_RecCRCCount", true},
    {"Received Decryption Error Count", "Edt_RecDecErrCount", true},
    {"Received MIC Error Count", "Edt_RecMICErrCount", true},
    {"Received PHY Error Count", "Edt_RecPHYErrCount", true},
    {nullptr, nullptr, false},
};

// Compared with StaticScreen, the third field is false and the clear time-out is ten times as
// long. The null message slot also differs: StaticScreen's null slot holds "Wlan Info Refresh..."
// here, while the slot StaticScreen fills with its clearing text is null here.
const CounterScreenData StatWLANScreen = {
    "FM_StatWLAN",
    "Status \\ Stats \\ WLAN ",
    false,
    "Transmitted Count ",
    "Received Count",
    StatWLANBoxes,
    StatWLANCounterVars,
    StatWLANClearVars,
    10000,  // clear: 100 s per try
    "Wlan Info Get OK!",
    "Wlan Info Get Error!",
    "Wlan Info Refresh...",
    "Refresh Wlan Info OK!",
    "Refresh Wlan Info Error!",
    nullptr,
    "Clear Wlan Info OK!",
};

}  // namespace

TFM_StatWLAN::TFM_StatWLAN(QWidget* owner) : CounterForm(StatWLANScreen, owner)
{
    // Members are filled by position, so named must follow the order of Counters(), which may hold
    // no more than these eleven edits.
    VtEdit** const named[] = {&Ed_TranPCount,   &Edt_TransBCount,  &Edt_DropPCount,     &Ed_TranReCount,
                              &Edt_RecPacCount, &Edt_RecByCount,   &Edt_DropPacCount,   &Edt_RecCRCCount,
                              &Edt_RecDecErrCount, &Edt_RecMICErrCount, &Edt_RecPHYErrCount};
    for (size_t i = 0; i < Counters().size(); ++i)
        *named[i] = Counters()[i];
}
