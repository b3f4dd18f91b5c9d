#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// "Check for Updates...": reads a small version feed and says whether a newer Purrview exists,
// with a link to it. It never downloads or runs anything. The feed is a JSON object
// {"version": "1.2.0", "url": "https://..."} at the build setting PURRVIEW_UPDATE_FEED_URL; without
// one, updates come with the user's package manager.
class UpdateChecker : public QObject
{
    Q_OBJECT

public:
    struct Outcome
    {
        QString text;
        // Where the newer version is; empty unless there is one.
        QUrl link;
    };

    static constexpr qint64 MaximumFeedBytes = 64 * 1024;

    explicit UpdateChecker(QString feedUrl, QString currentVersion, QObject *parent = nullptr);
    // The build's feed and version.
    explicit UpdateChecker(QObject *parent = nullptr);

    // Asks the feed; `checked` follows, at once when there is no feed.
    void checkForUpdates();

    // What a feed's answer means for `currentVersion`.
    static Outcome outcome(const QString &currentVersion, const QByteArray &feed);
    static Outcome noFeedOutcome();
    static Outcome failureOutcome(const QString &reason);

Q_SIGNALS:
    void checked(const UpdateChecker::Outcome &outcome);

private:
    void finish(QNetworkReply *reply);

    QString m_feedUrl;
    QString m_currentVersion;
    QNetworkAccessManager *m_network = nullptr;
};
