/*
 * Checks that VideoPlayerManager moves from clip to clip with two VideoPlayback players, showing
 * the new clip with no blank picture in between. Each case gets a fresh manager and a Screen from
 * init, torn down in cleanup; the Screen asks both players for a shape, then records the colour
 * the visible player shows after each frame or switch, and counts blank pictures once something
 * was shown. Cases call switchTo and wait with QTRY macros for currentVideoURL, then read
 * pendingVideoURL, activePlayerIndex, the Screen's record and the messages StdoutCapture catches.
 */
#include "StdoutCapture.h"
#include "TestFiles.h"
#include "VideoClips.h"
#include "VideoPlayerManager.h"

#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTest>

#include <sys/stat.h>

namespace {
QString colourName(const QImage &image)
{
    const QColor colour = image.pixelColor(image.width() / 2, image.height() / 2);
    // The centre pixel counts as red, green or blue only with one channel above 200 and both
    // others below 60.
    if (colour.red() > 200 && colour.green() < 60 && colour.blue() < 60)
        return QStringLiteral("red");
    if (colour.green() > 200 && colour.red() < 60 && colour.blue() < 60)
        return QStringLiteral("green");
    if (colour.blue() > 200 && colour.red() < 60 && colour.green() < 60)
        return QStringLiteral("blue");
    // Anything else, such as a blend, comes back as its hex name, so it shows up in a failed list
    // comparison.
    return colour.name();
}

// Plays the part of the view: shows the players at a size, writes down what the visible one
// shows, and whether it ever shows nothing once a clip was on screen.
class Screen : public QObject
{
public:
    explicit Screen(VideoPlayerManager &manager)
        : m_manager(manager)
    {
        // A shape of its own for each screen, so that no clip is at hand from an earlier test:
        // each load takes time, as on a first start.
        static int screens = 0;
        // Counts every Screen in the process, across cases.
        ++screens;
        for (VideoPlayback *player : {manager.playerA(), manager.playerB()}) {
            // The first Screen asks for 32x32 with 3, the next with 4, and so on.
            player->requestShape(QSize(32, 32), 2 + screens);
            connect(player, &VideoPlayback::frameChanged, this, &Screen::look);
        }
        // A switch can change the visible player without that player sending a new frame, so the
        // active index is watched too.
        connect(&manager, &VideoPlayerManager::activePlayerIndexChanged, this, &Screen::look);
    }

    // Colours in the order seen, with repeats in a row folded into one: a looping one-colour clip
    // adds one entry.
    QStringList shown;
    int blankFrames = 0;

private:
    void look()
    {
        // Asked each time, so the record follows the manager's switches.
        const QImage frame = m_manager.visiblePlayer()->frame();
        if (frame.isNull()) {
            // A null picture before the first clip counts for nothing; only a gap after a clip was
            // shown is a blank frame.
            blankFrames += shown.isEmpty() ? 0 : 1;
            return;
        }
        const QString colour = colourName(frame);
        if (shown.isEmpty() || shown.last() != colour)
            shown << colour;
    }

    // Held by reference: the Screen must go before the manager, as cleanup sees to.
    VideoPlayerManager &m_manager;
};
} // namespace

class TestVideoPlayerManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void switchShowsTheNewClipWithoutABlankFrame();
    void visibleClipLoopsPastItsEnd();
    void latestRequestIsShown_data();
    void latestRequestIsShown();
    void missingFileChangesNothing();
    void failedLoadKeepsTheVisibleClip();
    void sameClipAgainResumesIt();
    void framesComeAtTheShapeTheViewsAskFor();
    void clipShownBeforeIsBackAtOnce();
    void fifoInPlaceOfAClipFailsAtOnce();

private:
    QUrl clip(const QString &name) const { return QUrl::fromLocalFile(m_dir.filePath(name)); }
    VideoPlayback *visiblePlayer() const { return m_manager->visiblePlayer(); }
    void showClip(const QString &name);

    QTemporaryDir m_dir;
    // Built anew in init for every case, so no state carries over between cases.
    std::unique_ptr<VideoPlayerManager> m_manager;
    std::unique_ptr<Screen> m_screen;
};

