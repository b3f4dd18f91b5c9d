/*
 * Tests VideoSwitchController against a RecordingDevice that logs each command as a short string,
 * so every test can compare the exact sequence of loads, empties, resumes and shows. The
 * controller uses two players in turn. A clip is loaded into the hidden player and becomes current
 * only when firstFrameShown arrives with that load's id; the player that was showing is then
 * emptied. Tests keep load ids taken from lastLoad so they can replay late signals from loads that
 * were abandoned or replaced. init gives each test a new device and controller, and initTestCase
 * writes three small clip files once for all tests.
 */
#include "StdoutCapture.h"
#include "TestFiles.h"
#include "VideoPlayerDevice.h"
#include "VideoSwitchController.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
// Records what the controller asks of the players.
class RecordingDevice : public VideoPlayerDevice
{
public:
    // Records the player index and only the file name, so expected strings do not depend on the
    // temporary folder's path. It keeps loadId so that tests can hand it back to firstFrameShown
    // or loadFailed as the player would.
    void load(int player, const QUrl &url, quint64 loadId) override
    {
        commands << QStringLiteral("load %1 %2").arg(player).arg(url.fileName());
        lastLoad = loadId;
    }
    void empty(int player) override { commands << QStringLiteral("empty %1").arg(player); }
    void resume(int player) override { commands << QStringLiteral("resume %1").arg(player); }
    void activePlayerChanged(int player) override { commands << QStringLiteral("show %1").arg(player); }

    // Returns the log and leaves it empty, so each check sees only the commands sent since the
    // previous take.
    QStringList takeCommands() { return std::exchange(commands, {}); }

    QStringList commands;
    // Stays 0 until the first load, and keeps the id of the latest load even after that load has
    // been abandoned.
    quint64 lastLoad = 0;
};
} // namespace

class TestVideoSwitchController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void firstClipLoadsIntoPlayerBAndShowsOnItsFirstFrame();
    void visibleClipAgainOnlyResumesIt();
    void visibleClipAgainAbandonsThePendingLoad();
    void pendingClipAgainChangesNothing();
    void newerRequestReplacesThePendingLoad();
    void missingFileLeavesTheLoadUnderWay();
    void failedLoadClearsThePendingClipOnly();
    void lateFailureOfAnAbandonedLoadIsIgnored();

private:
    // missing.mp4 is built here too, but initTestCase never writes it.
    QUrl clip(const QString &name) const { return QUrl::fromLocalFile(m_dir.filePath(name)); }
    // Shows `name` in a fresh controller's player B.
    void show(const QString &name);

    QTemporaryDir m_dir;
    std::unique_ptr<RecordingDevice> m_device;
    // Declared after m_device, so it is destroyed first; it is constructed from *m_device in init.
    std::unique_ptr<VideoSwitchController> m_controller;
};

void TestVideoSwitchController::initTestCase()
{
    // The content does not matter: the files only have to exist, so that the not-found check in
    // switchTo passes.
    for (const char *name : {"a.mp4", "b.mp4", "c.mp4"})
        TestFiles::write(m_dir.filePath(QLatin1String(name)), "clip");
}

void TestVideoSwitchController::init()
{
    m_device = std::make_unique<RecordingDevice>();
    m_controller = std::make_unique<VideoSwitchController>(*m_device);
}

void TestVideoSwitchController::show(const QString &name)
{
    // A new controller loads into player 1, so after this helper the clip is current in player 1
    // and the log is empty.
    m_controller->switchTo(clip(name));
    m_controller->firstFrameShown(m_device->lastLoad);
    m_device->takeCommands();
}

