/*
 * Carries one request over a local socket, from a second start to the listening copy. listen()
 * serves the path from this copy. requestShow() is a blocking client that sends the request line
 * and waits for the acknowledgement line. Each accepted connection answers at most one request and
 * is then closed.
 */
#include "RunningCopyChannel.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

const QByteArray showRequest("show\n");
const QByteArray acknowledgement("shown\n");

} // namespace

RunningCopyChannel::RunningCopyChannel(QString path, QObject *parent)
    : QObject(parent)
    , m_path(std::move(path))
{
}

RunningCopyChannel::~RunningCopyChannel() = default;

QString RunningCopyChannel::defaultPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Without a runtime folder the socket goes in the temporary folder.
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("purrview.socket"));
}

bool RunningCopyChannel::listen()
{
    // A second call makes no new server; it reports whether the first one listens.
    if (m_server)
        return m_server->isListening();
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Clears a socket file left at the path, which would otherwise make listen() fail.
    QLocalServer::removeServer(m_path);
    connect(m_server, &QLocalServer::newConnection, this, &RunningCopyChannel::onNewConnection);
    return m_server->listen(m_path);
}

bool RunningCopyChannel::requestShow(const QString &path, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    // Each wait below has its own `timeoutMs`, so the whole exchange can take longer than one
    // timeout.
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(showRequest);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // Reads until a whole line has come, since the answer can arrive in pieces.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine() == acknowledgement;
}

void RunningCopyChannel::onNewConnection()
{
    // Takes every pending connection, since one signal can stand for several.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A peer that says more than the request without ending its line is not one of us.
            if (!socket->canReadLine() && socket->bytesAvailable() <= showRequest.size())
                return;
            // The read is capped near the request's length, so a longer line compares unequal and
            // is refused.
            if (socket->readLine(showRequest.size() + 1) == showRequest) {
                Q_EMIT showRequested();
                socket->write(acknowledgement);
                socket->flush();
            }
            // Every connection is closed after its first line, answered or not; the socket then
            // deletes itself.
            socket->disconnectFromServer();
        });
    }
}
