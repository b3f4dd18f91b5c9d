/*
 * Sends anonymous usage events as JSON POSTs and keeps the bookkeeping they need in UserDefaults:
 * the on/off flag, a device id, the last heartbeat date, the peak session count, the hook install
 * time and whether the first status change has gone out. Each track method builds a property map
 * and passes it to sendIfEnabled, which checks isEnabled before calling send. send moves onto the
 * object's thread, builds the endpoint and body and posts them; finish only logs the reply. The
 * clock, base URL and timeout can be swapped, so dates and targets can be fixed.
 */
#include "AnalyticsManager.h"

#include "platform/Console.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QUuid>

#include <cmath>

// The network manager is parented to this object, so it goes with it. The base URL comes from the
// build setting, and the clock defaults to the system time.
AnalyticsManager::AnalyticsManager()
    : m_network(new QNetworkAccessManager(this))
    , m_baseUrl(QStringLiteral(PURRVIEW_ANALYTICS_URL))
    , m_clock(&QDateTime::currentDateTime)
{
}

bool AnalyticsManager::isEnabled() const
{
    return m_defaults.read(enabledKey, true);
}

void AnalyticsManager::setEnabled(bool enabled)
{
    if (!enabled) {
        disableAnalytics();
        return;
    }
    // The flag is read before storing, so the signal fires only on a real change from off to on.
    const bool wasEnabled = isEnabled();
    m_defaults.set(enabledKey, true);
    if (!wasEnabled)
        Q_EMIT isEnabledChanged();
}

void AnalyticsManager::sendDailyHeartbeatIfNeeded()
{
    if (!isEnabled())
        return;
    // The heartbeat goes out at most once per local calendar day. The date is stored right after
    // posting, without waiting for the reply, so a failed post still counts for that day.
    const QString today = todayString();
    if (m_defaults.get<QString>(lastHeartbeatDateKey) == today)
        return;
    sendIfEnabled(QStringLiteral("daily_heartbeat"),
                  {{QStringLiteral("version"), appVersion()},
                   {QStringLiteral("build"), appBuild()},
                   {QStringLiteral("peak_sessions"), m_defaults.read<qint64>(peakSessionCountKey, 0)}});
    m_defaults.set(lastHeartbeatDateKey, today);
}

void AnalyticsManager::trackSessionCountChanged(int count)
{
    sendIfEnabled(QStringLiteral("session_count_changed"), {{QStringLiteral("count"), count}});
    // The count change is sent only when reporting is on, but the peak is raised even when it is
    // off. The peak is never lowered, and the next heartbeat carries it.
    if (count > m_defaults.read<qint64>(peakSessionCountKey, 0))
        m_defaults.set(peakSessionCountKey, count);
}

void AnalyticsManager::trackStatusChanged(ClaudeStatus from, ClaudeStatus to)
{
    sendIfEnabled(QStringLiteral("status_changed"),
                  {{QStringLiteral("from"), Claude::rawValue(from)}, {QStringLiteral("to"), Claude::rawValue(to)}});
}

void AnalyticsManager::recordHookInstallTimestamp()
{
    // Only the first install time is kept, so a later install does not move the point from which
    // the first status change is measured.
    if (!m_defaults.contains(hookInstallTimestampKey))
        m_defaults.set(hookInstallTimestampKey, secondsSinceReferenceDate());
}

void AnalyticsManager::trackFirstStatusChange()
{
    // The event is sent once, because the fired flag is stored only after sending. Nothing is sent
    // without an install time. Truncation drops the fraction, so 61.9 seconds after install
    // reports 61.
    if (!isEnabled() || m_defaults.read(firstStatusChangeFiredKey, false))
        return;
    const auto installedAt = m_defaults.get<double>(hookInstallTimestampKey);
    if (!installedAt)
        return;
    const double seconds = std::trunc(secondsSinceReferenceDate() - *installedAt);
    // Only a corrupted install time gets this far from now: leave the event due rather than
    // report a number that means nothing.
    constexpr double limit = 9007199254740992.0; // 2^53, exact in the JSON body
    if (std::abs(seconds) > limit)
        return;
    sendIfEnabled(QStringLiteral("first_status_change"),
                  {{QStringLiteral("time_since_hook_install_seconds"), qint64(seconds)}});
    m_defaults.set(firstStatusChangeFiredKey, true);
}

