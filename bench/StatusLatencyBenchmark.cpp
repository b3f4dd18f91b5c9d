// Time from a write of status.json by another thread to StatusManager publishing the status,
// over 1,000 writes. Run by hand: bench_status_latency [writes]
#include "status/StatusManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <semaphore>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

// Records of one length, so that each rewrite is one write call, as the hook script makes it.
QByteArray record(int index)
{
    // Odd indexes give needs_input and even ones working, so each write carries a status different
    // from the one before.
    const char *status = index % 2 ? "needs_input" : "working";
    // The record is padded with spaces to 96 bytes. Every rewrite at offset 0 therefore covers the
    // previous record completely.
    return QStringLiteral(R"({"status":"%1","timestamp":"2026-01-01T00:00:00Z","tool":"Bash"})")
        .arg(QLatin1String(status))
        .toUtf8()
        .leftJustified(96, ' ');
}

// Works on its own copy of the values. The index is fraction times the count, clamped to the last
// element: for 1,000 values, 0.5 picks entry 500 and 0.99 picks entry 990.
double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // A zero or non-numeric argument still yields one write.
    const int writes = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    QTemporaryDir home;
    // HOME is set before the shared manager is first used on the next line.
    qputenv("HOME", QFile::encodeName(home.path()));

    StatusManager &manager = StatusManager::shared();
    manager.startMonitoring();
    // Waits for the first published status. The open below has no O_CREAT, so the status file must
    // already exist.
    while (manager.statusHistory()->items().isEmpty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    const int fd = ::open(QFile::encodeName(manager.statusFilePath()).constData(), O_WRONLY);
    // Atomic because the writer thread stores it and the main-thread slot reads it.
    std::atomic<Clock::time_point> writtenAt {};
    // Starts at zero. The writer blocks after each write until the slot releases it, so only one
    // write is ever in flight and each latency pairs with its own write.
    std::binary_semaphore published {0};
    std::vector<double> latencies;
    latencies.reserve(writes);

    std::thread writer([&] {
        for (int i = 0; i < writes; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1)); // let the main thread idle in poll
            const QByteArray data = record(i);
            writtenAt = Clock::now();
            if (::pwrite(fd, data.constData(), data.size(), 0) != data.size())
                std::abort();
            published.acquire();
        }
    });
    // With app as the context object, the slot runs in the main thread.
    QObject::connect(&manager, &StatusManager::currentStatusChanged, &app, [&] {
        latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - writtenAt.load()).count());
        published.release();
        // The last release happens just before quitting, so the writer's final acquire returns and
        // join cannot block.
        if (int(latencies.size()) == writes)
            app.quit();
    });
    app.exec();
    writer.join();
    ::close(fd);

    QTextStream(stdout) << "status latency over " << writes << " writes: median " << percentile(latencies, 0.5)
                        << " ms, p99 " << percentile(latencies, 0.99) << " ms, max "
                        << *std::max_element(latencies.begin(), latencies.end()) << " ms" << Qt::endl;
    manager.stopMonitoring();
    return 0;
}
