/*
 * Exercises DirectoryMonitor on a sessions folder under the home directory, which init deletes
 * before every test. Monitors come from create, which reports failure through
 * DirectoryMonitorError, and are wired to a Recorder that turns delegate callbacks into strings,
 * so a whole sequence compares as one list. Tests write JSON session files, then either call scan
 * directly or wait for the monitor to notice changes itself, and check both the recorded events
 * and knownSessions. Removal callbacks arrive one event-loop turn after the scan that finds the
 * loss, so tests process events or use QTRY before checking them.
 */
#include "DirectoryMonitor.h"
#include "DirectoryMonitorDelegate.h"
#include "SessionInstance.h"
#include "StdoutCapture.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Builds one compact session record in which only id, status and title vary. The status goes in as
// given, so invalid values can be written.
QByteArray sessionJson(const QString &id, const QString &status, const QString &title = QStringLiteral("t"))
{
    return QStringLiteral(R"({"session_id":"%1","status":"%2","title":"%3","cwd":"/src/api","timestamp":"2025-01-31T09:30:00Z"})")
        .arg(id, status, title)
        .toUtf8();
}

// Formats each callback as verb, id and status; a batch of removals adds one line per id in the
// order given.
class Recorder : public DirectoryMonitorDelegate
{
public:
    QStringList events;

    void sessionAdded(const SessionInstance &instance) override
    {
        events << QStringLiteral("added %1 %2").arg(instance.sessionId, Claude::rawValue(instance.status));
    }
    void sessionUpdated(const SessionInstance &instance) override
    {
        events << QStringLiteral("updated %1 %2").arg(instance.sessionId, Claude::rawValue(instance.status));
    }
    void sessionsRemoved(const QStringList &sessionIds) override
    {
        for (const QString &sessionId : sessionIds)
            events << QStringLiteral("removed %1").arg(sessionId);
    }
};
} // namespace

class TestDirectoryMonitor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void addedUpdatedRemoved();
    void onlyStatusChangesAreReported();
    void rewriteOfASettledFileIsSeen();
    void ignoredNames();
    void halfWrittenFileIsPickedUpLater();
    void unreadableEntriesNeverHang();
    void missingFolderRemovesNothing();
    void creationScanReportsNothing();
    void changesArriveWithoutAnExplicitScan();
    void craftedSessionIdDeletesNothingOutside();
    void deletesOnlyTrackedFiles();
    void createFailsWhenFolderCannotBeMade();

private:
    std::unique_ptr<DirectoryMonitor> makeMonitor();
    QString file(const QString &name) const { return m_dir + u'/' + name; }

    // Watched path; init deletes it, so every test starts without the folder.
    QString m_dir;
    // Passed to each monitor by address, so it must outlive the monitors a test makes.
    Recorder m_recorder;
};

void TestDirectoryMonitor::init()
{
    m_dir = QDir::homePath() + QStringLiteral("/.purrview/sessions");
    QDir(m_dir).removeRecursively();
    m_recorder.events.clear();
}

std::unique_ptr<DirectoryMonitor> TestDirectoryMonitor::makeMonitor()
{
    DirectoryMonitorError error;
    // create can already read files that are present; the delegate is attached only afterwards.
    auto monitor = DirectoryMonitor::create(m_dir, &error);
    if (!monitor)
        qWarning("%s", qPrintable(error.description));
    else
        monitor->setDelegate(&m_recorder);
    return monitor;
}

void TestDirectoryMonitor::addedUpdatedRemoved()
{
    auto monitor = makeMonitor();
    QVERIFY(monitor);

    TestFiles::write(file("s1.json"), sessionJson("s1", "working"));
    monitor->scan();
    QCOMPARE(m_recorder.events, QStringList{"added s1 working"});

    TestFiles::writeInPlace(file("s1.json"), sessionJson("s1", "needs_input"));
    monitor->scan();
    QCOMPARE(m_recorder.events.last(), "updated s1 needs_input");

    QVERIFY(QFile::remove(file("s1.json")));
    monitor->scan();
    QCOMPARE(m_recorder.events.size(), 2); // the removal comes one main-loop turn later
    // The id leaves knownSessions during the scan itself, before its removal callback is
    // delivered.
    QVERIFY(!monitor->knownSessions().contains("s1"));
    QTRY_COMPARE(m_recorder.events.last(), "removed s1");
    QCOMPARE(m_recorder.events.size(), 3);

    // A file that comes back is a new session.
    TestFiles::write(file("s1.json"), sessionJson("s1", "idle"));
    monitor->scan();
    QCOMPARE(m_recorder.events.last(), "added s1 idle");
}

