/*
 * Keeps the table of sessions that the sessions folder watcher reports, with each one's skin,
 * per-folder number, place in the display order and focus. Added and updated reports are queued
 * and applied together one main-loop turn later; removals join the same queue, so reports keep
 * their order. Each batch runs inside asOneChange, so the table and order signals fire at most
 * once per batch. A timer removes sessions that are neither Working nor NeedsInput and whose file
 * has not been rewritten within the stale timeout, timed on a steady clock. When the watcher
 * cannot be created, creation is retried on a timer.
 */
#include "MultiSessionManager.h"

#include "DirectoryMonitor.h"
#include "platform/CelebrationTimer.h"
#include "platform/Console.h"
#include "platform/HomeFolder.h"
#include "platform/ProcessActivity.h"

#include <QJSEngine>
#include <QTimeZone>
#include <QTimer>

#include <chrono>

namespace {
// An unset service gives no skin, so the session keeps an empty selectedSkinId.
std::optional<QUuid> ask(const std::function<std::optional<QUuid>()> &source)
{
    return source ? source() : std::nullopt;
}

} // namespace

MultiSessionManager::MultiSessionManager()
    : MultiSessionManager(Services{})
{
}

MultiSessionManager::MultiSessionManager(Services services)
    : m_services(std::move(services))
    , m_sessionsDirectoryPath(HomeFolder::path() + QStringLiteral("/.purrview/sessions"))
{
    // The wall clock (UTC) is read only for file ages and cleared-skin times; staleness uses the
    // steady elapsedMs clock, which does not jump when the system time is set.
    if (!m_services.now)
        m_services.now = [] { return QDateTime::currentDateTimeUtc(); };
    if (!m_services.elapsedMs) {
        m_services.elapsedMs = [] {
            using namespace std::chrono;
            return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
        };
    }
    // Each timeout calls beginMonitoring(false) until a creation succeeds, which stops this timer.
    m_retryTimer.setInterval(m_services.retryIntervalMs);
    // Tried quietly: the failure was printed once, and the user may take a while to mend it.
    connect(&m_retryTimer, &QTimer::timeout, this, [this] { beginMonitoring(false); });
    m_staleCheckTimer.setInterval(StaleCheckIntervalMs);
    connect(&m_staleCheckTimer, &QTimer::timeout, this, &MultiSessionManager::removeStaleSessions);
}

MultiSessionManager::~MultiSessionManager() = default;

void MultiSessionManager::startMonitoring()
{
    // m_isMonitoring is also true while a retry is pending, so a second call does not start
    // another attempt.
    if (!m_isMonitoring)
        beginMonitoring(true);
}

void MultiSessionManager::beginMonitoring(bool printFailure)
{
    m_isMonitoring = true;
    // Sessions are watched for the life of the process, so the activity is never ended.
    if (!m_activity)
        m_activity = std::make_unique<ProcessActivity>(QStringLiteral("Monitoring Claude Code sessions"));

    DirectoryMonitorError error;
    m_directoryMonitor = DirectoryMonitor::create(m_sessionsDirectoryPath, &error);
    // On failure the monitor pointer is null, so statusWrittenNs and lastActivity fall back to the
    // session's own data until a retry succeeds.
    if (!m_directoryMonitor) {
        if (printFailure)
            Console::printLine(QStringLiteral("❌ Failed to start directory monitor: ") + error.description);
        m_isMonitoring = false;
        m_retryTimer.start();
        return;
    }
    m_retryTimer.stop();
    m_staleCheckTimer.start();
    // Set before the scan so that the watcher's callbacks during scan() reach this object.
    m_directoryMonitor->setDelegate(this);
    // Forget what the creation scan saw, so that sessions already running are added like new ones.
    m_directoryMonitor->clearKnownSessions();
    m_directoryMonitor->scan();
    // Sessions that ended while the program was not running go at once, not a minute later.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // This queued call was posted after the applyReports call that scan() queued, so the
            // start sessions are already noted, with their file's age counted as quiet time.
            m_isInitialScanComplete = true;
            removeStaleSessions();
        },
        Qt::QueuedConnection);
}

QVariantMap MultiSessionManager::instancesMap() const
{
    // QVariantMap orders entries by key, so this follows the ids, not the display order that
    // orderedInstances gives.
    QVariantMap map;
    for (auto it = m_instances.cbegin(); it != m_instances.cend(); ++it)
        map.insert(it.key(), QVariant::fromValue(it.value()));
    return map;
}

