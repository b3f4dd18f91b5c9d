/*
 * Exercises the QML player views and their helpers end to end under the software scene graph: the
 * Lottie and GIF renderers and animation items, the shared frame cache, the rounded outline,
 * window dragging, the shared frame pacer and the two-layer video player. initTestCase writes
 * every fixture into a temporary folder once. Each test then calls show(), which builds a fresh
 * 100 x 100 window for a QML snippet, and checks the item's loaded state, its pictures or the
 * grabbed window. Many checks poll with QTRY because loading and drawing finish later.
 */
#include "MediaFixtures.h"
#include "StdoutCapture.h"
#include "FrameCache.h"
#include "GIFRenderer.h"
#include "GifAnimationItem.h"
#include "skins/GifWriter.h"
#include "LottieAnimationItem.h"
#include "LottieRenderer.h"
#include "RoundedEdgeLine.h"
#include "VideoClips.h"
#include "VideoFramePacer.h"
#include "VideoPlayerManager.h"

#include <QDeadlineTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <sys/stat.h>

// Links in the QML module so that the snippets can use its view types.
Q_IMPORT_QML_PLUGIN(Purrview_WindowPlugin)

class TestPlayerViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void lottieRendererPublishesOnlyNewFiles();
    void gifRendererAnimatesAgainOnlyForANewFile_data();
    void gifRendererAnimatesAgainOnlyForANewFile();

    void lottieViewPlaysAndLoopsFillingItsFrame();
    void lottieViewIsClearWithoutAPlayableFile_data();
    void lottieViewIsClearWithoutAPlayableFile();
    void lottieViewRefusesWhatItCannotAfford_data();
    void lottieViewRefusesWhatItCannotAfford();
    void lottieFramesAreDrawnOffTheWindowsThread();
    void lottieViewKeepsTheOldPictureUntilTheNewOneIsDrawn();
    void lottieFrameOverTheBudgetHoldsTheAnimation();
    void gifViewLoopsForEverAndPauses_data();
    void gifViewLoopsForEverAndPauses();
    void gifFramesAreKeptOnceAtTheSizeShown();
    void gifViewRoundsItsCorners();
    void outlineFollowsTheRoundedEdge();
    void outlineLaidIntoAPictureIsTheOneDrawnOverIt_data();
    void outlineLaidIntoAPictureIsTheOneDrawnOverIt();
    void gifViewIsClearWithoutAnImage_data();
    void gifViewIsClearWithoutAnImage();
    void dragOnTheGifMovesTheWindow();
    void animatedCatsMoveOnWithTheSharedTick_data();
    void animatedCatsMoveOnWithTheSharedTick();

    void videoViewRaisesTheActivePlayer();
    void videoViewShowsClipsAtItsOwnSize_data();
    void videoViewShowsClipsAtItsOwnSize();

private:
    // Builds a URL for a fixture in the temporary folder; "." gives the folder itself.
    QUrl file(const QString &name) const { return QUrl::fromLocalFile(m_dir.filePath(name)); }
    // Shows `qml` (a view of this module) in a window of 100 x 100 and gives its root item.
    QQuickItem *show(const QByteArray &qml, const QVariantMap &properties = {});

    // All fixtures live here for the whole run and are removed along with the test object.
    QTemporaryDir m_dir;
    // Owns the current window; each show() replaces it, which destroys the previous window and its
    // items.
    std::unique_ptr<QQuickView> m_view;
};

