/*
 * Drives the shared StatusManager against a status file under a temporary HOME. It covers starting
 * to watch, applying or rejecting what is written, history, the completion celebration and change
 * reports. init points HOME at a fresh folder and resets the shared instance. manager() then sets
 * that instance up with callbacks that read m_celebration and m_sessionsPresent, so a test must
 * set those fields before calling it. Transitions from statusChanged collect in m_reports, and
 * stdout is captured to count printed warnings. File reads and setStatus land on later event-loop
 * turns, hence the QTRY_ waits.
 */
#include "StatusManager.h"
#include "StdoutCapture.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// Links the statically built QML module so that viewsReadTheSharedInstance can import
// Purrview.Status.
Q_IMPORT_QML_PLUGIN(Purrview_StatusPlugin)

namespace {
using Report = QPair<ClaudeStatus, ClaudeStatus>;

// Builds a compact status record with a fixed timestamp and, when given, a tool key.
QByteArray record(const char *status, const char *tool = nullptr)
{
    QJsonObject object {{"status", status}, {"timestamp", "2026-01-01T00:00:00Z"}};
    if (tool)
        object.insert("tool", tool);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
// Wall-clock time in nanoseconds at millisecond resolution, in the units setStatus takes for when
// a status was said.
qint64 nowNs()
{
    return QDateTime::currentMSecsSinceEpoch() * 1'000'000;
}

// The file's modification time in nanoseconds from st_mtim, or 0 when stat fails. Tests offset it
// to place a setStatus call just before, at or after the file's last write.
qint64 modifiedNs(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}
} // namespace

class TestStatusManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void firstReadAppliesTheFileOneTurnLater_data();
    void firstReadAppliesTheFileOneTurnLater();
    void missingFileIsCreatedIdle();
    void danglingLinkIsNotFollowed();
    void unreadableFirstReadAppliesNothing();
    void watchedWritesAreApplied();
    void fileReplacedByARenameIsFollowed();
    void invalidUpdatesChangeNothing_data();
    void invalidUpdatesChangeNothing();
    void nothingIsReportedWhileSessionsExist();
    void historyKeepsTheNewest100();
    void celebrationEndsInIdle();
    void newStatusCancelsCelebration();
    void zeroCelebrationKeepsCompleted();
    void dismissCelebration();
    void setStatusIsDeferredAndBare();
    void theLastWordWrittenStays_data();
    void theLastWordWrittenStays();
    void secondStartDoesNothing();
    void stopEndsWatchingAndCelebration();
    void failedStartIsPrintedAndRetried();
    void unusableDataFolderIsPickedUpOnceUsable();
    void homeFallsBackToTheAccount();
    void viewsReadTheSharedInstance();

private:
    StatusManager &manager();
    // Starts monitoring and waits for the one history item that the first read adds a turn later.
    void startAndSettle(StatusManager &m);

    // Owned per test; each init replaces it, which removes the previous folder.
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_statusPath;
    // Each pair is one statusChanged emission as (from, to).
    QList<Report> m_reports;
    // Returned to the manager through the celebration callback; 0 means no celebration
    // (zeroCelebrationKeepsCompleted).
    double m_celebration = 5.0;
    // Returned through the sessions callback; while it is true, statusChanged is expected to stay
    // silent.
    bool m_sessionsPresent = false;
};

// resetShared runs after HOME is changed, so the next instance derives its status path from this
// test's folder.
void TestStatusManager::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    qputenv("HOME", QFile::encodeName(m_home->path()));
    m_statusPath = m_home->filePath(QStringLiteral(".purrview/status.json"));
    m_reports.clear();
    m_celebration = 5.0;
    m_sessionsPresent = false;
    StatusManager::resetShared();
}

void TestStatusManager::cleanup()
{
    StatusManager::resetShared();
}

// The third setup value, 20, is passed through as given; the tests here do not depend on it.
StatusManager &TestStatusManager::manager()
{
    StatusManager &m = StatusManager::setUpShared({
        [this] { return m_celebration; },
        [this] { return m_sessionsPresent; },
        20,
    });
    connect(&m, &StatusManager::statusChanged, this,
            [this](ClaudeStatus from, ClaudeStatus to) { m_reports.append({from, to}); });
    return m;
}

void TestStatusManager::startAndSettle(StatusManager &m)
{
    // Counted before starting, since updateStatus calls may already have filled the history.
    const qsizetype before = m.statusHistory()->items().size();
    m.startMonitoring();
    QVERIFY(m.isMonitoring());
    QTRY_COMPARE(m.statusHistory()->items().size(), before + 1);
}

