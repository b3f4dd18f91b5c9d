/*
 * Drives the process-wide MultiSessionManager in two ways: through session files in its sessions
 * folder under the home directory, and through direct calls. The tests check its table of
 * instances, the newest-first order, numbering by folder name, skins, focus, celebrations, removal
 * of stale sessions and the list model that views bind to. init() sets up a fresh shared manager
 * whose clocks, celebration length and skin choices come from fields of the test, so a test moves
 * time by changing m_now or m_elapsedMs. File-driven tests call startMonitoring() and wait with
 * QTRY_ checks for the watcher's reports, while add(), sessionUpdated() and sessionsRemoved()
 * bypass the files. Count and status signals are logged as text in m_reports, so tests can compare
 * exact sequences of announcements.
 */
#include "FileModesBind.h"
#include "MultiSessionManager.h"
#include "SessionListModel.h"
#include "StatusManager.h"
#include "StdoutCapture.h"
#include "TestFiles.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QtQml/QQmlExtensionPlugin>

// Links the statically built status QML module, so the engine in viewsReadTheSharedInstance can
// resolve its import.
Q_IMPORT_QML_PLUGIN(Purrview_StatusPlugin)

namespace {
// Returned by the currentSkinId service; the first session to be numbered gets it.
const QUuid CurrentSkin = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-0000000000c0}"));
// Handed out in turn by the nextBundledSkinId service to later sessions.
const QList<QUuid> BundledSkins = {QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-0000000000b1}")),
                                   QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-0000000000b2}"))};
// Only ever set through setSkin, so finding it on a session means a chosen skin was kept or
// reused.
const QUuid CustomSkin = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-0000000000d1}"));

// Builds an instance for the direct-call tests that bypass files; lastUpdate comes from the real
// clock, not from m_now.
SessionInstance session(const QString &id, const QString &cwd, ClaudeStatus status = ClaudeStatus::Working)
{
    SessionInstance instance;
    instance.sessionId = id;
    instance.cwd = cwd;
    instance.status = status;
    instance.title = QStringLiteral("New Session");
    instance.lastUpdate = QDateTime::currentDateTimeUtc();
    return instance;
}

// The staleness tests search for the fixed timestamp text and replace it, so changing it here
// would silently stop those replacements.
QByteArray sessionJson(const QString &id, const QString &status, const QString &cwd = QStringLiteral("/src/api"))
{
    return QStringLiteral(R"({"session_id":"%1","status":"%2","cwd":"%3","timestamp":"2025-01-31T09:30:00Z"})")
        .arg(id, status, cwd)
        .toUtf8();
}
} // namespace

class TestMultiSessionManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void sessionsPresentAtStart();
    void sessionsFollowTheirFiles();
    void scanIsAppliedAsOneChange();
    void sessionIsKnownByItsFileName();
    void numberingWithinFolders();
    void recentlyClearedSkin_data();
    void recentlyClearedSkin();
    void focus();
    void removeSessionDeletesOnlyTheTrackedFile();
    void celebrationPerSession();
    void updateOfSessionNotHeld();
    void setSkin();
    void singleSessionMode();
    void modelFollowsTheOrder();
    void startFailureCanBeRetried();
    void staleSessionsAreRemoved_data();
    void staleSessionsAreRemoved();
    void rewriteKeepsASessionAlive();
    void sessionsEndedBeforeTheStartGoAtOnce();
    void unusableFolderIsPickedUpOnceUsable_data();
    void unusableFolderIsPickedUpOnceUsable();
    void viewsReadTheSharedInstance();

private:
    void add(const SessionInstance &instance);
    QString sessionFile(const QString &id) const { return m_manager->sessionsDirectoryPath() + u'/' + id + ".json"; }

    // Points at the shared instance; resetShared() in init() and cleanup() ends that instance's
    // life, so the pointer is not kept past a test.
    MultiSessionManager *m_manager = nullptr;
    // Text log of count and status signals in the order they were emitted; tests clear it when
    // they want to see only what follows.
    QStringList m_reports;
    // The wall clock as the manager sees it through services.now.
    QDateTime m_now;
    // The elapsed-time clock as the manager sees it; the staleness rows show that quiet time is
    // measured on this clock, not on m_now.
    qint64 m_elapsedMs = 0;
    // Celebration length in seconds; 0 turns celebrations off.
    double m_celebration = 5;
    // Index into BundledSkins, advanced on each request and wrapped: the first request gets the
    // first bundled skin, the second the second, and the third the first again.
    int m_nextBundled = 0;
    // Skins reported through sessionSkinSelected.
    QList<QUuid> m_selected;
};

