#pragma once

#include "ClaudeStatus.h"
#include "FileMonitorDelegate.h"
#include "StatusHistoryModel.h"
#include "platform/SharedInstance.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class FileMonitor;
class ProcessActivity;

// The current Claude Code status as ~/.purrview/status.json tells it, with the time of its last
// change and the history of applied statuses. A "completed" status falls back to idle after the
// celebration time.
class StatusManager : public QObject, public FileMonitorDelegate, public SharedInstance<StatusManager>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Every set is announced, also of an unchanged value: each applied status is news to the views.
    Q_PROPERTY(Claude::Status currentStatus READ currentStatus NOTIFY currentStatusChanged)
    Q_PROPERTY(QDateTime lastUpdate READ lastUpdate NOTIFY lastUpdateChanged)
    Q_PROPERTY(StatusHistoryModel *statusHistory READ statusHistory CONSTANT)

public:
    // What the manager asks of the services around it: the settings store's celebration time and
    // whether MultiSessionManager holds a session. The application delegate fills them in, tests
    // put their own; unset members answer no celebration and no sessions.
    struct Services
    {
        std::function<double()> celebrationDuration;
        std::function<bool()> sessionsPresent;
        // How often a start that failed (the data folder unusable) is tried again.
        int retryIntervalMs = 2000;
    };

    static constexpr int MaxHistoryItems = 100;

    ~StatusManager() override;

    ClaudeStatus currentStatus() const { return m_currentStatus; }
    QDateTime lastUpdate() const { return m_lastUpdate; }
    StatusHistoryModel *statusHistory() { return &m_history; }
    bool isMonitoring() const { return m_isMonitoring; }
    bool isCelebrating() const { return m_celebrationTimer.isActive(); }
    QString statusFilePath() const { return m_statusFilePath; }

    // Starts once; later calls do nothing while monitoring runs. A start that fails is printed
    // and tried again until it succeeds or monitoring is stopped.
    Q_INVOKABLE void startMonitoring();
    Q_INVOKABLE void stopMonitoring();
    // Applies one status with its history item, report and celebration.
    void updateStatus(ClaudeStatus status, const std::optional<QString> &tool);
    // Sets a status written at `writtenNs` (nanoseconds since the epoch) one event-loop turn later,
    // without history, report or celebration; unless the status file was written after it by then:
    // whatever order the two arrive in, the last word written stays.
    void setStatus(ClaudeStatus status, qint64 writtenNs);
    // Ends a "completed" status at once; any other status is left alone.
    Q_INVOKABLE void dismissCelebration();

    void fileMonitorDidRead(FileMonitor &monitor, const std::optional<StatusUpdate> &update) override;

Q_SIGNALS:
    void currentStatusChanged();
    void lastUpdateChanged();
    // An applied status differs from the previous one while no session is held: the change for
    // the usage reports (the sessions report their own).
    void statusChanged(ClaudeStatus from, ClaudeStatus to);

private:
    friend class SharedInstance<StatusManager>;
    // With default collaborators.
    StatusManager();
    explicit StatusManager(Services services);

    void beginMonitoring(bool printFailure);
    void ensureStatusFile();
    void readStatus();
    void startCelebrationTimer();
    void endCelebration();
    void setCurrentStatus(ClaudeStatus status);
    void touchLastUpdate();

    ClaudeStatus m_currentStatus = ClaudeStatus::Idle;
    QDateTime m_lastUpdate;
    StatusHistoryModel m_history;
    std::unique_ptr<FileMonitor> m_fileMonitor;
    std::unique_ptr<ProcessActivity> m_activity;
    QTimer m_celebrationTimer;
    QTimer m_retryTimer;
    bool m_isMonitoring = false;
    // When the status shown was written, in nanoseconds since the epoch; 0 while none was.
    qint64 m_shownWrittenNs = 0;
    const QString m_statusFilePath;
    const Services m_services;
};
