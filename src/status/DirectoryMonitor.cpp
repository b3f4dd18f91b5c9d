/*
 * Keeps a delegate in step with the session status files in one folder. Both an inotify watch on
 * the folder and a one-second timer run scan. scan lists the plain .json names, reads each changed
 * file into a SessionInstance and reports it as added or updated. It then reports names that are
 * no longer listed as removed, on a later turn of the event loop. m_knownSessions is the shared
 * state: each entry keeps the last status and a file stamp that lets an unchanged file skip its
 * read. The watch is made again whenever the path comes to name a different folder.
 */
#include "DirectoryMonitor.h"

#include "DirectoryMonitorDelegate.h"
#include "SessionInstance.h"
#include "platform/BoundedFileReader.h"
#include "platform/Console.h"
#include "platform/FileNames.h"
#include "platform/InotifyWatch.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
constexpr int PollIntervalMs = 1000;
constexpr quint32 FolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_ATTRIB
    | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
const QByteArray JsonSuffix = QByteArrayLiteral(".json");

// A file's times move in steps of a clock tick: only a stamp older than this surely changes with
// the next write.
constexpr qint64 SettledNs = 1'000'000'000;

qint64 nowNs()
{
    return QDateTime::currentMSecsSinceEpoch() * 1000000;
}

qint64 nanoseconds(const timespec &time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// Device and inode tell a replaced file from a rewritten one, while size and both times catch
// edits made in place.
DirectoryMonitor::FileStamp stampOf(const struct stat &info)
{
    return {quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size), nanoseconds(info.st_mtim),
            nanoseconds(info.st_ctim)};
}
} // namespace

DirectoryMonitor::DirectoryMonitor(const QString &directoryPath)
    : m_directoryPath(directoryPath)
{
}

DirectoryMonitor::~DirectoryMonitor() = default;

std::unique_ptr<DirectoryMonitor> DirectoryMonitor::create(const QString &directoryPath, DirectoryMonitorError *error)
{
    // The folder is made first, with any missing parents, so the watch has something to attach to.
    if (!QDir().mkpath(directoryPath)) {
        if (error)
            *error = {DirectoryMonitorError::Kind::CannotCreateDirectory,
                      QStringLiteral("could not create the folder %1").arg(directoryPath)};
        return nullptr;
    }
    std::unique_ptr<DirectoryMonitor> monitor(new DirectoryMonitor(directoryPath));
    QString reason;
    if (!monitor->watchFolder(&reason)) {
        if (error)
            *error = {DirectoryMonitorError::Kind::CannotOpenDirectory,
                      QStringLiteral("could not watch the folder %1: %2").arg(directoryPath, reason)};
        return nullptr;
    }
    // The first scan runs before the timer starts, so files already present are reported at once.
    // After that, the timer rescans every second whether or not events arrive.
    monitor->scan();
    monitor->m_pollTimer.setInterval(PollIntervalMs);
    connect(&monitor->m_pollTimer, &QTimer::timeout, monitor.get(), &DirectoryMonitor::scan);
    monitor->m_pollTimer.start();
    return monitor;
}

bool DirectoryMonitor::watchFolder(QString *error)
{
    struct stat info {};
    auto watch = InotifyWatch::create(m_directoryPath, FolderEvents, error);
    // A new watch is kept only together with the folder's device and inode, so followFolder can
    // later tell whether the path names another folder.
    if (!watch || ::stat(QFile::encodeName(m_directoryPath).constData(), &info) != 0)
        return false;
    if (m_watch) {
        // Possibly the one whose event runs this scan: it goes once that is done.
        m_watch->disconnect();
        m_watch.release()->deleteLater();
    }
    m_watch = std::move(watch);
    m_folderDevice = info.st_dev;
    m_folderInode = info.st_ino;
    connect(m_watch.get(), &InotifyWatch::changed, this, &DirectoryMonitor::scan);
    return true;
}

// Called from each scan with the open folder. If the watch has ended or the listed folder is not
// the watched one, a new watch is made on the path. A failure there is ignored, and the next scan
// tries again.
void DirectoryMonitor::followFolder(int directoryFd)
{
    struct stat info {};
    // A folder made again may well get the deleted one's inode number: that its watch ended tells.
    const bool same = !m_watch->isGone() && ::fstat(directoryFd, &info) == 0 && info.st_dev == m_folderDevice
        && info.st_ino == m_folderInode;
    if (!same)
        watchFolder(nullptr);
}

void DirectoryMonitor::reportUnreadable()
{
    // Logs once, until a scan lists the folder whole and clears the flag. A folder that stays
    // unreadable therefore gives one line, not one every second.
    if (std::exchange(m_unreadableReported, true))
        return;
    Console::printLine(QStringLiteral("⚠️ Could not read sessions directory"));
}