void TestDirectoryMonitor::rewriteOfASettledFileIsSeen()
{
    auto monitor = makeMonitor();
    QVERIFY(monitor);
    TestFiles::write(file("s1.json"), sessionJson("s1", "working"));
    // Waits past the settling time, so the file is read as settled before the rewrite below.
    QTest::qWait(1100); // until the file has settled
    monitor->scan();
    QCOMPARE(m_recorder.events, QStringList{"added s1 working"});

    QVERIFY(monitor->knownSessions().value("s1").readStamp.has_value());

    // Files are read again only when changed: a rewrite of the same size that keeps the modification time is still seen.
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(file("s1.json")).constData(), &before), 0);
    QByteArray content = sessionJson("s1", "idle");
    // "idle" is three bytes shorter than "working", so three spaces before the closing brace make
    // the new content the same size as the old.
    content.insert(content.indexOf('}'), QByteArray(sessionJson("s1", "working").size() - content.size(), ' '));
    TestFiles::writeInPlace(file("s1.json"), content);
    // Restores the old access and modification times, so size and mtime both match the earlier
    // stat and the monitor must still see the change.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(file("s1.json")).constData(), times, 0), 0);
    monitor->scan();
    QCOMPARE(m_recorder.events.last(), "updated s1 idle");
}

void TestDirectoryMonitor::onlyStatusChangesAreReported()
{
    auto monitor = makeMonitor();
    TestFiles::write(file("s1.json"), sessionJson("s1", "working"));
    monitor->scan();

    TestFiles::writeInPlace(file("s1.json"), sessionJson("s1", "working", "another title"));
    monitor->scan();
    monitor->scan();
    // A status that is no raw value keeps the recorded one: neither updated nor removed.
    TestFiles::writeInPlace(file("s1.json"), sessionJson("s1", "sleeping"));
    monitor->scan();
    // Lets any queued removal arrive, so its absence from the list is meaningful.
    QCoreApplication::processEvents();
    QCOMPARE(m_recorder.events, QStringList{"added s1 working"});
    QCOMPARE(monitor->knownSessions().value("s1").status, ClaudeStatus::Working);

    TestFiles::writeInPlace(file("s1.json"), sessionJson("s1", "completed"));
    monitor->scan();
    QCOMPARE(m_recorder.events.last(), "updated s1 completed");
}

void TestDirectoryMonitor::ignoredNames()
{
    auto monitor = makeMonitor();
    // Skipped as tested: a leading underscore or dot, an empty stem, uppercase .JSON, another
    // extension or a trailing suffix. All of these contain id s2 and none is reported.
    for (const char *name : {"_s2.json", "s3.txt", "notes", ".json", "..json", "s4.JSON", "s5.json.tmp"})
        TestFiles::write(file(name), sessionJson("s2", "working"));
    TestFiles::write(file("s6.json"), sessionJson("s6", "idle"));
    monitor->scan();
    QCOMPARE(m_recorder.events, QStringList{"added s6 idle"});
    QCOMPARE(monitor->knownSessions().keys(), QStringList{"s6"});
}

void TestDirectoryMonitor::halfWrittenFileIsPickedUpLater()
{
    auto monitor = makeMonitor();
    const QByteArray whole = sessionJson("s1", "working");
    // Neither a truncated record nor a JSON array makes an event.
    TestFiles::write(file("s1.json"), whole.left(20));
    monitor->scan();
    TestFiles::writeInPlace(file("s1.json"), "[]");
    monitor->scan();
    QVERIFY(m_recorder.events.isEmpty());

    TestFiles::writeInPlace(file("s1.json"), whole);
    monitor->scan();
    QCOMPARE(m_recorder.events, QStringList{"added s1 working"});

    // A known file caught half written again counts as present, keeps its state and is not removed.
    TestFiles::writeInPlace(file("s1.json"), whole.left(10));
    monitor->scan();
    QCoreApplication::processEvents();
    QCOMPARE(m_recorder.events, QStringList{"added s1 working"});
    QVERIFY(monitor->knownSessions().contains("s1"));
}

void TestDirectoryMonitor::unreadableEntriesNeverHang()
{
    auto monitor = makeMonitor();
    // A FIFO with no writer would block a read, the link to /dev/zero never ends, and the
    // directory cannot be read as a file; scan must skip them all and still report ok.
    QCOMPARE(::mkfifo(QFile::encodeName(file("fifo.json")).constData(), 0600), 0);
    QVERIFY(QFile::link("/dev/zero", file("zero.json")));
    QVERIFY(QDir(m_dir).mkdir("folder.json"));
    QByteArray huge = sessionJson("big", "working");
    // MaxFileSize spaces after the opening brace keep the JSON valid, while the file now exceeds
    // the limit by the record's own length.
    huge.insert(1, QByteArray(" ").repeated(DirectoryMonitor::MaxFileSize));
    TestFiles::write(file("big.json"), huge);
    TestFiles::write(file("ok.json"), sessionJson("ok", "working"));

    monitor->scan();
    QCOMPARE(m_recorder.events, QStringList{"added ok working"});
}

