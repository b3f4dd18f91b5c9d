/*
 * Records HTTP requests sent over loopback and answers each one as the current mode says. Each
 * accepted socket gets its own buffer, and serve adds to it on every readyRead. A request is acted
 * on only once its headers and its Content-Length body are complete. m_answer and m_status are
 * read when a request completes, so a change affects only requests that finish afterwards.
 */
#include "LoopbackHttpServer.h"

#include <QJsonDocument>
#include <QTcpSocket>

#include <memory>

QJsonObject LoopbackHttpServer::Request::json() const
{
    return QJsonDocument::fromJson(body).object();
}

LoopbackHttpServer::LoopbackHttpServer()
{
    // With no port given, the system picks a free one, which baseUrl reports.
    m_server.listen(QHostAddress::LocalHost);
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // Shared so that the buffer lives as long as the readyRead handler, whose context is
            // the socket.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                serve(socket, buffer.get());
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString LoopbackHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void LoopbackHttpServer::answerWith(int status)
{
    m_answer = Answer::Status;
    m_status = status;
}

void LoopbackHttpServer::answer(Answer answer)
{
    m_answer = answer;
}

QList<QJsonObject> LoopbackHttpServer::bodies() const
{
    QList<QJsonObject> result;
    for (const Request &request : m_requests)
        result.append(request.json());
    return result;
}

void LoopbackHttpServer::serve(QTcpSocket *socket, QByteArray *buffer)
{
    buffer->append(socket->readAll());
    const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
    // The headers are not yet complete, so the bytes are kept until more arrive.
    if (headerEnd < 0)
        return;
    Request request;
    const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.path = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // A missing header reads as 0. For example, headerEnd 100 and length 20 need 124 buffered
    // bytes.
    const qsizetype length = request.headers.value("content-length").toLongLong();
    if (buffer->size() < headerEnd + 4 + length)
        return;
    request.body = buffer->mid(headerEnd + 4, length);
    // Any bytes past the body are dropped as well.
    buffer->clear();
    m_requests.append(request);

    switch (m_answer) {
    case Answer::Status:
        socket->write(QByteArray("HTTP/1.1 ") + QByteArray::number(m_status)
                      + " Answer\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        break;
    case Answer::Hangup:
        socket->abort();
        break;
    case Answer::Silence:
        break;
    }
}
