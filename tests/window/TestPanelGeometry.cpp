/*
 * Checks the pure geometry of the floating panel window as data-driven QTest cases: sizes and
 * corner radii per display mode, the rounded window mask, where the window first appears, how a
 * placed frame keeps to the edge the user left it against, which screen holds a frame, the drag
 * threshold, and edge snapping. Each `_data` slot fills a table of rows, and its partner slot
 * fetches the columns by name and compares one PanelGeometry call with the expected value. Most
 * rows run against the laptop screen below, whose free area starts 25 points down, so many
 * expected numbers are worked out from 1440, 900 and 25.
 */
#include "PanelGeometry.h"
#include "platform/RoundedWindowShape.h"

#include <QTest>

using Mode = PanelGeometry::Mode;
using Screen = PanelGeometry::Screen;

// Types used as QTest columns or fetched with QFETCH must be registered metatypes; these are the
// ones the tables below use that Qt does not already know.
Q_DECLARE_METATYPE(Mode)
Q_DECLARE_METATYPE(std::optional<QSize>)
Q_DECLARE_METATYPE(std::optional<Qt::Edge>)
Q_DECLARE_METATYPE(std::optional<QPoint>)

namespace {

// 1440 x 900 with a 25-point panel at the top: the free area is 875 high.
const Screen laptop{QRect(0, 0, 1440, 900), QRect(0, 25, 1440, 875)};
// A second screen to the right, with no panels.
const Screen external{QRect(1440, 0, 1920, 1080), QRect(1440, 0, 1920, 1080)};

} // namespace

// Each private slot runs as a test, and a slot with a `_data` partner runs once per row of that
// partner's table.
class TestPanelGeometry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sizePerMode_data();
    void sizePerMode();
    void cornerRadiusPerMode();
    void roundedShapeCutsOnlyTheCorners_data();
    void roundedShapeCutsOnlyTheCorners();
    void initialPosition_data();
    void initialPosition();
    void placedFrameHoldsToTheUsersEdge_data();
    void placedFrameHoldsToTheUsersEdge();
    void screenOfPanelHoldsMostOfIt();
    void dragThreshold_data();
    void dragThreshold();
    void snapEdge_data();
    void snapEdge();
    void snapTarget_data();
    void snapTarget();
};

void TestPanelGeometry::sizePerMode_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<int>("windowSize");
    QTest::addColumn<int>("sessions");
    QTest::addColumn<std::optional<QSize>>("bounds");
    QTest::addColumn<QSize>("size");

    // `none` leaves the size unbounded, and `screen` builds a bound the size must fit in.
    const std::optional<QSize> none;
    const auto screen = [](int width, int height) { return std::optional(QSize(width, height)); };
    // Compact rows expect a fixed 180 x 56 whatever the window size and session count; the next
    // row shows that a bound smaller than that does not shrink it.
    QTest::newRow("compact") << Mode::Compact << 400 << 3 << none << QSize(180, 56);
    QTest::newRow("compact never capped") << Mode::Compact << 200 << 0 << screen(100, 20) << QSize(180, 56);
    // Single rows expect the window size as the width and 40 more as the height (200 gives 200 x
    // 240, 400 gives 400 x 440), with no cap even against a 300-high bound.
    QTest::newRow("single") << Mode::Single << 200 << 0 << none << QSize(200, 240);
    QTest::newRow("single never capped") << Mode::Single << 400 << 1 << screen(1920, 300) << QSize(400, 440);
    // The horizontal bar is 256 high for a 200 window, which is 56 more. Zero sessions are laid
    // out as one (224 wide), and ten would pass 1920, so the width stops at the bound's width
    // while the height is kept.
    QTest::newRow("horizontal, 3") << Mode::HorizontalBar << 200 << 3 << none << QSize(640, 256);
    QTest::newRow("horizontal, none counts 1") << Mode::HorizontalBar << 200 << 0 << none << QSize(224, 256);
    QTest::newRow("horizontal, 10 capped to the screen's width") << Mode::HorizontalBar << 200 << 10
                                                                 << screen(1920, 1055) << QSize(1920, 256);
    // The vertical stack is 16 wider than the window. Its height is capped at the bound's height
    // (600) and left alone when it already fits, as 360 does under 875.
    QTest::newRow("vertical, 3") << Mode::VerticalStack << 200 << 3 << none << QSize(216, 664);
    QTest::newRow("vertical, capped") << Mode::VerticalStack << 200 << 3 << screen(1920, 600) << QSize(216, 600);
    QTest::newRow("vertical, under the cap") << Mode::VerticalStack << 150 << 2 << screen(1920, 875)
                                             << QSize(166, 360);
    // List rows expect a width of at least 250, following the window size when that is wider
    // (300). Thirty rows would overflow, so the height stops at the laptop's free 875.
    QTest::newRow("list, 3") << Mode::List << 200 << 3 << none << QSize(250, 154);
    QTest::newRow("list, wide cats") << Mode::List << 300 << 1 << none << QSize(300, 78);
    QTest::newRow("list, capped") << Mode::List << 150 << 30 << screen(1920, 875) << QSize(250, 875);
}

