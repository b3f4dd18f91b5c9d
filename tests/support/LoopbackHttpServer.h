#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QTcpServer>

// A one-request-per-connection HTTP server on 127.0.0.1 that records what it is sent and answers
// with a chosen status, or not at all.
class LoopbackHttpServer
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;

        QJsonObject json() const;
    };

    enum class Answer { Status, Silence, Hangup };

    LoopbackHttpServer();

    // "http://127.0.0.1:<port>"
    QString baseUrl() const;
    // The status of every following answer (200 at first).
    void answerWith(int status);
    // Keep following connections open without answering, or close them without a word.
    void answer(Answer answer);

    const QList<Request> &requests() const { return m_requests; }
    QList<QJsonObject> bodies() const;

private:
    void serve(QTcpSocket *socket, QByteArray *buffer);

    QTcpServer m_server;
    QList<Request> m_requests;
    Answer m_answer = Answer::Status;
    int m_status = 200;
};
