/*
 * Defines the tftpcommand option list and the two scalar lists written for a transfer: first the
 * server address and remote file name, then the command.
 */
#include "TftpArrays.h"

namespace {
// The final {0, nullptr} pair marks the end of the table.
const VtOptionPair kTftpCommand[] = {{2, "Get"}, {3, "Put"}, {4, "Nothing"}, {5, "putacl"}, {0, nullptr}};
}  // namespace

const VtOptionList TftpOptCommand(kTftpCommand);

const VtSNMPVariable TftpTargetVars[] = {
    {VT_DEVICE_ROOT ".4.3.2.1", "tftpServerIPAddress", VT_SYNTAX_IPADDRESS, VT_ACCESS_READWRITE, nullptr},
    {VT_DEVICE_ROOT ".4.3.2.2", "tftpRemoteFileName", VT_SYNTAX_DISPLAYSTR, VT_ACCESS_READWRITE, nullptr},
    {nullptr, nullptr, 0, 0, nullptr},
};

const VtSNMPVariable TftpCommandVars[] = {
    {VT_DEVICE_ROOT ".4.3.2.4", "tftpcommand", VT_SYNTAX_INTEGER, VT_ACCESS_READWRITE, &TftpOptCommand},
    {nullptr, nullptr, 0, 0, nullptr},
};