void TestVideoPlayerManager::initTestCase()
{
    QCOMPARE(::mkfifo(QFile::encodeName(m_dir.filePath(QStringLiteral("idle.mp4"))).constData(), 0600), 0);
    VideoClips::write(m_dir.filePath(QStringLiteral("red.mp4")), Qt::red, Qt::red);
    VideoClips::write(m_dir.filePath(QStringLiteral("blue.mp4")), Qt::blue, Qt::blue);
    VideoClips::write(m_dir.filePath(QStringLiteral("green.mp4")), Qt::green, Qt::green);
    // Red frames followed by green ones, so looping shows as red, green, red.
    VideoClips::write(m_dir.filePath(QStringLiteral("redgreen.mp4")), Qt::red, Qt::green);
    TestFiles::write(m_dir.filePath(QStringLiteral("broken.mp4")), QByteArray(4096, 'x'));
}

void TestVideoPlayerManager::init()
{
    m_manager = std::make_unique<VideoPlayerManager>();
    // After the manager: the Screen connects to its players when built.
    m_screen = std::make_unique<Screen>(*m_manager);
}

void TestVideoPlayerManager::cleanup()
{
    // The Screen first, as it holds a reference to the manager.
    m_screen.reset();
    m_manager.reset();
}

void TestVideoPlayerManager::showClip(const QString &name)
{
    m_manager->switchTo(clip(name));
    // Waits, five seconds by QTRY's default, until the manager names this clip as current.
    QTRY_COMPARE(m_manager->currentVideoURL(), clip(name));
}

void TestVideoPlayerManager::switchShowsTheNewClipWithoutABlankFrame()
{
    m_manager->switchTo(clip(QStringLiteral("red.mp4")));
    // pending is set inside the call; the switch itself comes later.
    QCOMPARE(m_manager->pendingVideoURL(), clip(QStringLiteral("red.mp4")));
    // From empty, the first clip goes into player B, index 1.
    QTRY_COMPARE(m_manager->activePlayerIndex(), 1);
    QCOMPARE(m_manager->playerB()->source(), clip(QStringLiteral("red.mp4")));
    QCOMPARE(m_screen->shown, QStringList{QStringLiteral("red")});

    showClip(QStringLiteral("blue.mp4"));
    // The next clip goes into the other player, A: loads alternate between the two.
    QCOMPARE(m_manager->activePlayerIndex(), 0);
    QCOMPARE(m_screen->shown, (QStringList{QStringLiteral("red"), QStringLiteral("blue")}));
    // The player that went into hiding is stopped and empty.
    QVERIFY(m_manager->playerB()->source().isEmpty());
    QVERIFY(m_manager->playerB()->frame().isNull());
    QVERIFY(!m_manager->playerB()->isPlaying());

    showClip(QStringLiteral("red.mp4"));
    // Three colours with no blank between them, across two switches back and forth.
    QCOMPARE(m_screen->shown, (QStringList{QStringLiteral("red"), QStringLiteral("blue"), QStringLiteral("red")}));
    QCOMPARE(m_screen->blankFrames, 0);
}

void TestVideoPlayerManager::visibleClipLoopsPastItsEnd()
{
    showClip(QStringLiteral("redgreen.mp4"));
    const QStringList twice{QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("red"),
                            QStringLiteral("green")};
    // Up to 10 s for the clip to run through its two colours twice, which needs it to restart
    // after its last frame.
    QTRY_COMPARE_WITH_TIMEOUT(m_screen->shown.mid(0, 4), twice, 10000);
    QCOMPARE(m_screen->blankFrames, 0);
    QVERIFY(visiblePlayer()->isPlaying());
}

void TestVideoPlayerManager::latestRequestIsShown_data()
{
    QTest::addColumn<QString>("shownFirst");
    QTest::addColumn<QStringList>("requests");

    QTest::newRow("red, blue, red from empty") << QString() << QStringList{"red.mp4", "blue.mp4", "red.mp4"};
    QTest::newRow("blue, red while red is shown") << QStringLiteral("red.mp4") << QStringList{"blue.mp4", "red.mp4"};
    QTest::newRow("blue, then green while red is shown") << QStringLiteral("red.mp4")
                                                         << QStringList{"blue.mp4", "green.mp4"};
}