void TestPanelGeometry::sizePerMode()
{
    QFETCH(Mode, mode);
    QFETCH(int, windowSize);
    QFETCH(int, sessions);
    QFETCH(std::optional<QSize>, bounds);
    QFETCH(QSize, size);
    // The first argument is brace-initialised from mode, window size and session count, in that
    // order.
    QCOMPARE(PanelGeometry::size({mode, windowSize, sessions}, bounds), size);
}

// Compact has the smallest radius and single the largest, and all three multi-cat modes share 16.
void TestPanelGeometry::cornerRadiusPerMode()
{
    QCOMPARE(PanelGeometry::cornerRadius(Mode::Compact), 12);
    QCOMPARE(PanelGeometry::cornerRadius(Mode::Single), 20);
    for (Mode multi : {Mode::HorizontalBar, Mode::VerticalStack, Mode::List})
        QCOMPARE(PanelGeometry::cornerRadius(multi), 16);
}

void TestPanelGeometry::roundedShapeCutsOnlyTheCorners_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("radius");
    QTest::newRow("pill") << QSize(180, 56) << 12;
    QTest::newRow("single cat") << QSize(200, 240) << 20;
    QTest::newRow("list") << QSize(250, 154) << 16;
    // A radius of 16 on a 20-high shape is more than half the height; the test limits it to 10
    // before picking points.
    QTest::newRow("radius past half the height") << QSize(100, 20) << 16;
}

void TestPanelGeometry::roundedShapeCutsOnlyTheCorners()
{
    QFETCH(QSize, size);
    QFETCH(int, radius);
    // The shape must still span the whole rectangle, with only its four corner pixels falling
    // outside.
    const QRegion shape = RoundedWindowShape::region(size, radius);
    const QRect whole(QPoint(0, 0), size);
    QCOMPARE(shape.boundingRect(), whole);
    for (const QPoint corner : {whole.topLeft(), whole.topRight(), whole.bottomLeft(), whole.bottomRight()})
        QVERIFY2(!shape.contains(corner), qPrintable(QStringLiteral("corner %1,%2").arg(corner.x()).arg(corner.y())));
    // r is the radius the shape can actually use: 12 on 180 x 56 stays 12, while 16 on 100 x 20
    // becomes 10.
    const int r = std::min(radius, size.height() / 2);
    // (r, 0) and (0, r) are where the straight top and left edges meet the arc, so they lie on the
    // shape. (r/3 + 1, r/3 + 1) sits inside the arc: for r = 12 it is (5, 5), about 9.9 from the
    // arc's centre (12, 12), which is under the radius.
    for (const QPoint inside : {whole.center(), QPoint(r, 0), QPoint(0, r), QPoint(whole.right() - r, whole.bottom()),
                                QPoint(whole.right(), whole.bottom() - r), QPoint(r / 3 + 1, r / 3 + 1)})
        QVERIFY2(shape.contains(inside), qPrintable(QStringLiteral("point %1,%2").arg(inside.x()).arg(inside.y())));
}

