#include "Console.h"

#include <cstdio>
#include <mutex>

namespace Console {

void printLine(const QString &line)
{
    static std::mutex mutex;
    // One write and flush per line under a lock, so that lines of worker threads never interleave.
    const QByteArray bytes = line.toUtf8() + '\n';
    const std::lock_guard lock(mutex);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

} // namespace Console