// Runs once before the first test, so every fixture below is shared by all tests.
void TestPlayerViews::initTestCase()
{
    // Frames are checked in the items themselves; the software scene graph needs no GPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // A 100 x 50 animation of 6 frames, so that it loops within a fifth of a second.
    TestFiles::write(m_dir.filePath(QStringLiteral("cat.json")),
                     MediaFixtures::lottie(100, 50).replace("\"op\":30", "\"op\":6"));
    // This JSON is cut off mid-array and cannot be parsed; empty.json parses but holds no
    // animation.
    TestFiles::write(m_dir.filePath(QStringLiteral("broken.json")), "{\"v\":\"5.7.4\",\"layers\":[");
    TestFiles::write(m_dir.filePath(QStringLiteral("empty.json")), "{}");
    // An image asset that leads out of the skin's folder, into a FIFO that would block rlottie.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("skin")));
    // mkfifo returns 0 on success, so the whole run stops if the FIFO cannot be made.
    QCOMPARE(::mkfifo(QFile::encodeName(m_dir.filePath(QStringLiteral("pipe.png"))).constData(), 0600), 0);
    // The skin's animation names its image as ../pipe.png, a path that leads out of the skin
    // folder.
    TestFiles::write(m_dir.filePath(QStringLiteral("skin/climbing.json")),
                     MediaFixtures::lottieWithImage(QStringLiteral("../"), QStringLiteral("pipe.png")));
    // One blue rectangle repeated 2000 times: slow to draw, yet within bounds.
    const QByteArray repeater = R"(,{"ty":"rp","c":{"a":0,"k":2000},"o":{"a":0,"k":0},"m":1,"tr":{"ty":"tr",)"
                                R"("p":{"a":0,"k":[0.01,0.01]},"a":{"a":0,"k":[0,0]},"s":{"a":0,"k":[100,100]},)"
                                R"("r":{"a":0,"k":0},"so":{"a":0,"k":100},"eo":{"a":0,"k":100}}})";
    TestFiles::write(m_dir.filePath(QStringLiteral("blue.json")), MediaFixtures::lottieShape(100, 100));
    // Each replace puts the repeater after the shape's closing `"r":1}`, inside the same list.
    TestFiles::write(m_dir.filePath(QStringLiteral("slow.json")),
                     MediaFixtures::lottieShape(100, 100).replace("\"r\":1}]", "\"r\":1}" + repeater + "]"));
    // The same, drawn by one test alone: no frame of it is in the shared cache beforehand.
    TestFiles::write(m_dir.filePath(QStringLiteral("held.json")),
                     MediaFixtures::lottieShape(100, 100).replace("\"r\":1}]", "\"r\":1}" + repeater + "]"));
    // The repeater count of 100000 is over the 10000-shape limit named in the expected message.
    TestFiles::write(m_dir.filePath(QStringLiteral("bomb.json")),
                     MediaFixtures::lottieShape(100, 100).replace("\"r\":1}]", "\"r\":1}" + repeater + "]")
                         .replace("\"k\":2000", "\"k\":100000"));
    // An out point of 1800000000 frames is over the 36000-frame limit; still.json sets a frame
    // rate of 0.
    TestFiles::write(m_dir.filePath(QStringLiteral("endless.json")),
                     MediaFixtures::lottie(1, 1).replace("\"op\":30", "\"op\":1800000000"));
    TestFiles::write(m_dir.filePath(QStringLiteral("still.json")),
                     MediaFixtures::lottie(100, 100).replace("\"fr\":30", "\"fr\":0"));
    TestFiles::write(m_dir.filePath(QStringLiteral("broken.gif")), "GIF89a broken");
    // A 40 x 40 GIF of three frames, each with a delay of 2.
    QVERIFY(MediaFixtures::writeGif(m_dir.filePath(QStringLiteral("cat.gif")), 40, 40, {2, 2, 2}));
    // red.mp4 is used only to switch the video manager to a clip.
    VideoClips::write(m_dir.filePath(QStringLiteral("red.mp4")), Qt::red, Qt::red);
    // These are clips of 100 and 150 square with every frame filled red, used by the size tests at
    // the end.
    for (const int side : {100, 150})
        QVERIFY(MediaFixtures::writeClip(m_dir.filePath(QStringLiteral("red%1.mp4").arg(side)),
                                         {side, side, 3, 0, 30, {1, 1}, "libx264", [side](int) {
                                              QImage image(side, side, QImage::Format_RGB32);
                                              image.fill(Qt::red);
                                              return image;
                                          }}));
}

QQuickItem *TestPlayerViews::show(const QByteArray &qml, const QVariantMap &properties)
{
    // Resetting first destroys the previous window before the new one is built.
    m_view = std::make_unique<QQuickView>();
    m_view->engine()->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(m_view->engine());
    // The module import is prepended so that snippets can name its types directly; a snippet that
    // needs QtQuick adds its own import line.
    component.setData("import Purrview.Window\n" + qml, QUrl());
    // Returning null on any error, after printing the errors, makes the caller's QVERIFY(view)
    // fail.
    if (!component.isReady()) {
        qWarning() << component.errors();
        return nullptr;
    }
    // Initial properties are set before the component completes, so a url is already present when
    // the view first loads.
    auto *item = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
    if (!item) {
        qWarning() << component.errors();
        return nullptr;
    }
    // Hands the created item and its component to the view, so the item becomes the window's root.
    m_view->setContent(QUrl(), &component, item);
    m_view->setGeometry(100, 100, 100, 100);
    m_view->show();
    // Waiting until the window is exposed means it has been shown before tests grab it or check
    // it.
    if (!QTest::qWaitForWindowExposed(m_view.get()))
        return nullptr;
    return item;
}