void TestMultiSessionManager::init()
{
    // Drops the previous shared manager first and then its data folder, so each test starts with
    // no sessions on disk.
    MultiSessionManager::resetShared();
    QDir(QDir::homePath() + "/.purrview").removeRecursively();
    m_reports.clear();
    m_now = QDateTime(QDate(2026, 1, 1), QTime(12, 0), QTimeZone::utc());
    m_elapsedMs = 1'000'000;
    m_celebration = 5;
    m_nextBundled = 0;
    m_selected.clear();

    MultiSessionManager::Services services;
    services.now = [this] { return m_now; };
    services.elapsedMs = [this] { return m_elapsedMs; };
    services.celebrationDuration = [this] { return m_celebration; };
    services.currentSkinId = [] { return std::optional(CurrentSkin); };
    // Post-increment, then modulo 2: successive calls use the indexes 0, 1, 0.
    services.nextBundledSkinId = [this] { return std::optional(BundledSkins.at(m_nextBundled++ % BundledSkins.size())); };
    // A failed start is retried every 20 ms; unusableFolderIsPickedUpOnceUsable waits 100 ms to
    // cover several retries.
    services.retryIntervalMs = 20;
    // Every connection below goes to the instance just set up, so signals from a previous test's
    // manager cannot reach this log.
    m_manager = &MultiSessionManager::setUpShared(services);
    connect(m_manager, &MultiSessionManager::sessionSkinSelected, this, [this](const QUuid &id) { m_selected << id; });
    connect(m_manager, &MultiSessionManager::sessionCountChanged, this,
            [this](int count) { m_reports << QStringLiteral("count %1").arg(count); });
    connect(m_manager, &MultiSessionManager::sessionStatusChanged, this, [this](ClaudeStatus from, ClaudeStatus to) {
        // Raw values give a status as the files spell it, e.g. "status_changed working
        // needs_input".
        m_reports << QStringLiteral("status_changed %1 %2").arg(Claude::rawValue(from), Claude::rawValue(to));
    });
}

void TestMultiSessionManager::cleanup()
{
    MultiSessionManager::resetShared();
    // Keeps the pointer from outliving the instance that resetShared() released.
    m_manager = nullptr;
}

void TestMultiSessionManager::add(const SessionInstance &instance)
{
    m_manager->sessionAdded(instance);
    // Lets pending events run, so the signals and model updates from the addition are in place
    // before the test checks them.
    QCoreApplication::processEvents();
}

void TestMultiSessionManager::sessionsPresentAtStart()
{
    // Two projects in different places whose folders share the name "api" share its numbers.
    TestFiles::write(QDir::homePath() + "/.purrview/sessions/a.json", sessionJson("a", "working", "/one/api"));
    // The trailing slash must not change the folder name: both sessions count as "api".
    TestFiles::write(QDir::homePath() + "/.purrview/sessions/b.json", sessionJson("b", "idle", "/two/api/"));
    QSignalSpy versions(m_manager, &MultiSessionManager::instancesVersionChanged);

    m_manager->startMonitoring();
    QVERIFY(m_manager->isMonitoring());
    // Scanning runs asynchronously: right after the start nothing is held yet and the scan is not
    // complete.
    QVERIFY(m_manager->instances().isEmpty());
    QVERIFY(!m_manager->isInitialScanComplete());

    QTRY_COMPARE(m_manager->instances().size(), 2);
    QTRY_VERIFY(m_manager->isInitialScanComplete());
    // The two files are not scanned in a fixed order, so the focused session, being the first one
    // taken, tells which session got number 1 and the current skin.
    const QString first = m_manager->focusedSessionId();
    const QString second = first == "a" ? "b" : "a";
    QCOMPARE(m_manager->instances().value(first).sessionNumber, 1);
    QCOMPARE(m_manager->instances().value(first).selectedSkinId, CurrentSkin);
    QCOMPARE(m_manager->instances().value(second).sessionNumber, 2);
    QCOMPARE(m_manager->instances().value(second).selectedSkinId, BundledSkins.first());
    QCOMPARE(m_manager->instances().value(second).displayName(), "api (2)");
    // Newest first: the second session leads the order.
    QCOMPARE(m_manager->orderedSessionIds(), (QStringList{second, first}));
    QCOMPARE(m_manager->instancesVersion(), 2);
    // The start scan is one change: announced once, with the count after it.
    QCOMPARE(versions.count(), 1);
    QCOMPARE(m_reports, QStringList{"count 2"});

    // Starting again does nothing.
    m_manager->startMonitoring();
    // Lets any work a second start might have queued run before the version is checked.
    QCoreApplication::processEvents();
    QCOMPARE(m_manager->instancesVersion(), 2);
}

