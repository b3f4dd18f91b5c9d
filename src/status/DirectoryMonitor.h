#pragma once

#include "ClaudeStatus.h"
#include "DirectoryMonitorError.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>

class DirectoryMonitorDelegate;
class InotifyWatch;

// Watches the sessions folder: scans it on every change of its entries and once a second, reads
// every "<id>.json" (ids beginning with "_" are ignored) and tells the delegate which sessions
// appeared, which changed status and which are gone. A folder deleted and made again is followed.
class DirectoryMonitor : public QObject
{
    Q_OBJECT

public:
    // Larger session files are skipped: the hook writes a few hundred bytes.
    static constexpr qint64 MaxFileSize = 64 * 1024;

    // What identifies one version of a file's content without reading it.
    struct FileStamp
    {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
        bool operator==(const FileStamp &) const = default;
    };

    struct KnownSession
    {
        qint64 modifiedNs = 0;
        ClaudeStatus status = ClaudeStatus::Idle;
        // The file as last read, when it had not changed for a while before: a later write
        // necessarily changes the stamp, so an equal stamp needs no reading.
        std::optional<FileStamp> readStamp;
    };

    // Makes the folder when missing, starts watching it and scans once, reporting nothing (no
    // delegate yet). Nullptr, with the reason in `error`, when the folder cannot be made or watched.
    static std::unique_ptr<DirectoryMonitor> create(const QString &directoryPath, DirectoryMonitorError *error = nullptr);
    ~DirectoryMonitor() override;

    QString directoryPath() const { return m_directoryPath; }

    // Not owned; it must outlive the watcher (its owner keeps both).
    void setDelegate(DirectoryMonitorDelegate *delegate) { m_delegate = delegate; }

    const QHash<QString, KnownSession> &knownSessions() const { return m_knownSessions; }
    // Forgets every file, so that the next scan reports each one as added.
    void clearKnownSessions() { m_knownSessions.clear(); }

    void scan();

    // Deletes the file tracked under `sessionId`. Only a name this watcher listed itself is
    // touched, so an id taken from a file's content can never point outside the folder.
    bool deleteSessionFile(const QString &sessionId);


private:
    explicit DirectoryMonitor(const QString &directoryPath);
    void scanEntry(int directoryFd, const char *name, QString sessionId, const QDateTime &readTime);
    void queueRemovals(const QStringList &sessionIds);
    bool watchFolder(QString *error);
    // The folder was deleted and made again (the hook makes it at its next event): its events
    // come from the new one.
    void followFolder(int directoryFd);
    void reportUnreadable();

    QString m_directoryPath;
    std::unique_ptr<InotifyWatch> m_watch;
    QTimer m_pollTimer;
    QHash<QString, KnownSession> m_knownSessions;
    DirectoryMonitorDelegate *m_delegate = nullptr;
    quint64 m_folderDevice = 0;
    quint64 m_folderInode = 0;
    // Said once while the folder cannot be listed, not at every tick.
    bool m_unreadableReported = false;
};