void AnalyticsManager::trackLayoutModeChanged(LayoutMode from, LayoutMode to, int instanceCount)
{
    sendIfEnabled(QStringLiteral("layout_mode_changed"),
                  {{QStringLiteral("from"), Layout::rawValue(from)},
                   {QStringLiteral("to"), Layout::rawValue(to)},
                   {QStringLiteral("instance_count"), instanceCount}});
}

void AnalyticsManager::trackWindowSizeChanged(double size)
{
    sendIfEnabled(QStringLiteral("window_size_changed"), {{QStringLiteral("size"), sizeClass(size)}});
}

void AnalyticsManager::trackLayoutOnLaunch(LayoutMode mode, int instanceCount, double size)
{
    // A launch with zero or one instance reports single_cat, whatever the mode.
    const QString modeName = instanceCount <= 1 ? QStringLiteral("single_cat") : Layout::rawValue(mode);
    sendIfEnabled(QStringLiteral("layout_on_launch"),
                  {{QStringLiteral("mode"), modeName},
                   {QStringLiteral("size"), sizeClass(size)},
                   {QStringLiteral("instance_count"), instanceCount}});
}

void AnalyticsManager::disableAnalytics()
{
    const bool wasEnabled = isEnabled();
    // The last event goes out before the flag is stored.
    if (wasEnabled)
        send(QStringLiteral("analytics_disabled"));
    m_defaults.set(enabledKey, false);
    if (wasEnabled)
        Q_EMIT isEnabledChanged();
}

void AnalyticsManager::trackHookInstallationAttempted()
{
    sendIfEnabled(QStringLiteral("hook_installation_attempted"));
}

void AnalyticsManager::trackHookInstallationCompleted(bool hadExistingHooks)
{
    sendIfEnabled(QStringLiteral("hook_installation_completed"),
                  {{QStringLiteral("had_existing_hooks"), hadExistingHooks}});
}

void AnalyticsManager::trackHookInstallationFailed(const QString &errorType)
{
    sendIfEnabled(QStringLiteral("hook_installation_failed"), {{QStringLiteral("error_type"), errorType}});
}

void AnalyticsManager::trackPreferencesOpened(const QString &tab)
{
    sendIfEnabled(QStringLiteral("preferences_opened"), {{QStringLiteral("tab"), tab}});
}

void AnalyticsManager::trackSkinSelected(const QString &skinName, bool isBundled)
{
    sendIfEnabled(QStringLiteral("skin_selected"),
                  {{QStringLiteral("skin_name"), isBundled ? skinName : QStringLiteral("Custom Skin")},
                   {QStringLiteral("skin_type"), isBundled ? QStringLiteral("bundled") : QStringLiteral("custom")}});
}

void AnalyticsManager::trackCustomSkinCreated()
{
    sendIfEnabled(QStringLiteral("custom_skin_created"));
}