void TestMultiSessionManager::sessionsFollowTheirFiles()
{
    m_manager->startMonitoring();
    // Monitoring starts with an empty folder; sessions appear as their files are written.
    TestFiles::write(sessionFile("s1"), sessionJson("s1", "working"));
    QTRY_VERIFY(m_manager->instances().contains("s1"));
    TestFiles::write(sessionFile("s2"), sessionJson("s2", "working"));
    // A new session goes to the front of the order.
    QTRY_COMPARE(m_manager->orderedSessionIds(), (QStringList{"s2", "s1"}));

    // A status change updates in place and keeps the order, the skin and the number.
    const SessionInstance before = m_manager->instances().value("s1");
    TestFiles::writeInPlace(sessionFile("s1"), sessionJson("s1", "needs_input"));
    QTRY_COMPARE(m_manager->instances().value("s1").status, ClaudeStatus::NeedsInput);
    QCOMPARE(m_manager->orderedSessionIds(), (QStringList{"s2", "s1"}));
    QCOMPARE(m_manager->instances().value("s1").selectedSkinId, before.selectedSkinId);
    QCOMPARE(m_manager->instances().value("s1").sessionNumber, before.sessionNumber);
    QCOMPARE(m_reports.last(), "status_changed working needs_input");

    // A malformed file becomes a session once it is whole.
    TestFiles::write(sessionFile("s3"), "{\"session_id\":");
    // Processes the pending events once; the half-written file must not have become a session.
    QTest::qWait(0);
    QVERIFY(!m_manager->instances().contains("s3"));
    TestFiles::writeInPlace(sessionFile("s3"), sessionJson("s3", "idle"));
    QTRY_VERIFY(m_manager->instances().contains("s3"));

    QVERIFY(QFile::remove(sessionFile("s1")));
    // Removing the file drops the session, closes up the order and brings a new count report.
    QTRY_VERIFY(!m_manager->instances().contains("s1"));
    QCOMPARE(m_manager->orderedSessionIds(), (QStringList{"s3", "s2"}));
    QCOMPARE(m_reports.last(), "count 2");
}

void TestMultiSessionManager::scanIsAppliedAsOneChange()
{
    constexpr int count = 300;
    // All 300 files exist before monitoring starts, so they all arrive in the initial scan.
    for (int i = 0; i < count; ++i)
        TestFiles::write(sessionFile(QStringLiteral("s%1").arg(i)), sessionJson(QStringLiteral("s%1").arg(i), "working"));
    SessionListModel *model = m_manager->orderedInstancesModel();
    // The tester checks the model's signals and rows for consistency throughout.
    QAbstractItemModelTester tester(model);
    QSignalSpy table(m_manager, &MultiSessionManager::instancesChanged);
    QSignalSpy order(m_manager, &MultiSessionManager::orderedSessionIdsChanged);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);

    m_manager->startMonitoring();
    QTRY_COMPARE(m_manager->instanceCount(), count);
    QCOMPARE(model->rowCount(), count);
    // One table change, one order change and one row insertion cover all 300 sessions.
    QCOMPARE(table.count(), 1);
    QCOMPARE(order.count(), 1);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(m_reports, QStringList{QStringLiteral("count %1").arg(count)});

    // Every other one leaves: the rows between stay in order.
    for (int i = 0; i < count; i += 2)
        QVERIFY(QFile::remove(sessionFile(QStringLiteral("s%1").arg(i))));
    // The removals may arrive in several batches, so only the end state is checked: the model's
    // rows match the manager's order.
    QTRY_COMPARE(m_manager->instanceCount(), count / 2);
    QCOMPARE(model->rowCount(), count / 2);
    QCOMPARE(model->sessions(), m_manager->orderedInstances());
}

void TestMultiSessionManager::sessionIsKnownByItsFileName()
{
    // A copy of a session's file under another name, as a backup or a sync tool leaves it.
    TestFiles::write(sessionFile("s1"), sessionJson("s1", "working"));
    // Its content has the same session_id as s1.json, but it is held under its own file name.
    TestFiles::write(sessionFile("copy"), sessionJson("s1", "needs_input"));
    m_manager->startMonitoring();
    QTRY_COMPARE(m_manager->instances().keys(), (QStringList{"copy", "s1"}));
    // The key and the sessionId come from the file name rather than the content's id, while the
    // status does come from the content.
    QCOMPARE(m_manager->instances().value("copy").sessionId, "copy");
    QCOMPARE(m_manager->instances().value("copy").status, ClaudeStatus::NeedsInput);

    QVERIFY(QFile::remove(sessionFile("copy")));
    // Removing the copy leaves the session from s1.json alone, though both files named the same id
    // inside.
    QTRY_COMPARE(m_manager->instances().keys(), QStringList{"s1"});
    QCOMPARE(m_manager->orderedSessionIds(), QStringList{"s1"});
}