// The first read adds one history item without a tool. A report appears only when the file's
// status differs from the initial Idle, so an idle file reports nothing. A record without
// timestamp is still expected to apply on this read.
void TestStatusManager::firstReadAppliesTheFileOneTurnLater_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<ClaudeStatus>("expected");
    QTest::addColumn<QList<Report>>("reports");

    QTest::newRow("working") << record("working", "Bash") << ClaudeStatus::Working
                             << QList<Report> {{ClaudeStatus::Idle, ClaudeStatus::Working}};
    QTest::newRow("idle") << record("idle") << ClaudeStatus::Idle << QList<Report> {};
    QTest::newRow("no timestamp") << QByteArray(R"({"status":"needs_input"})") << ClaudeStatus::NeedsInput
                                  << QList<Report> {{ClaudeStatus::Idle, ClaudeStatus::NeedsInput}};
}

void TestStatusManager::firstReadAppliesTheFileOneTurnLater()
{
    QFETCH(QByteArray, content);
    QFETCH(ClaudeStatus, expected);
    QFETCH(QList<Report>, reports);
    TestFiles::write(m_statusPath, content);
    StatusManager &m = manager();
    QSignalSpy changed(&m, &StatusManager::currentStatusChanged);

    // startMonitoring itself changes nothing; the file's content is applied on a later turn.
    m.startMonitoring();
    QCOMPARE(changed.count(), 0);
    QVERIFY(m.statusHistory()->items().isEmpty());

    // currentStatusChanged fires once even in the idle row, where status stays Idle and
    // statusChanged is not emitted.
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(m.currentStatus(), expected);
    QCOMPARE(m.statusHistory()->items().size(), 1);
    QCOMPARE(m.statusHistory()->items().first().tool, std::nullopt); // the first read carries no tool
    QCOMPARE(m_reports, reports);
}

// With no file present, starting creates one holding only status idle and a timestamp, and nothing
// is reported.
void TestStatusManager::missingFileIsCreatedIdle()
{
    StatusManager &m = manager();
    startAndSettle(m);

    QFile file(m_statusPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    QCOMPARE(object.keys(), (QStringList {"status", "timestamp"}));
    QCOMPARE(object.value("status").toString(), QStringLiteral("idle"));
    // Whole-second UTC form with a Z and no fraction.
    QVERIFY(QRegularExpression(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$)").match(object.value("timestamp").toString()).hasMatch());
    QCOMPARE(m.currentStatus(), ClaudeStatus::Idle);
    QVERIFY(m_reports.isEmpty());
}

// status.json is a symlink to a missing path; starting must not create that target by writing
// through the link.
void TestStatusManager::danglingLinkIsNotFollowed()
{
    const QString outside = m_home->filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(QFileInfo(m_statusPath).absolutePath()));
    QCOMPARE(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(m_statusPath).constData()), 0);
    StdoutCapture output;
    manager().startMonitoring();
    QVERIFY(!QFileInfo::exists(outside));
}

// A half-written first file prints one warning, but monitoring stays on. A later valid write is
// applied, and history holds just that one item, so the failed read added none.
void TestStatusManager::unreadableFirstReadAppliesNothing()
{
    TestFiles::write(m_statusPath, "{");
    StdoutCapture output;
    StatusManager &m = manager();
    m.startMonitoring();
    QVERIFY(m.isMonitoring());
    QCOMPARE(output.count(QStringLiteral("⚠️ Could not read status file")), 1);

    TestFiles::writeInPlace(m_statusPath, record("working"));
    QTRY_COMPARE(m.currentStatus(), ClaudeStatus::Working);
    QCOMPARE(m.statusHistory()->items().size(), 1);
}

// After settling, history holds the created idle item, hence 1 + i below.
void TestStatusManager::watchedWritesAreApplied()
{
    StatusManager &m = manager();
    startAndSettle(m);

    for (int i = 1; i <= 2; ++i) { // the same status twice: two history items, one report
        TestFiles::writeInPlace(m_statusPath, record("working", "Read"));
        // Waiting for each item keeps the two identical writes from being seen as one.
        QTRY_COMPARE(m.statusHistory()->items().size(), 1 + i);
    }
    QCOMPARE(m.currentStatus(), ClaudeStatus::Working);
    QCOMPARE(m.statusHistory()->items().first().tool, QStringLiteral("Read"));
    QCOMPARE(m_reports, (QList<Report> {{ClaudeStatus::Idle, ClaudeStatus::Working}}));
}

