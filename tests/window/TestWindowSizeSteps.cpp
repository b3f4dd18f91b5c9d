/*
 * Tests WindowSizeSteps, which finds the stored window size in a list of steps and asks for the
 * neighbouring step through resizeRequested. The data rows show the steps 150, 200, 300 and 400. A
 * size that is not on the list counts as the first step, 150, and the comparison is exact. Each
 * row checks canIncrease or canDecrease and then the resize that one step asks for. A second test
 * shows that increase and decrease ask for nothing when given an index at or beyond the ends of
 * the list.
 */
#include "WindowSizeSteps.h"

#include <QSignalSpy>
#include <QTest>

class TestWindowSizeSteps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stepsFromTheStoredSize_data();
    void stepsFromTheStoredSize();
    void anIndexFromAnEarlierSizeNeverLeavesTheList();
};

void TestWindowSizeSteps::stepsFromTheStoredSize_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<bool>("larger");
    QTest::addColumn<bool>("enabled");
    // A value of 0 means that no resize request is expected.
    QTest::addColumn<double>("next"); // 0: no step

    QTest::newRow("200 smaller") << 200.0 << false << true << 150.0;
    QTest::newRow("200 larger") << 200.0 << true << true << 300.0;
    QTest::newRow("300 larger") << 300.0 << true << true << 400.0;
    QTest::newRow("150 smaller") << 150.0 << false << false << 0.0;
    QTest::newRow("150 larger") << 150.0 << true << true << 200.0;
    QTest::newRow("400 larger") << 400.0 << true << false << 0.0;
    QTest::newRow("400 smaller") << 400.0 << false << true << 300.0;
    // 250 is not a step, so it is treated as index 0 (150). Decreasing is then impossible, and
    // increasing asks for 200.
    QTest::newRow("250 counts as the first step, smaller") << 250.0 << false << false << 0.0;
    QTest::newRow("250 counts as the first step, larger") << 250.0 << true << true << 200.0;
    // 200.5 is not equal to 200, so it also falls back to index 0 and increasing asks for 200.
    QTest::newRow("200.5 is no step") << 200.5 << true << true << 200.0;
}

void TestWindowSizeSteps::stepsFromTheStoredSize()
{
    QFETCH(double, stored);
    QFETCH(bool, larger);
    QFETCH(bool, enabled);
    QFETCH(double, next);

    WindowSizeSteps steps;
    steps.setWindowSize(stored);
    QCOMPARE(larger ? steps.canIncrease() : steps.canDecrease(), enabled);

    QList<double> requested;
    // The slot feeds the new size back, as a window would after resizing. Because steps is the
    // receiver context, the connection ends with it.
    connect(&steps, &WindowSizeSteps::resizeRequested, &steps, [&](double size) {
        requested.append(size);
        steps.setWindowSize(size);
    });

    if (larger)
        steps.increase(steps.index());
    else
        steps.decrease(steps.index());

    QCOMPARE(requested, next == 0 ? QList<double>{} : QList<double>{next});
}

void TestWindowSizeSteps::anIndexFromAnEarlierSizeNeverLeavesTheList()
{
    WindowSizeSteps steps;
    QSignalSpy requested(&steps, &WindowSizeSteps::resizeRequested);
    // The size was never set. Index 3 is the last step and 0 is the first, while 7 and -2 lie
    // outside the list, so none of these calls asks for a resize.
    steps.increase(3);
    steps.increase(7);
    steps.decrease(0);
    steps.decrease(-2);
    QCOMPARE(requested.count(), 0);
}

QTEST_GUILESS_MAIN(TestWindowSizeSteps)
#include "TestWindowSizeSteps.moc"