void TestPlayerViews::lottieRendererPublishesOnlyNewFiles()
{
    LottieRenderer renderer;
    QSignalSpy changed(&renderer, &LottieRenderer::currentURLChanged);
    // Loading the same URL twice must publish currentURLChanged only once.
    renderer.load(file(QStringLiteral("cat.json")));
    renderer.load(file(QStringLiteral("cat.json")));
    QCOMPARE(renderer.currentURL(), file(QStringLiteral("cat.json")));
    QCOMPARE(changed.count(), 1);
}

void TestPlayerViews::gifRendererAnimatesAgainOnlyForANewFile_data()
{
    QTest::addColumn<QString>("next");
    QTest::addColumn<bool>("playing");
    QTest::newRow("another file") << QStringLiteral("other.gif") << true;
    QTest::newRow("the same file") << QStringLiteral("cat.gif") << false;
}

void TestPlayerViews::gifRendererAnimatesAgainOnlyForANewFile()
{
    QFETCH(QString, next);
    QFETCH(bool, playing);
    GIFRenderer renderer;
    // A new renderer plays by default. Once playing is turned off, loading another file starts it
    // again and signals the change, while loading the same file leaves it stopped and silent.
    QVERIFY(renderer.isPlaying());
    renderer.load(file(QStringLiteral("cat.gif")));
    renderer.setIsPlaying(false); // the owner disappeared
    QSignalSpy changed(&renderer, &GIFRenderer::currentURLChanged);
    renderer.load(file(next));
    QCOMPARE(renderer.isPlaying(), playing);
    QCOMPARE(renderer.currentURL(), file(next));
    QCOMPARE(changed.count(), playing ? 1 : 0);
}

void TestPlayerViews::lottieViewPlaysAndLoopsFillingItsFrame()
{
    QQuickItem *view = show("LottiePlayerView { width: 100; height: 100 }",
                            {{QStringLiteral("url"), file(QStringLiteral("cat.json"))}});
    QVERIFY(view);
    auto *animation = view->findChild<LottieAnimationItem *>();
    QTRY_VERIFY(animation->isLoaded());
    // cat.json now has 6 frames, so frame 5 is its last, and seeing frame 0 afterwards shows that
    // it looped.
    QTRY_COMPARE(animation->frame(), 5);
    QTRY_COMPARE(animation->frame(), 0);

    // Filled: the 2:1 animation is scaled to cover the square, the sides cut off.
    const QImage image = animation->renderedImage();
    // Scaled to cover 100 x 100, the 100 x 50 animation becomes 200 x 100, and the shown picture
    // is the 100 x 100 middle of it.
    QCOMPARE(image.size(), QSize(200, 100));
    QCOMPARE(image.pixelColor(100, 50), QColor(Qt::red));
    QCOMPARE(image.pixelColor(50, 0), QColor(Qt::red));
    QCOMPARE(animation->shownPicture().size(), QSize(100, 100));

    // Rounded, the corners show the window (white) under the software scene graph too.
    view->setProperty("radius", 20);
    // Setting the radius changes the shown picture at once, leaving its corner fully transparent;
    // the grabbed window catches up only after a redraw, hence QTRY.
    QCOMPARE(qAlpha(animation->shownPicture().pixel(0, 0)), 0);
    QCOMPARE(animation->shownPicture().pixelColor(50, 50), QColor(Qt::red));
    QTRY_COMPARE(m_view->grabWindow().pixelColor(1, 1), QColor(Qt::white));
    QCOMPARE(m_view->grabWindow().pixelColor(50, 50), QColor(Qt::red));
}

void TestPlayerViews::lottieViewIsClearWithoutAPlayableFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("no file") << QString();
    QTest::newRow("missing") << QStringLiteral("missing.json");
    QTest::newRow("broken JSON") << QStringLiteral("broken.json");
    QTest::newRow("no animation") << QStringLiteral("empty.json");
    QTest::newRow("a folder") << QStringLiteral(".");
    QTest::newRow("image outside its folder") << QStringLiteral("skin/climbing.json");
}

void TestPlayerViews::lottieViewIsClearWithoutAPlayableFile()
{
    QFETCH(QString, name);
    QQuickItem *view = show("LottiePlayerView { width: 100; height: 100 }",
                            {{QStringLiteral("url"), name.isEmpty() ? QUrl() : file(name)}});
    QVERIFY(view);
    auto *animation = view->findChild<LottieAnimationItem *>();
    // A failed load shows only as loading ending without the item being loaded.
    QTRY_VERIFY(!animation->isLoading());
    QVERIFY(!animation->isLoaded());
    QVERIFY(animation->renderedImage().isNull());

    // A playable file shown afterwards is read off the main thread, then plays; taking it away
    // clears the view again.
    view->setProperty("url", file(QStringLiteral("cat.json")));
    // This is checked right after setting the URL: the load has begun but not ended, so it runs
    // asynchronously.
    QVERIFY(animation->isLoading());
    QVERIFY(!animation->isLoaded());
    QTRY_VERIFY(animation->isLoaded());
    QTRY_VERIFY(!animation->renderedImage().isNull());
    // Clearing the URL is checked without waiting, so it takes effect immediately.
    view->setProperty("url", QUrl());
    QVERIFY(!animation->isLoaded());
    QVERIFY(animation->renderedImage().isNull());
}