// A rename swaps in a different file at the same path. The later in-place write shows the manager
// still watches the path after such a replacement.
void TestStatusManager::fileReplacedByARenameIsFollowed()
{
    StatusManager &m = manager();
    startAndSettle(m);

    const QString other = m_home->filePath(QStringLiteral(".purrview/status.json.new"));
    TestFiles::write(other, record("working", "Edit"));
    QCOMPARE(::rename(QFile::encodeName(other).constData(), QFile::encodeName(m_statusPath).constData()), 0);
    QTRY_COMPARE(m.currentStatus(), ClaudeStatus::Working);
    QCOMPARE(m.statusHistory()->items().first().tool, QStringLiteral("Edit"));

    TestFiles::writeInPlace(m_statusPath, record("needs_input"));
    QTRY_COMPARE(m.currentStatus(), ClaudeStatus::NeedsInput);
}

// Every row must be rejected with a warning. Leading spaces keep the oversized row valid JSON, so
// it is refused for its size alone. Status text is matched case-sensitively.
void TestStatusManager::invalidUpdatesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("half written") << QByteArray("{");
    QTest::newRow("not an object") << QByteArray("[\"working\"]");
    QTest::newRow("unknown status") << record("sleeping");
    QTest::newRow("status in other case") << record("Working");
    QTest::newRow("oversized") << QByteArray(100000, ' ') + record("working");
}

// After a rejected write, no change signal fires and history stays at the settle item. The
// following valid write proves watching continues.
void TestStatusManager::invalidUpdatesChangeNothing()
{
    QFETCH(QByteArray, content);
    StatusManager &m = manager();
    startAndSettle(m);
    StdoutCapture output;
    QSignalSpy changed(&m, &StatusManager::currentStatusChanged);

    TestFiles::writeInPlace(m_statusPath, content);
    QTRY_VERIFY(output.count(QStringLiteral("⚠️ Invalid status update")) >= 1);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(m.statusHistory()->items().size(), 1);

    TestFiles::writeInPlace(m_statusPath, record("needs_input"));
    QTRY_COMPARE(m.currentStatus(), ClaudeStatus::NeedsInput);
}

// With sessions present the status and history still update, but no statusChanged transition is
// emitted.
void TestStatusManager::nothingIsReportedWhileSessionsExist()
{
    m_sessionsPresent = true;
    StatusManager &m = manager();
    startAndSettle(m);
    TestFiles::writeInPlace(m_statusPath, record("working"));
    QTRY_COMPARE(m.currentStatus(), ClaudeStatus::Working);
    QCOMPARE(m.statusHistory()->items().size(), 2);
    QVERIFY(m_reports.isEmpty());
}

// updateStatus applies at once, even without monitoring. 101 updates tagged 0 to 100 into a
// history of 100 drop only tag 0, leaving 100 first and 1 last.
void TestStatusManager::historyKeepsTheNewest100()
{
    StatusManager &m = manager();
    for (int i = 0; i <= StatusManager::MaxHistoryItems; ++i)
        m.updateStatus(ClaudeStatus::Working, QString::number(i));
    QCOMPARE(m.statusHistory()->items().size(), StatusManager::MaxHistoryItems);
    QCOMPARE(m.statusHistory()->items().first().tool, QStringLiteral("100"));
    QCOMPARE(m.statusHistory()->items().last().tool, QStringLiteral("1"));
}

// The return to Idle when the celebration ends adds no history item and no report. Only Idle to
// Completed is recorded, and lastUpdate does not move backwards.
void TestStatusManager::celebrationEndsInIdle()
{
    m_celebration = 0.05;
    StatusManager &m = manager();
    m.updateStatus(ClaudeStatus::Completed, std::nullopt);
    QVERIFY(m.isCelebrating());
    const QDateTime completedAt = m.lastUpdate();

    QTRY_COMPARE(m.currentStatus(), ClaudeStatus::Idle);
    QVERIFY(m.lastUpdate() >= completedAt);
    QCOMPARE(m.statusHistory()->items().size(), 1);
    QCOMPARE(m_reports, (QList<Report> {{ClaudeStatus::Idle, ClaudeStatus::Completed}}));
}

