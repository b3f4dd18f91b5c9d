#include "StdoutCapture.h"
#include "TestFiles.h"
#include "VideoClips.h"
#include "VideoPlayerManager.h"

#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QTest>
#include <QVideoFrame>
#include <QVideoSink>

namespace {
QString colourName(const QVideoFrame &frame)
{
    const QImage image = frame.toImage();
    const QColor colour = image.pixelColor(image.width() / 2, image.height() / 2);
    if (colour.red() > 200 && colour.green() < 60 && colour.blue() < 60)
        return QStringLiteral("red");
    if (colour.green() > 200 && colour.red() < 60 && colour.blue() < 60)
        return QStringLiteral("green");
    if (colour.blue() > 200 && colour.red() < 60 && colour.green() < 60)
        return QStringLiteral("blue");
    return colour.name();
}

// Plays the part of the view: holds each player's latest frame and writes down what the
// visible one shows, and whether it ever shows nothing once a clip was on screen.
class Screen : public QObject
{
public:
    explicit Screen(VideoPlayerManager &manager)
        : m_manager(manager)
    {
        manager.attachView(&m_sinks[0], &m_sinks[1]);
        for (QVideoSink &sink : m_sinks)
            connect(&sink, &QVideoSink::videoFrameChanged, this, &Screen::look);
        connect(&manager, &VideoPlayerManager::activePlayerIndexChanged, this, &Screen::look);
    }

    QStringList shown;
    int blankFrames = 0;

private:
    void look()
    {
        const QVideoFrame frame = m_sinks[m_manager.activePlayerIndex()].videoFrame();
        if (!frame.isValid()) {
            blankFrames += shown.isEmpty() ? 0 : 1;
            return;
        }
        const QString colour = colourName(frame);
        if (shown.isEmpty() || shown.last() != colour)
            shown << colour;
    }

    VideoPlayerManager &m_manager;
    QVideoSink m_sinks[2];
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

private:
    QUrl clip(const QString &name) const { return QUrl::fromLocalFile(m_dir.filePath(name)); }
    QMediaPlayer *visiblePlayer() const
    {
        return m_manager->activePlayerIndex() == 0 ? m_manager->playerA() : m_manager->playerB();
    }
    void showClip(const QString &name);

