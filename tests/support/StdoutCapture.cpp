/*
 * Points descriptor 1 at an anonymous memory file while the object lives, then restores it and
 * replays what was caught.
 */
#include "StdoutCapture.h"

#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

StdoutCapture::StdoutCapture()
    : m_savedStdout(::dup(STDOUT_FILENO))
    , m_captureFd(::memfd_create("stdout-capture", MFD_CLOEXEC))
{
    // Flushing first keeps text buffered before the redirect out of the capture.
    std::fflush(stdout);
    if (m_savedStdout < 0 || m_captureFd < 0 || ::dup2(m_captureFd, STDOUT_FILENO) < 0)
        std::abort();
}

StdoutCapture::~StdoutCapture()
{
    // This is read before restoring, since lines() flushes stdout into the capture.
    const QByteArray caught = lines().join(QLatin1Char('\n')).toUtf8();
    ::dup2(m_savedStdout, STDOUT_FILENO);
    // Passed on, so that a failure the test framework reported meanwhile is not lost.
    if (!caught.isEmpty())
        std::fprintf(stdout, "%s\n", caught.constData());
    std::fflush(stdout);
    ::close(m_savedStdout);
    ::close(m_captureFd);
}

QStringList StdoutCapture::lines() const
{
    std::fflush(stdout);
    QByteArray content;
    char buffer[4096];
    ssize_t got = 0;
    // pread leaves the shared file position, where stdout writes, unchanged.
    for (off_t offset = 0; (got = ::pread(m_captureFd, buffer, sizeof buffer, offset)) > 0; offset += got)
        content.append(buffer, got);
    return QString::fromUtf8(content).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