// A new status during the celebration ends it immediately instead of waiting for the timer.
void TestStatusManager::newStatusCancelsCelebration()
{
    StatusManager &m = manager();
    m.updateStatus(ClaudeStatus::Completed, std::nullopt);
    m.updateStatus(ClaudeStatus::Working, QStringLiteral("Edit"));
    QVERIFY(!m.isCelebrating());
    QCOMPARE(m.currentStatus(), ClaudeStatus::Working);
}

void TestStatusManager::zeroCelebrationKeepsCompleted()
{
    m_celebration = 0;
    StatusManager &m = manager();
    m.updateStatus(ClaudeStatus::Completed, std::nullopt);
    QVERIFY(!m.isCelebrating());
    QCOMPARE(m.currentStatus(), ClaudeStatus::Completed);
}

// Dismissing while not celebrating emits nothing. Dismissing during a celebration goes to Idle at
// once, without a history item, so history stays at Working and Completed.
void TestStatusManager::dismissCelebration()
{
    StatusManager &m = manager();
    m.updateStatus(ClaudeStatus::Working, std::nullopt);
    QSignalSpy changed(&m, &StatusManager::currentStatusChanged);
    m.dismissCelebration();
    QCOMPARE(changed.count(), 0);

    m.updateStatus(ClaudeStatus::Completed, std::nullopt);
    m.dismissCelebration();
    QCOMPARE(m.currentStatus(), ClaudeStatus::Idle);
    QVERIFY(!m.isCelebrating());
    QCOMPARE(m.statusHistory()->items().size(), 2);
}

// setStatus is applied a turn later. It records no history, reports nothing and starts no
// celebration, even for Completed.
void TestStatusManager::setStatusIsDeferredAndBare()
{
    StatusManager &m = manager();
    m.setStatus(ClaudeStatus::Completed, nowNs());
    QCOMPARE(m.currentStatus(), ClaudeStatus::Idle);
    QTRY_COMPARE(m.currentStatus(), ClaudeStatus::Completed);
    QVERIFY(!m.isCelebrating());
    QVERIFY(m.statusHistory()->items().isEmpty());
    QVERIFY(m_reports.isEmpty());
}

void TestStatusManager::theLastWordWrittenStays_data()
{
    QTest::addColumn<qint64>("sessionAfterFileNs");
    QTest::addColumn<bool>("fileReadFirst");
    QTest::addColumn<ClaudeStatus>("expected");
    // As many sessions end at once, the status file says idle while the one session left still
    // holds the "working" it wrote before; the switch to one cat hands that on.
    QTest::newRow("file later, read before the switch") << qint64(-1'000'000) << true << ClaudeStatus::Idle;
    QTest::newRow("file later, read after the switch") << qint64(-1'000'000) << false << ClaudeStatus::Idle;
    QTest::newRow("written in the same tick") << qint64(0) << true << ClaudeStatus::Idle;
    QTest::newRow("session later") << qint64(1'000'000) << true << ClaudeStatus::Working;
}

// The file first says working, then is rewritten in place as idle. The session says Working at the
// file's mtime plus the row's offset: +1 ms is strictly later and wins; 0 and -1 ms lose to the
// file, so it stays Idle.
void TestStatusManager::theLastWordWrittenStays()
{
    QFETCH(qint64, sessionAfterFileNs);
    QFETCH(bool, fileReadFirst);
    QFETCH(ClaudeStatus, expected);
    TestFiles::write(m_statusPath, record("working"));
    StatusManager &m = manager();
    startAndSettle(m);

    if (!fileReadFirst) {
        QSignalSpy changed(&m, &StatusManager::currentStatusChanged);
        // The session speaks 1 ns after the first write but before the idle write, whose newer
        // mtime then overrides it.
        m.setStatus(ClaudeStatus::Working, modifiedNs(m_statusPath) + 1);
        QTRY_COMPARE(changed.count(), 1);
    }
    TestFiles::writeInPlace(m_statusPath, record("idle"));
    // Waits until the idle write has been read, its history item being the second.
    QTRY_COMPARE(m.statusHistory()->items().size(), 2);
    if (fileReadFirst)
        m.setStatus(ClaudeStatus::Working, modifiedNs(m_statusPath) + sessionAfterFileNs);
    QCoreApplication::processEvents(); // the switch's status, when it is still queued
    QCOMPARE(m.currentStatus(), expected);
}