void TestPanelGeometry::initialPosition_data()
{
    QTest::addColumn<std::optional<QPoint>>("saved");
    QTest::addColumn<QList<Screen>>("screens");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("size");

    // On a first start the rows expect a 20-point margin from the top-right of the free area: 1440
    // - 200 - 20 = 1220 and 25 + 20 = 45, and a 300-wide cat gives 1120. A saved position is kept
    // while it lies on some screen, even under the top panel at y 0.
    const QList<Screen> both{laptop, external};
    QTest::newRow("first start: top-right of the free area") << std::optional<QPoint>() << both << QPoint(1220, 45) << QSize(200, 200);
    QTest::newRow("saved on the first screen") << std::optional(QPoint(100, 300)) << both << QPoint(100, 300) << QSize(200, 200);
    QTest::newRow("saved on the second screen") << std::optional(QPoint(2000, 700)) << both << QPoint(2000, 700) << QSize(200, 200);
    QTest::newRow("saved under the top panel, still shown")
        << std::optional(QPoint(10, 0)) << both << QPoint(10, 0) << QSize(200, 200);
    // A saved point on a screen no longer in the list, or far from any screen, falls back to the
    // first-start position.
    QTest::newRow("saved on an unplugged screen") << std::optional(QPoint(2000, 700)) << QList<Screen>{laptop}
                                                  << QPoint(1220, 45) << QSize(200, 200);
    QTest::newRow("saved far off") << std::optional(QPoint(-5000, -5000)) << both << QPoint(1220, 45) << QSize(200, 200);
    // A frame partly off screen is pulled back inside the full screen rect: x -150 becomes 0, and
    // y 850 with height 200 becomes 900 - 200 = 700.
    QTest::newRow("saved hanging off the left") << std::optional(QPoint(-150, 300)) << both << QPoint(0, 300) << QSize(200, 200);
    QTest::newRow("saved hanging off the bottom") << std::optional(QPoint(100, 850)) << both << QPoint(100, 700) << QSize(200, 200);
    // At x 1380 the 200-wide frame has 60 on the laptop and 140 on the external screen, so it
    // moves onto the external one, at its left edge 1440. Off that screen's bottom right it clamps
    // to 1440 + 1920 - 200 = 3160 and 1080 - 200 = 880.
    QTest::newRow("saved across both screens, mostly on the second")
        << std::optional(QPoint(1380, 100)) << both << QPoint(1440, 100) << QSize(200, 200);
    QTest::newRow("saved off the second screen's bottom right")
        << std::optional(QPoint(3300, 1000)) << both << QPoint(3160, 880) << QSize(200, 200);
    QTest::newRow("first start of a large cat") << std::optional<QPoint>() << both << QPoint(1120, 45) << QSize(300, 340);
    // With no screens there is nothing to place against, and the origin is expected.
    QTest::newRow("no screen at all") << std::optional<QPoint>() << QList<Screen>() << QPoint(0, 0) << QSize(200, 200);
}

void TestPanelGeometry::initialPosition()
{
    QFETCH(std::optional<QPoint>, saved);
    QFETCH(QList<Screen>, screens);
    QFETCH(QPoint, position);
    QFETCH(QSize, size);
    // An absent saved position becomes an absent Placement rather than one at the origin, so the
    // first-start path is taken.
    const auto placement = saved ? std::optional(PanelGeometry::Placement{*saved}) : std::nullopt;
    const PanelGeometry::Placement initial = PanelGeometry::initialPlacement(placement, size, screens);
    QCOMPARE(initial.topLeft, position);
    // The initial placement sets neither edge flag, whatever the saved input.
    QVERIFY(!initial.againstRight && !initial.againstBottom);
}