void TestMultiSessionManager::numberingWithinFolders()
{
    // n1 to n3 share the folder name "api" and are numbered 1, 2 and 3.
    for (const char *id : {"n1", "n2", "n3"})
        add(session(id, "/src/api"));
    add(session("w1", "/src/web"));
    // An empty cwd forms its own group, shown as "Session (n)".
    add(session("e1", ""));
    add(session("e2", ""));
    QCOMPARE(m_manager->instances().value("w1").sessionNumber, 1);
    QCOMPARE(m_manager->instances().value("e2").sessionNumber, 2);
    QCOMPARE(m_manager->instances().value("e2").displayName(), "Session (2)");

    m_manager->sessionsRemoved({"n2"});
    add(session("n4", "/src/api"));
    // With 1 and 3 still held, the freed number 2 is not handed out again: the new session gets 4.
    QCOMPARE(m_manager->instances().value("n4").sessionNumber, 4);

    m_manager->sessionsRemoved({"n3"});
    m_manager->sessionsRemoved({"n4"});
    add(session("n5", "/elsewhere/api"));
    // Only n1, with number 1, is left among "api" folders; the new session, in another path but
    // with the same folder name, gets 2.
    QCOMPARE(m_manager->instances().value("n5").sessionNumber, 2);
}

void TestMultiSessionManager::recentlyClearedSkin_data()
{
    QTest::addColumn<int>("secondsLater");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("reused");

    // Matching goes by folder name: /other/api counts as the same folder as /src/api.
    QTest::newRow("same folder, 30 s") << 30 << "/other/api" << true;
    QTest::newRow("same folder, 61 s") << 61 << "/src/api" << false;
    QTest::newRow("other folder, 30 s") << 30 << "/src/web" << false;
}

void TestMultiSessionManager::recentlyClearedSkin()
{
    QFETCH(int, secondsLater);
    QFETCH(QString, folder);
    QFETCH(bool, reused);

    add(session("keep", "/src/keep"));
    // keep takes the current skin and gone the first bundled one, so a new session that reuses
    // nothing gets the second bundled skin.
    add(session("gone", "/src/api"));
    m_manager->setSkin("gone", CustomSkin);
    m_manager->sessionsRemoved({"gone"});

    // Moves only the wall clock; whether the skin is reused depends on a window that lies
    // somewhere between 30 and 61 seconds.
    m_now = m_now.addSecs(secondsLater);
    add(session("new", folder));
    const QUuid expected = reused ? CustomSkin : BundledSkins.at(1);
    QCOMPARE(m_manager->instances().value("new").selectedSkinId, expected);

    // A remembered skin is given once.
    if (reused) {
        add(session("next", folder));
        // "new" used up the remembered skin, so "next" gets a different one.
        QVERIFY(m_manager->instances().value("next").selectedSkinId != CustomSkin);
    }
}

void TestMultiSessionManager::focus()
{
    add(session("f1", "/a"));
    add(session("f2", "/b"));
    add(session("f3", "/c"));
    // The first session added takes the focus.
    QCOMPARE(m_manager->focusedSessionId(), "f1");

    QSignalSpy focusChanges(m_manager, &MultiSessionManager::focusedSessionIdChanged);
    // An unknown id is ignored and emits nothing.
    m_manager->focusSession("unknown");
    QCOMPARE(m_manager->focusedSessionId(), "f1");
    QCOMPARE(focusChanges.count(), 0);
    m_manager->focusSession("f2");
    QCOMPARE(m_manager->focusedSessionId(), "f2");

    // Losing the focused session hands the focus to the newest one.
    m_manager->sessionsRemoved({"f2"});
    QCOMPARE(m_manager->focusedSessionId(), "f3");
    m_manager->sessionsRemoved({"f3"});
    m_manager->sessionsRemoved({"f1"});
    // With no sessions left there is no focus.
    QCOMPARE(m_manager->focusedSessionId(), QString());
}

