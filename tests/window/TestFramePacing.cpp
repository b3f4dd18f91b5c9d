#include "ThreadedVideoSink.h"
#include "VideoFramePacer.h"

#include <QSignalSpy>
#include <QTest>
#include <QVideoFrameFormat>

#include <memory>

class TestFramePacing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pacerShowsOneFramePerTickWithoutDroppingAnEarlyOne();
    void firstFrameGoesAtOnceAndDropsTheWaitingOne();
    void pacerSkipsViewsThatAreGone();
    void busyReceiverGetsOnlyTheNewestFrame();
};

namespace {
QVideoFrame frameAt(qint64 startTime)
{
    QVideoFrame frame(QVideoFrameFormat(QSize(2, 2), QVideoFrameFormat::Format_BGRA8888));
    frame.setStartTime(startTime);
    return frame;
}
} // namespace

void TestFramePacing::busyReceiverGetsOnlyTheNewestFrame()
{
    ThreadedVideoSink sink;
    QSignalSpy waiting(&sink, &ThreadedVideoSink::frameWaiting);

    for (qint64 time = 1; time <= 3; ++time)
        sink.sink()->setVideoFrame(frameAt(time));
    sink.sink()->setVideoFrame(QVideoFrame());
    QCOMPARE(waiting.count(), 1);
    QCOMPARE(sink.latest()->take().startTime(), 3);
    QVERIFY(!sink.latest()->take().isValid());

    sink.sink()->setVideoFrame(frameAt(4));
    QCOMPARE(waiting.count(), 2);
}

// A frame that arrives just before the tick that shows its predecessor waits for the next tick;
// only a third waiting frame drops the oldest.
void TestFramePacing::pacerShowsOneFramePerTickWithoutDroppingAnEarlyOne()
{
    QVideoSink first;
    QVideoSink second;
    QList<qint64> firstTimes;
    QList<qint64> secondTimes;
    connect(&first, &QVideoSink::videoFrameChanged, this,
            [&](const QVideoFrame &frame) { firstTimes.append(frame.startTime()); });
    connect(&second, &QVideoSink::videoFrameChanged, this,
            [&](const QVideoFrame &frame) { secondTimes.append(frame.startTime()); });
    VideoFramePacer &pacer = VideoFramePacer::shared();

    pacer.submit(&first, frameAt(1));
    pacer.submit(&first, frameAt(2));
    pacer.submit(&second, frameAt(6));
    pacer.submit(&second, frameAt(7));
    pacer.submit(&second, frameAt(8));
    QVERIFY(firstTimes.isEmpty());

    QTRY_VERIFY(!firstTimes.isEmpty());
    QCOMPARE(firstTimes.first(), 1);
    QTRY_COMPARE(firstTimes, (QList<qint64>{1, 2}));
    QCOMPARE(secondTimes, (QList<qint64>{7, 8}));
    QVERIFY(!pacer.hasPendingFrames());
}

void TestFramePacing::firstFrameGoesAtOnceAndDropsTheWaitingOne()
{
    QVideoSink view;
    QSignalSpy shown(&view, &QVideoSink::videoFrameChanged);
    VideoFramePacer &pacer = VideoFramePacer::shared();

    pacer.submit(&view, frameAt(1));
    pacer.deliverNow(&view, frameAt(5));
    QCOMPARE(shown.count(), 1);
    QCOMPARE(view.videoFrame().startTime(), 5);

    QTest::qWait(3 * VideoFramePacer::TickMilliseconds);
    QCOMPARE(shown.count(), 1);
}

void TestFramePacing::pacerSkipsViewsThatAreGone()
{
    auto view = std::make_unique<QVideoSink>();
    VideoFramePacer::shared().submit(view.get(), frameAt(1));
    view.reset();
    QTRY_VERIFY(!VideoFramePacer::shared().hasPendingFrames());
}

QTEST_MAIN(TestFramePacing)
#include "TestFramePacing.moc"
