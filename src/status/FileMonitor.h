#pragma once

#include "FileMonitorError.h"

#include <QString>

#include <memory>

class FileMonitorDelegate;
class InotifyWatch;

// Watches the status file: in-place writes, truncations and attribute changes of the file it has
// open are read whole and decoded. A file put in its place by a rename, or deleted and made again
// (as editors and many tools write), is opened and followed instead, and read at once. Destroying
// the watcher stops it; nothing is delivered afterwards.
class FileMonitor
{
public:
    // The file is a few dozen bytes; anything beyond this is not a status record.
    static constexpr qint64 MaxFileSize = 64 * 1024;

    // A running watcher, or nullptr with `error` filled.
    static std::unique_ptr<FileMonitor> create(const QString &path, FileMonitorError &error);
    ~FileMonitor();

    FileMonitor(const FileMonitor &) = delete;
    FileMonitor &operator=(const FileMonitor &) = delete;

    QString path() const { return m_path; }

    // The owner sets itself right after creation and outlives the watcher. A change seen while no
    // delegate is set is read and dropped.
    void setDelegate(FileMonitorDelegate *delegate) { m_delegate = delegate; }

private:
    FileMonitor(const QString &path, int fd, std::unique_ptr<InotifyWatch> watch);
    void watchFile(int fd, std::unique_ptr<InotifyWatch> watch);
    void handleFileChange();
    void followReplacement();

    QString m_path;
    int m_fd = -1;
    std::unique_ptr<InotifyWatch> m_watch;
    // The folder's new names, where a replacement of the file shows.
    std::unique_ptr<InotifyWatch> m_folderWatch;
    FileMonitorDelegate *m_delegate = nullptr;
};