void TestMultiSessionManager::removeSessionDeletesOnlyTheTrackedFile()
{
    // A file outside the sessions folder, which a path-like id inside a session file points at.
    const QString settings = QDir::homePath() + "/.claude/settings.json";
    TestFiles::write(settings, "{}");
    TestFiles::write(sessionFile("s1"), sessionJson("s1", "working"));
    TestFiles::write(sessionFile("_s1"), sessionJson("s1", "working"));
    TestFiles::write(sessionFile("s2"), sessionJson("s2", "working"));
    // This file's session_id climbs out of the sessions folder toward the settings file.
    TestFiles::write(sessionFile("evil"), sessionJson("../../.claude/settings", "working"));
    m_manager->startMonitoring();
    // _s1.json is not taken as a session, and evil is held under its file name.
    QTRY_COMPARE(m_manager->instances().keys(), (QStringList{"evil", "s1", "s2"}));
    // Not a held key, so nothing is deleted, whatever the path would lead to.
    m_manager->removeSession("../../.claude/settings");
    QVERIFY(QFile::exists(settings));
    m_reports.clear();
    // Deletes evil.json itself; the count report comes only once the watcher sees the file go.
    m_manager->removeSession("evil");
    QTRY_COMPARE(m_reports, QStringList{"count 2"}); // the watcher saw the file go
    m_reports.clear();

    m_manager->focusSession("s1");
    m_manager->removeSession("s1");
    // The session leaves the table, the order and the focus at once, while the count report waits
    // for the watcher.
    QVERIFY(!m_manager->instances().contains("s1"));
    QCOMPARE(m_manager->orderedSessionIds(), QStringList{"s2"});
    QCOMPARE(m_manager->focusedSessionId(), "s2");
    QVERIFY(!QFile::exists(sessionFile("s1")));
    // _s1.json names the same id in its content but is not the tracked file, so it stays.
    QVERIFY(QFile::exists(sessionFile("_s1")));
    QVERIFY(QFile::exists(sessionFile("s2")));
    QVERIFY(m_reports.isEmpty()); // the watcher's report of the removal does the rest
    QTRY_COMPARE(m_reports, QStringList{"count 1"});
    QVERIFY(QFile::exists(settings));
}

void TestMultiSessionManager::celebrationPerSession()
{
    // 50 ms, short enough for the test to wait for it in real time.
    m_celebration = 0.05;
    add(session("c1", "/a"));
    add(session("c2", "/b", ClaudeStatus::Completed));
    // A session that arrives already completed starts its own timer.
    QVERIFY(m_manager->hasCelebrationTimer("c2"));

    auto completed = session("c1", "/a", ClaudeStatus::Completed);
    m_manager->sessionUpdated(completed);
    QCoreApplication::processEvents();
    QVERIFY(m_reports.contains("status_changed working completed"));
    const QStringList reportsBefore = m_reports;
    // Moves the wall clock before the timers fire, so the check below shows that the return to
    // idle stamps lastUpdate with services.now.
    const QDateTime later = m_now.addSecs(7);
    m_now = later;
    QTRY_COMPARE(m_manager->instances().value("c1").status, ClaudeStatus::Idle);
    QTRY_COMPARE(m_manager->instances().value("c2").status, ClaudeStatus::Idle);
    QCOMPARE(m_manager->instances().value("c1").lastUpdate, later);
    // The return to idle emits no status report.
    QCOMPARE(m_reports, reportsBefore);
    QVERIFY(!m_manager->hasCelebrationTimer("c1"));

    // A status other than completed cancels a running celebration; none runs with a duration of 0.
    m_celebration = 60;
    // 60 s, long enough that the timer is still running when the next update cancels it.
    m_manager->sessionUpdated(session("c1", "/a", ClaudeStatus::Completed));
    QCoreApplication::processEvents();
    QVERIFY(m_manager->hasCelebrationTimer("c1"));
    m_manager->sessionUpdated(session("c1", "/a", ClaudeStatus::Working));
    QCoreApplication::processEvents();
    QVERIFY(!m_manager->hasCelebrationTimer("c1"));
    m_celebration = 0;
    m_manager->sessionUpdated(session("c1", "/a", ClaudeStatus::Completed));
    QCoreApplication::processEvents();
    QVERIFY(!m_manager->hasCelebrationTimer("c1"));
    QCOMPARE(m_manager->instances().value("c1").status, ClaudeStatus::Completed);

    // About 50 days: 2^32 + 1 ms, which a timer's int interval would wrap to 1 ms.
    m_celebration = 4294967.297;
    // Leaving completed first means the following completed update starts a new timer.
    m_manager->sessionUpdated(session("c1", "/a", ClaudeStatus::Working));
    m_manager->sessionUpdated(session("c1", "/a", ClaudeStatus::Completed));
    QCoreApplication::processEvents();
    QVERIFY(m_manager->hasCelebrationTimer("c1"));
    // With an interval wrapped to 1 ms, the session would be idle by now.
    QTest::qWait(50);
    QCOMPARE(m_manager->instances().value("c1").status, ClaudeStatus::Completed);
}

void TestMultiSessionManager::updateOfSessionNotHeld()
{
    add(session("u1", "/a"));
    // An update for a session that was never added.
    m_manager->sessionUpdated(session("u2", "/a", ClaudeStatus::NeedsInput));
    QCoreApplication::processEvents();

    // It lands in the table without a skin or number, stays outside the order, does not count
    // toward single-session mode and produces no status report.
    QCOMPARE(m_manager->instances().size(), 2);
    QCOMPARE(m_manager->instances().value("u2").selectedSkinId, std::nullopt);
    QCOMPARE(m_manager->instances().value("u2").sessionNumber, std::nullopt);
    QCOMPARE(m_manager->orderedSessionIds(), QStringList{"u1"});
    QCOMPARE(m_manager->orderedInstances().size(), 1);
    QVERIFY(!m_manager->isSingleSessionMode());
    QVERIFY(!m_reports.join(',').contains("status_changed"));
}