namespace {
// Three 40 x 40 frames of 20 ms, with the given loop extension (none: the file plays once).
bool writeLoopingGif(const QString &path, std::optional<int> loopCount)
{
    // Each frame uses a different hue (0, 60, 120) so that the frames can be told apart; any
    // failing step aborts the file.
    GifWriter writer(path);
    if (!writer.open(40, 40, loopCount))
        return false;
    for (int i = 0; i < 3; ++i) {
        if (!writer.addFrame(MediaFixtures::splitFrame(40, 40, QColor::fromHsv(i * 60, 255, 255), Qt::blue), 2))
            return false;
    }
    return writer.finish();
}

// Counts the entries equal to frame 0, one for each time the animation starts over.
int countStarts(const QList<int> &frames)
{
    return int(std::count(frames.begin(), frames.end(), 0));
}
} // namespace

// The expected messages spell out the limits: 36000 frames, 10000 shapes in one frame, and a frame
// rate that is not zero.
void TestPlayerViews::lottieViewRefusesWhatItCannotAfford_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("line");
    // Files that never went through the import, placed in a skin folder by hand.
    QTest::newRow("billion frames")
        << QStringLiteral("endless.json")
        << QStringLiteral("⚠️ Cannot play Lottie animation endless.json: The animation has more than 36000 frames");
    QTest::newRow("repeater of 100000")
        << QStringLiteral("bomb.json")
        << QStringLiteral("⚠️ Cannot play Lottie animation bomb.json: The animation draws more than 10000 shapes in one frame");
    QTest::newRow("no frame rate") << QStringLiteral("still.json")
                                   << QStringLiteral("⚠️ Cannot play Lottie animation still.json: The animation has no frame rate");
}

void TestPlayerViews::lottieViewRefusesWhatItCannotAfford()
{
    QFETCH(QString, name);
    QFETCH(QString, line);
    // Captures standard output for the test, and exactly one warning line must appear.
    StdoutCapture output;
    QQuickItem *view = show("LottiePlayerView { width: 100; height: 100 }", {{QStringLiteral("url"), file(name)}});
    QVERIFY(view);
    auto *animation = view->findChild<LottieAnimationItem *>();
    QTRY_VERIFY(!animation->isLoading());
    QVERIFY(!animation->isLoaded());
    QVERIFY(animation->shownPicture().isNull());
    QCOMPARE(output.lines(), QStringList{line});
}

void TestPlayerViews::lottieFramesAreDrawnOffTheWindowsThread()
{
    QQuickItem *view = show("LottiePlayerView { width: 100; height: 100 }");
    QVERIFY(view);
    auto *animation = view->findChild<LottieAnimationItem *>();
    // Had the first frame been drawn on the window's thread, it would be there as the load ends.
    bool drawnWithTheLoad = true;
    // Set from the rendered image at the moment loading ends. Because it starts at true, the check
    // below passes only if this handler ran and found no image yet.
    connect(animation, &LottieAnimationItem::loadedChanged, this,
            [&] { drawnWithTheLoad = !animation->renderedImage().isNull(); });
    view->setProperty("url", file(QStringLiteral("slow.json")));
    QTRY_VERIFY(animation->isLoaded());
    QVERIFY(!drawnWithTheLoad);
    QTRY_VERIFY(!animation->renderedImage().isNull());
    // slow.json draws one blue rectangle over the centre.
    QCOMPARE(animation->renderedImage().pixelColor(50, 50), QColor(Qt::blue));
}