void TestPanelGeometry::placedFrameHoldsToTheUsersEdge_data()
{
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<bool>("againstRight");
    QTest::addColumn<bool>("againstBottom");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("frame");

    // These are the sizes of the single, horizontal-bar and vertical-stack modes from the size
    // table.
    const QSize single(200, 240);
    const QSize bar(640, 256);
    const QSize stack(216, 664);
    QTest::newRow("top-left kept") << QPoint(100, 300) << false << false << bar << QRect(100, 300, 640, 256);
    // At x 1000 a 640-wide bar would end at 1640, past 1440, so the frame shifts to 1440 - 640 =
    // 800. The stored top-left stays 1000 and is used again once a 200-wide size fits.
    QTest::newRow("pushed in to fit, top-left kept for later") << QPoint(1000, 300) << false << false << bar
                                                                << QRect(800, 300, 640, 256);
    QTest::newRow("back at the top-left once it fits") << QPoint(1000, 300) << false << false << single
                                                        << QRect(1000, 300, 200, 240);
    // With againstRight the frame's right edge stays at 1440 however the width changes, ignoring
    // the stored x: 1440 - 640 = 800 when grown and 1440 - 200 = 1240 when shrunk.
    QTest::newRow("against the right edge, grown") << QPoint(1240, 300) << true << false << bar
                                                  << QRect(800, 300, 640, 256);
    QTest::newRow("against the right edge, shrunk") << QPoint(800, 300) << true << false << single
                                                   << QRect(1240, 300, 200, 240);
    // againstBottom does the same for y, since the free area ends at 25 + 875 = 900: 900 - 664 =
    // 236 when grown and 900 - 240 = 660 when shrunk.
    QTest::newRow("against the bottom, grown") << QPoint(100, 660) << false << true << stack
                                              << QRect(100, 236, 216, 664);
    QTest::newRow("against the bottom, shrunk") << QPoint(100, 236) << false << true << single
                                               << QRect(100, 660, 200, 240);
    QTest::newRow("bottom-right corner") << QPoint(0, 0) << true << true << single << QRect(1240, 660, 200, 240);
    // A 1600-wide frame cannot fit in 1440, so against the right it would start at -160; the row
    // expects the free area's left edge, 0, instead.
    QTest::newRow("wider than the free area") << QPoint(300, 100) << true << false << QSize(1600, 256)
                                              << QRect(0, 100, 1600, 256);
}

void TestPanelGeometry::placedFrameHoldsToTheUsersEdge()
{
    QFETCH(QPoint, topLeft);
    QFETCH(bool, againstRight);
    QFETCH(bool, againstBottom);
    QFETCH(QSize, size);
    QFETCH(QRect, frame);
    // The placement is brace-initialised as top-left, against-right, against-bottom, and only the
    // laptop's free area is passed.
    QCOMPARE(PanelGeometry::placedFrame({topLeft, againstRight, againstBottom}, size, laptop.available), frame);
}

void TestPanelGeometry::screenOfPanelHoldsMostOfIt()
{
    const QList<Screen> both{laptop, external};
    // The frame from 1300 to 1500 has 140 on the laptop and 60 on the external screen, so it
    // belongs to the laptop. From 1400 it has 40 and 160, so it belongs to the external one. A
    // frame on neither screen still gets the laptop, and an empty list gives no screen.
    QCOMPARE(PanelGeometry::screenOf(QRect(1300, 100, 200, 240), both)->full, laptop.full);
    QCOMPARE(PanelGeometry::screenOf(QRect(1400, 100, 200, 240), both)->full, external.full);
    QCOMPARE(PanelGeometry::screenOf(QRect(-900, -900, 200, 240), both)->full, laptop.full);
    QVERIFY(!PanelGeometry::screenOf(QRect(0, 0, 200, 240), {}));
}

void TestPanelGeometry::dragThreshold_data()
{
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<bool>("beyond");
    QTest::newRow("still") << QPoint(100, 100) << false;
    // From (100, 100), the point (103, 104) is exactly 5 away and does not count, while (104, 104)
    // is about 5.66 away and does, so only a move past a distance of 5 counts as a drag.
    QTest::newRow("exactly 5") << QPoint(103, 104) << false;
    QTest::newRow("5 straight up") << QPoint(100, 95) << false;
    QTest::newRow("just beyond") << QPoint(104, 104) << true;
    QTest::newRow("far") << QPoint(600, 20) << true;
}

void TestPanelGeometry::dragThreshold()
{
    QFETCH(QPoint, end);
    QFETCH(bool, beyond);
    QCOMPARE(PanelGeometry::movedBeyondDragThreshold(QPoint(100, 100), end), beyond);
}

