/*
 * Reads a whole regular file of bounded size. read opens the path without blocking or taking a
 * controlling terminal and hands the descriptor to readDescriptor. readDescriptor checks type and
 * size with fstat, then reads with pread from offset 0.
 */
#include "BoundedFileReader.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<QByteArray> BoundedFileReader::read(const QString &path, qint64 maxBytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    auto content = readDescriptor(fd, maxBytes);
    ::close(fd);
    return content;
}

std::optional<QByteArray> BoundedFileReader::readDescriptor(int fd, qint64 maxBytes)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maxBytes)
        return std::nullopt;

    // One byte more than allowed tells a file that grew past the limit since fstat.
    QByteArray content(maxBytes + 1, Qt::Uninitialized);
    qint64 total = 0;
    while (total < content.size()) {
        // pread at offset total leaves the descriptor's own offset untouched. An interrupted call
        // is simply retried.
        const ssize_t got = ::pread(fd, content.data() + total, content.size() - total, total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        total += got;
    }
    // With maxBytes 100, a file that grew to 150 bytes fills all 101 bytes and is refused.
    if (total > maxBytes)
        return std::nullopt;
    content.truncate(total);
    return content;
}