void TestPlayerViews::lottieViewKeepsTheOldPictureUntilTheNewOneIsDrawn()
{
    QQuickItem *view = show("LottiePlayerView { width: 100; height: 100 }",
                            {{QStringLiteral("url"), file(QStringLiteral("cat.json"))}});
    QVERIFY(view);
    auto *animation = view->findChild<LottieAnimationItem *>();
    QTRY_VERIFY(!animation->shownPicture().isNull());
    QCOMPARE(animation->shownPicture().pixelColor(50, 50), QColor(Qt::red));

    // Every turn of the event loop shows a picture: the red one until the blue one is drawn.
    view->setProperty("url", file(QStringLiteral("slow.json")));
    // Polls every 5 ms for up to 10 seconds until the blue picture appears.
    QDeadlineTimer deadline(10000);
    while (animation->shownPicture().isNull() || animation->shownPicture().pixelColor(50, 50) != QColor(Qt::blue)) {
        QVERIFY2(!animation->shownPicture().isNull(), "the view was empty between two pictures");
        QVERIFY(!deadline.hasExpired());
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QCOMPARE(m_view->grabWindow().pixelColor(50, 50), QColor(Qt::blue));
}

void TestPlayerViews::lottieFrameOverTheBudgetHoldsTheAnimation()
{
    StdoutCapture output;
    // A zero budget makes every frame count as too slow.
    LottieAnimationItem::setRenderBudget(std::chrono::milliseconds(0));
    QQuickItem *view = show("LottiePlayerView { width: 100; height: 100 }");
    QVERIFY(view);
    auto *animation = view->findChild<LottieAnimationItem *>();
    QSignalSpy frames(animation, &LottieAnimationItem::frameChanged);
    view->setProperty("url", file(QStringLiteral("held.json")));
    QTRY_VERIFY(animation->isHeld());
    // Restored as soon as the hold is seen, so that later tests draw with the normal budget.
    LottieAnimationItem::setRenderBudget(LottieAnimationItem::DefaultRenderBudget);
    // Held only after several slow frames in a row, on the last of them; nothing more is asked
    // of the drawing thread.
    QCOMPARE(frames.count(), LottieAnimationItem::SlowFramesToHold);
    QVERIFY(!animation->renderedImage().isNull());
    // A held animation leaves the shared pacer idle.
    QVERIFY(!VideoFramePacer::shared().isTicking());
    QCOMPARE(output.lines(), QStringList{QStringLiteral("⚠️ Lottie animation held.json takes too long to draw; showing one frame")});
}

void TestPlayerViews::gifViewLoopsForEverAndPauses_data()
{
    // -1: no loop extension.
    QTest::addColumn<int>("loopCount");
    QTest::newRow("no loop extension") << -1;
    QTest::newRow("two repeats") << 2;
    QTest::newRow("for ever") << GifWriter::InfiniteLoop;
}

// A cat animates for as long as it is shown, whatever the file asks of other players.
void TestPlayerViews::gifViewLoopsForEverAndPauses()
{
    QFETCH(int, loopCount);
    const QString path = m_dir.filePath(QStringLiteral("loop-%1.gif").arg(loopCount));
    // A negative loop count writes no loop extension at all.
    QVERIFY(writeLoopingGif(path, loopCount < 0 ? std::nullopt : std::optional<int>(loopCount)));
    QQuickItem *view = show("GIFPlayerView { width: 100; height: 100 }", {{QStringLiteral("url"), QUrl::fromLocalFile(path)}});
    QVERIFY(view);
    auto *image = view->findChild<GifAnimationItem *>(QStringLiteral("image"));
    QVERIFY(image);
    QList<int> frames;
    connect(image, &GifAnimationItem::currentFrameChanged, this, [&] { frames.append(image->currentFrame()); });

    // Six starts of a three-frame file whose count is 2 can only be seen if the view ignores that
    // count; ten seconds leave room for slow runs.
    QTRY_VERIFY_WITH_TIMEOUT(countStarts(frames) >= 6, 10000);
    QCOMPARE(image->frameCount(), 3);
    QVERIFY(image->isPlaying());
    QVERIFY(frames.contains(1) && frames.contains(2));

    // Pausing takes effect at once. The frame must not change for 200 ms, and its picture must
    // stay shown.
    view->setProperty("isPlaying", false);
    QVERIFY(!image->isPlaying());
    const int still = image->currentFrame();
    QTest::qWait(200);
    QCOMPARE(image->currentFrame(), still);
    QVERIFY(!image->shownPicture().isNull());
}

// A large GIF costs the frames it shows at the view's size, once for all views that show it.
void TestPlayerViews::gifFramesAreKeptOnceAtTheSizeShown()
{
    const QString path = m_dir.filePath(QStringLiteral("large.gif"));
    // Twenty 400 x 400 frames, each with a delay of 2.
    QVERIFY(MediaFixtures::writeGif(path, 400, 400, QVector<int>(20, 2)));
    // Read first so that bytes cached by earlier tests are not counted.
    const qint64 before = FrameCache::shared().usedBytes();
    QQuickItem *view = show("import QtQuick\nRow { GIFPlayerView { objectName: \"a\"; width: 50; height: 50; url: \"" + QUrl::fromLocalFile(path).toEncoded()
                            + "\" } GIFPlayerView { objectName: \"b\"; width: 50; height: 50; url: \"" + QUrl::fromLocalFile(path).toEncoded()
                            + "\" } }");
    QVERIFY(view);
    const QList<GifAnimationItem *> images = view->findChildren<GifAnimationItem *>(QStringLiteral("image"));
    QCOMPARE(images.size(), 2);
    for (GifAnimationItem *image : images) {
        // Waiting for the last of the 20 frames makes sure every frame has been cached.
        QTRY_VERIFY_WITH_TIMEOUT(image->currentFrame() == 19, 10000);
        QCOMPARE(image->shownPicture().size(), QSize(50, 50));
    }
    // At 4 bytes a pixel, 50 x 50 is 10000 bytes a frame, so 20 frames add 200000 bytes. That is
    // what one view alone would add, so the two views share them.
    const qint64 frameBytes = 50 * 50 * 4;
    QCOMPARE(FrameCache::shared().usedBytes() - before, 20 * frameBytes);
}

// The line over a cat: along each side and around the corners, nothing outside or inside it.
void TestPlayerViews::outlineFollowsTheRoundedEdge()
{
    // A black square with a white outline of radius 20 filling it.
    QVERIFY(show("import QtQuick\nRectangle { width: 100; height: 100; color: \"black\"\n"
                 "RoundedOutline { anchors.fill: parent; radius: 20; color: \"white\" } }"));
    const QImage window = m_view->grabWindow();
    const auto lightness = [&window](int x, int y) { return window.pixelColor(x, y).lightness(); };
    for (const QPoint &edge : {QPoint(0, 50), QPoint(99, 50), QPoint(50, 0), QPoint(50, 99)})
        QVERIFY2(lightness(edge.x(), edge.y()) > 200, qPrintable(QStringLiteral("%1,%2").arg(edge.x()).arg(edge.y())));
    // Where the corner's arc passes the diagonal, 20 - 20/sqrt(2) in from each side.
    QVERIFY(lightness(6, 6) > 60);
    // (1, 1) and (98, 98) lie outside the corner arcs, (3, 50) lies just inside the straight left
    // line, (12, 12) lies inside the arc, and (50, 50) is the middle.
    for (const QPoint &clear : {QPoint(1, 1), QPoint(98, 98), QPoint(3, 50), QPoint(50, 50), QPoint(12, 12)})
        QVERIFY2(lightness(clear.x(), clear.y()) < 10, qPrintable(QStringLiteral("%1,%2").arg(clear.x()).arg(clear.y())));
}

void TestPlayerViews::outlineLaidIntoAPictureIsTheOneDrawnOverIt_data()
{
    QTest::addColumn<qreal>("radius");
    QTest::addColumn<QColor>("line");
    QTest::addColumn<QColor>("under");
    // The single cat's outline and a tile's, over a cat's colours.
    QTest::newRow("single cat") << 20.0 << QColor(255, 255, 255, 26) << QColor(0xe0, 0x8a, 0x3c);
    QTest::newRow("tile") << 12.0 << QColor(255, 255, 255, 38) << QColor(0x2d, 0x34, 0x36);
    QTest::newRow("opaque line") << 20.0 << QColor(Qt::white) << QColor(Qt::black);
}

void TestPlayerViews::outlineLaidIntoAPictureIsTheOneDrawnOverIt()
{
    QFETCH(qreal, radius);
    QFETCH(QColor, line);
    QFETCH(QColor, under);
    // The outline colour is passed as rgba components so that the QML line matches the QColor
    // given to RoundedEdgeLine.
    QVERIFY(show(QStringLiteral("import QtQuick\nRectangle { width: 100; height: 100; color: \"%1\"\n"
                                "RoundedOutline { anchors.fill: parent; radius: %2; color: Qt.rgba(%3, %4, %5, %6) } }")
                     .arg(under.name())
                     .arg(radius)
                     .arg(line.redF())
                     .arg(line.greenF())
                     .arg(line.blueF())
                     .arg(line.alphaF())
                     .toUtf8()));
    // Both images are converted to RGB32 so that only the blended colours are compared, not alpha.
    const QImage drawnOver = m_view->grabWindow().convertToFormat(QImage::Format_RGB32);
    QImage laidIn(100, 100, QImage::Format_ARGB32_Premultiplied);
    laidIn.fill(under);
    // Draws the line straight into a picture of the same size, at scale 1.0, with the same radius
    // and colour.
    RoundedEdgeLine().drawOn(laidIn, QSizeF(100, 100), 1.0, radius, line);
    QCOMPARE(laidIn.convertToFormat(QImage::Format_RGB32), drawnOver);
}

void TestPlayerViews::gifViewRoundsItsCorners()
{
    QQuickItem *view = show("GIFPlayerView { width: 100; height: 100; radius: 20 }",
                            {{QStringLiteral("url"), file(QStringLiteral("cat.gif"))}});
    QVERIFY(view);
    auto *image = view->findChild<GifAnimationItem *>(QStringLiteral("image"));
    QTRY_VERIFY(!image->shownPicture().isNull());
    const QImage picture = image->shownPicture();
    // The picture is cut to the view's 100 x 100, with transparent corners and an opaque middle.
    QCOMPARE(picture.size(), QSize(100, 100));
    QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(picture.pixel(99, 99)), 0);
    QCOMPARE(qAlpha(picture.pixel(50, 50)), 255);

    // Drawn by the software scene graph, the window shows through the corners.
    const QImage window = m_view->grabWindow();
    // The window's white shows at (1, 1), inside the rounded-off corner.
    QCOMPARE(window.pixelColor(1, 1), QColor(Qt::white));
    QCOMPARE(window.pixelColor(75, 60), QColor(Qt::blue));
}