void TestPanelGeometry::snapEdge_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<std::optional<Qt::Edge>>("edge");

    const std::optional<Qt::Edge> none;
    // 25 + 875 - 240 = 660 is the y at which a 240-high frame touches the free area's bottom.
    const int bottomY = 25 + 875 - 240; // a 240-high panel flush with the free area's bottom
    // Rows expect the nearest edge of the laptop's free area. At (4, 29) the frame is 4 from the
    // left and 4 from the top (29 - 25), and the tie goes to top; at 3 from the left, left wins.
    QTest::newRow("4 from top and left: top") << QRect(4, 29, 200, 240) << std::optional(Qt::TopEdge);
    QTest::newRow("3 from left, 4 from top: left") << QRect(3, 29, 200, 240) << std::optional(Qt::LeftEdge);
    // A tie also goes to bottom over left and to top over bottom: y 40 is 15 below 25, and 40 +
    // 845 = 885 is 15 above 900.
    QTest::newRow("bottom ties left: bottom") << QRect(10, bottomY - 10, 200, 240)
                                             << std::optional(Qt::BottomEdge);
    QTest::newRow("top ties bottom: top") << QRect(600, 40, 200, 845) << std::optional(Qt::TopEdge);
    // 1245 + 200 = 1445 is 5 past the right edge. A frame past an edge takes that edge, even
    // though this one is only 10 from the top.
    QTest::newRow("past the right edge wins") << QRect(1245, 35, 200, 240) << std::optional(Qt::RightEdge);
    QTest::newRow("past the top edge") << QRect(500, 0, 200, 240) << std::optional(Qt::TopEdge);
    // 1211 + 200 = 1411 is 29 from the right edge and snaps, while 1210 is 30 away and does not,
    // so the snapping distance is under 30.
    QTest::newRow("29 from the right") << QRect(1211, 400, 200, 240) << std::optional(Qt::RightEdge);
    QTest::newRow("30 from the right: stays") << QRect(1210, 400, 200, 240) << none;
    // A frame resting exactly on the free area's bottom still reports the bottom edge.
    QTest::newRow("on the free bottom, panel below uncovered") << QRect(600, bottomY, 200, 240)
                                                              << std::optional(Qt::BottomEdge);
    QTest::newRow("in the middle") << QRect(600, 300, 200, 240) << none;
}

void TestPanelGeometry::snapEdge()
{
    QFETCH(QRect, frame);
    QFETCH(std::optional<Qt::Edge>, edge);
    QCOMPARE(PanelGeometry::snapEdge(frame, laptop), edge);
}

void TestPanelGeometry::snapTarget_data()
{
    QTest::addColumn<Qt::Edge>("edge");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("target");

    const QSize single(200, 240);
    // The chosen edge fixes one coordinate at that side of the free area (top 25, bottom 900 - 240
    // = 660, left 0, right 1440 - 200 = 1240). The other coordinate is clamped into the free area,
    // as the next rows show.
    QTest::newRow("top") << Qt::TopEdge << QPoint(300, 40) << single << QPoint(300, 25);
    QTest::newRow("top, x clamped left") << Qt::TopEdge << QPoint(-50, 30) << single << QPoint(0, 25);
    QTest::newRow("top, x clamped right") << Qt::TopEdge << QPoint(1300, 30) << single << QPoint(1240, 25);
    QTest::newRow("bottom, on the free area") << Qt::BottomEdge << QPoint(300, 640) << single << QPoint(300, 660);
    // y 800 clamps to 660 and y 0 clamps to 25, which keeps the frame below the top panel.
    QTest::newRow("left, y clamped") << Qt::LeftEdge << QPoint(5, 800) << single << QPoint(0, 660);
    QTest::newRow("left, y clamped below the panel") << Qt::LeftEdge << QPoint(5, 0) << single << QPoint(0, 25);
    QTest::newRow("right") << Qt::RightEdge << QPoint(1250, 300) << single << QPoint(1240, 300);
    // The compact 180-wide pill sits flush at 1440 - 180 = 1260.
    QTest::newRow("compact pill flush right") << Qt::RightEdge << QPoint(1250, 300) << QSize(180, 56)
                                              << QPoint(1260, 300);
    // A 1000-high frame cannot fit in 875, so the clamp favours the bottom: 900 - 1000 = -100. A
    // 2000-wide frame on the top edge favours the left, at x 0.
    QTest::newRow("taller than the room: bottom wins") << Qt::LeftEdge << QPoint(5, 100) << QSize(200, 1000)
                                                       << QPoint(0, -100);
    QTest::newRow("wider than the room: left wins") << Qt::TopEdge << QPoint(300, 30) << QSize(2000, 256)
                                                    << QPoint(0, 25);
}

void TestPanelGeometry::snapTarget()
{
    QFETCH(Qt::Edge, edge);
    QFETCH(QPoint, position);
    QFETCH(QSize, size);
    QFETCH(QPoint, target);
    QCOMPARE(PanelGeometry::snapTarget(edge, position, size, laptop), target);
}

// Runs the tests under a core application, with no GUI application object.
QTEST_GUILESS_MAIN(TestPanelGeometry)
#include "TestPanelGeometry.moc"