void TestMultiSessionManager::setSkin()
{
    add(session("k1", "/a"));
    m_reports.clear();

    QSignalSpy instancesChanged(m_manager, &MultiSessionManager::instancesChanged);
    m_manager->setSkin("k1", BundledSkins.first());
    QCOMPARE(m_manager->instances().value("k1").selectedSkinId, BundledSkins.first());
    // The table is published before the choice is told, so listeners see the new skin.
    QCOMPARE(instancesChanged.count(), 1);
    const QUuid missing = QUuid::createUuid();
    // A skin id that nothing else knows is still stored and reported.
    m_manager->setSkin("k1", missing);
    QCOMPARE(m_manager->instances().value("k1").selectedSkinId, missing);
    // For a session that is not held, nothing changes and nothing is reported, as m_selected shows
    // below.
    m_manager->setSkin("not held", CustomSkin);

    QCOMPARE(m_selected, (QList<QUuid>{BundledSkins.first(), missing}));
    // Skin choices produce no count or status reports.
    QVERIFY(m_reports.isEmpty());
}

void TestMultiSessionManager::singleSessionMode()
{
    QSignalSpy modeChanges(m_manager, &MultiSessionManager::isSingleSessionModeChanged);
    // The mode is single with no sessions, and stays single with one.
    QVERIFY(m_manager->isSingleSessionMode());
    add(session("m1", "/a"));
    QVERIFY(m_manager->isSingleSessionMode());
    add(session("m2", "/a"));
    // A second held session ends it; that is the first change signal.
    QVERIFY(!m_manager->isSingleSessionMode());
    QCOMPARE(modeChanges.count(), 1);

    // Turning multi-instance off forces single mode whatever the count, and adding another session
    // does not undo it.
    m_manager->setMultiInstanceEnabled(false);
    QVERIFY(m_manager->isSingleSessionMode());
    add(session("m3", "/a"));
    QVERIFY(m_manager->isSingleSessionMode());
    QCOMPARE(modeChanges.count(), 2);
}

void TestMultiSessionManager::modelFollowsTheOrder()
{
    SessionListModel *model = m_manager->orderedInstancesModel();
    // With QtTest reporting, any model inconsistency fails the test.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    add(session("r1", "/src/api"));
    add(session("r2", "/src/api"));
    add(session("r3", "/src/web"));
    QCOMPARE(model->rowCount(), 3);
    // Newest first gives r3, r2, r1; row 1 is r2, the second "api" session.
    QCOMPARE(model->data(model->index(0), SessionListModel::SessionIdRole).toString(), "r3");
    QCOMPARE(model->data(model->index(1), SessionListModel::DisplayNameRole).toString(), "api (2)");

    // A status change updates the row in place; a new skin replaces the row.
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    m_manager->sessionUpdated(session("r2", "/src/api", ClaudeStatus::NeedsInput));
    QCoreApplication::processEvents();
    // A status change is a single dataChanged on its row.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model->data(model->index(1), SessionListModel::StatusRole).value<ClaudeStatus>(), ClaudeStatus::NeedsInput);
    QCOMPARE(inserted.count() + removed.count(), 0);

    m_manager->setSkin("r2", CustomSkin);
    // A skin change removes the row and inserts it again at the same place.
    QCOMPARE(removed.count(), 1);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(model->data(model->index(1), SessionListModel::SelectedSkinIdRole).toUuid(), CustomSkin);

    // removeSession takes the row out at once, as sessionsRemoved does.
    m_manager->removeSession("r3");
    m_manager->sessionsRemoved({"r1"});
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->sessions(), m_manager->orderedInstances());
}

void TestMultiSessionManager::startFailureCanBeRetried()
{
    const QString folder = m_manager->sessionsDirectoryPath();
    // A plain file at the folder's path makes the start fail.
    TestFiles::write(folder, "a file where the folder should be");
    m_manager->startMonitoring(); // prints "Failed to start directory monitor"
    QVERIFY(!m_manager->isMonitoring());

    QVERIFY(QFile::remove(folder));
    // Writing the session file makes the folder again.
    TestFiles::write(sessionFile("s1"), sessionJson("s1", "idle"));
    // A second call after a failure starts monitoring instead of being ignored.
    m_manager->startMonitoring();
    QVERIFY(m_manager->isMonitoring());
    QTRY_VERIFY(m_manager->instances().contains("s1"));
}

