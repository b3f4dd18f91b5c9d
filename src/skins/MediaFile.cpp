/*
 * Opens media files a user chose, only when they are regular files, and copies them into a skin.
 * The constructor opens without blocking, checks the opened descriptor with fstat, then restores
 * blocking reads. copy streams from that descriptor into a new file in 64 KiB reads and removes a
 * partial result, and copyReplacing removes an existing destination first. Failures print full
 * paths to the console and return a message naming only the source's file.
 */
#include "MediaFile.h"

#include "platform/Console.h"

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

// Copies what is left of `input` into `output`; the reason on failure, else empty.
QString copyFrom(int input, QFile &output)
{
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        // A read interrupted by a signal is retried.
        const ssize_t got = ::read(input, buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        // End of input counts as success only once the flush succeeds; a failed flush falls
        // through to report the output's error.
        if (got == 0 && output.flush())
            return {};
        // A short write counts as failure and is reported with the output's error string; a read
        // error is reported with errno's text.
        if (got <= 0 || output.write(buffer.constData(), got) != got)
            return got < 0 ? systemError(errno) : output.errorString();
    }
}

// A failed copy in the words of the person who chose `source`: the skin's paths go to the console only.
QString copyRefusal(const QString &source, const QString &reason)
{
    return QStringLiteral("Could not copy %1 into the skin: %2").arg(QFileInfo(source).fileName(), reason);
}
} // namespace

MediaFile::MediaFile(const QString &path)
{
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; O_NOCTTY keeps a terminal
    // from becoming the controlling one.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        m_error = QStringLiteral("Could not open %1: %2").arg(QFileInfo(path).fileName(), systemError(errno));
        return;
    }
    struct stat info {};
    // fstat checks the descriptor just opened, so the type tested is that of the very file that
    // will be read.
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
    // With m_fd at -1, the destructor leaves the descriptor to its new owner.
    m_fd = -1;
    return fd;
}

std::optional<QString> MediaFile::copy(const QString &source, const QString &destination)
{
    MediaFile input(source);
    if (!input.isOpen())
        return input.errorString();
    QFile output(destination);
    QString reason;
    // NewOnly fails when the destination exists, so copy never overwrites.
    if (output.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        reason = copyFrom(input.descriptor(), output);
        if (reason.isEmpty())
            return std::nullopt;
        output.close();
        output.remove();
    } else {
        reason = output.errorString();
    }
    Console::printLine(QStringLiteral("❌ Could not copy %1 to %2: %3").arg(source, destination, reason));
    return copyRefusal(source, reason);
}

std::optional<QString> MediaFile::copyReplacing(const QString &source, const QString &destination)
{
    // Comparing absolute paths keeps the source from being deleted before it is copied onto
    // itself.
    if (QFileInfo(source).absoluteFilePath() == QFileInfo(destination).absoluteFilePath())
        return std::nullopt;
    QFile existing(destination);
    if (existing.exists() && !existing.remove()) {
        Console::printLine(QStringLiteral("❌ Could not remove %1: %2").arg(destination, existing.errorString()));
        return copyRefusal(source, existing.errorString());
    }
    return copy(source, destination);
}
