/*
 * Checks how CelebrationTimer::start turns a duration in seconds into a single-shot QTimer
 * interval in milliseconds. Zero, negative and NaN durations leave the timer stopped and return
 * false. Any other duration is rounded to the nearest millisecond, raised to at least 1 and capped
 * at INT_MAX.
 */
#include "CelebrationTimer.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <climits>
#include <limits>

class TestCelebrationTimer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void intervalIsRoundedAndClamped_data();
    void intervalIsRoundedAndClamped();
};

void TestCelebrationTimer::intervalIsRoundedAndClamped_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<bool>("started");
    QTest::addColumn<int>("interval");

    QTest::newRow("zero") << 0.0 << false << 0;
    QTest::newRow("negative") << -3.0 << false << 0;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << false << 0;
    // 0.0001 s is 0.1 ms, which rounds to 0, yet the row expects 1: a positive duration never
    // turns into a zero interval.
    QTest::newRow("below a millisecond") << 0.0001 << true << 1;
    // 1.2345 s is 1234.5 ms, which rounds up to 1235.
    QTest::newRow("rounded") << 1.2345 << true << 1235;
    QTest::newRow("usual") << 3.0 << true << 3000;
    // INT_MAX / 1000.0 seconds times 1000 gives exactly INT_MAX milliseconds, the largest interval
    // a QTimer holds.
    QTest::newRow("longest a timer holds") << INT_MAX / 1000.0 << true << INT_MAX;
    QTest::newRow("a year") << 365.0 * 24 * 3600 << true << INT_MAX;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << true << INT_MAX;
}

void TestCelebrationTimer::intervalIsRoundedAndClamped()
{
    QFETCH(double, seconds);
    QFETCH(bool, started);
    QFETCH(int, interval);

    QTimer timer;
    QCOMPARE(CelebrationTimer::start(timer, seconds), started);
    QCOMPARE(timer.isActive(), started);
    if (!started)
        return;
    QVERIFY(timer.isSingleShot());
    QCOMPARE(timer.interval(), interval);
    // Intervals under a second could rightly fire during the 20 ms wait below, so only longer ones
    // are checked for firing early.
    if (interval < 1000)
        return;
    // A wrapped interval would fire at once.
    QSignalSpy fired(&timer, &QTimer::timeout);
    QTest::qWait(20);
    QCOMPARE(fired.count(), 0);
}

QTEST_GUILESS_MAIN(TestCelebrationTimer)
#include "TestCelebrationTimer.moc"
