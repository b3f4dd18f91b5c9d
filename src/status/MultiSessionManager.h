#pragma once

#include "ClaudeStatus.h"
#include "DirectoryMonitorDelegate.h"
#include "SessionInstance.h"
#include "SessionListModel.h"
#include "platform/SharedInstance.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QUuid>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class DirectoryMonitor;
class ProcessActivity;

// The model of every running Claude Code session: fed by the sessions folder watcher, it numbers the
// sessions of each project folder, gives each new one a skin, keeps them newest first, holds the
// focus, lets a completed session fall back to idle and reports counts and status changes.
class MultiSessionManager : public QObject, public DirectoryMonitorDelegate, public SharedInstance<MultiSessionManager>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantMap instances READ instancesMap NOTIFY instancesChanged)
    Q_PROPERTY(int instanceCount READ instanceCount NOTIFY instancesChanged)
    Q_PROPERTY(QStringList orderedSessionIds READ orderedSessionIds NOTIFY orderedSessionIdsChanged)
    Q_PROPERTY(SessionListModel *orderedInstances READ orderedInstancesModel CONSTANT)
    Q_PROPERTY(QString focusedSessionId READ focusedSessionId NOTIFY focusedSessionIdChanged)
    Q_PROPERTY(bool isMultiInstanceEnabled READ isMultiInstanceEnabled WRITE setMultiInstanceEnabled NOTIFY
                   isMultiInstanceEnabledChanged)
    Q_PROPERTY(int instancesVersion READ instancesVersion NOTIFY instancesVersionChanged)
    Q_PROPERTY(bool isSingleSessionMode READ isSingleSessionMode NOTIFY isSingleSessionModeChanged)

public:
    // What the manager asks of the settings store, the skin library and the clock. The application
    // delegate fills them in, tests put their own; unset members answer no celebration and no
    // skin, and the clocks default to the current UTC time and the system's monotonic clock.
    struct Services
    {
        std::function<QDateTime()> now;
        std::function<double()> celebrationDuration;
        std::function<std::optional<QUuid>()> currentSkinId;
        std::function<std::optional<QUuid>()> nextBundledSkinId;
        // How often a start that failed (the sessions folder unusable) is tried again.
        int retryIntervalMs = 2000;
        // Milliseconds from any fixed point, by a clock that never jumps (the stale check's).
        std::function<qint64()> elapsedMs = {};
    };

    static constexpr int RecentlyClearedSkinSeconds = 60;
    static constexpr int StaleCheckIntervalMs = 60'000;

    ~MultiSessionManager() override;

    // Starts the sessions folder watcher once; every session file present is then added one
    // main-loop turn later. A start that fails is printed and tried again until it succeeds.
    Q_INVOKABLE void startMonitoring();
    bool isMonitoring() const { return m_isMonitoring; }
    bool isInitialScanComplete() const { return m_isInitialScanComplete; }
    QString sessionsDirectoryPath() const { return m_sessionsDirectoryPath; }

    const QMap<QString, SessionInstance> &instances() const { return m_instances; }
    QVariantMap instancesMap() const;
    int instanceCount() const { return int(m_instances.size()); }
    QStringList orderedSessionIds() const { return m_orderedSessionIds; }
    QList<SessionInstance> orderedInstances() const;
    SessionListModel *orderedInstancesModel() { return &m_orderedModel; }
    QString focusedSessionId() const { return m_focusedSessionId; }
    int instancesVersion() const { return m_instancesVersion; }

    bool isMultiInstanceEnabled() const { return m_isMultiInstanceEnabled; }
    void setMultiInstanceEnabled(bool enabled);
    double staleTimeout() const { return m_staleTimeout; }
    void setStaleTimeout(double seconds) { m_staleTimeout = seconds; }
    // Removes, with their files, the sessions that are neither working nor waiting for the user
    // and that the program has not seen change for the stale timeout, by the clock that never
    // jumps: their Claude Code ended without saying so. Run after the start scan and then once a
    // minute while monitoring.
    void removeStaleSessions();
    bool isCheckingForStaleSessions() const { return m_staleCheckTimer.isActive(); }

    // When the status held for a session was written (its file's modification time, in
    // nanoseconds since the epoch); 0 for a session whose file the watcher no longer lists.
    qint64 statusWrittenNs(const QString &sessionId) const;

    bool isSingleSessionMode() const;
    bool hasCelebrationTimer(const QString &sessionId) const { return m_celebrationTimers.contains(sessionId); }

    Q_INVOKABLE void focusSession(const QString &sessionId);
    // The user closes a session's cat: it leaves the table at once and its file is deleted; the
    // watcher then reports the removal, which releases its number and timer.
    Q_INVOKABLE void removeSession(const QString &sessionId);
    Q_INVOKABLE void setSkin(const QString &sessionId, const QUuid &skinId);
    // A skin left the library: every session that used it, or would get it back, takes `replacement`.
    void replaceSkin(const QUuid &removed, const QUuid &replacement);

    // The watcher's reports of one scan are applied together one main-loop turn later, as one
    // change: the table, the order and the session count are published once for all of them.
    void sessionAdded(const SessionInstance &instance) override;
    void sessionUpdated(const SessionInstance &instance) override;
    void sessionsRemoved(const QStringList &sessionIds) override;