QList<SessionInstance> MultiSessionManager::orderedInstances() const
{
    QList<SessionInstance> ordered;
    ordered.reserve(m_orderedSessionIds.size());
    // Ids are newest first; an id left in the order without an instance is skipped.
    for (const QString &sessionId : m_orderedSessionIds) {
        const auto it = m_instances.constFind(sessionId);
        if (it != m_instances.cend())
            ordered.append(*it);
    }
    return ordered;
}

void MultiSessionManager::setMultiInstanceEnabled(bool enabled)
{
    // Every set is announced, like the settings store that makes it.
    m_isMultiInstanceEnabled = enabled;
    Q_EMIT isMultiInstanceEnabledChanged();
    updateSingleSessionMode();
}

qint64 MultiSessionManager::statusWrittenNs(const QString &sessionId) const
{
    // Zero when there is no watcher or it never listed the id; isStale compares this value, so
    // zero on both sides counts as no rewrite.
    if (!m_directoryMonitor)
        return 0;
    const auto known = m_directoryMonitor->knownSessions().constFind(sessionId);
    return known == m_directoryMonitor->knownSessions().cend() ? 0 : known->modifiedNs;
}

bool MultiSessionManager::isSingleSessionMode() const
{
    // Multi-instance mode applies only when it is enabled and at least two sessions exist.
    return !m_isMultiInstanceEnabled || m_instances.size() < 2;
}

void MultiSessionManager::focusSession(const QString &sessionId)
{
    // An unknown id leaves the focus unchanged.
    if (m_instances.contains(sessionId))
        setFocusedSessionId(sessionId);
}

void MultiSessionManager::removeSession(const QString &sessionId)
{
    takeOut(sessionId);
    // takeOut runs first, so the focus falls to the first remaining id, the newest; an empty order
    // gives an empty id, meaning no focus.
    if (m_focusedSessionId == sessionId)
        setFocusedSessionId(m_orderedSessionIds.value(0));
    // Only a file the watcher itself listed under this name is deleted; a failure is left to the
    // watcher, which still knows the file.
    if (m_directoryMonitor)
        m_directoryMonitor->deleteSessionFile(sessionId);
}

void MultiSessionManager::removeStaleSessions()
{
    // A timeout of zero or less turns the check off.
    if (m_staleTimeout <= 0)
        return;
    // Ids are gathered first because removeSession edits m_instances, which the loop walks.
    QStringList stale;
    for (const SessionInstance &instance : std::as_const(m_instances)) {
        if (isStale(instance))
            stale << instance.sessionId;
    }
    asOneChange([&] {
        for (const QString &sessionId : std::as_const(stale))
            removeSession(sessionId);
    });
}

void MultiSessionManager::asOneChange(const std::function<void()> &change)
{
    // Calls must not nest: an inner call would reset m_applying and publish before the outer
    // change ends.
    m_applying = true;
    change();
    m_applying = false;
    // std::exchange reads and clears each dirty flag in one step, so each signal fires at most
    // once per change, after every edit is done.
    if (std::exchange(m_instancesDirty, false))
        publishInstances();
    if (std::exchange(m_orderDirty, false))
        publishOrder();
}

bool MultiSessionManager::isStale(const SessionInstance &instance)
{
    // Working and NeedsInput sessions are never stale, however long their file stays quiet.
    const bool busy = instance.status == ClaudeStatus::Working || instance.status == ClaudeStatus::NeedsInput;
    // A rewrite that keeps the status is not reported, but it shows the session is alive.
    const auto seen = m_changesSeen.constFind(instance.sessionId);
    // A file written again since the last note restarts the quiet time; this call updates
    // m_changesSeen as a side effect of the check.
    if (seen == m_changesSeen.cend() || seen->modifiedNs != statusWrittenNs(instance.sessionId))
        noteChangeSeen(instance);
    // E.g. timeout 300 s, noted at elapsed 10 000 ms, now 320 000 ms: 310 000 ≥ 300 000, so an
    // Idle or Completed session is stale.
    return !busy && m_services.elapsedMs() - m_changesSeen.value(instance.sessionId).atMs >= qint64(m_staleTimeout * 1000);
}