void TestMultiSessionManager::staleSessionsAreRemoved_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("secondsQuiet");
    QTest::addColumn<int>("wallClockJump");
    QTest::addColumn<bool>("removed");
    // The stale timeout is 30 minutes.
    QTest::newRow("idle, quiet for longer") << QStringLiteral("idle") << 31 * 60 << 0 << true;
    QTest::newRow("idle, quiet for less") << QStringLiteral("idle") << 29 * 60 << 0 << false;
    QTest::newRow("completed, quiet for longer") << QStringLiteral("completed") << 31 * 60 << 0 << true;
    // Sessions still working or waiting for the user are never removed for being quiet.
    QTest::newRow("working, however long") << QStringLiteral("working") << 600 * 60 << 0 << false;
    QTest::newRow("waiting for the user, however long") << QStringLiteral("needs_input") << 600 * 60 << 0 << false;
    // The wall clock set forward (a suspend, a time server) says nothing about the session.
    QTest::newRow("idle, clock set 2 h forward") << QStringLiteral("idle") << 70 << 2 * 3600 << false;
    QTest::newRow("completed, clock set 2 h forward") << QStringLiteral("completed") << 70 << 2 * 3600 << false;
    // With the clock set back but 31 minutes of quiet on the elapsed clock, the session is still
    // removed.
    QTest::newRow("idle, clock set 2 h back") << QStringLiteral("idle") << 31 * 60 << -2 * 3600 << true;
}

void TestMultiSessionManager::staleSessionsAreRemoved()
{
    QFETCH(QString, status);
    QFETCH(int, secondsQuiet);
    QFETCH(int, wallClockJump);
    QFETCH(bool, removed);
    // With no celebration, a completed session stays completed instead of turning idle by itself.
    m_celebration = 0;
    m_manager->setStaleTimeout(1800);
    // The file's own time and the clock agree: the file is written now.
    m_now = QDateTime::currentDateTimeUtc();
    // Replaces the fixed timestamp, so the record is not already older than the timeout when
    // monitoring starts.
    TestFiles::write(sessionFile("old"), sessionJson("old", status).replace("2025-01-31T09:30:00Z",
                                                                            m_now.toString(Qt::ISODate).toUtf8()));
    m_manager->startMonitoring();
    QTRY_VERIFY(m_manager->instances().contains("old"));
    QVERIFY(m_manager->isCheckingForStaleSessions());

    // The wall clock moves by the jump plus the quiet time, the elapsed clock by the quiet time
    // alone.
    m_now = m_now.addSecs(wallClockJump + secondsQuiet);
    m_elapsedMs += secondsQuiet * 1000;
    // Called directly instead of waiting for the periodic check.
    m_manager->removeStaleSessions();
    QCOMPARE(m_manager->instances().contains("old"), !removed);
    // Removal deletes the file too.
    QCOMPARE(QFile::exists(sessionFile("old")), !removed);
    if (removed)
        QTRY_COMPARE(m_reports.last(), "count 0"); // the watcher saw the file go
}

void TestMultiSessionManager::rewriteKeepsASessionAlive()
{
    m_manager->setStaleTimeout(1800);
    TestFiles::write(sessionFile("s1"), sessionJson("s1", "idle"));
    m_manager->startMonitoring();
    QTRY_VERIFY(m_manager->instances().contains("s1"));
    // The time the held status was written is the file's.
    const qint64 writtenAtStart = m_manager->statusWrittenNs("s1");
    // Nanoseconds, compared at millisecond precision with the file's modification time.
    QCOMPARE(writtenAtStart / 1'000'000, QFileInfo(sessionFile("s1")).lastModified().toMSecsSinceEpoch());
    // 0 for an id that is not held.
    QCOMPARE(m_manager->statusWrittenNs("unknown"), 0);
    m_manager->removeStaleSessions();
    QVERIFY(m_manager->instances().contains("s1"));

    // Rewritten with the same status (no report), 20 minutes after it was first seen.
    m_elapsedMs += 20 * 60 * 1000;
    QFile file(sessionFile("s1"));
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Only the modification time changes, set 5 s ahead of now so it differs from the first one;
    // the content and the status stay the same.
    QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(5), QFileDevice::FileModificationTime));
    file.close();
    // Waits until the watcher has taken in the new write time.
    QTRY_VERIFY(m_manager->statusWrittenNs("s1") > 0 && m_manager->statusWrittenNs("s1") != writtenAtStart);
    // 20 minutes of quiet since the first write time, under the 30-minute timeout.
    m_manager->removeStaleSessions();

    m_elapsedMs += 20 * 60 * 1000; // 40 minutes since it was first seen, 20 since it changed
    m_manager->removeStaleSessions();
    QVERIFY(m_manager->instances().contains("s1"));
    m_elapsedMs += 11 * 60 * 1000;
    // 31 minutes since the rewrite: the session is removed.
    m_manager->removeStaleSessions();
    QVERIFY(!m_manager->instances().contains("s1"));
}

