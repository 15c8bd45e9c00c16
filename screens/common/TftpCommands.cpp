#include "TftpCommands.h"

#include "Dialogs.h"
#include "MainArrays.h"
#include "ScreenTftp.h"
#include "TftpArrays.h"
#include "VtEdit.h"
#include "VtListView.h"  // completes the type VtSNMPRequest2Edits.h names
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"
#include "VtTFTPServer.h"

#include <QComboBox>
#include <QTimer>

#include <exception>

TftpCommands::TftpCommands(QWidget* screen, const Holders& holders, const Timeouts& timeouts)
    : QObject(screen), holders_(holders)
{
    Target = new VtSNMPRequest2Edits(screen);
    Target->setParent(this);
    Target->Request.VarList = VtSNMPVarList(TftpTargetVars, SVT_SV);
    Target->Asynchronous = false;
    Target->Request.Timeout = timeouts.target;
    Target->Request.OnResult = [this](VtSNMPError* result) {
        if (result->Code != 0 && targetResult_)
            *targetResult_ = *result;
    };

    // Each answer once: a success from the result report; a failure from the
    // completion, or from the result report when the send failed at once.
    TransferCommand = newCommand(screen, OnTransferAnswer);
    TransferCommand->Request.Timeout = timeouts.transfer;
    UpgradeCommand = newCommand(screen, OnUpgradeAnswer);
    UpgradeCommand->Request.Timeout = timeouts.upgrade;

    Target->BindFormatted(0, QStringLiteral("%s"), holders.serverAddress);
    Target->BindFormatted(1, QStringLiteral("%s"), holders.remoteFile);
    TransferCommand->Request.VarList = VtSNMPVarList(TftpCommandVars, SVT_SV);
    TransferCommand->BindComboBox(0, holders.transferCommand);
    UpgradeCommand->Request.VarList = VtSNMPVarList(MainUpgradeCommandVars, SVT_SV);
    UpgradeCommand->BindComboBox(0, holders.upgradeCommand);
}

TftpCommands* TftpCommands::build(QWidget* screen, const Holders& holders, const Timeouts& timeouts,
                                  Answer transferAnswer, Answer upgradeAnswer, QObject* transferLog,
                                  const std::function<void(const QString&)>& failed)
{
    TftpCommands* commands = nullptr;
    try {
        commands = new TftpCommands(screen, holders, timeouts);
        commands->OnTransferAnswer = std::move(transferAnswer);
        commands->OnUpgradeAnswer = std::move(upgradeAnswer);
        commands->TransferCommand->SetLogTarget(transferLog);
    } catch (const std::exception& e) {
        delete commands;
        failed(QString::fromStdString(e.what()));
        return nullptr;
    }
    return commands;
}

VtSNMPRequest2Edits* TftpCommands::newCommand(QWidget* screen, const Answer& answer)
{
    auto* request = new VtSNMPRequest2Edits(screen);
    request->setParent(this);
    request->Asynchronous = true;
    request->Request.OnResult = [this, request, &answer](VtSNMPError* result) { deliver(answer, request, *result); };
    request->OnSaveDone = [this, request, &answer](VtSNMPRequest2Controls*, VtSNMPError& result) {
        if (result.Code != 0)
            deliver(answer, request, result);
    };
    return request;
}

void TftpCommands::deliver(const Answer& answer, VtSNMPRequest2Edits* request, const VtSNMPError& result)
{
    // Never from inside the SNMP pump or a send: a step may wait for the
    // device (the wait dialog follows the main window's lamp, whose poll
    // needs the pump), and answers may arrive while it waits. `answer` is one
    // of this object's members, read when the call runs; nothing runs once
    // this object is gone.
    QTimer::singleShot(0, this, [&answer, request, result] {
        if (!answer)
            return;
        VtSNMPError record = result;
        try {
            answer(record);
        } catch (const std::exception& e) {
            VtWriteResultLog(request->LogTarget.data(), 1, e.what());
        }
    });
}

TftpCommands::~TftpCommands()
{
    // The requests go with this object; answers still on their way find
    // nothing to call.
    OnTransferAnswer = nullptr;
    OnUpgradeAnswer = nullptr;
    for (VtSNMPRequest2Edits* request : {Target, TransferCommand, UpgradeCommand}) {
        request->Request.OnResult = nullptr;
        request->OnSaveDone = nullptr;
    }
}

std::optional<QString> TftpCommands::serve(VtTFTPServer* server, const QString& path)
{
    holders_.serverAddress->clear();
    if (!ScreenTftp::chooseServerAddress(holders_.serverAddress))
        return std::nullopt;
    const std::optional<ScreenTftp::PathParts> parts = ScreenTftp::splitPath(path);
    if (!parts) {
        Dialogs::messageBox(holders_.serverAddress->window(), QStringLiteral("The file path is error."),
                            QStringLiteral("Warning"));
        return std::nullopt;
    }
    // Already listening: only the folder changes.
    server->Listen(parts->folder.toStdString());
    holders_.serverAddress->setText(holders_.serverAddress->text().trimmed());
    return parts->name;
}

bool TftpCommands::writeTarget(const QString& name, VtSNMPError& failure)
{
    holders_.remoteFile->setText(name);
    targetResult_ = &failure;
    bool ok = false;
    try {
        ok = Target->Save(true, true);
    } catch (const std::exception& e) {
        failure = VtFailureOf(e);
    }
    targetResult_ = nullptr;
    return ok;
}

bool TftpCommands::sendTransfer(const QString& command)
{
    return send(TransferCommand, holders_.transferCommand, command, OnTransferAnswer);
}

bool TftpCommands::sendUpgrade(const QString& command)
{
    return send(UpgradeCommand, holders_.upgradeCommand, command, OnUpgradeAnswer);
}

bool TftpCommands::send(VtSNMPRequest2Edits* request, QComboBox* holder, const QString& command,
                        const Answer& answer)
{
    holder->setCurrentIndex(holder->findText(command, Qt::MatchFixedString));
    try {
        request->Save(true, true);
    } catch (const std::exception& e) {
        deliver(answer, request, VtFailureOf(e));
        return false;
    }
    // Not busy after an asynchronous Save: nothing went out, and a send that
    // failed at once has been reported already.
    return request->Busy;
}