// Seen now; but a session found by the start scan has not changed for as long as its file is old,
// the one time the wall clock is asked: sessions that ended while the program was not running go
// at once.
void MultiSessionManager::noteChangeSeen(const SessionInstance &instance)
{
    qint64 quietMs = 0;
    // E.g. a file last written 90 s before the start scan gives quietMs 90 000, so a 60 s timeout
    // finds it stale at the first check; the floor of 0 keeps a future time from postponing it.
    if (!m_isInitialScanComplete)
        quietMs = std::max<qint64>(0, lastActivity(instance).msecsTo(m_services.now()));
    m_changesSeen.insert(instance.sessionId, {statusWrittenNs(instance.sessionId), m_services.elapsedMs() - quietMs});
}

// The later of the session's own time and its file's.
QDateTime MultiSessionManager::lastActivity(const SessionInstance &instance) const
{
    if (!m_directoryMonitor)
        return instance.lastUpdate;
    const auto known = m_directoryMonitor->knownSessions().constFind(instance.sessionId);
    if (known == m_directoryMonitor->knownSessions().cend())
        return instance.lastUpdate;
    // The watcher's time is in nanoseconds; dividing by 1 000 000 gives the milliseconds QDateTime
    // takes.
    return std::max(instance.lastUpdate, QDateTime::fromMSecsSinceEpoch(known->modifiedNs / 1'000'000, QTimeZone::utc()));
}

void MultiSessionManager::setSkin(const QString &sessionId, const QUuid &skinId)
{
    // An unknown id is ignored; a known one is published at once, outside any batch.
    const auto it = m_instances.find(sessionId);
    if (it == m_instances.end())
        return;
    it->selectedSkinId = skinId;
    publishInstances();
    Q_EMIT sessionSkinSelected(skinId);
}

void MultiSessionManager::replaceSkin(const QUuid &removed, const QUuid &replacement)
{
    // Remembered cleared skins are rewritten too, so a session that takes one later never gets the
    // removed skin.
    for (auto &cleared : m_recentlyClearedSkins) {
        for (ClearedSkin &skin : cleared) {
            if (skin.skinId == removed)
                skin.skinId = replacement;
        }
    }
    bool changed = false;
    for (SessionInstance &instance : m_instances) {
        if (instance.selectedSkinId != removed)
            continue;
        instance.selectedSkinId = replacement;
        changed = true;
    }
    if (changed)
        publishInstances();
}

void MultiSessionManager::sessionAdded(const SessionInstance &instance)
{
    queueReport({Report::Kind::Added, instance, {}});
}

void MultiSessionManager::sessionUpdated(const SessionInstance &instance)
{
    queueReport({Report::Kind::Updated, instance, {}});
}

void MultiSessionManager::sessionsRemoved(const QStringList &sessionIds)
{
    // The watcher already delivers these one main-loop turn after its scan: they are applied at
    // once, unless reports that came before them still wait.
    for (const QString &sessionId : sessionIds)
        m_pendingReports.append({Report::Kind::Removed, {}, sessionId});
    // With no batch queued, these go at once; otherwise they wait in the queue and run after the
    // reports that came before them.
    if (!m_applyQueued)
        applyReports();
}

void MultiSessionManager::queueReport(Report report)
{
    m_pendingReports.append(std::move(report));
    // One queued applyReports serves every report added before it runs.
    if (m_applyQueued)
        return;
    m_applyQueued = true;
    QMetaObject::invokeMethod(this, &MultiSessionManager::applyReports, Qt::QueuedConnection);
}

void MultiSessionManager::applyReports()
{
    // Cleared first so that a report arriving while this batch is handled queues a new call.
    m_applyQueued = false;
    const int versionBefore = m_instancesVersion;
    // Taken out whole: reports appended during handling go to the next batch rather than the list
    // being walked.
    const QList<Report> reports = std::exchange(m_pendingReports, {});
    asOneChange([&] {
        for (const Report &report : reports) {
            switch (report.kind) {
            case Report::Kind::Added:
                handleSessionAdded(report.instance);
                break;
            case Report::Kind::Updated:
                handleSessionUpdated(report.instance);
                break;
            case Report::Kind::Removed:
                handleSessionRemoved(report.sessionId);
                break;
            }
        }
    });
    // The count after the whole scan: a report per session would post thousands at a start.
    const bool countReported = std::any_of(reports.cbegin(), reports.cend(),
                                           [](const Report &report) { return report.kind != Report::Kind::Updated; });
    if (countReported)
        Q_EMIT sessionCountChanged(instanceCount());
    // Only handleSessionAdded raises the version, so this fires for batches that added a session.
    if (m_instancesVersion != versionBefore)
        Q_EMIT instancesVersionChanged();
}

