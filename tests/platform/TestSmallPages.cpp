/*
 * Checks that SmallPages objects refuse transparent huge pages for the process while any of them
 * lives, and that the setting goes back to what it was before the first one only once the last is
 * gone. The two helpers read and set that per-process setting through prctl.
 */
#include "SmallPages.h"

#include <QTest>

#include <sys/prctl.h>

#include <optional>

namespace {
bool hugePagesRefused()
{
    // PR_GET_THP_DISABLE gives 1 while huge pages are refused for this process.
    return prctl(PR_GET_THP_DISABLE, 0, 0, 0, 0) == 1;
}

void refuseHugePages(bool refused)
{
    prctl(PR_SET_THP_DISABLE, refused ? 1 : 0, 0, 0, 0);
}
} // namespace

class TestSmallPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void refusedWhileAnyLivesThenAsFound_data();
    void refusedWhileAnyLivesThenAsFound();
};

void TestSmallPages::cleanup()
{
    // Each row starts by setting the value itself, so cleanup only leaves the process in its
    // default state for later tests.
    refuseHugePages(false);
}

void TestSmallPages::refusedWhileAnyLivesThenAsFound_data()
{
    QTest::addColumn<bool>("refusedBefore");
    QTest::newRow("the system's default") << false;
    QTest::newRow("refused by whoever started us") << true;
}

// Two encoders overlap: the first to end must not hand huge pages back to the second.
void TestSmallPages::refusedWhileAnyLivesThenAsFound()
{
    QFETCH(bool, refusedBefore);
    refuseHugePages(refusedBefore);

    // std::in_place builds the SmallPages inside the optional, and reset ends its life at a chosen
    // point.
    std::optional<SmallPages> first(std::in_place);
    QVERIFY(hugePagesRefused());
    std::optional<SmallPages> second(std::in_place);
    // The first one ends while the second lives, so the refusal must stay.
    first.reset();
    QVERIFY(hugePagesRefused());
    second.reset();
    // Only after the last one is gone does the setting return to what the row set before.
    QCOMPARE(hugePagesRefused(), refusedBefore);
}

QTEST_GUILESS_MAIN(TestSmallPages)
#include "TestSmallPages.moc"
