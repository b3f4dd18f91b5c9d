/*
 * Exercises FileMonitor against real files, in a new temporary folder for each test. init() writes
 * an idle record to the watched path, and startWatching() attaches a RecordingDelegate that keeps
 * every read in arrival order, whether good or unreadable. The tests change the file in place,
 * change only its times, rename over it, delete and remake it, or remove its whole folder, then
 * wait with QTRY_ checks until the delegate shows the expected status. Where a test must prove
 * that nothing was read, settle() first uses a second monitor on a sentinel file as a barrier.
 * Failed creations are checked for both their error kind and their message.
 */
#include "FileMonitor.h"
#include "FileMonitorDelegate.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {
// Records what the monitor delivers; a null entry in reads marks a change whose content could not
// be parsed or was refused.
struct RecordingDelegate : FileMonitorDelegate
{
    QList<std::optional<StatusUpdate>> reads;

    // Appends in arrival order, so reads.last() is the newest delivery and reads.size() counts the
    // deliveries.
    void fileMonitorDidRead(FileMonitor &, const std::optional<StatusUpdate> &update) override { reads.append(update); }
    // Gives an empty string both when nothing has been read and when the newest read was
    // unreadable, so a QTRY_COMPARE on a status passes only once a good record arrives last.
    QString lastStatus() const { return reads.isEmpty() || !reads.last() ? QString() : reads.last()->status; }
};

// "idle" is what init() leaves in the watched file; the "working" record also carries a tool, so
// inPlaceRewriteIsRead can check a field beyond the status.
const QByteArray idleRecord = R"({"status":"idle","timestamp":"2026-01-01T00:00:00Z"})";
const QByteArray workingRecord = R"({"status":"working","timestamp":"2026-01-01T00:00:01Z","tool":"Bash"})";
} // namespace

class TestFileMonitor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void inPlaceRewriteIsRead();
    void attributeChangeRereadsUnchangedContent();
    void unreadableContentGivesNothing_data();
    void unreadableContentGivesNothing();
    void replacedFileIsFollowed_data();
    void replacedFileIsFollowed();
    void remadeFolderIsFollowed_data();
    void remadeFolderIsFollowed();
    void releasedWatcherDeliversNothing();
    void creationFails_data();
    void creationFails();
    void unreadableFileCannotBeOpened();

private:
    std::unique_ptr<FileMonitor> startWatching(RecordingDelegate &delegate);
    // Waits until a change of a second, freshly written file has been seen: every event of the
    // watched file that happened before it has then been handled too.
    void settle();

    // Held by pointer so init() can replace it; the new assignment destroys the previous folder
    // object, and with it the previous test's files.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The watched file; remadeFolderIsFollowed points it into a subfolder before it starts
    // watching.
    QString m_path;
};

void TestFileMonitor::init()
{
    // Each test starts with a new, empty folder and an idle record already on disk, so monitor
    // creation always finds a file.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(QStringLiteral("status.json"));
    TestFiles::write(m_path, idleRecord);
}

std::unique_ptr<FileMonitor> TestFileMonitor::startWatching(RecordingDelegate &delegate)
{
    // The error is dropped here; a null result makes the caller's QVERIFY fail, and only
    // creationFails and unreadableFileCannotBeOpened inspect the error.
    FileMonitorError error {};
    auto monitor = FileMonitor::create(m_path, error);
    // The delegate is attached only after creation, so a read done inside create() would go
    // unrecorded; inPlaceRewriteIsRead relies on creation reading nothing.
    if (monitor)
        monitor->setDelegate(&delegate);
    return monitor;
}

void TestFileMonitor::settle()
{
    const QString sentinelPath = m_dir->filePath(QStringLiteral("sentinel.json"));
    // Writing idle first makes the later switch to working a fresh change on every call of
    // settle().
    TestFiles::write(sentinelPath, idleRecord);
    FileMonitorError error {};
    auto sentinel = FileMonitor::create(sentinelPath, error);
    QVERIFY(sentinel);
    RecordingDelegate seen;
    sentinel->setDelegate(&seen);
    TestFiles::writeInPlace(sentinelPath, workingRecord);
    // Polls while running the event loop, and fails the test on timeout if the sentinel's change
    // is never reported.
    QTRY_COMPARE(seen.lastStatus(), QStringLiteral("working"));
    // One more pass delivers any work queued behind the sentinel's report before the caller checks
    // for silence.
    QCoreApplication::processEvents();
}

void TestFileMonitor::inPlaceRewriteIsRead()
{
    RecordingDelegate delegate;
    auto monitor = startWatching(delegate);
    QVERIFY(monitor);
    QVERIFY(delegate.reads.isEmpty()); // creation reads nothing

    TestFiles::writeInPlace(m_path, workingRecord);
    QTRY_COMPARE(delegate.lastStatus(), QStringLiteral("working"));
    QCOMPARE(delegate.reads.last()->tool, QStringLiteral("Bash"));
}