void TestPlayerViews::gifViewIsClearWithoutAnImage_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("no file") << QString();
    QTest::newRow("missing") << QStringLiteral("missing.gif");
    QTest::newRow("broken") << QStringLiteral("broken.gif");
}

void TestPlayerViews::gifViewIsClearWithoutAnImage()
{
    QFETCH(QString, name);
    QQuickItem *view = show("GIFPlayerView { width: 100; height: 100 }",
                            {{QStringLiteral("url"), name.isEmpty() ? QUrl() : file(name)}});
    QVERIFY(view);
    auto *image = view->findChild<GifAnimationItem *>(QStringLiteral("image"));
    // Nothing signals a failed GIF load, so the test waits 100 ms before checking that no frame
    // was read.
    QTest::qWait(100);
    QCOMPARE(image->frameCount(), 0);
    QVERIFY(image->shownPicture().isNull());
}

void TestPlayerViews::dragOnTheGifMovesTheWindow()
{
    QQuickItem *view = show("GIFPlayerView { width: 100; height: 100 }",
                            {{QStringLiteral("url"), file(QStringLiteral("cat.gif"))}});
    QVERIFY(view);
    const QPoint start = m_view->position();
    // The press is at (10, 10) in window coordinates.
    QTest::mousePress(m_view.get(), Qt::LeftButton, {}, QPoint(10, 10));
    // The pointer moves 30 right and 20 down; the window has not moved yet.
    QTest::mouseMove(m_view.get(), QPoint(40, 30));
    QTRY_COMPARE(m_view->position(), start + QPoint(30, 20));
    // Once the window has followed by (30, 20), the pointer at (40, 30) is at (10, 10) in the
    // moved window, so the release is sent there.
    QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(m_view->position(), start + QPoint(30, 20));
}

