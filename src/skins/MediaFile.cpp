#include "MediaFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
} // namespace

MediaFile::MediaFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        m_error = QStringLiteral("Could not open %1: %2").arg(QFileInfo(path).fileName(), systemError(errno));
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        m_error = QStringLiteral("%1 is not a regular file").arg(QFileInfo(path).fileName());
        ::close(fd);
        return;
    }
    // Reads of a regular file never block anyway; readers expect an ordinary descriptor.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
    m_size = qint64(info.st_size);
}

MediaFile::~MediaFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int MediaFile::release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

std::optional<QString> MediaFile::copy(const QString &source, const QString &destination)
{
    MediaFile input(source);
    if (!input.isOpen())
        return input.errorString();
    QFile output(destination);
    if (!output.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QStringLiteral("Could not create %1: %2").arg(QFileInfo(destination).fileName(), output.errorString());
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(input.descriptor(), buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got == 0 && output.flush())
            return std::nullopt;
        if (got <= 0 || output.write(buffer.constData(), got) != got) {
            const QString reason = got < 0 ? systemError(errno) : output.errorString();
            output.close();
            output.remove();
            return QStringLiteral("Could not copy %1: %2").arg(QFileInfo(source).fileName(), reason);
        }
    }
}