void TestMultiSessionManager::sessionsEndedBeforeTheStartGoAtOnce()
{
    m_manager->setStaleTimeout(1800);
    m_now = QDateTime::currentDateTimeUtc();
    // An hour back, past the 30-minute timeout, both in the record and on the file.
    const QDateTime hourAgo = m_now.addSecs(-3600);
    for (const char *status : {"idle", "working"}) {
        const QString id = QString::fromLatin1(status);
        TestFiles::write(sessionFile(id), sessionJson(id, id).replace("2025-01-31T09:30:00Z",
                                                                       hourAgo.toString(Qt::ISODate).toUtf8()));
        QFile file(sessionFile(id));
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The file's modification time is set too, so neither source makes the session look
        // recent.
        QVERIFY(file.setFileTime(hourAgo, QFileDevice::FileModificationTime));
    }
    m_manager->startMonitoring();
    // No clock is moved: the start itself deletes the idle session's file, while the working one
    // stays.
    QTRY_VERIFY(!QFile::exists(sessionFile("idle")));
    QTRY_COMPARE(m_manager->instances().keys(), QStringList{"working"});
}

void TestMultiSessionManager::unusableFolderIsPickedUpOnceUsable_data()
{
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<bool>("asFile");
    // The rows block the sessions folder itself, block its parent, or remove access to it.
    QTest::newRow("sessions folder is a file") << QStringLiteral("/.purrview/sessions") << true;
    QTest::newRow("data folder is a file") << QStringLiteral("/.purrview") << true;
    QTest::newRow("sessions folder without permission") << QStringLiteral("/.purrview/sessions") << false;
}

void TestMultiSessionManager::unusableFolderIsPickedUpOnceUsable()
{
    QFETCH(QString, blocked);
    QFETCH(bool, asFile);
    const FileModesBind modesBind;
    // With asFile false, the folder is made and then left with no permission bits at all.
    const QString path = QDir::homePath() + blocked;
    if (asFile)
        TestFiles::write(path, "a file where the folder should be");
    else
        QVERIFY(QDir().mkpath(path) && QFile::setPermissions(path, {}));
    StdoutCapture output;
    m_manager->startMonitoring();
    // The start fails at once and then keeps retrying by itself.
    QVERIFY(!m_manager->isMonitoring());
    QTest::qWait(100); // several quiet retries
    // The failure is printed once, not on every retry.
    QCOMPARE(output.lines().filter(QStringLiteral("❌ Failed to start directory monitor: ")).size(), 1);

    // The user mends it; nothing else calls the manager.
    if (asFile)
        QVERIFY(QFile::remove(path));
    else
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    TestFiles::write(sessionFile("s1"), sessionJson("s1", "working"));
    // With no further call, a retry picks the folder up and the new file becomes a session.
    QTRY_VERIFY(m_manager->instances().contains("s1"));
    QVERIFY(m_manager->isMonitoring());
    // Still one line: the later retries, including the successful one, print no failure.
    QCOMPARE(output.lines().filter(QStringLiteral("❌ Failed to start directory monitor: ")).size(), 1);
}

void TestMultiSessionManager::viewsReadTheSharedInstance()
{
    add(session("v1", "/src/api"));
    add(session("v2", "/src/api", ClaudeStatus::NeedsInput));
    QQmlEngine engine;
    // The module's QML files are found under qrc:/.
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Purrview.Status
        QtObject {
            property int rows: MultiSessionManager.orderedInstances.count
            property bool single: MultiSessionManager.isSingleSessionMode
            property string name: MultiSessionManager.instances["v2"].displayName
            property bool needsInput: MultiSessionManager.instances["v2"].status === ClaudeStatus.NeedsInput
            function choose(skin) { MultiSessionManager.setSkin("v1", skin) }
        })",
                      QUrl());
    // Owns the created object; it is null on error, with the reason in errorString().
    std::unique_ptr<QObject> view(component.create());
    QVERIFY2(view, qPrintable(component.errorString()));
    QCOMPARE(view->property("rows").toInt(), 2);
    QCOMPARE(view->property("single").toBool(), false);
    // QML reads instances by key and gets the same display name as C++.
    QCOMPARE(view->property("name").toString(), "api (2)");
    QCOMPARE(view->property("needsInput").toBool(), true);
    // The skin goes in as a string, and the manager turns it into the id.
    QMetaObject::invokeMethod(view.get(), "choose", Q_ARG(QVariant, CustomSkin.toString()));
    QCOMPARE(m_manager->instances().value("v1").selectedSkinId, CustomSkin);
}

// Runs the slots without a GUI; the moc include is needed because the Q_OBJECT class is declared
// in this file.
QTEST_GUILESS_MAIN(TestMultiSessionManager)
#include "TestMultiSessionManager.moc"