Q_SIGNALS:
    void instancesChanged();
    void orderedSessionIdsChanged();
    void focusedSessionIdChanged();
    void isMultiInstanceEnabledChanged();
    void instancesVersionChanged();
    void isSingleSessionModeChanged();
    // For the usage reports: the count after a session was added or removed, a held session's
    // status change, and a skin the user chose for one session.
    void sessionCountChanged(int count);
    void sessionStatusChanged(ClaudeStatus from, ClaudeStatus to);
    void sessionSkinSelected(const QUuid &skinId);

private:
    friend class SharedInstance<MultiSessionManager>;
    struct ClearedSkin
    {
        QUuid skinId;
        QDateTime clearedAt;
    };

    // One report of the watcher, waiting to be applied with the rest of its scan.
    struct Report
    {
        enum class Kind { Added, Updated, Removed } kind;
        SessionInstance instance;
        QString sessionId;
    };

    // With default collaborators.
    MultiSessionManager();
    explicit MultiSessionManager(Services services);

    void beginMonitoring(bool printFailure);
    void queueReport(Report report);
    void applyReports();
    // Runs `change`, then publishes the table and the order once if it touched them.
    void asOneChange(const std::function<void()> &change);
    void handleSessionAdded(SessionInstance instance);
    void handleSessionUpdated(SessionInstance instance);
    void handleSessionRemoved(const QString &sessionId);

    void assignSessionNumber(SessionInstance &instance);
    void releaseSessionNumber(const QString &sessionId);
    void rememberClearedSkin(const QUuid &skinId, const QString &folder);
    std::optional<QUuid> takeRecentlyClearedSkin(const QString &folder);
    void startCelebrationTimer(const QString &sessionId);
    void cancelCelebrationTimer(const QString &sessionId);
    void endCelebration(const QString &sessionId);

    // When a session's file last changed, as far as the program saw it: its modification time
    // then and the monotonic time it was seen at.
    struct ChangeSeen
    {
        qint64 modifiedNs = 0;
        qint64 atMs = 0;
    };

    QDateTime lastActivity(const SessionInstance &instance) const;
    void noteChangeSeen(const SessionInstance &instance);
    bool isStale(const SessionInstance &instance);
    void takeOut(const QString &sessionId);
    void setFocusedSessionId(const QString &sessionId);
    void publishInstances();
    void publishOrder();
    void updateSingleSessionMode();

    Services m_services;
    QMap<QString, SessionInstance> m_instances;
    QStringList m_orderedSessionIds;
    QString m_focusedSessionId;
    bool m_isMultiInstanceEnabled = true;
    int m_instancesVersion = 0;
    std::unique_ptr<DirectoryMonitor> m_directoryMonitor;
    std::unique_ptr<ProcessActivity> m_activity;
    QTimer m_retryTimer;
    QTimer m_staleCheckTimer;
    QHash<QString, QTimer *> m_celebrationTimers;
    bool m_isMonitoring = false;
    bool m_isInitialScanComplete = false;
    QHash<QString, QHash<QString, int>> m_folderSessionNumbers;
    QHash<QString, QList<ClearedSkin>> m_recentlyClearedSkins;
    QString m_sessionsDirectoryPath;
    double m_staleTimeout = 1800;
    QHash<QString, ChangeSeen> m_changesSeen;
    bool m_wasSingleSessionMode = true;
    QList<Report> m_pendingReports;
    bool m_applyQueued = false;
    // While a batch of reports is applied, what changed is published once at its end.
    bool m_applying = false;
    bool m_instancesDirty = false;
    bool m_orderDirty = false;
    SessionListModel m_orderedModel;
};