void TestVideoPlayerManager::latestRequestIsShown()
{
    QFETCH(QString, shownFirst);
    QFETCH(QStringList, requests);
    if (!shownFirst.isEmpty())
        showClip(shownFirst);

    for (const QString &request : requests)
        m_manager->switchTo(clip(request));
    QTRY_COMPARE(m_manager->currentVideoURL(), clip(requests.last()));
    // Nothing left pending: the earlier requests were dropped, not queued.
    QVERIFY(m_manager->pendingVideoURL().isEmpty());
    // Anything an abandoned load still had on its way would come before a further clip.
    showClip(QStringLiteral("redgreen.mp4"));

    QStringList expected;
    if (!shownFirst.isEmpty())
        expected << QStringLiteral("red");
    // The last request adds its colour unless it is the one already shown: for "blue, red while
    // red is shown" the record is just red.
    if (expected.isEmpty() || expected.last() != QFileInfo(requests.last()).baseName())
        expected << QFileInfo(requests.last()).baseName();
    QCOMPARE(m_screen->shown.mid(0, expected.size()), expected);
    // The entry after those, if any, must be red, redgreen.mp4's first colour; a picture from an
    // abandoned load would sit there instead.
    QCOMPARE(m_screen->shown.value(expected.size(), QStringLiteral("red")), QStringLiteral("red"));
    QCOMPARE(m_screen->blankFrames, 0);
}

void TestVideoPlayerManager::missingFileChangesNothing()
{
    showClip(QStringLiteral("red.mp4"));
    const QUrl missing = clip(QStringLiteral("missing.mp4"));
    StdoutCapture output;
    m_manager->switchTo(missing);
    // A missing file is reported within the call itself, with its path.
    QCOMPARE(output.lines(), QStringList{QStringLiteral("⚠️ Video not found at path: ") + missing.path()});
    // Nothing changes: the same clip current, nothing pending, still playing.
    QCOMPARE(m_manager->currentVideoURL(), clip(QStringLiteral("red.mp4")));
    QVERIFY(m_manager->pendingVideoURL().isEmpty());
    QVERIFY(visiblePlayer()->isPlaying());
}

void TestVideoPlayerManager::failedLoadKeepsTheVisibleClip()
{
    showClip(QStringLiteral("red.mp4"));
    {
        StdoutCapture output;
        m_manager->switchTo(clip(QStringLiteral("broken.mp4")));
        // The failure comes later, from the load, and clears the pending request.
        QTRY_VERIFY(m_manager->pendingVideoURL().isEmpty());
        QCOMPARE(output.lines().size(), 1);
        QVERIFY2(output.lines().constFirst().startsWith(QStringLiteral("❌ Video load failed: ")),
                 qPrintable(output.lines().constFirst()));
    }
    QCOMPARE(m_manager->currentVideoURL(), clip(QStringLiteral("red.mp4")));
    QVERIFY(visiblePlayer()->isPlaying());

    // Asked for again, it is loaded anew; a clip asked for right after it wins over its failure.
    StdoutCapture output;
    m_manager->switchTo(clip(QStringLiteral("broken.mp4")));
    // A failed file is not remembered as failed: asking again starts a new load.
    QCOMPARE(m_manager->pendingVideoURL(), clip(QStringLiteral("broken.mp4")));
    showClip(QStringLiteral("blue.mp4"));
    // The abandoned broken load shows nothing between red and blue.
    QCOMPARE(m_screen->shown, (QStringList{QStringLiteral("red"), QStringLiteral("blue")}));
    QCOMPARE(m_screen->blankFrames, 0);
}

void TestVideoPlayerManager::sameClipAgainResumesIt()
{
    showClip(QStringLiteral("red.mp4"));
    visiblePlayer()->pause();
    QVERIFY(!visiblePlayer()->isPlaying());
    // The clip already current resumes inside the call: still player B, nothing pending.
    m_manager->switchTo(clip(QStringLiteral("red.mp4")));
    QVERIFY(visiblePlayer()->isPlaying());
    QCOMPARE(m_manager->activePlayerIndex(), 1);
    QVERIFY(m_manager->pendingVideoURL().isEmpty());
}