void TestVideoSwitchController::firstClipLoadsIntoPlayerBAndShowsOnItsFirstFrame()
{
    // A new controller starts with player 0 active and nothing current, so the first load goes to
    // player 1.
    m_controller->switchTo(clip(QStringLiteral("a.mp4")));
    QCOMPARE(m_device->takeCommands(), QStringList{QStringLiteral("load 1 a.mp4")});
    QCOMPARE(m_controller->activePlayerIndex(), 0);
    QCOMPARE(m_controller->pendingVideoURL(), clip(QStringLiteral("a.mp4")));
    QVERIFY(m_controller->currentVideoURL().isEmpty());

    // Only the first frame makes the switch: the loaded player is shown before the old one is
    // emptied.
    m_controller->firstFrameShown(m_device->lastLoad);
    QCOMPARE(m_device->takeCommands(), (QStringList{QStringLiteral("show 1"), QStringLiteral("empty 0")}));
    QCOMPARE(m_controller->activePlayerIndex(), 1);
    QCOMPARE(m_controller->currentVideoURL(), clip(QStringLiteral("a.mp4")));
    QVERIFY(m_controller->pendingVideoURL().isEmpty());

    // The next clip goes to the player that is hidden now.
    m_controller->switchTo(clip(QStringLiteral("b.mp4")));
    m_controller->firstFrameShown(m_device->lastLoad);
    QCOMPARE(m_device->takeCommands(),
             (QStringList{QStringLiteral("load 0 b.mp4"), QStringLiteral("show 0"), QStringLiteral("empty 1")}));
    // Later frames of the same load change nothing.
    m_controller->firstFrameShown(m_device->lastLoad);
    // The load's id is no longer pending, so repeating it has no effect.
    QVERIFY(m_device->takeCommands().isEmpty());
}

void TestVideoSwitchController::visibleClipAgainOnlyResumesIt()
{
    show(QStringLiteral("a.mp4"));
    // The clip is already current, so nothing is loaded; the visible player 1 is only resumed.
    m_controller->switchTo(clip(QStringLiteral("a.mp4")));
    QCOMPARE(m_device->takeCommands(), QStringList{QStringLiteral("resume 1")});
    QCOMPARE(m_controller->currentVideoURL(), clip(QStringLiteral("a.mp4")));
}

void TestVideoSwitchController::visibleClipAgainAbandonsThePendingLoad()
{
    // A, then B, then A again: A is what was asked for last, so B must never come up.
    show(QStringLiteral("a.mp4"));
    m_controller->switchTo(clip(QStringLiteral("b.mp4")));
    const quint64 loadOfB = m_device->lastLoad;
    // B went to the hidden player 0. Asking for A again empties player 0 and resumes player 1.
    m_controller->switchTo(clip(QStringLiteral("a.mp4")));
    QCOMPARE(m_device->takeCommands(),
             (QStringList{QStringLiteral("load 0 b.mp4"), QStringLiteral("empty 0"), QStringLiteral("resume 1")}));
    QVERIFY(m_controller->pendingVideoURL().isEmpty());

    // B's id was dropped when its load was abandoned, so its late first frame must not switch
    // players.
    m_controller->firstFrameShown(loadOfB);
    QVERIFY(m_device->takeCommands().isEmpty());
    QCOMPARE(m_controller->activePlayerIndex(), 1);
    QCOMPARE(m_controller->currentVideoURL(), clip(QStringLiteral("a.mp4")));
}

void TestVideoSwitchController::pendingClipAgainChangesNothing()
{
    show(QStringLiteral("a.mp4"));
    m_controller->switchTo(clip(QStringLiteral("b.mp4")));
    m_device->takeCommands();
    // Same URL as the pending one: no second load and no empty.
    m_controller->switchTo(clip(QStringLiteral("b.mp4")));
    QVERIFY(m_device->takeCommands().isEmpty());
    QCOMPARE(m_controller->pendingVideoURL(), clip(QStringLiteral("b.mp4")));
}