    QTemporaryDir m_dir;
    std::unique_ptr<VideoPlayerManager> m_manager;
    std::unique_ptr<Screen> m_screen;
};

void TestVideoPlayerManager::initTestCase()
{
    VideoClips::write(m_dir.filePath(QStringLiteral("red.mp4")), Qt::red, Qt::red);
    VideoClips::write(m_dir.filePath(QStringLiteral("blue.mp4")), Qt::blue, Qt::blue);
    VideoClips::write(m_dir.filePath(QStringLiteral("green.mp4")), Qt::green, Qt::green);
    VideoClips::write(m_dir.filePath(QStringLiteral("redgreen.mp4")), Qt::red, Qt::green);
    TestFiles::write(m_dir.filePath(QStringLiteral("broken.mp4")), QByteArray(4096, 'x'));
}

void TestVideoPlayerManager::init()
{
    m_manager = std::make_unique<VideoPlayerManager>();
    m_screen = std::make_unique<Screen>(*m_manager);
}

void TestVideoPlayerManager::cleanup()
{
    m_screen.reset();
    m_manager.reset();
}

void TestVideoPlayerManager::showClip(const QString &name)
{
    m_manager->switchTo(clip(name));
    QTRY_COMPARE(m_manager->currentVideoURL(), clip(name));
}

void TestVideoPlayerManager::switchShowsTheNewClipWithoutABlankFrame()
{
    m_manager->switchTo(clip(QStringLiteral("red.mp4")));
    QCOMPARE(m_manager->playerB()->source(), clip(QStringLiteral("red.mp4")));
    QTRY_COMPARE(m_manager->activePlayerIndex(), 1);
    QCOMPARE(m_screen->shown, QStringList{QStringLiteral("red")});

    showClip(QStringLiteral("blue.mp4"));
    QCOMPARE(m_manager->activePlayerIndex(), 0);
    QCOMPARE(m_screen->shown, (QStringList{QStringLiteral("red"), QStringLiteral("blue")}));
    // The player that went into hiding is stopped and empty.
    QVERIFY(m_manager->playerB()->source().isEmpty());
    QCOMPARE(m_manager->playerB()->playbackState(), QMediaPlayer::StoppedState);

    showClip(QStringLiteral("red.mp4"));
    QCOMPARE(m_screen->shown, (QStringList{QStringLiteral("red"), QStringLiteral("blue"), QStringLiteral("red")}));
    QCOMPARE(m_screen->blankFrames, 0);
}

void TestVideoPlayerManager::visibleClipLoopsPastItsEnd()
{
    showClip(QStringLiteral("redgreen.mp4"));
    const QStringList twice{QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("red"),
                            QStringLiteral("green")};
    QTRY_COMPARE_WITH_TIMEOUT(m_screen->shown.mid(0, 4), twice, 10000);
    QCOMPARE(m_screen->blankFrames, 0);
    QCOMPARE(visiblePlayer()->playbackState(), QMediaPlayer::PlayingState);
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
    QVERIFY(m_manager->pendingVideoURL().isEmpty());
    // Anything an abandoned load still had on its way would come before a further clip.
    showClip(QStringLiteral("redgreen.mp4"));

    QStringList expected;
    if (!shownFirst.isEmpty())
        expected << QStringLiteral("red");
    if (expected.isEmpty() || expected.last() != QFileInfo(requests.last()).baseName())
        expected << QFileInfo(requests.last()).baseName();
    QCOMPARE(m_screen->shown.mid(0, expected.size()), expected);
    QCOMPARE(m_screen->shown.value(expected.size(), QStringLiteral("red")), QStringLiteral("red"));
    QCOMPARE(m_screen->blankFrames, 0);
}

void TestVideoPlayerManager::missingFileChangesNothing()
{
    showClip(QStringLiteral("red.mp4"));
    const QUrl missing = clip(QStringLiteral("missing.mp4"));
    StdoutCapture output;
    m_manager->switchTo(missing);
    QCOMPARE(output.lines(), QStringList{QStringLiteral("⚠️ Video not found at path: ") + missing.path()});
    QCOMPARE(m_manager->currentVideoURL(), clip(QStringLiteral("red.mp4")));
    QVERIFY(m_manager->pendingVideoURL().isEmpty());
    QCOMPARE(visiblePlayer()->playbackState(), QMediaPlayer::PlayingState);
}

void TestVideoPlayerManager::failedLoadKeepsTheVisibleClip()
{
    showClip(QStringLiteral("red.mp4"));
    {
        StdoutCapture output;
        m_manager->switchTo(clip(QStringLiteral("broken.mp4")));
        QTRY_VERIFY(m_manager->pendingVideoURL().isEmpty());
        QCOMPARE(output.lines().size(), 1);
        QVERIFY2(output.lines().constFirst().startsWith(QStringLiteral("❌ Video load failed: ")),
                 qPrintable(output.lines().constFirst()));
    }
    QCOMPARE(m_manager->currentVideoURL(), clip(QStringLiteral("red.mp4")));
    QCOMPARE(visiblePlayer()->playbackState(), QMediaPlayer::PlayingState);

    // Asked for again, it is loaded anew; a clip asked for right after it wins over its failure.
    StdoutCapture output;
    m_manager->switchTo(clip(QStringLiteral("broken.mp4")));
    QCOMPARE(m_manager->pendingVideoURL(), clip(QStringLiteral("broken.mp4")));
    showClip(QStringLiteral("blue.mp4"));
    QCOMPARE(m_screen->shown, (QStringList{QStringLiteral("red"), QStringLiteral("blue")}));
    QCOMPARE(m_screen->blankFrames, 0);
}

void TestVideoPlayerManager::sameClipAgainResumesIt()
{
    showClip(QStringLiteral("red.mp4"));
    visiblePlayer()->pause();
    QCOMPARE(visiblePlayer()->playbackState(), QMediaPlayer::PausedState);
    m_manager->switchTo(clip(QStringLiteral("red.mp4")));
    QCOMPARE(visiblePlayer()->playbackState(), QMediaPlayer::PlayingState);
    QCOMPARE(m_manager->activePlayerIndex(), 1);
    QVERIFY(m_manager->pendingVideoURL().isEmpty());
}

QTEST_MAIN(TestVideoPlayerManager)
#include "TestVideoPlayerManager.moc"