// A second start must queue no new first read. The only change comes from the setStatus dated a
// second ahead, and history stays at one item.
void TestStatusManager::secondStartDoesNothing()
{
    StatusManager &m = manager();
    startAndSettle(m);
    QSignalSpy changed(&m, &StatusManager::currentStatusChanged);
    m.startMonitoring();
    m.setStatus(ClaudeStatus::Working, nowNs() + 1'000'000'000); // queued behind anything a second start would have queued
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(m.statusHistory()->items().size(), 1);
}

// Stopping ends both watching and any celebration, and writes made afterwards produce no change.
// Starting again reads the file anew and picks up the status written while stopped.
void TestStatusManager::stopEndsWatchingAndCelebration()
{
    StatusManager &m = manager();
    startAndSettle(m);
    m.updateStatus(ClaudeStatus::Completed, std::nullopt);
    m.stopMonitoring();
    QVERIFY(!m.isMonitoring());
    QVERIFY(!m.isCelebrating());

    QSignalSpy changed(&m, &StatusManager::currentStatusChanged);
    TestFiles::writeInPlace(m_statusPath, record("working"));
    QCoreApplication::processEvents();
    QCOMPARE(changed.count(), 0);

    startAndSettle(m); // a stopped manager starts again and reads the file anew
    QCOMPARE(m.currentStatus(), ClaudeStatus::Working);
}

// A FIFO at the status path makes every start fail and leaves monitoring off. Each explicit call
// prints one failure line naming the path, so the count grows by one per attempt.
void TestStatusManager::failedStartIsPrintedAndRetried()
{
    QVERIFY(QDir().mkpath(QFileInfo(m_statusPath).absolutePath()));
    QCOMPARE(::mkfifo(QFile::encodeName(m_statusPath).constData(), 0600), 0);
    StdoutCapture output;
    StatusManager &m = manager();

    for (int attempt = 1; attempt <= 2; ++attempt) {
        m.startMonitoring();
        QVERIFY(!m.isMonitoring());
        const QStringList failures = output.lines().filter(QStringLiteral("❌ Failed to start file monitor: "));
        QCOMPARE(failures.size(), attempt);
        QVERIFY(failures.last().contains(m_statusPath));
    }
}

// A regular file where the data folder belongs makes the start fail with one printed line, while
// background retries stay silent. Once the file is removed, monitoring begins unaided and the
// first read creates the idle record, giving one history item.
void TestStatusManager::unusableDataFolderIsPickedUpOnceUsable()
{
    const QString folder = m_home->filePath(QStringLiteral(".purrview"));
    TestFiles::write(folder, "a file where the folder should be");
    StdoutCapture output;
    StatusManager &m = manager();
    m.startMonitoring();
    QVERIFY(!m.isMonitoring());
    QTest::qWait(100); // several quiet retries
    QCOMPARE(output.lines().filter(QStringLiteral("❌ Failed to start file monitor: ")).size(), 1);

    QVERIFY(QFile::remove(folder)); // the user mends it; nothing else calls the manager
    QTRY_VERIFY(m.isMonitoring());
    QTRY_COMPARE(m.statusHistory()->items().size(), 1);
    TestFiles::writeInPlace(m_statusPath, record("working"));
    QTRY_COMPARE(m.currentStatus(), ClaudeStatus::Working);
}

// Without HOME, the path is expected to come from the account's home directory in the password
// database.
void TestStatusManager::homeFallsBackToTheAccount()
{
    qunsetenv("HOME");
    StatusManager::resetShared();
    const QString expected = QFile::decodeName(::getpwuid(::getuid())->pw_dir) + QStringLiteral("/.purrview/status.json");
    QCOMPARE(StatusManager::shared().statusFilePath(), expected);
}

// QML's StatusManager must resolve to the instance set up by manager(), so it sees the NeedsInput
// status and one history row.
void TestStatusManager::viewsReadTheSharedInstance()
{
    StatusManager &m = manager();
    m.updateStatus(ClaudeStatus::NeedsInput, QStringLiteral("Bash"));
    QQmlEngine engine;
    // Lets the engine find Purrview.Status under the resource root.
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Purrview.Status
        QtObject {
            property bool needsInput: StatusManager.currentStatus === ClaudeStatus.NeedsInput
            property int rows: StatusManager.statusHistory.rowCount()
        })",
                      QUrl());
    std::unique_ptr<QObject> view(component.create());
    QVERIFY2(view, qPrintable(component.errorString()));
    QCOMPARE(view->property("needsInput").toBool(), true);
    QCOMPARE(view->property("rows").toInt(), 1);
}

QTEST_GUILESS_MAIN(TestStatusManager)
#include "TestStatusManager.moc"