void TestDirectoryMonitor::missingFolderRemovesNothing()
{
    auto monitor = makeMonitor();
    TestFiles::write(file("s1.json"), sessionJson("s1", "working"));
    monitor->scan();

    QVERIFY(QDir(m_dir).removeRecursively());
    StdoutCapture output;
    // Each tick runs a scan over the missing folder, yet only one warning is expected.
    for (int tick = 0; tick < 3; ++tick) // said once while the folder is missing
        monitor->scan();
    QCOMPARE(output.lines(), QStringList{"⚠️ Could not read sessions directory"});
    QCoreApplication::processEvents();
    QCOMPARE(m_recorder.events, QStringList{"added s1 working"});
    QVERIFY(monitor->knownSessions().contains("s1"));

    // The hook makes the folder again: its sessions are followed, and a later loss is said again.
    TestFiles::write(file("s2.json"), sessionJson("s2", "working"));
    QTRY_COMPARE(m_recorder.events.last(), "removed s1");
    QVERIFY(m_recorder.events.contains("added s2 working"));
    QVERIFY(QDir(m_dir).removeRecursively());
    monitor->scan();
    monitor->scan();
    // After the second loss a second warning is expected, making two lines in total.
    QCOMPARE(output.lines().size(), 2);
}

void TestDirectoryMonitor::creationScanReportsNothing()
{
    TestFiles::write(file("s1.json"), sessionJson("s1", "working"));
    TestFiles::write(file("s2.json"), sessionJson("s2", "idle"));
    auto monitor = makeMonitor();
    // Existing files become known during create and are not reported, so the next scan finds
    // nothing new.
    QCOMPARE(monitor->knownSessions().size(), 2);
    monitor->scan();
    QVERIFY(m_recorder.events.isEmpty());

    monitor->clearKnownSessions();
    monitor->scan();
    // Sorted because the order in which the two files are reported is not fixed.
    m_recorder.events.sort();
    QCOMPARE(m_recorder.events, (QStringList{"added s1 working", "added s2 idle"}));
}

void TestDirectoryMonitor::changesArriveWithoutAnExplicitScan()
{
    auto monitor = makeMonitor();
    TestFiles::write(file("s1.json"), sessionJson("s1", "working"));
    // QTRY gives the event loop time for the monitor's own watching to fire.
    QTRY_COMPARE(m_recorder.events, QStringList{"added s1 working"});
    TestFiles::writeInPlace(file("s1.json"), sessionJson("s1", "idle"));
    QTRY_COMPARE(m_recorder.events.last(), "updated s1 idle");
    QVERIFY(QFile::remove(file("s1.json")));
    QTRY_COMPARE(m_recorder.events.last(), "removed s1");
}

void TestDirectoryMonitor::craftedSessionIdDeletesNothingOutside()
{
    const QString settings = QDir::homePath() + "/.claude/settings.json";
    TestFiles::write(settings, "{}");
    auto monitor = makeMonitor();
    // The ids inside point outside the folder, yet the reported names come from the files.
    TestFiles::write(file("evil.json"), sessionJson("../../.claude/settings", "working"));
    TestFiles::write(file("dot.json"), sessionJson("..", "working"));
    monitor->scan();
    // Sessions are known by their files' names; the ids inside play no part.
    m_recorder.events.sort();
    QCOMPARE(m_recorder.events, (QStringList{"added dot working", "added evil working"}));

    // deleteSessionFile takes the file-name key: path-like keys and unknown names are refused, and
    // deleting "evil" removes only evil.json.
    QVERIFY(!monitor->deleteSessionFile("../../.claude/settings"));
    QVERIFY(!monitor->deleteSessionFile(".."));
    QVERIFY(QFile::exists(settings));
    QVERIFY(monitor->deleteSessionFile("evil"));
    QVERIFY(QFile::exists(settings));
}

void TestDirectoryMonitor::deletesOnlyTrackedFiles()
{
    auto monitor = makeMonitor();
    TestFiles::write(file("s1.json"), sessionJson("s1", "working"));
    TestFiles::write(file("_s1.json"), sessionJson("s1", "working"));
    TestFiles::write(file("half.json"), "{");
    monitor->scan();

    // Only files a scan has tracked are deleted; the unparseable file and the file with an ignored
    // name stay.
    QVERIFY(!monitor->deleteSessionFile("half"));
    QVERIFY(!monitor->deleteSessionFile("_s1"));
    QVERIFY(monitor->deleteSessionFile("s1"));
    QVERIFY(!QFile::exists(file("s1.json")));
    QVERIFY(QFile::exists(file("_s1.json")));
    QVERIFY(QFile::exists(file("half.json")));
}

void TestDirectoryMonitor::createFailsWhenFolderCannotBeMade()
{
    // A regular file where the folder should be makes directory creation fail.
    TestFiles::write(QDir::homePath() + "/.purrview/sessions", "a file where the folder should be");
    DirectoryMonitorError error;
    QVERIFY(!DirectoryMonitor::create(m_dir, &error));
    QCOMPARE(error.kind, DirectoryMonitorError::Kind::CannotCreateDirectory);
    QVERIFY(error.description.contains(m_dir));
    // Removed here because init's recursive directory removal would not clear a plain file from
    // that path.
    QFile::remove(m_dir);
}

// Meta-object code for this file's Q_OBJECT class comes from the .moc include below.
QTEST_GUILESS_MAIN(TestDirectoryMonitor)
#include "TestDirectoryMonitor.moc"
