/*
 * Checks PopoverPlacement::place against a table of anchors and popover sizes on one screen with a
 * panel and a gap of 4. In the first row the left is the anchor's centre 640 minus 95, and the top
 * is 300 + 30 + 4.
 */
#include "PopoverPlacement.h"

#include <QTest>

class TestPopoverPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensBelowAndStaysOnTheScreen_data();
    void opensBelowAndStaysOnTheScreen();
};

void TestPopoverPlacement::opensBelowAndStaysOnTheScreen_data()
{
    QTest::addColumn<QRectF>("anchor");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QPointF>("expected");

    // A 1280 x 1000 screen whose panel takes the top 24 points; a gap of 4.
    QTest::newRow("centred below") << QRectF(600, 300, 80, 30) << QSizeF(190, 200) << QPointF(545, 334);
    // Centred at 20 it would start at -75, so it moves in to 0.
    QTest::newRow("pushed in from the left edge") << QRectF(0, 300, 40, 30) << QSizeF(190, 200) << QPointF(0, 334);
    // Centred at 1265 it would end at 1360, so it ends at 1280 and starts at 1090.
    QTest::newRow("pushed in from the right edge")
        << QRectF(1250, 300, 30, 30) << QSizeF(190, 200) << QPointF(1090, 334);
    // Below it would end at 1134, so it goes above: 900 - 4 - 200 = 696.
    QTest::newRow("above when no room below") << QRectF(600, 900, 80, 30) << QSizeF(190, 200) << QPointF(545, 696);
    // Neither below nor above fits, so its bottom is held at 1000: 1000 - 700 = 300.
    QTest::newRow("clamped when no room either way")
        << QRectF(600, 500, 80, 30) << QSizeF(190, 700) << QPointF(545, 300);
    // Too tall to fit at all, it keeps its top at the panel's edge, 24.
    QTest::newRow("taller than the screen keeps its top")
        << QRectF(600, 500, 80, 30) << QSizeF(190, 2000) << QPointF(545, 24);
}

void TestPopoverPlacement::opensBelowAndStaysOnTheScreen()
{
    QFETCH(QRectF, anchor);
    QFETCH(QSizeF, size);
    QFETCH(QPointF, expected);
    QCOMPARE(PopoverPlacement::place(anchor, size, QRectF(0, 24, 1280, 976), 4), expected);
}

QTEST_GUILESS_MAIN(TestPopoverPlacement)
#include "TestPopoverPlacement.moc"
