/*
 * Fetches a small JSON feed and turns the answer into a message plus an optional web link, sent
 * through checked. checkForUpdates only starts the request, and finish emits when the reply ends.
 * The static outcome functions build every message, so they can be checked without a network. Each
 * call makes its own request, and each request emits once.
 */
#include "UpdateChecker.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QVersionNumber>

namespace {

constexpr int TransferTimeoutMs = 60'000;

} // namespace

UpdateChecker::UpdateChecker(QString feedUrl, QString currentVersion, QObject *parent)
    : QObject(parent)
    , m_feedUrl(std::move(feedUrl))
    , m_currentVersion(std::move(currentVersion))
{
}

UpdateChecker::UpdateChecker(QObject *parent)
    : UpdateChecker(QStringLiteral(PURRVIEW_UPDATE_FEED_URL), QStringLiteral(PURRVIEW_VERSION), parent)
{
}

void UpdateChecker::checkForUpdates()
{
    const QUrl url(m_feedUrl);
    // An empty or invalid feed URL answers at once, without touching the network.
    if (m_feedUrl.isEmpty() || !url.isValid()) {
        Q_EMIT checked(noFeedOutcome());
        return;
    }
    // The network manager is created on first use and owned by this object.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    // A stalled transfer ends after a minute with an error reply, which is reported as a failure.
    request.setTransferTimeout(TransferTimeoutMs);
    QNetworkReply *reply = m_network->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });
}

UpdateChecker::Outcome UpdateChecker::outcome(const QString &currentVersion, const QByteArray &feed)
{
    // Unparsable or non-object JSON gives an empty object, which then reads as holding no version.
    const QJsonObject object = QJsonDocument::fromJson(feed).object();
    const QVersionNumber latest = QVersionNumber::fromString(object.value(QStringLiteral("version")).toString());
    if (latest.isNull())
        return failureOutcome(QStringLiteral("the update feed holds no version."));
    const QVersionNumber current = QVersionNumber::fromString(currentVersion);
    // For example, current "1.1.0" against feed "1.2.0" reports "Purrview 1.2.0 is available; you
    // have 1.1.0." An equal or lower feed version says the current one is latest.
    if (latest <= current)
        return {QStringLiteral("Purrview %1 is the latest version.").arg(currentVersion), {}};

    // Only a web page is offered: the link is opened in the browser, never run.
    QUrl link(object.value(QStringLiteral("url")).toString());
    // Any other scheme, or none, leaves the outcome without a link.
    if (link.scheme() != QLatin1String("https") && link.scheme() != QLatin1String("http"))
        link = QUrl();
    return {QStringLiteral("Purrview %1 is available; you have %2.").arg(latest.toString(), currentVersion), link};
}

UpdateChecker::Outcome UpdateChecker::noFeedOutcome()
{
    return {QStringLiteral("Updates for Purrview come with your package manager."), {}};
}

UpdateChecker::Outcome UpdateChecker::failureOutcome(const QString &reason)
{
    return {QStringLiteral("Could not check for updates: %1").arg(reason), {}};
}

void UpdateChecker::finish(QNetworkReply *reply)
{
    // Deferred deletion, so reading the reply below stays valid.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        Q_EMIT checked(failureOutcome(reply->errorString()));
        return;
    }
    // At most MaximumFeedBytes are read. A longer feed is cut off there and normally fails to
    // parse.
    Q_EMIT checked(outcome(m_currentVersion, reply->read(MaximumFeedBytes)));
}
