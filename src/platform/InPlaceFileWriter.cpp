/*
 * Opens the file with flags chosen by `target`, checks through the open descriptor that it is a
 * regular file with a single name, then truncates it and writes the whole buffer by offset. The
 * descriptor is closed on every path after a successful open. The checks are made on the
 * descriptor rather than the path, so the file that is checked is the file that is written.
 */
#include "InPlaceFileWriter.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
int openFlags(InPlaceFileWriter::Target target)
{
    // O_NOFOLLOW refuses a link in the file's place; O_EXCL refuses anything at all, links included.
    const int common = O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW;
    switch (target) {
    case InPlaceFileWriter::Target::Existing:
        return common;
    case InPlaceFileWriter::Target::New:
        return common | O_CREAT | O_EXCL;
    case InPlaceFileWriter::Target::ExistingOrNew:
        return common | O_CREAT;
    }
    return common;
}

// A FIFO or device fails S_ISREG, and O_NONBLOCK kept the open from waiting on one; st_nlink above
// 1 means a hard link elsewhere.
bool isOwnRegularFile(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1;
}

bool writeAll(int fd, const QByteArray &data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        // Writing at offset `done` resumes a short write where it stopped: of 10 bytes with 6
        // written, the next call writes 4 at offset 6.
        const ssize_t written = ::pwrite(fd, data.constData() + done, size_t(data.size() - done), done);
        if (written < 0 && errno == EINTR)
            continue;
        // Zero bytes written counts as failure, so the loop cannot spin without progress.
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}
} // namespace

bool InPlaceFileWriter::write(const QString &path, const QByteArray &data, Target target)
{
    const int fd = ::open(QFile::encodeName(path).constData(), openFlags(target), 0644);
    if (fd < 0)
        return false;
    const bool written = isOwnRegularFile(fd) && ::ftruncate(fd, 0) == 0 && writeAll(fd, data);
    ::close(fd);
    return written;
}
