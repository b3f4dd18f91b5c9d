#pragma once

#include "LayoutMode.h"
#include "platform/SharedInstance.h"
#include "platform/UserDefaults.h"
#include "status/ClaudeStatus.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// Anonymous usage events, one JSON POST each, unless the user turned reporting off. The typed
// operations check the flag themselves; code that builds its own event checks isEnabled() first
// and then calls send(). Sending never waits and a lost event is never retried. All bookkeeping
// lives in the settings file; everything runs on the main thread.
class AnalyticsManager : public QObject, public SharedInstance<AnalyticsManager>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(bool hasService READ hasService NOTIFY hasServiceChanged)

public:
    static inline const QString enabledKey = QStringLiteral("analyticsEnabled");
    static inline const QString deviceIdKey = QStringLiteral("analyticsDeviceId");
    static inline const QString lastHeartbeatDateKey = QStringLiteral("analyticsLastHeartbeatDate");
    static inline const QString peakSessionCountKey = QStringLiteral("analyticsPeakSessionCount");
    static inline const QString hookInstallTimestampKey = QStringLiteral("analyticsHookInstallTimestamp");
    static inline const QString firstStatusChangeFiredKey = QStringLiteral("analyticsFirstStatusChangeFired");

    // True unless false is stored under "analyticsEnabled".
    bool isEnabled() const;
    // Switching on stores true and sends nothing; switching off is disableAnalytics().
    void setEnabled(bool enabled);

    Q_INVOKABLE void sendDailyHeartbeatIfNeeded();
    void trackSessionCountChanged(int count);
    void trackStatusChanged(ClaudeStatus from, ClaudeStatus to);
    void recordHookInstallTimestamp();
    void trackFirstStatusChange();
    void trackLayoutModeChanged(LayoutMode from, LayoutMode to, int instanceCount);
    void trackWindowSizeChanged(double size);
    void trackLayoutOnLaunch(LayoutMode mode, int instanceCount, double size);
    Q_INVOKABLE void disableAnalytics();
    void trackHookInstallationAttempted();
    void trackHookInstallationCompleted(bool hadExistingHooks);
    void trackHookInstallationFailed(const QString &errorType);
    Q_INVOKABLE void trackPreferencesOpened(const QString &tab);
    // "skin_selected": an application skin by its name, any custom one as "Custom Skin".
    void trackSkinSelected(const QString &skinName, bool isBundled);
    void trackCustomSkinCreated();
    // Posts one event whether or not reporting is on: callers check isEnabled() first. Empty
    // properties leave the "properties" key out of the body.
    Q_INVOKABLE void send(const QString &event, const QVariantMap &properties = {});
    // Whether events have anywhere to go: a service URL that is built in (or set) and usable.
    bool hasService() const;

    // The anonymous id: an upper-case UUID text, made and stored on first use.
    QString deviceId();
    // Today's date in the local time zone, "yyyy-MM-dd".
    QString todayString() const;

    // "S" up to 150 points, "M" up to 200, "L" up to 300, else "XL".
    static QString sizeClass(double size);
    // The "version" and "build" of "app_launched" and "daily_heartbeat".
    static QString appVersion();
    static QString appBuild();

    // For tests: the service's base URL (its path gets "/api/analytics"), the clock and the
    // transfer timeout. The base defaults to the build setting; empty sends nothing.
    void setBaseUrl(const QString &baseUrl);
    void setClock(std::function<QDateTime()> clock);
    void setTransferTimeout(int milliseconds);

Q_SIGNALS:
    void isEnabledChanged();
    void hasServiceChanged();

private:
    friend class SharedInstance<AnalyticsManager>;
    // Its network access goes before the application object does.
    static constexpr bool droppedWithApplication = true;
    AnalyticsManager();

    void sendIfEnabled(const QString &event, const QVariantMap &properties = {});
    std::optional<QUrl> endpoint() const;
    void finish(QNetworkReply *reply, const QString &event);
    double secondsSinceReferenceDate() const;

    UserDefaults m_defaults;
    QNetworkAccessManager *m_network;
    QString m_baseUrl;
    std::function<QDateTime()> m_clock;
    int m_transferTimeout = 60000;
};
