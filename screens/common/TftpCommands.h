#pragma once
// The device's side of a file transfer, as the screens that move files run it
// (firmware and SSL, configuration file, MAC ACL): three requests over the
// screen's hidden holders, and the steps every transfer starts with.
//
//   target            tftpServerIPAddress, tftpRemoteFileName; blocking
//   transfer command  tftpcommand: "Get" (the device fetches the file from
//                     the PC's server), "Put", "putacl" (it sends one)
//   upgrade command   tftpUpgradeSettingCommand: what the device does with a
//                     fetched file ("Firmwareupdate", "Configsave", ...), or
//                     "Reboot"
//
// The two commands are asynchronous; the device answers them when it has done
// the work. Each answer reaches the screen once: OnTransferAnswer (the
// screen's step A) and OnUpgradeAnswer (step B) get the result record, Code 0
// for success, otherwise a refusal, a time-out, a send that failed at once or
// an error of the binding layer, with its text in Message. Answers run from
// the event loop, never inside the SNMP event pump nor inside the send: a
// step may show a wait dialog that follows the device (the main window's poll
// keeps running), and the next answer may come while it waits.
//
// A transfer, as a screen's button starts it:
//
//   const std::optional<QString> name = Commands->serve(Server, path);
//   if (!name) return;                      // no PC address, or no folder
//   VtSNMPError failure;
//   if (!Commands->writeTarget(*name, failure)) { ...failure...; return; }
//   Commands->sendTransfer("Get");          // the answer comes to step A
//
// and step A, say, sends Commands->sendUpgrade("Firmwareupdate"), whose
// answer comes to step B. The screen destroys this object first when it
// closes (the answers then find nothing), then its TFTP server.

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QWidget;
class VtEdit;
class VtSNMPRequest2Edits;
class VtTFTPServer;
struct VtSNMPError;

class TftpCommands : public QObject {
    Q_OBJECT

public:
    // The screen's hidden holders the requests are bound to.
    struct Holders {
        VtEdit* serverAddress;       // the PC address told to the device (Ed_TfpSrv)
        VtEdit* remoteFile;          // the bare file name told to the device
        QComboBox* transferCommand;  // CB_TfpCom: "Get", "Put", "Nothing", "putacl"
        QComboBox* upgradeCommand;   // CB_UpgCom: "Firmwareupdate" .. "getacl"
    };
    // Time-outs of the three requests, in hundredths of a second.
    struct Timeouts {
        int target;
        int transfer;
        int upgrade;
    };

    using Answer = std::function<void(VtSNMPError& result)>;

    // Builds the three requests over the screen's holders (the screen is their
    // owner for message boxes; this object frees them). A bad binding raises
    // VtException, which the screen shows where it shows its results.
    TftpCommands(QWidget* screen, const Holders& holders, const Timeouts& timeouts);
    ~TftpCommands() override;

    // As a screen builds them when it opens: the requests with the screen's
    // steps A and B, the transfer command writing its result-log lines to
    // `transferLog`. Null when building failed; `failed` then gets the
    // error's text (for the screen's status bar).
    static TftpCommands* build(QWidget* screen, const Holders& holders, const Timeouts& timeouts,
                               Answer transferAnswer, Answer upgradeAnswer, QObject* transferLog,
                               const std::function<void(const QString&)>& failed);

    VtSNMPRequest2Edits* Target;
    VtSNMPRequest2Edits* TransferCommand;
    VtSNMPRequest2Edits* UpgradeCommand;

    Answer OnTransferAnswer;  // step A
    Answer OnUpgradeAnswer;   // step B

    // Prepares the PC's side of a transfer of `path`: the server address
    // choice into the server-address holder (emptied first); the path split at
    // its last separator; the server's folder set to the path's folder (the
    // server keeps listening where it is); the address trimmed. Returns the
    // bare file name (empty for a path that ends in a separator). None, with
    // nothing written: no PC address on the device's network (silently), or a
    // path without any separator ("The file path is error.", caption
    // "Warning").
    std::optional<QString> serve(VtTFTPServer* server, const QString& path);

    // Puts `name` into the remote-file holder and writes the target (blocking).
    // False when the device did not take it; `failure` then holds the result.
    bool writeTarget(const QString& name, VtSNMPError& failure);

    // Sets the command's holder to the option `command` and writes it. Every
    // failure, also one before anything was sent, goes to that command's
    // answer; false when nothing is pending (the failure is on its way).
    bool sendTransfer(const QString& command);
    bool sendUpgrade(const QString& command);

private:
    bool send(VtSNMPRequest2Edits* request, QComboBox* holder, const QString& command, const Answer& answer);
    VtSNMPRequest2Edits* newCommand(QWidget* screen, const Answer& answer);
    void deliver(const Answer& answer, VtSNMPRequest2Edits* request, const VtSNMPError& result);

    Holders holders_;
    VtSNMPError* targetResult_ = nullptr;  // the record writeTarget fills, while it runs
};
