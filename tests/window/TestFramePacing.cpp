#include "VideoFramePacer.h"
#include "VideoPlayback.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

class TestFramePacing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void playersMoveOnTogetherOnOneTick();
    void playbackShowsTheFrameDueAndLoops();
    void eachFrameIsShownAtItsOwnTime_data();
    void eachFrameIsShownAtItsOwnTime();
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

// A clip of `count` frames at `rate` frames a second, frame i starting at its exact time rounded.
std::shared_ptr<const DecodedVideoClip> clipAt(int count, double rate)
{
    auto clip = std::make_shared<DecodedVideoClip>();
    for (int i = 0; i < count; ++i) {
        QImage image(4, 4, QImage::Format_RGBA8888_Premultiplied);
        image.fill(QColor(i, i, i));
        clip->frames.append(image);
        clip->startsMs.append(std::llround(i * 1000.0 / rate));
    }
    clip->loopMs = std::llround(count * 1000.0 / rate);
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

// Frame lengths that a whole-millisecond tick of its own would beat against: every frame comes in
// turn, none held over and none left out, each close to the time it is due.
void TestFramePacing::eachFrameIsShownAtItsOwnTime_data()
{
    QTest::addColumn<double>("rate");
    QTest::newRow("30 frames a second") << 30.0;
    QTest::newRow("40 frames a second") << 40.0;
    QTest::newRow("24 frames a second") << 24.0;
}

void TestFramePacing::eachFrameIsShownAtItsOwnTime()
{
    QFETCH(double, rate);
    const std::shared_ptr<const DecodedVideoClip> clip = clipAt(int(rate), rate);
    VideoFramePacer &pacer = VideoFramePacer::shared();
    VideoPlayback playback;
    QList<int> shown;
    QList<qint64> lateness;
    qint64 originMs = 0;
    connect(&playback, &VideoPlayback::frameChanged, this, [&] {
        const int index = playback.frameIndex();
        if (index < 0)
            return;
        const qint64 loops = (pacer.now() + clip->loopMs / 2 - originMs - clip->startsMs.at(index)) / clip->loopMs;
        shown.append(index);
        lateness.append(pacer.now() - originMs - loops * clip->loopMs - clip->startsMs.at(index));
    });
    originMs = pacer.now();
    playback.start(QUrl::fromLocalFile(QStringLiteral("/clip.mp4")), clip);
    QTRY_VERIFY_WITH_TIMEOUT(shown.size() > int(rate) * 3 / 2, 10000);
    playback.stop();
    // A busy machine (or a sanitizer build) may miss a frame now and then; a tick that beats
    // against the frames misses one in four at 40 frames a second, and shows them late.
    int missed = 0;
    for (qsizetype i = 1; i < shown.size(); ++i)
        missed += (shown.at(i) - shown.at(i - 1) + clip->frames.size()) % clip->frames.size() - 1;
    QVERIFY2(missed * 5 <= shown.size(), qPrintable(QStringLiteral("%1 of %2 frames missed").arg(missed).arg(shown.size())));
    std::sort(lateness.begin(), lateness.end());
    const qint64 median = lateness.at(lateness.size() / 2);
    QVERIFY2(std::abs(median) <= 8, qPrintable(QStringLiteral("frames come %1 ms after their time").arg(median)));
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
