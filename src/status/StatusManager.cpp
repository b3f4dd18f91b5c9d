/*
 * Keeps the current status in step with the status file. On start it makes the file if none is
 * there, opens a FileMonitor with this object as its delegate, and reads the file once; later
 * changes arrive in fileMonitorDidRead. updateStatus applies each status: it reports it, sets it
 * with the time, adds a history item and, for completed, arms the celebration timer that returns
 * to idle. readStatus and setStatus apply a status one event-loop turn later and compare its write
 * time with m_shownWrittenNs, so an older write does not replace a newer one. A start that fails
 * is retried by m_retryTimer.
 */
#include "StatusManager.h"

#include "FileMonitor.h"
#include "platform/BoundedFileReader.h"
#include "platform/CelebrationTimer.h"
#include "platform/Console.h"
#include "platform/HomeFolder.h"
#include "platform/InPlaceFileWriter.h"
#include "platform/ProcessActivity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

namespace {
// The content of a newly made status file: idle with the current UTC time, as compact JSON without
// tool or session.
QByteArray idleRecord()
{
    const QJsonObject record {
        {QStringLiteral("status"), Claude::rawValue(ClaudeStatus::Idle)},
        {QStringLiteral("timestamp"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
    };
    return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

// E.g. 2 s and 5 ns give 2000000005; a failed stat gives 0.
qint64 modifiedNs(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

// The first read needs only a valid "status"; the other keys are not looked at.
std::optional<ClaudeStatus> statusInFile(const QString &path)
{
    const auto content = BoundedFileReader::read(path, FileMonitor::MaxFileSize);
    if (!content)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*content);
    if (!document.isObject())
        return std::nullopt;
    const QJsonValue status = document.object().value(QLatin1String("status"));
    if (!status.isString())
        return std::nullopt;
    // An unknown status text still gives nullopt here.
    return Claude::statusFromRawValue(status.toString());
}
} // namespace

StatusManager::StatusManager()
    : StatusManager(Services{})
{
}

StatusManager::StatusManager(Services services)
    : m_lastUpdate(QDateTime::currentDateTime())
    , m_statusFilePath(HomeFolder::path() + QStringLiteral("/.purrview/status.json"))
    , m_services(std::move(services))
{
    // One timeout per completed status; a later status stops it in updateStatus.
    m_celebrationTimer.setSingleShot(true);
    connect(&m_celebrationTimer, &QTimer::timeout, this, &StatusManager::endCelebration);
    m_retryTimer.setInterval(m_services.retryIntervalMs);
    // Tried quietly: the failure was printed once, and the user may take a while to mend it.
    connect(&m_retryTimer, &QTimer::timeout, this, [this] { beginMonitoring(false); });
}

StatusManager::~StatusManager() = default;

void StatusManager::startMonitoring()
{
    if (!m_isMonitoring)
        beginMonitoring(true);
}

void StatusManager::beginMonitoring(bool printFailure)
{
    // Reset to false on failure, so a startMonitoring call during retries tries again at once and
    // prints any failure.
    m_isMonitoring = true;
    // Made once per run and kept across retries; stopMonitoring drops it.
    if (!m_activity)
        m_activity = std::make_unique<ProcessActivity>(QStringLiteral("Monitoring Claude Code status"));
    // The file must exist before the monitor for its path is made.
    ensureStatusFile();

    FileMonitorError error {};
    m_fileMonitor = FileMonitor::create(m_statusFilePath, error);
    if (!m_fileMonitor) {
        if (printFailure)
            Console::printLine(QStringLiteral("❌ Failed to start file monitor: ") + error.description());
        m_isMonitoring = false;
        m_retryTimer.start();
        return;
    }
    m_retryTimer.stop();
    m_fileMonitor->setDelegate(this);
    // Shows what the file already holds without waiting for a change.
    readStatus();
}

void StatusManager::stopMonitoring()
{
    // The retry timer is stopped first, so no pending retry can start monitoring again after the
    // stop.
    m_retryTimer.stop();
    m_fileMonitor.reset();
    m_celebrationTimer.stop();
    m_isMonitoring = false;
    m_activity.reset();
}

void StatusManager::ensureStatusFile()
{
    const QString folder = QFileInfo(m_statusFilePath).absolutePath();
    // A failed mkpath is not checked here.
    if (!QFileInfo::exists(folder))
        QDir().mkpath(folder);
    // Only made when nothing is there, a dangling link included; a failure shows when the watcher is made.
    InPlaceFileWriter::write(m_statusFilePath, idleRecord(), InPlaceFileWriter::Target::New);
}

void StatusManager::readStatus()
{
    const auto status = statusInFile(m_statusFilePath);
    // A failed read leaves the shown status as it is.
    if (!status) {
        Console::printLine(QStringLiteral("⚠️ Could not read status file"));
        return;
    }
    const qint64 writtenNs = modifiedNs(m_statusFilePath);
    // E.g. shown 5 and written 5 is applied; shown 6 means the monitor saw a newer change, so this
    // read is dropped.
    QMetaObject::invokeMethod(
        this,
        [this, status, writtenNs] {
            // A change of the file seen meanwhile is the later word.
            if (writtenNs < m_shownWrittenNs)
                return;
            m_shownWrittenNs = writtenNs;
            updateStatus(*status, std::nullopt);
        },
        Qt::QueuedConnection);
}

void StatusManager::fileMonitorDidRead(FileMonitor &monitor, const std::optional<StatusUpdate> &update)
{
    const auto status = update ? Claude::statusFromRawValue(update->status) : std::nullopt;
    // An undecodable record and an unknown status text both give only a warning.
    if (!status) {
        Console::printLine(QStringLiteral("⚠️ Invalid status update"));
        return;
    }
    // What the file holds now is always news, also when a clock set back gave it an older time.
    m_shownWrittenNs = monitor.modifiedNs();
    updateStatus(*status, update->tool);
}

void StatusManager::updateStatus(ClaudeStatus status, const std::optional<QString> &tool)
{
    // Stopped first, so a pending completed-to-idle timeout cannot override the new status.
    m_celebrationTimer.stop();
    // Compared against the previous status, so this must come before setCurrentStatus; an unset
    // sessionsPresent counts as no sessions.
    if (status != m_currentStatus && !(m_services.sessionsPresent && m_services.sessionsPresent()))
        Q_EMIT statusChanged(m_currentStatus, status);

    setCurrentStatus(status);
    touchLastUpdate();
    // The item takes the m_lastUpdate just set, so its time matches lastUpdate; prepend trims to
    // MaxHistoryItems.
    m_history.prepend(StatusHistoryItem::make(status, m_lastUpdate, tool), MaxHistoryItems);
    if (status == ClaudeStatus::Completed)
        startCelebrationTimer();
}

void StatusManager::startCelebrationTimer()
{
    // Without celebrationDuration no timer runs, and completed stays until the next status or
    // dismissCelebration.
    if (m_services.celebrationDuration)
        CelebrationTimer::start(m_celebrationTimer, m_services.celebrationDuration());
}

void StatusManager::endCelebration()
{
    m_celebrationTimer.stop();
    // Goes back to idle without a history item or statusChanged.
    setCurrentStatus(ClaudeStatus::Idle);
    touchLastUpdate();
}

void StatusManager::dismissCelebration()
{
    if (m_currentStatus == ClaudeStatus::Completed)
        endCelebration();
}

void StatusManager::setStatus(ClaudeStatus status, qint64 writtenNs)
{
    QMetaObject::invokeMethod(
        this,
        [this, status, writtenNs] {
            // Equal times are the file's: the hook writes the status file before the session's own.
            if (writtenNs <= m_shownWrittenNs)
                return;
            m_shownWrittenNs = writtenNs;
            setCurrentStatus(status);
            touchLastUpdate();
        },
        Qt::QueuedConnection);
}

void StatusManager::setCurrentStatus(ClaudeStatus status)
{
    m_currentStatus = status;
    Q_EMIT currentStatusChanged();
}

void StatusManager::touchLastUpdate()
{
    // Local time, unlike the UTC text of idleRecord.
    m_lastUpdate = QDateTime::currentDateTime();
    Q_EMIT lastUpdateChanged();
}