void TestFileMonitor::attributeChangeRereadsUnchangedContent()
{
    RecordingDelegate delegate;
    auto monitor = startWatching(delegate);
    QVERIFY(monitor);

    // Sets both the access and the modification time to 1000 s after the epoch; the content stays
    // the idle record.
    const utimbuf times {1000, 1000};
    QCOMPARE(::utime(QFile::encodeName(m_path).constData(), &times), 0);
    // Exactly one read: the change of times is reported once, and creation read nothing.
    QTRY_COMPARE(delegate.reads.size(), 1);
    QCOMPARE(delegate.lastStatus(), QStringLiteral("idle"));
}

void TestFileMonitor::unreadableContentGivesNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("half written") << QByteArray("{");
    // Valid JSON apart from its size: MaxFileSize characters of timestamp plus 35 bytes of
    // framing, so the file can only be refused for being too large, not for bad syntax.
    QTest::newRow("oversized") << QByteArray(R"({"status":"working","timestamp":")") + QByteArray(FileMonitor::MaxFileSize, 'x')
            + QByteArray(R"("})");
}

void TestFileMonitor::unreadableContentGivesNothing()
{
    QFETCH(QByteArray, content);
    RecordingDelegate delegate;
    auto monitor = startWatching(delegate);
    QVERIFY(monitor);

    TestFiles::writeInPlace(m_path, content);
    // Waits for a delivery, then checks that it is the empty marker rather than a good read.
    QTRY_VERIFY(!delegate.reads.isEmpty());
    QVERIFY(!delegate.reads.last().has_value());

    TestFiles::writeInPlace(m_path, workingRecord); // the next good write is read again
    QTRY_COMPARE(delegate.lastStatus(), QStringLiteral("working"));
}

void TestFileMonitor::replacedFileIsFollowed_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("renamed over") << QStringLiteral("rename");
    QTest::newRow("deleted and made again") << QStringLiteral("recreate");
    QTest::newRow("deleted, made again later") << QStringLiteral("recreate later");
}

void TestFileMonitor::replacedFileIsFollowed()
{
    QFETCH(QString, how);
    RecordingDelegate delegate;
    auto monitor = startWatching(delegate);
    QVERIFY(monitor);
    QFile old(m_path);
    // The open handle keeps the old file reachable after its name is taken over, so later writes
    // through it show whether the monitor has let go of the old file.
    QVERIFY(old.open(QIODevice::ReadWrite)); // the replaced file, still written by someone

    if (how == QStringLiteral("rename")) {
        const QString other = m_dir->filePath(QStringLiteral("new.json"));
        TestFiles::write(other, workingRecord);
        // rename() replaces the name in one step: the watched path never goes missing, only the
        // file behind it changes.
        QCOMPARE(::rename(QFile::encodeName(other).constData(), QFile::encodeName(m_path).constData()), 0);
    } else {
        QVERIFY(QFile::remove(m_path));
        if (how == QStringLiteral("recreate later")) {
            // Proves the monitor stays quiet while the path has no file: a deletion on its own
            // delivers nothing.
            settle();
            QVERIFY(delegate.reads.isEmpty());
        }
        TestFiles::write(m_path, workingRecord);
    }
    QTRY_COMPARE(delegate.lastStatus(), QStringLiteral("working"));

    // Later in-place writes of the new file are seen, those of the replaced one are not.
    old.write(R"({"status":"completed","timestamp":"x"})");
    old.flush();
    TestFiles::writeInPlace(m_path, R"({"status":"needs_input","timestamp":"x"})");
    QTRY_COMPARE(delegate.lastStatus(), QStringLiteral("needs_input"));
    // Barrier, so any read of the old file's write would have arrived before the checks below.
    settle();
    QCOMPARE(delegate.lastStatus(), QStringLiteral("needs_input"));
    // Checks every read and not only the last, so a "completed" read followed by "needs_input"
    // would still be caught.
    for (const auto &read : delegate.reads)
        QVERIFY(!read || read->status != QStringLiteral("completed"));
}

void TestFileMonitor::remadeFolderIsFollowed_data()
{
    QTest::addColumn<bool>("fileGoneFirst");
    QTest::addColumn<bool>("fileAtOnce");
    QTest::newRow("folder and file made again together") << false << true;
    QTest::newRow("file made in the new folder later") << false << false;
    // The file's deletion is handled before its folder goes.
    QTest::newRow("file's deletion seen first") << true << true;
}

