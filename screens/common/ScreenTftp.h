#pragma once
// What the screens that move files by TFTP share: their own TFTP server,
// started when the screen opens (or the program ends with "TFTP Service Init
// Error:") with the display of its transfers' progress, the choice of the PC
// address that the device is told to contact, and the split of a chosen
// file's path into the folder the server serves and the name the device asks
// for.
//
// The device's target and transfer command are the arrays of TftpArrays.h.

#include "LocalAddresses.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QObject;
class QWidget;
class TransferWatch;
class VtTFTPServer;
struct VtTFTPStatus;

namespace ScreenTftp {

// The screen's server, a child of `owner`: limits set (time-out in units of
// 10 ms, sends of a data block at most), listening on the TFTP port (69, or
// KSR4710_TFTP_PORT) with `folder` (empty: none). Its progress callback only
// feeds the transfer bar (TransferBar.h): the bar shows in the wait dialog or
// busy note shown at the moment, else in `owner`'s status bar, while the
// device fetches or sends a file. The screens' flows follow the device's
// answers, not the server.
//
// When it cannot listen (the port is taken, no network): the plain message
// "TFTP Service Init Error:" followed by the error's text, then endProgram(),
// and null. The screen then builds nothing further; its modal loop ends as
// soon as it starts. The screen stops the server when it closes (deleting it
// does: it waits up to 10 s for transfers under way).
VtTFTPServer* startServer(QObject* owner, int timeOut, int retries, const QString& folder = {});

// The watch of a screen's server (its progress callback feeds it).
TransferWatch* watchOf(VtTFTPServer* server);

// Hands every status report of the server's sessions to `follow` as well
// (a screen that looks at its transfers itself); empty: none. Takes effect
// for sessions already running too.
void followTransfers(VtTFTPServer* server, std::function<void(const VtTFTPStatus&)> follow);

// Ends the program after a failure it cannot go on from: every event loop is
// left (a screen's modal loop first, then the main loop), so that main()
// closes the session and returns exit code 1.
void endProgram();

// What endProgram does, replaceable so that a test sees the end without
// leaving; returns the one replaced. An empty function restores the default.
using ProgramEnd = std::function<void()>;
ProgramEnd replaceProgramEnd(ProgramEnd end);

// Address the screens' servers bind to: "0.0.0.0" (every interface, the
// default: the device must reach it), or "127.0.0.1" in tests.
void setBindAddress(const std::string& address);

// The PC address to announce to the device, from `interfaces`: the first
// interface on the device's network (the main window's address and mask
// holders); otherwise, after a discovery of the PC's addresses, the first
// local address in the same /24 as the device's system address; otherwise
// none.
std::optional<QString> serverAddress(const std::vector<ksr::InterfaceAddress>& interfaces);

// The server address choice as screens run it on their hidden server-address
// box: the box gets the address (trimmed), or is left empty; true when an
// address was found.
bool chooseServerAddress(QLineEdit* box);

// The checks before a file is sent to the device (configuration file, MAC
// ACL file), in order, each failure a box captioned "Warning": a path at all
// ("Empty file is not accepted."), naming an existing file whose path,
// upper-cased, holds `extension` (".DCF"; "File format error! Please try
// again!"). False after the first failure.
bool checkFileToSend(QWidget* form, const QString& path, const QString& extension);

// The name the device is to write a file under: `name`, with `extension`
// (".dcf") appended unless its upper-cased form holds the extension already.
QString withExtension(const QString& name, const QString& extension);

// A path split at its last "/" (or "\", for paths typed the Windows way):
// the folder keeps the separator, so "/fw.bin" serves from "/".
struct PathParts {
    QString folder;  // "/home/ap/" of "/home/ap/fw.bin"
    QString name;    // "fw.bin"
};
// None when the path holds no separator ("The file path is error.").
std::optional<PathParts> splitPath(const QString& path);

}  // namespace ScreenTftp
