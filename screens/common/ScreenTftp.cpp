/*
 * Runs the shared TFTP side of the screens. It starts a server per screen with a progress watch
 * and a bind address held for the whole program. It picks the PC address from the main seam's
 * device values and splits a path into the served folder and the requested name. A failure to
 * start the server calls the replaceable program end, whose default leaves every event loop with
 * exit code 1.
 */
#include "ScreenTftp.h"

#include "Dialogs.h"
#include "MainSeam.h"
#include "ScreenForm.h"
#include "ServerAddress.h"
#include "Trace.h"
#include "TransferBar.h"
#include "TransferWatch.h"
#include "VtTFTPServer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <memory>

namespace ScreenTftp {

namespace {

// Used by every server started after setBindAddress changes it.
std::string g_bindAddress = "0.0.0.0";

void leaveEveryEventLoop()
{
    // Sets the thread's quit flag too: a modal loop that has not started yet
    // (the screen's, when its opening fails) returns at once.
    QCoreApplication::exit(1);
}

ProgramEnd& programEnd()
{
    // A function-local static, so replaceProgramEnd assigns to the same object that endProgram
    // calls.
    static ProgramEnd end = leaveEveryEventLoop;
    return end;
}

}  // namespace

VtTFTPServer* startServer(QObject* owner, int timeOut, int retries, const QString& folder)
{
    // On an exception, the unique_ptr deletes the half-set-up server and its children; on success,
    // release hands it to `owner`.
    auto server = std::make_unique<VtTFTPServer>(owner);
    try {
        server->SetLimits(timeOut, retries);
        auto* watch = new TransferWatch(server.get());
        server->SetProgressCallback(watch->callback());
        new TransferDisplay(watch, qobject_cast<QWidget*>(owner));
        server->SetBindAddress(g_bindAddress);
        server->Listen(folder.toStdString());
    } catch (const std::exception& e) {
        ksr::trace("TFTP server of a screen: %s", e.what());
        Dialogs::message(qobject_cast<QWidget*>(owner),
                         QStringLiteral("TFTP Service Init Error:") + QString::fromStdString(e.what()));
        endProgram();
        return nullptr;
    }
    return server.release();
}

TransferWatch* watchOf(VtTFTPServer* server)
{
    // Finds the TransferWatch that startServer made a direct child of the server; a null server
    // gives null.
    return server ? server->findChild<TransferWatch*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void followTransfers(VtTFTPServer* server, std::function<void(const VtTFTPStatus&)> follow)
{
    if (TransferWatch* watch = watchOf(server))
        watch->Follow = std::move(follow);
}

void endProgram()
{
    programEnd()();
}

ProgramEnd replaceProgramEnd(ProgramEnd end)
{
    ProgramEnd previous = programEnd();
    programEnd() = end ? std::move(end) : ProgramEnd(leaveEveryEventLoop);
    return previous;
}

void setBindAddress(const std::string& address)
{
    g_bindAddress = address;
}

std::optional<QString> serverAddress(const std::vector<ksr::InterfaceAddress>& interfaces)
{
    MainSeam& seam = mainSeam();
    const std::optional<std::string> chosen = ksr::chooseServerAddress(
        interfaces, seam.deviceAddressText().toStdString(), seam.subnetMaskText().toStdString(),
        seam.systemAddressText().toStdString(), [&seam] {
            seam.discoverLocalAddresses();
            return seam.localAddresses();
        });
    if (!chosen)
        return std::nullopt;
    return QString::fromStdString(*chosen).trimmed();
}

bool chooseServerAddress(QLineEdit* box)
{
    const std::optional<QString> address = serverAddress(ksr::localInterfaces());
    box->setText(address.value_or(QString()));
    return address.has_value();
}

bool checkFileToSend(QWidget* form, const QString& path, const QString& extension)
{
    return ScreenForm::passChecks(form,
                                  {
                                      {path.isEmpty(), "Empty file is not accepted.", "Warning", nullptr},
                                      {!QFileInfo(path).isFile() || !path.toUpper().contains(extension.toUpper()),
                                       "File format error! Please try again!", "Warning", nullptr},
                                  },
                                  false);
}

QString withExtension(const QString& name, const QString& extension)
{
    // "backup" with ".dcf" becomes "backup.dcf", while "BACKUP.DCF" stays as it is. The extension
    // may appear anywhere in the name.
    return name.toUpper().contains(extension.toUpper()) ? name : name + extension;
}

std::optional<PathParts> splitPath(const QString& path)
{
    // lastIndexOf gives -1 when a separator is absent, so the result is negative only when neither
    // occurs. For "C:\fw\a.bin", at is 5: the folder is "C:\fw\" and the name is "a.bin". A path
    // that ends in a separator gives an empty name.
    const qsizetype at = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    if (at < 0)
        return std::nullopt;
    return PathParts{path.left(at + 1), path.mid(at + 1)};
}

}  // namespace ScreenTftp