void TestVideoSwitchController::newerRequestReplacesThePendingLoad()
{
    show(QStringLiteral("a.mp4"));
    m_controller->switchTo(clip(QStringLiteral("b.mp4")));
    const quint64 loadOfB = m_device->lastLoad;
    m_controller->switchTo(clip(QStringLiteral("c.mp4")));
    // Both loads go to the hidden player 0, and C replaces B without an empty in between.
    QCOMPARE(m_device->takeCommands(), (QStringList{QStringLiteral("load 0 b.mp4"), QStringLiteral("load 0 c.mp4")}));

    m_controller->firstFrameShown(loadOfB);
    QVERIFY(m_device->takeCommands().isEmpty());
    m_controller->firstFrameShown(m_device->lastLoad);
    QCOMPARE(m_controller->currentVideoURL(), clip(QStringLiteral("c.mp4")));
    QCOMPARE(m_controller->activePlayerIndex(), 0);
}

void TestVideoSwitchController::missingFileLeavesTheLoadUnderWay()
{
    show(QStringLiteral("a.mp4"));
    m_controller->switchTo(clip(QStringLiteral("b.mp4")));
    m_device->takeCommands();
    const QUrl missing = clip(QStringLiteral("missing.mp4"));
    {
        StdoutCapture output;
        // Neither a file that does not exist nor an empty URL sends a command; each only prints a
        // warning, and the empty URL's path is empty, so its line ends after the colon.
        m_controller->switchTo(missing);
        m_controller->switchTo(QUrl());
        QCOMPARE(output.lines(), (QStringList{QStringLiteral("⚠️ Video not found at path: ") + missing.path(),
                                             QStringLiteral("⚠️ Video not found at path: ")}));
    }
    QVERIFY(m_device->takeCommands().isEmpty());
    // No load was issued after B, so lastLoad is still B's id and B becomes current.
    m_controller->firstFrameShown(m_device->lastLoad);
    QCOMPARE(m_controller->currentVideoURL(), clip(QStringLiteral("b.mp4")));
}

void TestVideoSwitchController::failedLoadClearsThePendingClipOnly()
{
    show(QStringLiteral("a.mp4"));
    m_controller->switchTo(clip(QStringLiteral("b.mp4")));
    {
        StdoutCapture output;
        // An empty error text is printed as unknown error. The second call uses the same id, and
        // it still prints a line.
        m_controller->loadFailed(m_device->lastLoad, QStringLiteral("Internal data stream error."));
        m_controller->loadFailed(m_device->lastLoad, QString());
        QCOMPARE(output.lines(), (QStringList{QStringLiteral("❌ Video load failed: Internal data stream error."),
                                             QStringLiteral("❌ Video load failed: unknown error")}));
    }
    // The failure only drops the pending clip; the current clip and the active player stay as they
    // were.
    QVERIFY(m_controller->pendingVideoURL().isEmpty());
    QCOMPARE(m_controller->currentVideoURL(), clip(QStringLiteral("a.mp4")));
    QCOMPARE(m_controller->activePlayerIndex(), 1);
    m_device->takeCommands();

    // Asked for again, the clip is loaded anew.
    m_controller->switchTo(clip(QStringLiteral("b.mp4")));
    // Nothing is pending any more, so asking for B again loads it afresh into the hidden player 0.
    QCOMPARE(m_device->takeCommands(), QStringList{QStringLiteral("load 0 b.mp4")});
}

void TestVideoSwitchController::lateFailureOfAnAbandonedLoadIsIgnored()
{
    // There is no show first: A is still pending when B replaces it.
    m_controller->switchTo(clip(QStringLiteral("a.mp4")));
    const quint64 loadOfA = m_device->lastLoad;
    m_controller->switchTo(clip(QStringLiteral("b.mp4")));
    {
        StdoutCapture output;
        // The output is captured only to keep it out of the test log; its text is not checked.
        m_controller->loadFailed(loadOfA, QStringLiteral("late"));
    }
    QCOMPARE(m_controller->pendingVideoURL(), clip(QStringLiteral("b.mp4")));
    m_controller->firstFrameShown(m_device->lastLoad);
    QCOMPARE(m_controller->currentVideoURL(), clip(QStringLiteral("b.mp4")));
}

QTEST_GUILESS_MAIN(TestVideoSwitchController)
#include "TestVideoSwitchController.moc"
