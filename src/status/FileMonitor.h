#pragma once

#include "FileMonitorError.h"

#include <QString>
#include <QTimer>

#include <memory>

class FileMonitorDelegate;
class InotifyWatch;

// Watches the status file: in-place writes, truncations and attribute changes of the file it has
// open are read whole and decoded. A file put in its place by a rename, or deleted and made again
// (as editors and many tools write), is opened and followed instead, and read at once; so is the
// file in a data folder deleted and made again. Destroying the watcher stops it; nothing is
// delivered afterwards.
class FileMonitor
{
public:
    // The file is a few dozen bytes; anything beyond this is not a status record.
    static constexpr qint64 MaxFileSize = 64 * 1024;
    static constexpr int LookForFileIntervalMs = 1000;

    // A running watcher, or nullptr with `error` filled.
    static std::unique_ptr<FileMonitor> create(const QString &path, FileMonitorError &error);
    ~FileMonitor();

    FileMonitor(const FileMonitor &) = delete;
    FileMonitor &operator=(const FileMonitor &) = delete;

    QString path() const { return m_path; }
    // When the content handed to the delegate last was written (the file's modification time, in
    // nanoseconds since the epoch): what tells it apart from an older or newer word elsewhere.
    qint64 modifiedNs() const { return m_modifiedNs; }

    // The owner sets itself right after creation and outlives the watcher. A change seen while no
    // delegate is set is read and dropped.
    void setDelegate(FileMonitorDelegate *delegate) { m_delegate = delegate; }

private:
    FileMonitor(const QString &path, int fd, std::unique_ptr<InotifyWatch> watch);
    void watchFile(int fd, std::unique_ptr<InotifyWatch> watch);
    void handleFileChange();
    void releaseFile();
    void followReplacement();
    bool watchFolder();
    bool isWatchedFolder() const;
    void lookForFile();

    QString m_path;
    int m_fd = -1;
    qint64 m_modifiedNs = 0;
    std::unique_ptr<InotifyWatch> m_watch;
    // The folder's new names, where a replacement of the file shows.
    std::unique_ptr<InotifyWatch> m_folderWatch;
    // The watched folder itself: one made again under its name is another.
    quint64 m_folderDevice = 0;
    quint64 m_folderInode = 0;
    // While no status file is open (deleted, perhaps with its folder), how it is looked for.
    QTimer m_lookForFile;
    FileMonitorDelegate *m_delegate = nullptr;
};