// Pictures come decoded at the views' size with the corners cut; a new size decodes the clips
// again while the old pictures go on showing.
void TestVideoPlayerManager::framesComeAtTheShapeTheViewsAskFor()
{
    // A manager of its own, with no Screen, so no player has asked for a shape.
    VideoPlayerManager manager;
    manager.switchTo(clip(QStringLiteral("redgreen.mp4")));
    // No view has said its size yet: nothing is decoded, the clip waits.
    QTest::qWait(100);
    QCOMPARE(manager.pendingVideoURL(), clip(QStringLiteral("redgreen.mp4")));
    // One player's shape is enough to start the decode.
    manager.playerB()->requestShape(QSize(48, 48), 8);
    QTRY_COMPARE(manager.currentVideoURL(), clip(QStringLiteral("redgreen.mp4")));
    QCOMPARE(manager.visiblePlayer()->frame().size(), QSize(48, 48));
    // With 8 the corner is transparent and the centre opaque.
    QCOMPARE(manager.visiblePlayer()->frame().pixelColor(0, 0).alpha(), 0);
    QCOMPARE(manager.visiblePlayer()->frame().pixelColor(24, 24).alpha(), 255);

    int blank = 0;
    connect(manager.visiblePlayer(), &VideoPlayback::frameChanged, this,
            [&] { blank += manager.visiblePlayer()->frame().isNull() ? 1 : 0; });
    // A new shape decodes the clip again; the 48x48 pictures keep showing meanwhile, and any blank
    // one would be counted above.
    manager.setFrameShape(QSize(30, 20), 0);
    QTRY_COMPARE(manager.visiblePlayer()->frame().size(), QSize(30, 20));
    QCOMPARE(blank, 0);
    QVERIFY(manager.visiblePlayer()->isPlaying());
    // With 0 the corner is opaque: no corners cut.
    QCOMPARE(manager.visiblePlayer()->frame().pixelColor(0, 0).alpha(), 255);
}

// Each clip is decoded once: going back to a state shown before switches within the request.
void TestVideoPlayerManager::clipShownBeforeIsBackAtOnce()
{
    showClip(QStringLiteral("red.mp4"));
    showClip(QStringLiteral("blue.mp4"));
    m_manager->switchTo(clip(QStringLiteral("red.mp4")));
    // Compared with no wait: red at this Screen's shape is still held, so the switch happens
    // inside switchTo.
    QCOMPARE(m_manager->currentVideoURL(), clip(QStringLiteral("red.mp4")));
    QCOMPARE(m_screen->shown, (QStringList{QStringLiteral("red"), QStringLiteral("blue"), QStringLiteral("red")}));
    QCOMPARE(m_screen->blankFrames, 0);
}

// A FIFO in place of a skin's clip once hung the start-up inside the media library.
void TestVideoPlayerManager::fifoInPlaceOfAClipFailsAtOnce()
{
    showClip(QStringLiteral("red.mp4"));
    StdoutCapture output;
    QElapsedTimer clock;
    clock.start();
    m_manager->switchTo(clip(QStringLiteral("idle.mp4")));
    // switchTo itself must not wait on the FIFO: well under half a second.
    QVERIFY(clock.elapsed() < 500);
    QTRY_VERIFY(m_manager->pendingVideoURL().isEmpty());
    // The failure must still arrive within five seconds.
    QVERIFY(clock.elapsed() < 5000);
    QVERIFY(output.lines().value(0).startsWith(QStringLiteral("❌ Video load failed: ")));
    QCOMPARE(m_manager->currentVideoURL(), clip(QStringLiteral("red.mp4")));
}

// QTEST_MAIN builds an application with an event loop, which the QTRY waits run so loads and
// frames arrive.
QTEST_MAIN(TestVideoPlayerManager)
#include "TestVideoPlayerManager.moc"
