#include "VideoFramePacer.h"
#include "VideoPlayback.h"

#include <QTest>

#include <memory>

class TestFramePacing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void playersMoveOnTogetherOnOneTick();
    void playbackShowsTheFrameDueAndLoops();
    void pausedPlaybackHoldsItsFrameAndLeavesTheClockIdle();
};

namespace {
// A clip of `count` frames, each `frameMs` long, frame i filled with grey level i.
std::shared_ptr<const DecodedVideoClip> clipOf(int count, int frameMs)
{
    auto clip = std::make_shared<DecodedVideoClip>();
    for (int i = 0; i < count; ++i) {
        QImage image(4, 4, QImage::Format_RGBA8888_Premultiplied);
        image.fill(QColor(i, i, i));
        clip->frames.append(image);
        clip->startsMs.append(i * frameMs);
    }
    clip->loopMs = count * frameMs;
    return clip;
}

struct TickCounter : VideoFramePacer::Client {
    QList<qint64> ticks;
    void tick(qint64 nowMs) override { ticks.append(nowMs); }
};
} // namespace

// Every player of the process moves on at the same moment, so that a window of cats is drawn
// once per tick; the clock stops when nobody plays.
void TestFramePacing::playersMoveOnTogetherOnOneTick()
{
    VideoFramePacer &pacer = VideoFramePacer::shared();
    TickCounter first;
    TickCounter second;
    pacer.add(&first);
    pacer.add(&second);
    pacer.add(&first);
    QVERIFY(pacer.isTicking());
    QTRY_VERIFY(first.ticks.size() >= 3);
    pacer.remove(&first);
    pacer.remove(&second);
    QVERIFY(!pacer.isTicking());
    QCOMPARE(first.ticks.mid(0, 3), second.ticks.mid(0, 3));
}

void TestFramePacing::playbackShowsTheFrameDueAndLoops()
{
    VideoPlayback playback;
    QList<int> shown;
    connect(&playback, &VideoPlayback::frameChanged, this, [&] {
        if (!playback.frame().isNull())
            shown.append(playback.frame().pixelColor(0, 0).red());
    });
    playback.start(QUrl::fromLocalFile(QStringLiteral("/clip.mp4")), clipOf(4, 50));
    // The first frame at once, before any tick.
    QCOMPARE(shown, QList<int>{0});
    QVERIFY(playback.isPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(shown.count(0) >= 2, 5000);
    // In order, each frame once per round (a busy machine may skip one, never go back).
    const int secondRound = shown.indexOf(0, 1);
    for (int i = 1; i < secondRound; ++i)
        QVERIFY2(shown.at(i) > shown.at(i - 1), qPrintable(QString::number(i)));
    QVERIFY(secondRound >= 3);

    playback.stop();
    QVERIFY(playback.frame().isNull());
    QVERIFY(playback.source().isEmpty());
    QVERIFY(!VideoFramePacer::shared().isTicking());
}

void TestFramePacing::pausedPlaybackHoldsItsFrameAndLeavesTheClockIdle()
{
    VideoPlayback playback;
    playback.start(QUrl::fromLocalFile(QStringLiteral("/clip.mp4")), clipOf(30, 40));
    QTRY_VERIFY(playback.frameIndex() >= 2);
    playback.pause();
    QVERIFY(!VideoFramePacer::shared().isTicking());
    const int held = playback.frameIndex();
    QTest::qWait(150);
    QCOMPARE(playback.frameIndex(), held);
    // Played again, it goes on from there.
    playback.play();
    QTRY_VERIFY(playback.frameIndex() != held);
    QVERIFY(playback.frameIndex() > held);
    // The same clip at another size goes on at the same place.
    playback.pause();
    const int before = playback.frameIndex();
    playback.replaceClip(clipOf(30, 40));
    QCOMPARE(playback.frameIndex(), before);
}

QTEST_MAIN(TestFramePacing)
#include "TestFramePacing.moc"
