#pragma once
// Catalogue arrays of the device's TFTP client, shared by the screens that
// move files between the PC and the device (firmware and SSL, configuration
// file, MAC ACL). Constant data, Qt-free.
//
// A transfer is two writes: the target (where the PC's server is and which
// file), then the transfer command. What the device does with a fetched file
// is the upgrade command, tftpUpgradeSettingCommand (MainUpgradeCommandVars
// in MainArrays.h, option list MainOptUpgradeCommand).

#include "VtCatalogue.h"

// tftpcommand: 2 Get, 3 Put, 4 Nothing, 5 putacl (a drop-down bound to it
// lists them in this order: item 0 "Get", item 1 "Put", item 3 "putacl").
extern const VtOptionList TftpOptCommand;

// Scalar list: tftpServerIPAddress (the PC's address), tftpRemoteFileName
// (the bare file name the device asks the PC's server for or sends under).
extern const VtSNMPVariable TftpTargetVars[];
// Scalar list: tftpcommand.
extern const VtSNMPVariable TftpCommandVars[];