void TestPlayerViews::animatedCatsMoveOnWithTheSharedTick_data()
{
    QTest::addColumn<QByteArray>("qml");
    QTest::addColumn<QString>("file");
    QTest::newRow("lottie") << QByteArray("LottiePlayerView { width: 100; height: 100 }") << QStringLiteral("cat.json");
    QTest::newRow("gif") << QByteArray("GIFPlayerView { width: 100; height: 100 }") << QStringLiteral("cat.gif");
}

// Cats of every kind change frames on the video cats' tick, so that a window of several cats is
// drawn once per tick rather than once per frame of each; a hidden window leaves the clock idle.
void TestPlayerViews::animatedCatsMoveOnWithTheSharedTick()
{
    QFETCH(QByteArray, qml);
    QFETCH(QString, file);
    // Destroying the earlier window first makes sure the pacer is idle before this view is shown.
    m_view.reset();
    QVERIFY(!VideoFramePacer::shared().isTicking());
    QQuickItem *view = show(qml, {{QStringLiteral("url"), this->file(file)}});
    QVERIFY(view);
    auto *cat = view->findChild<CatPictureItem *>();
    QVERIFY(cat);
    // Ticking is checked only once the first picture is shown.
    QTRY_VERIFY(!cat->shownPicture().isNull());
    QVERIFY(VideoFramePacer::shared().isTicking());

    // Hiding the only window stops the pacer at once.
    m_view->hide();
    QVERIFY(!VideoFramePacer::shared().isTicking());
}