void MultiSessionManager::handleSessionAdded(SessionInstance instance)
{
    // A skin already in the report is kept; otherwise one cleared recently in the same folder,
    // then the current skin for the first session, else the next bundled one.
    if (!instance.selectedSkinId) {
        instance.selectedSkinId = takeRecentlyClearedSkin(instance.folderName());
        if (!instance.selectedSkinId)
            instance.selectedSkinId = m_instances.isEmpty() ? ask(m_services.currentSkinId) : ask(m_services.nextBundledSkinId);
    }
    // Before noteChangeSeen: the stale clock starts, with the file's age during the start scan, as
    // the session enters.
    assignSessionNumber(instance);
    noteChangeSeen(instance);
    const QString sessionId = instance.sessionId;
    const bool completed = instance.status == ClaudeStatus::Completed;
    m_instances.insert(sessionId, std::move(instance));
    publishInstances();

    // A re-added id keeps its place; a new one goes to the front.
    if (!m_orderedSessionIds.contains(sessionId)) {
        m_orderedSessionIds.prepend(sessionId);
        publishOrder();
    }
    if (m_focusedSessionId.isEmpty())
        setFocusedSessionId(sessionId);
    // A session that is already Completed when found celebrates too.
    if (completed)
        startCelebrationTimer(sessionId);
    ++m_instancesVersion;
}

void MultiSessionManager::handleSessionUpdated(SessionInstance instance)
{
    const auto existing = m_instances.constFind(instance.sessionId);
    const bool held = existing != m_instances.cend();
    // Without a held instance the old status equals the new one, so no status change is signalled.
    const ClaudeStatus oldStatus = held ? existing->status : instance.status;
    if (held) {
        // The report carries only the file's data; skin and number belong to the held instance.
        instance.selectedSkinId = existing->selectedSkinId;
        instance.sessionNumber = existing->sessionNumber;
    }
    noteChangeSeen(instance);
    const QString sessionId = instance.sessionId;
    const ClaudeStatus newStatus = instance.status;
    // A session the user closed whose file was written again comes back here, without a skin, a
    // number or a place in the order.
    m_instances.insert(sessionId, std::move(instance));
    publishInstances();

    if (!held) {
        if (newStatus == ClaudeStatus::Completed)
            startCelebrationTimer(sessionId);
        return;
    }
    if (newStatus != oldStatus)
        Q_EMIT sessionStatusChanged(oldStatus, newStatus);
    // The timer starts only on the change into Completed and is cancelled on the change out, so
    // repeated Completed writes do not restart it.
    if (newStatus == ClaudeStatus::Completed && oldStatus != ClaudeStatus::Completed)
        startCelebrationTimer(sessionId);
    else if (newStatus != ClaudeStatus::Completed && oldStatus == ClaudeStatus::Completed)
        cancelCelebrationTimer(sessionId);
}

void MultiSessionManager::handleSessionRemoved(const QString &sessionId)
{
    const auto it = m_instances.constFind(sessionId);
    // The skin is remembered per folder, so a session starting there within
    // RecentlyClearedSkinSeconds gets it back.
    if (it != m_instances.cend() && it->selectedSkinId)
        rememberClearedSkin(*it->selectedSkinId, it->folderName());
    cancelCelebrationTimer(sessionId);
    releaseSessionNumber(sessionId);
    takeOut(sessionId);
    if (m_focusedSessionId == sessionId)
        setFocusedSessionId(m_orderedSessionIds.value(0));
}

void MultiSessionManager::assignSessionNumber(SessionInstance &instance)
{
    // operator[] makes an empty table for a folder seen for the first time.
    QHash<QString, int> &numbers = m_folderSessionNumbers[instance.folderName()];
    const auto it = numbers.constFind(instance.sessionId);
    if (it != numbers.cend()) {
        instance.sessionNumber = *it;
        return;
    }
    // The next number follows the highest still held: with 1 and 3 held the new one gets 4; once
    // all are released, numbering starts again at 1.
    int highest = 0;
    for (int number : std::as_const(numbers))
        highest = std::max(highest, number);
    numbers.insert(instance.sessionId, highest + 1);
    instance.sessionNumber = highest + 1;
}

void MultiSessionManager::releaseSessionNumber(const QString &sessionId)
{
    // The search stops at the first folder that held the id.
    for (QHash<QString, int> &numbers : m_folderSessionNumbers) {
        if (numbers.remove(sessionId))
            return;
    }
}

