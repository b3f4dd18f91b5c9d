#pragma once

#include "ClaudeStatus.h"
#include "FileMonitorDelegate.h"
#include "StatusHistoryModel.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class FileMonitor;
class ProcessActivity;
class QJSEngine;
class QQmlEngine;

// The current Claude Code status as ~/.purrview/status.json tells it, with the time of its last
// change and the history of applied statuses. A "completed" status falls back to idle after the
// celebration time.
class StatusManager : public QObject, public FileMonitorDelegate
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Every set is announced, also of an unchanged value: each applied status is news to the views.
    Q_PROPERTY(Claude::Status currentStatus READ currentStatus NOTIFY currentStatusChanged)
    Q_PROPERTY(QDateTime lastUpdate READ lastUpdate NOTIFY lastUpdateChanged)
    Q_PROPERTY(StatusHistoryModel *statusHistory READ statusHistory CONSTANT)

public:
    static constexpr int MaxHistoryItems = 100;

    static StatusManager &shared();
    static StatusManager *create(QQmlEngine *, QJSEngine *);
    // Drops the shared instance, so that the next shared() makes a fresh one (tests).
    static void resetShared();

    ~StatusManager() override;

    ClaudeStatus currentStatus() const { return m_currentStatus; }
    QDateTime lastUpdate() const { return m_lastUpdate; }
    StatusHistoryModel *statusHistory() { return &m_history; }
    bool isMonitoring() const { return m_isMonitoring; }
    bool isCelebrating() const { return m_celebrationTimer.isActive(); }
    QString statusFilePath() const { return m_statusFilePath; }

    // Starts once; later calls do nothing while monitoring runs.
    Q_INVOKABLE void startMonitoring();
    Q_INVOKABLE void stopMonitoring();
    // Applies one status with its history item, report and celebration.
    void updateStatus(ClaudeStatus status, const std::optional<QString> &tool);
    // Sets the status one event-loop turn later, without history, report or celebration.
    Q_INVOKABLE void setStatus(Claude::Status status);
    // Ends a "completed" status at once; any other status is left alone.
    Q_INVOKABLE void dismissCelebration();

    // Links to the services around this manager: the settings store's celebration time, whether
    // MultiSessionManager holds a session, and the analytics reports. Tests put their own in.
    void setCelebrationDurationSource(std::function<double()> source);
    void setSessionPresence(std::function<bool()> sessionsPresent);
    void setStatusChangeReporter(std::function<void(ClaudeStatus from, ClaudeStatus to)> reporter);

    void fileMonitorDidRead(FileMonitor &monitor, const std::optional<StatusUpdate> &update) override;

Q_SIGNALS:
    void currentStatusChanged();
    void lastUpdateChanged();

private:
    StatusManager();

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
    bool m_isMonitoring = false;
    const QString m_statusFilePath;

    std::function<double()> m_celebrationDuration;
    std::function<bool()> m_sessionsPresent;
    std::function<void(ClaudeStatus, ClaudeStatus)> m_reportStatusChange;
};
