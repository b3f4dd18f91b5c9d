// Times one rescan of the sessions folder holding 10, 100, 1,000 and 2,000 unchanged session files.
// Goal: 100 files in under 2 ms. A rescan that finds nothing changed must report nothing.
// Run by hand; see bench/CMakeLists.txt.

#include "status/DirectoryMonitor.h"
#include "status/DirectoryMonitorDelegate.h"
#include "status/SessionInstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Counts every report the monitor makes: one per added or updated session and one per removed id.
// The printed total therefore shows whether the timed rescans added anything beyond what the first
// scan reported.
class CountingDelegate : public DirectoryMonitorDelegate
{
public:
    int reports = 0;
    void sessionAdded(const SessionInstance &) override { ++reports; }
    void sessionUpdated(const SessionInstance &) override { ++reports; }
    void sessionsRemoved(const QStringList &sessionIds) override { reports += int(sessionIds.size()); }
};

void writeSessions(const QString &dir, int count)
{
    for (int i = 0; i < count; ++i) {
        // Ids differ only in their last twelve digits, zero-padded from i (i = 42 ends in
        // 000000000042), so every file name is unique. The cwd takes one of seven values through i
        // % 7.
        const QString id = QStringLiteral("1bbbe99c-57ac-4038-9f13-%1").arg(i, 12, 10, QLatin1Char('0'));
        QFile file(dir + u'/' + id + QStringLiteral(".json"));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(file.fileName()));
        file.write(QStringLiteral(R"({"session_id": "%1", "status": "working", "title": "Refactor the parser",)"
                                  R"( "cwd": "/home/user/src/project-%2", "transcript_path": )"
                                  R"("/home/user/.claude/projects/-home-user-src-project/%1.jsonl",)"
                                  R"( "timestamp": "2026-01-31T09:30:00.123456Z"})")
                       .arg(id)
                       .arg(i % 7)
                       .toUtf8());
    }
}

void measure(int count)
{
    // The directory and its files are removed when measure returns, so each count starts from an
    // empty folder.
    QTemporaryDir dir;
    writeSessions(dir.path(), count);
    auto monitor = DirectoryMonitor::create(dir.path());
    if (!monitor)
        qFatal("cannot watch %s", qPrintable(dir.path()));
    CountingDelegate delegate;
    // The delegate is set before the first scan, so the initial additions are counted as well.
    monitor->setDelegate(&delegate);
    // Files that have not changed for a second are known by their stamps and not read again.
    QThread::msleep(1100);
    // This untimed scan reads every file once; the timed rounds then measure only the unchanged
    // path.
    monitor->scan();

    // 1,000 and 2,000 files get 50 rounds instead of 500, which keeps the run short.
    const int rounds = count >= 1000 ? 50 : 500;
    std::vector<double> microseconds;
    microseconds.reserve(rounds);
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        monitor->scan();
        microseconds.push_back(timer.nsecsElapsed() / 1000.0);
    }
    // Handles any events queued during the scans, so reports delivered through the event loop are
    // counted before printing.
    QCoreApplication::processEvents();
    std::sort(microseconds.begin(), microseconds.end());
    // The samples are sorted, so index rounds/2 is the median and rounds*9/10 is p90. For 500
    // rounds that is entries 250 and 450; for 50 rounds, entries 25 and 45.
    std::printf("%5d files: median %8.1f us, p90 %8.1f us, reports %d\n", count, microseconds[rounds / 2],
                microseconds[rounds * 9 / 10], delegate.reports);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (int count : {10, 100, 1000, 2000})
        measure(count);
    return 0;
}