void TestPlayerViews::videoViewRaisesTheActivePlayer()
{
    // Local to the test; the view reaches it through its manager property.
    VideoPlayerManager manager;
    QQuickItem *view = show("VideoPlayerView { width: 100; height: 100 }",
                            {{QStringLiteral("manager"), QVariant::fromValue(&manager)}});
    QVERIFY(view);
    QQuickItem *layerA = view->findChild<QQuickItem *>(QStringLiteral("layerA"));
    QQuickItem *layerB = view->findChild<QQuickItem *>(QStringLiteral("layerB"));
    // The view's first child item is its background, which is hidden once a video layer shows.
    QQuickItem *background = view->childItems().constFirst();
    QCOMPARE(layerA->z(), 1);
    QCOMPARE(layerB->z(), 0);
    QVERIFY(layerA->isVisible() && !layerB->isVisible());
    QVERIFY(background->isVisible());

    // When the layer is raised, its player already holds the clip's first frame.
    bool frameWhenRaised = false;
    // Records, at the moment the active index changes, whether player B already holds a frame.
    connect(&manager, &VideoPlayerManager::activePlayerIndexChanged, this,
            [&] { frameWhenRaised = !manager.playerB()->frame().isNull(); });
    // Switching loads the clip into the hidden player B and then raises it, which makes index 1
    // active.
    manager.switchTo(file(QStringLiteral("red.mp4")));
    QTRY_COMPARE(manager.activePlayerIndex(), 1);
    QVERIFY(frameWhenRaised);
    QCOMPARE(layerA->z(), 0);
    QCOMPARE(layerB->z(), 1);
    QVERIFY(!layerA->isVisible() && layerB->isVisible());
    QVERIFY(!background->isVisible());
}

// The view's whole frame path, from the file to the window, with clips of the view's own size,
// a pixel more and less, and odd sizes: a clip of the view's size once made the scaler write past
// its picture (this test also runs under memcheck).
void TestPlayerViews::videoViewShowsClipsAtItsOwnSize_data()
{
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("radius");
    QTest::addColumn<QSize>("pictures");
    QTest::newRow("clip of the view's size") << "red100.mp4" << QSize(100, 100) << 20 << QSize(100, 100);
    QTest::newRow("view a pixel smaller") << "red100.mp4" << QSize(99, 99) << 20 << QSize(99, 99);
    // Never decoded larger than the clip: the view stretches its pictures.
    QTest::newRow("view a pixel larger") << "red100.mp4" << QSize(101, 101) << 0 << QSize(100, 100);
    QTest::newRow("odd view") << "red150.mp4" << QSize(75, 75) << 10 << QSize(75, 75);
    QTest::newRow("odd, not square") << "red150.mp4" << QSize(61, 97) << 10 << QSize(61, 97);
}

void TestPlayerViews::videoViewShowsClipsAtItsOwnSize()
{
    QFETCH(QString, clip);
    QFETCH(QSize, size);
    QFETCH(int, radius);
    QFETCH(QSize, pictures);
    VideoPlayerManager manager;
    QQuickItem *view = show("VideoPlayerView {}", {{QStringLiteral("manager"), QVariant::fromValue(&manager)},
                                                   {QStringLiteral("width"), size.width()},
                                                   {QStringLiteral("height"), size.height()},
                                                   {QStringLiteral("radius"), radius}});
    QVERIFY(view);
    manager.switchTo(file(clip));
    // Waits up to 20 seconds for the manager to report the clip as current.
    QTRY_COMPARE_WITH_TIMEOUT(manager.currentVideoURL(), file(clip), 20000);
    // Pictures are decoded at the view's size but never larger than the clip, so a 101 view gets
    // 100 x 100 pictures.
    QCOMPARE(manager.visiblePlayer()->frame().size(), pictures);

    // The window's background shows through the cut corners.
    // Red after the trip through YUV, within a few levels.
    const auto red = [this](QPoint point) {
        const QColor colour = m_view->grabWindow().pixelColor(point);
        return colour.red() > 230 && colour.green() < 30 && colour.blue() < 30;
    };
    // last is 2 in from the view's bottom-right, capped at 98 for views larger than 100. For 61 x
    // 97 with radius 10 it is (59, 95), inside the rounded corner.
    const QPoint last(std::min(size.width(), 100) - 2, std::min(size.height(), 100) - 2);
    QTRY_VERIFY(red(QPoint(size.width() / 2, size.height() / 2)));
    QVERIFY(red(QPoint(size.width() / 2, 1)) && red(QPoint(1, size.height() / 2)) && red(QPoint(last.x(), 50)));
    // The corners are red only with radius 0. The bottom-right point is also red when the view is
    // wider than 100, because then it does not fall in the corner.
    QCOMPARE(red(QPoint(1, 1)), radius == 0);
    QCOMPARE(red(last), radius == 0 || size.width() > 100);
}

QTEST_MAIN(TestPlayerViews)
#include "TestPlayerViews.moc"