// The user deletes the data folder; the hook makes it again with the file at its next event.
void TestFileMonitor::remadeFolderIsFollowed()
{
    QFETCH(bool, fileGoneFirst);
    QFETCH(bool, fileAtOnce);
    const QString folder = m_dir->filePath(QStringLiteral("data"));
    // Puts the file one folder down, so the folder itself can be removed and made again.
    m_path = folder + QStringLiteral("/status.json");
    TestFiles::write(m_path, idleRecord);
    RecordingDelegate delegate;
    auto monitor = startWatching(delegate);
    QVERIFY(monitor);

    if (fileGoneFirst) {
        QVERIFY(QFile::remove(m_path));
        // Lets the monitor handle the file's deletion before the folder disappears, which gives an
        // order of events that the other rows do not.
        settle();
    }
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(QDir().mkpath(folder));
    if (!fileAtOnce) {
        settle();
        // An empty new folder must not produce a read.
        QVERIFY(delegate.reads.isEmpty());
    }
    TestFiles::write(m_path, workingRecord);
    QTRY_COMPARE(delegate.lastStatus(), QStringLiteral("working"));
    // Proves the monitor follows the file in the new folder, not only that it noticed the file
    // being created.
    TestFiles::writeInPlace(m_path, R"({"status":"needs_input","timestamp":"x"})");
    QTRY_COMPARE(delegate.lastStatus(), QStringLiteral("needs_input"));
}

void TestFileMonitor::releasedWatcherDeliversNothing()
{
    RecordingDelegate delegate;
    auto monitor = startWatching(delegate);
    QVERIFY(monitor);
    TestFiles::writeInPlace(m_path, workingRecord);
    // Destroys the monitor while the in-place write may still be queued; the delegate outlives it,
    // so a late delivery would show up in reads.
    monitor.reset(); // an event already pending must not reach the delegate either
    // Gives any pending delivery time to arrive before the check.
    settle();
    QVERIFY(delegate.reads.isEmpty());
}

void TestFileMonitor::creationFails_data()
{
    QTest::addColumn<QString>("name");
    // Stored as int; creationFails casts error.kind the same way before comparing.
    QTest::addColumn<int>("kind");
    QTest::newRow("no file") << "missing.json" << int(FileMonitorError::Kind::FileNotFound);
    QTest::newRow("dangling link") << "dangling.json" << int(FileMonitorError::Kind::FileNotFound);
    QTest::newRow("FIFO") << "fifo.json" << int(FileMonitorError::Kind::CannotOpenFile);
    QTest::newRow("link to a device") << "device.json" << int(FileMonitorError::Kind::CannotOpenFile);
    QTest::newRow("folder") << "folder.json" << int(FileMonitorError::Kind::CannotOpenFile);
}

void TestFileMonitor::creationFails()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    const QString path = m_dir->filePath(name);
    // Every fixture is made in every row, but only the one the row names is passed to create();
    // each row starts in a new folder from init(), so the names never clash.
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("nowhere")), m_dir->filePath(QStringLiteral("dangling.json"))));
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), m_dir->filePath(QStringLiteral("device.json"))));
    QCOMPARE(::mkfifo(QFile::encodeName(m_dir->filePath(QStringLiteral("fifo.json"))).constData(), 0600), 0);
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder.json")));

    FileMonitorError error {};
    QVERIFY(!FileMonitor::create(path, error));
    QCOMPARE(int(error.kind), kind);
    // The message must name the path, so a failure report points at the file.
    QVERIFY(error.description().contains(path));
}

void TestFileMonitor::unreadableFileCannotBeOpened()
{
    // Permissions do not stop root, who runs CI: no descriptor left stops everyone.
    rlimit saved {};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    // open() returns the lowest free descriptor number, so next is the first free slot and every
    // number below it is in use.
    const int next = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    QVERIFY(next >= 0);
    ::close(next);
    rlimit exhausted = saved;
    // With the soft limit at next, only descriptors below next are allowed, and all of them are
    // taken, so the monitor's own open fails with EMFILE. For example, with 0 to 9 open, next is
    // 10, and a limit of 10 leaves no free number.
    exhausted.rlim_cur = rlim_t(next);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &exhausted), 0);
    FileMonitorError error {};
    const bool created = bool(FileMonitor::create(m_path, error));
    // The limit is restored before any check, so a failing QVERIFY cannot leave the process unable
    // to open files.
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &saved), 0);

    QVERIFY(!created);
    QCOMPARE(error.kind, FileMonitorError::Kind::CannotOpenFile);
    // The reason is the system's text for EMFILE, converted from the local 8-bit encoding.
    QCOMPARE(error.reason, QString::fromLocal8Bit(std::strerror(EMFILE)));
}

// Runs the slots under a QCoreApplication without a GUI; the moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_GUILESS_MAIN(TestFileMonitor)
#include "TestFileMonitor.moc"