void AnalyticsManager::send(const QString &event, const QVariantMap &properties)
{
    // The network access and the device id belong to the main thread: a caller elsewhere is
    // handed over, so that two events can never make two ids.
    if (QThread::currentThread() != thread()) {
        // The lambda copies the event and its properties and runs later on the object's thread.
        // This call returns at once.
        QMetaObject::invokeMethod(this, [this, event, properties] { send(event, properties); }, Qt::QueuedConnection);
        return;
    }
    // A build without a service sends nothing, quietly.
    if (m_baseUrl.isEmpty())
        return;
    // A base that cannot form an http or https URL with a host, such as one with an ftp scheme, is
    // logged. An empty base, by contrast, is skipped quietly above.
    const auto url = endpoint();
    if (!url) {
        Console::printLine(QStringLiteral("❌ Invalid analytics URL"));
        return;
    }
    // The timestamp is the clock's time in UTC and ISO form, so a test clock fixes it exactly.
    // deviceId makes and stores the id on the first event.
    QJsonObject body{{QStringLiteral("event"), event},
                     {QStringLiteral("device_id"), deviceId()},
                     {QStringLiteral("timestamp"), m_clock().toUTC().toString(Qt::ISODate)}};
    if (!properties.isEmpty())
        body.insert(QStringLiteral("properties"), QJsonObject::fromVariantMap(properties));

    QNetworkRequest request(*url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // If no data moves for this many milliseconds, the transfer is aborted, and finish then logs
    // it as a network error.
    request.setTransferTimeout(m_transferTimeout);
    QNetworkReply *reply = m_network->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    // The lambda keeps the reply to free it and the event name for the log line. The connection is
    // tied to this object.
    connect(reply, &QNetworkReply::finished, this, [this, reply, event] { finish(reply, event); });
}

bool AnalyticsManager::hasService() const
{
    // Both checks are needed: a base of only spaces or slashes is not empty, yet it builds no
    // endpoint with a host.
    return !m_baseUrl.isEmpty() && endpoint();
}

QString AnalyticsManager::deviceId()
{
    // A stored empty id counts as none and is replaced by a new one.
    if (const auto stored = m_defaults.get<QString>(deviceIdKey); stored && !stored->isEmpty())
        return *stored;
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    m_defaults.set(deviceIdKey, id);
    return id;
}

QString AnalyticsManager::todayString() const
{
    // Uses the clock's local date, so the heartbeat day rolls over at local midnight.
    return m_clock().toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

// The bounds are inclusive: 150 is S, 150.5 is M, 300 is L and 300.1 is XL.
QString AnalyticsManager::sizeClass(double size)
{
    if (size <= 150)
        return QStringLiteral("S");
    if (size <= 200)
        return QStringLiteral("M");
    if (size <= 300)
        return QStringLiteral("L");
    return QStringLiteral("XL");
}

QString AnalyticsManager::appVersion()
{
    return QStringLiteral(PURRVIEW_VERSION);
}

QString AnalyticsManager::appBuild()
{
    return QStringLiteral(PURRVIEW_VERSION);
}

void AnalyticsManager::setBaseUrl(const QString &baseUrl)
{
    // Comparing before and after makes hasServiceChanged fire only when the new base actually
    // gains or loses a usable endpoint.
    const bool hadService = hasService();
    m_baseUrl = baseUrl;
    if (hasService() != hadService)
        Q_EMIT hasServiceChanged();
}

void AnalyticsManager::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

void AnalyticsManager::setTransferTimeout(int milliseconds)
{
    m_transferTimeout = milliseconds;
}

void AnalyticsManager::sendIfEnabled(const QString &event, const QVariantMap &properties)
{
    if (isEnabled())
        send(event, properties);
}

std::optional<QUrl> AnalyticsManager::endpoint() const
{
    QString base = m_baseUrl.trimmed();
    if (!base.contains(QLatin1String("://")))
        base.prepend(QLatin1String("https://"));
    while (base.endsWith(u'/'))
        base.chop(1);
    const QUrl url(base + QLatin1String("/api/analytics"), QUrl::StrictMode);
    const bool web = url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
    if (!url.isValid() || !web || url.host().isEmpty())
        return std::nullopt;
    return url;
}

void AnalyticsManager::finish(QNetworkReply *reply, const QString &event)
{
    // deleteLater lets the reply still be read below; it is freed once control returns to the
    // event loop.
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No HTTP status means no answer came back, so the reply's own error is logged. Any status
    // other than 200 is logged as a failed event, even another 2xx.
    if (!status.isValid()) {
        Console::printLine(QStringLiteral("⚠️ Analytics network error: ") + reply->errorString());
        return;
    }
    if (status.toInt() != 200)
        Console::printLine(QStringLiteral("⚠️ Analytics event failed: %1 (status: %2)").arg(event).arg(status.toInt()));
}

double AnalyticsManager::secondsSinceReferenceDate() const
{
    // Seconds, to the millisecond, from the fixed reference date to the clock's time. Only the
    // difference of two such values is used, in trackFirstStatusChange.
    static const QDateTime referenceDate(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return referenceDate.msecsTo(m_clock()) / 1000.0;
}
