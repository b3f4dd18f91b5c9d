#include "FileMonitor.h"

#include "FileMonitorDelegate.h"
#include "platform/BoundedFileReader.h"
#include "platform/InotifyWatch.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Only a regular file is opened: a FIFO or a link to a device in its place must neither block nor
// wake us for every write to, say, /dev/null.
int openRegularFile(const QString &path, FileMonitorError &error)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        const bool missing = errno == ENOENT || errno == ENOTDIR;
        error = {missing ? FileMonitorError::Kind::FileNotFound : FileMonitorError::Kind::CannotOpenFile, path,
                 missing ? QString() : systemError()};
        return -1;
    }
    const QString notRegular = QStringLiteral("not a regular file");
    if (!S_ISREG(info.st_mode)) {
        error = {FileMonitorError::Kind::CannotOpenFile, path, notRegular};
        return -1;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = {FileMonitorError::Kind::CannotOpenFile, path, systemError()};
        return -1;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = {FileMonitorError::Kind::CannotOpenFile, path, notRegular};
        ::close(fd);
        return -1;
    }
    return fd;
}

// A file with no name left was deleted or replaced by a rename; its later changes are not the status file's.
bool isStillLinked(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) != 0 || info.st_nlink > 0;
}

bool isSameFile(int fd, const QString &path)
{
    struct stat open {};
    struct stat named {};
    if (::fstat(fd, &open) != 0 || ::stat(QFile::encodeName(path).constData(), &named) != 0)
        return true; // nothing new under the name (yet)
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// Watching the descriptor's own inode follows the file we opened, whatever happens to its name.
std::unique_ptr<InotifyWatch> watchDescriptor(int fd, QString *error)
{
    return InotifyWatch::create(QStringLiteral("/proc/self/fd/%1").arg(fd), IN_MODIFY | IN_ATTRIB, error);
}
} // namespace

std::unique_ptr<FileMonitor> FileMonitor::create(const QString &path, FileMonitorError &error)
{
    const int fd = openRegularFile(path, error);
    if (fd < 0)
        return nullptr;

    QString reason;
    auto watch = watchDescriptor(fd, &reason);
    if (!watch) {
        error = {FileMonitorError::Kind::CannotOpenFile, path, reason};
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<FileMonitor>(new FileMonitor(path, fd, std::move(watch)));
}

FileMonitor::FileMonitor(const QString &path, int fd, std::unique_ptr<InotifyWatch> watch)
    : m_path(path)
{
    watchFile(fd, std::move(watch));
    m_lookForFile.setInterval(LookForFileIntervalMs);
    QObject::connect(&m_lookForFile, &QTimer::timeout, &m_lookForFile, [this] { lookForFile(); });
    // Without it, only the file opened now is followed.
    watchFolder();
}

FileMonitor::~FileMonitor()
{
    m_folderWatch.reset();
    m_watch.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

void FileMonitor::watchFile(int fd, std::unique_ptr<InotifyWatch> watch)
{
    m_watch = std::move(watch);
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
    QObject::connect(m_watch.get(), &InotifyWatch::changed, m_watch.get(), [this] { handleFileChange(); });
}

void FileMonitor::handleFileChange()
{
    if (m_fd < 0)
        return;
    if (!isStillLinked(m_fd)) {
        // Deleted or replaced: its later changes are not the status file's. Let go of it (an open
        // file keeps its deleted folder from reporting its own end) and look for the next one.
        releaseFile();
        m_lookForFile.start();
        lookForFile();
        return;
    }
    const auto content = BoundedFileReader::readDescriptor(m_fd, MaxFileSize);
    // Taken after the read: a write that came later is read again at its own event.
    struct stat info {};
    if (::fstat(m_fd, &info) == 0)
        m_modifiedNs = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    const auto update = content ? StatusUpdate::fromJson(*content) : std::nullopt;
    if (m_delegate)
        m_delegate->fileMonitorDidRead(*this, update);
}

void FileMonitor::releaseFile()
{
    // Its own event runs this: the watch goes once that is done.
    m_watch->disconnect();
    m_watch.release()->deleteLater();
    ::close(m_fd);
    m_fd = -1;
}

bool FileMonitor::watchFolder()
{
    const QString folder = QFileInfo(m_path).absolutePath();
    auto watch = InotifyWatch::create(folder, IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
    struct stat info {};
    if (!watch || ::stat(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    if (m_folderWatch) {
        // Possibly the one whose event runs this: it goes once that is done.
        m_folderWatch->disconnect();
        m_folderWatch.release()->deleteLater();
    }
    m_folderWatch = std::move(watch);
    m_folderDevice = info.st_dev;
    m_folderInode = info.st_ino;
    QObject::connect(m_folderWatch.get(), &InotifyWatch::changed, m_folderWatch.get(), [this] { lookForFile(); });
    return true;
}

bool FileMonitor::isWatchedFolder() const
{
    // A folder made again may get a deleted one's inode number: that its watch ended tells.
    struct stat info {};
    return m_folderWatch && !m_folderWatch->isGone()
        && ::stat(QFile::encodeName(QFileInfo(m_path).absolutePath()).constData(), &info) == 0
        && info.st_dev == m_folderDevice && info.st_ino == m_folderInode;
}

// The folder deleted and made again (the hook makes it at its next event) is watched anew; a new
// file under the name is opened and read at once.
void FileMonitor::lookForFile()
{
    if (!isWatchedFolder())
        watchFolder();
    followReplacement();
    if (m_fd >= 0)
        m_lookForFile.stop();
}

void FileMonitor::followReplacement()
{
    if (m_fd >= 0 && isSameFile(m_fd, m_path))
        return;
    FileMonitorError error {};
    const int fd = openRegularFile(m_path, error);
    if (fd < 0)
        return;
    auto watch = watchDescriptor(fd, nullptr);
    if (!watch) {
        ::close(fd);
        return;
    }
    watchFile(fd, std::move(watch));
    handleFileChange();
}