void MultiSessionManager::rememberClearedSkin(const QUuid &skinId, const QString &folder)
{
    m_recentlyClearedSkins[folder].append({skinId, m_services.now()});
}

std::optional<QUuid> MultiSessionManager::takeRecentlyClearedSkin(const QString &folder)
{
    const auto it = m_recentlyClearedSkins.find(folder);
    if (it == m_recentlyClearedSkins.end())
        return std::nullopt;
    // Entries cleared at or before the cutoff are dropped; of the rest the earliest cleared is
    // taken, and an emptied folder entry is erased.
    const QDateTime cutoff = m_services.now().addSecs(-RecentlyClearedSkinSeconds);
    it->removeIf([&](const ClearedSkin &cleared) { return cleared.clearedAt <= cutoff; });
    if (it->isEmpty()) {
        m_recentlyClearedSkins.erase(it);
        return std::nullopt;
    }
    const QUuid skinId = it->takeFirst().skinId;
    if (it->isEmpty())
        m_recentlyClearedSkins.erase(it);
    return skinId;
}

void MultiSessionManager::startCelebrationTimer(const QString &sessionId)
{
    // Cancelled first, so each session has one timer at most.
    cancelCelebrationTimer(sessionId);
    auto timer = std::make_unique<QTimer>(this);
    // Without a duration, or when CelebrationTimer::start returns false, the unique_ptr deletes
    // the timer on return and none is kept.
    if (!m_services.celebrationDuration || !CelebrationTimer::start(*timer, m_services.celebrationDuration()))
        return;
    connect(timer.get(), &QTimer::timeout, this, [this, sessionId] { endCelebration(sessionId); });
    // The timer has this object as parent and stays in the table until it ends or is cancelled.
    m_celebrationTimers.insert(sessionId, timer.release());
}

void MultiSessionManager::cancelCelebrationTimer(const QString &sessionId)
{
    QTimer *timer = m_celebrationTimers.take(sessionId);
    if (!timer)
        return;
    timer->stop();
    timer->deleteLater();
}

void MultiSessionManager::endCelebration(const QString &sessionId)
{
    // deleteLater, because this runs inside that timer's own timeout.
    if (QTimer *timer = m_celebrationTimers.take(sessionId))
        timer->deleteLater();
    const auto it = m_instances.find(sessionId);
    // A session that moved on from Completed since the timer started keeps its status.
    if (it == m_instances.end() || it->status != ClaudeStatus::Completed)
        return;
    // Nothing is reported and no file is written: the watcher still holds "completed".
    it->status = ClaudeStatus::Idle;
    it->lastUpdate = m_services.now();
    publishInstances();
}

void MultiSessionManager::takeOut(const QString &sessionId)
{
    // Dropping the change entry lets a session coming back start its stale clock afresh.
    m_changesSeen.remove(sessionId);
    m_instances.remove(sessionId);
    publishInstances();
    m_orderedSessionIds.removeAll(sessionId);
    publishOrder();
}

void MultiSessionManager::setFocusedSessionId(const QString &sessionId)
{
    // Every set is signalled, even one that keeps the same id.
    m_focusedSessionId = sessionId;
    Q_EMIT focusedSessionIdChanged();
}

void MultiSessionManager::publishInstances()
{
    // Inside asOneChange only the flag is set; the signal and model refresh come once when the
    // change ends.
    if (m_applying) {
        m_instancesDirty = true;
        return;
    }
    // Every set is announced, as observers of the table expect; the model only moves what changed.
    Q_EMIT instancesChanged();
    // The model is rebuilt from the display order, so a table change also reaches views that
    // follow the order.
    m_orderedModel.setSessions(orderedInstances());
    updateSingleSessionMode();
}

void MultiSessionManager::updateSingleSessionMode()
{
    const bool single = isSingleSessionMode();
    if (single == m_wasSingleSessionMode)
        return;
    m_wasSingleSessionMode = single;
    Q_EMIT isSingleSessionModeChanged();
}

void MultiSessionManager::publishOrder()
{
    // Deferred like publishInstances; the model is refreshed here too, since the order decides its
    // rows.
    if (m_applying) {
        m_orderDirty = true;
        return;
    }
    Q_EMIT orderedSessionIdsChanged();
    m_orderedModel.setSessions(orderedInstances());
}
