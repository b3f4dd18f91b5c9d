#include "VideoFramePacer.h"
#include "VideoPlayback.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

class TestFramePacing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void playersMoveOnTogetherOnOneTick();
    void playbackShowsTheFrameDueAndLoops();
    void eachFrameIsShownAtItsOwnTime_data();
    void eachFrameIsShownAtItsOwnTime();
    void pausedPlaybackHoldsItsFrameAndLeavesTheClockIdle();
    void clipsStartedApartChangeFramesTogether();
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

// How late a plain precise timer wakes while it runs: a busy machine wakes every timer late, so
// only lateness beyond that is the pacer's.
struct WakeLateness {
    QTimer timer;
    QElapsedTimer clock;
    qint64 dueMs = 0;
    QList<qint64> lateness;

    WakeLateness()
    {
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
            lateness.append(clock.elapsed() - dueMs);
            arm();
        });
        clock.start();
        arm();
    }
    void arm()
    {
        dueMs = clock.elapsed() + 10;
        timer.start(10);
    }
    qint64 median()
    {
        std::sort(lateness.begin(), lateness.end());
        return lateness.isEmpty() ? 0 : lateness.at(lateness.size() / 2);
    }
    // How many frames of `frameMs` wake-ups as late as the timer's would have left out.
    int framesLeftOut(double frameMs) const
    {
        int frames = 0;
        for (const qint64 late : lateness)
            frames += int((late + VideoFramePacer::GatherMilliseconds) / frameMs);
        return frames;
    }
};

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
    const int count = 12;
    playback.start(QUrl::fromLocalFile(QStringLiteral("/clip.mp4")), clipOf(count, 40));
    // The first frame at once, before any tick.
    QCOMPARE(shown, QList<int>{0});
    QVERIFY(playback.isPlaying());
    // How far each frame shown moves on from the one before, round the loop.
    const auto steps = [&] {
        QList<int> forward;
        for (qsizetype i = 1; i < shown.size(); ++i)
            forward.append((shown.at(i) - shown.at(i - 1) + count) % count);
        return forward;
    };
    const auto travelled = [&] {
        const QList<int> forward = steps();
        return std::accumulate(forward.cbegin(), forward.cend(), 0);
    };
    QTRY_VERIFY_WITH_TIMEOUT(travelled() > count, 5000);
    // Round and round in order: each frame moves on, never stays or goes back. A busy machine may
    // skip a few (a skip at the loop's end leaves out its first frame, as it does any other).
    const QList<int> forward = steps();
    for (qsizetype i = 0; i < forward.size(); ++i)
        QVERIFY2(forward.at(i) >= 1 && forward.at(i) <= count / 2 - 1,
                 qPrintable(QStringLiteral("frame %1 after %2").arg(shown.at(i + 1)).arg(shown.at(i))));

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
    VideoPlayback playback;
    QList<int> shown;
    QList<qint64> lateness;
    // Measured on the clip's own clock: a clip may start from a moment shortly before it is asked to.
    connect(&playback, &VideoPlayback::frameChanged, this, [&] {
        const int index = playback.frameIndex();
        if (index < 0)
            return;
        const qint64 position = playback.position();
        const qint64 loops = (position + clip->loopMs / 2 - clip->startsMs.at(index)) / clip->loopMs;
        shown.append(index);
        lateness.append(position - loops * clip->loopMs - clip->startsMs.at(index));
    });
    WakeLateness machine;
    playback.start(QUrl::fromLocalFile(QStringLiteral("/clip.mp4")), clip);
    QTRY_VERIFY_WITH_TIMEOUT(shown.size() > int(rate) * 3 / 2, 10000);
    playback.stop();
    machine.timer.stop();
    // A busy machine (or a sanitizer build) may miss a frame now and then: one in five, besides
    // those that a plain timer's late wake-ups would have left out. A tick that beats against the
    // frames misses one in four at 40 frames a second, and shows them late.
    int missed = 0;
    for (qsizetype i = 1; i < shown.size(); ++i)
        missed += (shown.at(i) - shown.at(i - 1) + clip->frames.size()) % clip->frames.size() - 1;
    const int leftOut = machine.framesLeftOut(1000.0 / rate);
    QVERIFY2(missed * 5 <= shown.size() + leftOut * 5,
             qPrintable(QStringLiteral("%1 of %2 frames missed, %3 left out by a timer's late wake-ups")
                            .arg(missed)
                            .arg(shown.size())
                            .arg(leftOut)));
    std::sort(lateness.begin(), lateness.end());
    const qint64 median = lateness.at(lateness.size() / 2);
    const qint64 wakeLate = machine.median();
    QVERIFY2(std::abs(median - wakeLate) <= 8,
             qPrintable(QStringLiteral("frames come %1 ms after their time, a timer wakes %2 ms late")
                            .arg(median)
                            .arg(wakeLate)));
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

// Two cats whose clips started at different moments: a window drawn once per frame time, not
// once per cat.
void TestFramePacing::clipsStartedApartChangeFramesTogether()
{
    VideoFramePacer &pacer = VideoFramePacer::shared();
    VideoPlayback first;
    VideoPlayback second;
    QList<qint64> firstChanges;
    QList<qint64> secondChanges;
    connect(&first, &VideoPlayback::frameChanged, this, [&] { firstChanges.append(pacer.now()); });
    connect(&second, &VideoPlayback::frameChanged, this, [&] { secondChanges.append(pacer.now()); });
    first.start(QUrl::fromLocalFile(QStringLiteral("/first.mp4")), clipAt(30, 30));
    // Half a frame apart.
    const qint64 secondAt = pacer.now() + 16;
    QTRY_VERIFY(pacer.now() >= secondAt);
    second.start(QUrl::fromLocalFile(QStringLiteral("/second.mp4")), clipAt(30, 30));
    const qsizetype startedAt = secondChanges.size();
    QTRY_VERIFY_WITH_TIMEOUT(secondChanges.size() >= startedAt + 30, 10000);
    first.stop();
    second.stop();

    // A busy machine may hold a tick up now and then; a clip on a moment of its own never shares one.
    int together = 0;
    for (qsizetype i = startedAt; i < secondChanges.size(); ++i) {
        const qint64 at = secondChanges.at(i);
        together += std::any_of(firstChanges.cbegin(), firstChanges.cend(),
                                [at](qint64 change) { return std::abs(change - at) <= 1; });
    }
    const qsizetype changes = secondChanges.size() - startedAt;
    QVERIFY2(together * 5 >= changes * 4, qPrintable(QStringLiteral("%1 of %2 together").arg(together).arg(changes)));
}

QTEST_MAIN(TestFramePacing)
#include "TestFramePacing.moc"