void DirectoryMonitor::scan()
{
    DIR *directory = ::opendir(QFile::encodeName(m_directoryPath).constData());
    if (!directory) {
        reportUnreadable();
        return;
    }

    QSet<QString> seen;
    const QDateTime readTime = QDateTime::currentDateTimeUtc();
    const int directoryFd = ::dirfd(directory);
    for (;;) {
        // errno is cleared before each readdir because a null result means both end and error.
        // Only a nonzero errno afterwards marks the listing as cut short.
        errno = 0;
        const dirent *entry = ::readdir(directory);
        if (!entry)
            break;
        const QByteArray name = QByteArray::fromRawData(entry->d_name, qstrlen(entry->d_name));
        // The name needs at least one character before .json. Names that start with an underscore
        // or fail isPlain are never seen, so they are never tracked.
        if (name.size() <= JsonSuffix.size() || !name.endsWith(JsonSuffix))
            continue;
        QString sessionId = QFile::decodeName(name.chopped(JsonSuffix.size()));
        if (sessionId.startsWith(u'_') || !FileNames::isPlain(sessionId))
            continue;
        // Counted as present before reading: a known file that is half written is not removed.
        seen.insert(sessionId);
        scanEntry(directoryFd, entry->d_name, std::move(sessionId), readTime);
    }
    const bool listedWhole = errno == 0;
    followFolder(directoryFd);
    ::closedir(directory);
    // A partial listing removes nothing, because a session missing from it may still exist.
    if (!listedWhole) {
        reportUnreadable();
        return;
    }
    m_unreadableReported = false;

    QStringList removed;
    // Every known session that was not listed is dropped now and reported removed in one batch.
    for (auto it = m_knownSessions.begin(); it != m_knownSessions.end();) {
        if (seen.contains(it.key())) {
            ++it;
            continue;
        }
        removed << it.key();
        it = m_knownSessions.erase(it);
    }
    if (!removed.isEmpty())
        queueRemovals(removed);
}

void DirectoryMonitor::scanEntry(int directoryFd, const char *name, QString sessionId, const QDateTime &readTime)
{
    struct stat info {};
    // fstatat follows links, so a link to a regular file is read. If stat fails, the file is still
    // tried, with the current time as its modified time and no stamp, so it is read again on every
    // scan.
    const bool hasInfo = ::fstatat(directoryFd, name, &info, 0) == 0;
    // Only regular files are opened: a FIFO or a device under a session's name must not hang us.
    if (hasInfo && !S_ISREG(info.st_mode))
        return;
    const qint64 modifiedNs = hasInfo ? nanoseconds(info.st_mtim) : nowNs();
    const std::optional<FileStamp> stamp = hasInfo ? std::optional(stampOf(info)) : std::nullopt;
    auto known = m_knownSessions.find(sessionId);
    // Every file is looked at once a second: only those that changed are read again.
    if (known != m_knownSessions.end() && stamp && known->readStamp == stamp)
        return;

    const int fd = ::openat(directoryFd, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return;
    const auto content = BoundedFileReader::readDescriptor(fd, MaxFileSize);
    ::close(fd);
    if (!content)
        return;
    const auto update = SessionStatusUpdate::fromJson(*content);
    if (!update)
        return;
    auto instance = SessionInstance::fromUpdate(*update, readTime);
    if (!instance)
        return;
    // The file's name is the session's identity, as its removal is reported by that name: an id
    // inside that differs (a copy under another name) would leave a session that never ends.
    instance->sessionId = sessionId;

    // A stamp is kept only when the change time lies more than a second before the read. A file
    // changed within that second gets no stamp and is read again on the next scan.
    const bool settled = stamp && stamp->changedNs < readTime.toMSecsSinceEpoch() * 1000000 - SettledNs;
    const std::optional<FileStamp> readStamp = settled ? stamp : std::nullopt;
    // A new id is reported as added, and a changed status as updated, replacing the entry. The
    // same status reports nothing and only keeps the later modified time and the new stamp.
    if (known == m_knownSessions.end()) {
        m_knownSessions.insert(sessionId, {modifiedNs, instance->status, readStamp});
        if (m_delegate)
            m_delegate->sessionAdded(*instance);
    } else if (known->status != instance->status) {
        *known = {modifiedNs, instance->status, readStamp};
        if (m_delegate)
            m_delegate->sessionUpdated(*instance);
    } else {
        known->modifiedNs = std::max(known->modifiedNs, modifiedNs);
        known->readStamp = readStamp;
    }
}

// The removal runs on a later turn of the event loop, so the delegate is checked again at that
// point.
void DirectoryMonitor::queueRemovals(const QStringList &sessionIds)
{
    if (!m_delegate)
        return;
    QMetaObject::invokeMethod(
        this,
        [this, sessionIds] {
            if (m_delegate)
                m_delegate->sessionsRemoved(sessionIds);
        },
        Qt::QueuedConnection);
}

bool DirectoryMonitor::deleteSessionFile(const QString &sessionId)
{
    // Only files of known sessions with plain names are deleted. The known entry stays until a
    // scan no longer lists the file, and that scan reports the removal.
    if (!FileNames::isPlain(sessionId) || !m_knownSessions.contains(sessionId))
        return false;
    return QFile::remove(m_directoryPath + u'/' + sessionId + QLatin1StringView(".json"));
}
