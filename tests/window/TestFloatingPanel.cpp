/*
 * Checks FloatingPanel's placement and sizing against a fake environment. The Services lambdas
 * read the fixture's m_content and m_screens on every call, so a test changes the layout mode,
 * window size, session count or screens, then calls updateSize, recenter or drag to make the panel
 * recompute. Expected rectangles follow from a 1440 by 900 screen whose free area starts at y 25,
 * with a first start 20 in from the edges. Besides geometry, the tests check the snapped,
 * leftEdges, placed and visualOutdated signals, the window mask, and the content offset used while
 * a resize waits for its new frame.
 */
#include "FloatingPanel.h"
#include "platform/RoundedWindowShape.h"

#include <QFile>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

// Links the statically built window QML module, so the panel's frame can load;
// isAFramelessTransparentPanelThatTakesNoFocus checks that it did.
Q_IMPORT_QML_PLUGIN(Purrview_WindowPlugin)

using Mode = PanelGeometry::Mode;

// Registers these types with the meta-type system, so they can serve as QTest data columns and
// QFETCH results.
Q_DECLARE_METATYPE(std::optional<QPoint>)
Q_DECLARE_METATYPE(PanelGeometry::Content)
Q_DECLARE_METATYPE(std::optional<PanelGeometry::Placement>)
Q_DECLARE_METATYPE(Mode)

namespace {

// The free area is 875 high below a 25-point panel at the top.
const PanelGeometry::Screen laptop{QRect(0, 0, 1440, 900), QRect(0, 25, 1440, 875)};

} // namespace

class TestFloatingPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void isAFramelessTransparentPanelThatTakesNoFocus();
    void firstStartTopRightThenSizedKeepingTheTopLeft();
    void opensAtTheSavedTopLeftWhateverItsHeight();
    void staysInsideTheFreeAreaAfterEveryResize_data();
    void staysInsideTheFreeAreaAfterEveryResize();
    void shrinksOnlyOnceTheNewContentIsDrawn_data();
    void shrinksOnlyOnceTheNewContentIsDrawn();
    void shrinkWaitsUntilTheContentDrawsTheSmallerLayout();
    void growthShowsTheOldAreaAloneUntilTheNewSizeIsDrawn_data();
    void growthShowsTheOldAreaAloneUntilTheNewSizeIsDrawn();
    void dragNearAnEdgeSnapsSizedForTheNewLayout();
    void sizeRequestsDuringASnapAreDropped();
    void shortDragNeverSnaps();
    void dragAwayFromEdgesLeavesThem();
    void keepsTheUsersPlacementAsSessionsComeAndGo_data();
    void keepsTheUsersPlacementAsSessionsComeAndGo();
    void snappedToTheRightGrowsAwayFromItAndShrinksBack();
    void onlyTheUsersPlacementsAreReported();
    void recenterShowsThePanelInTheMiddle();
    void rightClickOffersTheMenuOnlyWithoutTray();
    void hiddenPanelHoldsNoContent();
    void withoutCompositingCornersAreCutOut();
    void followsTheCompositorComingAndGoing();

private:
    std::unique_ptr<FloatingPanel> makePanel(std::optional<QPoint> saved = std::nullopt, bool composited = true);
    // Presses the left button, moves the panel to `to` as a drag does, and releases.
    void drag(FloatingPanel &panel, QPoint to);

    // Returned by the content service; tests change it between calls to updateSize.
    PanelGeometry::Content m_content;
    // Returned by the screens service; recenterShowsThePanelInTheMiddle empties it.
    QList<PanelGeometry::Screen> m_screens;
};

// Every test starts from a single cat at window size 200 with no sessions, on the laptop screen
// alone.
void TestFloatingPanel::init()
{
    m_content = {Mode::Single, 200, 0};
    m_screens = {laptop};
}

// Content and screens are read through the fixture on every call, while the compositing flag is
// captured by value. A saved point becomes a Placement holding only that point, with its other
// fields at their defaults.
std::unique_ptr<FloatingPanel> TestFloatingPanel::makePanel(std::optional<QPoint> saved, bool composited)
{
    FloatingPanel::Services services{[this] { return m_content; }, [this] { return m_screens; },
                                     [composited] { return composited; }};
    return std::make_unique<FloatingPanel>(services,
                                           saved ? std::optional(PanelGeometry::Placement{*saved}) : std::nullopt);
}

void TestFloatingPanel::drag(FloatingPanel &panel, QPoint to)
{
    // Press and release at the same local point. The move in between is made with setPosition, as
    // a window manager moves a dragged window.
    QTest::mousePress(&panel, Qt::LeftButton, {}, QPoint(50, 50));
    panel.setPosition(to);
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, QPoint(50, 50));
}

void TestFloatingPanel::isAFramelessTransparentPanelThatTakesNoFocus()
{
    const auto panel = makePanel();
    // Every one of the four flags must be set.
    for (Qt::WindowType flag : {Qt::Tool, Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint,
                                Qt::WindowDoesNotAcceptFocus})
        QVERIFY(panel->flags().testFlag(flag));
    QCOMPARE(panel->color(), QColor(Qt::transparent));
    QCOMPARE(panel->title(), QStringLiteral("Purrview"));
    QVERIFY2(panel->rootObject(), "the frame loads");
    // Constructed but not yet shown.
    QVERIFY(!panel->isVisible());
}

void TestFloatingPanel::firstStartTopRightThenSizedKeepingTheTopLeft()
{
    const auto panel = makePanel();
    // Window size 200 gives 200 by 240. A first start puts the panel 20 in from the free area's
    // top-right: x = 1440 - 20 - 200 = 1220 and y = 25 + 20 = 45.
    QCOMPARE(panel->geometry(), QRect(1220, 45, 200, 240));
    QCOMPARE(panel->cornerRadius(), 20);
}

void TestFloatingPanel::opensAtTheSavedTopLeftWhateverItsHeight()
{
    m_content = {Mode::List, 200, 3};
    // Three sessions as a list give 250 by 154, placed at the saved top-left unchanged.
    QCOMPARE(makePanel(QPoint(100, 300))->geometry(), QRect(100, 300, 250, 154));
    // Off every screen: the top-right corner, 20 in from the edge at the list's own width.
    QCOMPARE(makePanel(QPoint(5000, 300))->position(), QPoint(1170, 45));
}

void TestFloatingPanel::staysInsideTheFreeAreaAfterEveryResize_data()
{
    QTest::addColumn<std::optional<QPoint>>("saved");
    QTest::addColumn<PanelGeometry::Content>("content");
    // At start, and after a switch from the single cat that the panel had until then.
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("switched");
    // Three sessions in a bar make a 640 by 256 panel.
    const PanelGeometry::Content threeInABar{Mode::HorizontalBar, 200, 3};
    // On a first start, x = 1440 - 20 - 640 = 780. Switched from the single cat at x 1220, the
    // top-left holds only as far as the right edge allows, giving 1440 - 640 = 800, flush and with
    // no margin.
    QTest::newRow("first start, three sessions") << std::optional<QPoint>() << threeInABar
                                                 << QRect(780, 45, 640, 256) << QRect(800, 45, 640, 256);
    // Starting at x 1000, the bar would end at 1640, so it moves left to 800.
    QTest::newRow("saved near the right edge") << std::optional(QPoint(1000, 300)) << threeInABar
                                               << QRect(800, 300, 640, 256) << QRect(800, 300, 640, 256);
    // A 664-high stack from y 600 would pass 900, so it moves up to 900 - 664 = 236.
    QTest::newRow("saved near the bottom") << std::optional(QPoint(100, 600))
                                           << PanelGeometry::Content{Mode::VerticalStack, 200, 3}
                                           << QRect(100, 236, 216, 664) << QRect(100, 236, 216, 664);
    // Eight sessions in a bar are wider than the screen, so the panel is cut to the full 1440 and
    // starts at x 0.
    QTest::newRow("wider than the screen") << std::optional(QPoint(300, 100))
                                           << PanelGeometry::Content{Mode::HorizontalBar, 200, 8}
                                           << QRect(0, 100, 1440, 256) << QRect(0, 100, 1440, 256);
    // Already inside the free area, so nothing moves.
    QTest::newRow("inside already") << std::optional(QPoint(100, 300)) << threeInABar << QRect(100, 300, 640, 256)
                                    << QRect(100, 300, 640, 256);
}

// The panel keeps its top-left as it grows, unless that would put part of it beyond its screen's
// free area, where a user could not reach the cats.
void TestFloatingPanel::staysInsideTheFreeAreaAfterEveryResize()
{
    QFETCH(std::optional<QPoint>, saved);
    QFETCH(PanelGeometry::Content, content);
    QFETCH(QRect, frame);
    QFETCH(QRect, switched);
    m_content = content;
    // Made directly with the row's content, giving the frame column.
    QCOMPARE(makePanel(saved)->geometry(), frame);

    m_content = {Mode::Single, 200, 0};
    // Made as the single cat and then switched, giving the switched column.
    const auto panel = makePanel(saved);
    m_content = content;
    panel->updateSize();
    QCOMPARE(panel->geometry(), switched);
}

void TestFloatingPanel::shrinksOnlyOnceTheNewContentIsDrawn_data()
{
    QTest::addColumn<PanelGeometry::Content>("from");
    QTest::addColumn<PanelGeometry::Content>("to");
    QTest::addColumn<bool>("againstRight");
    // At once, before the new content is drawn: never smaller than what the old content shows.
    QTest::addColumn<QSize>("atOnce");
    // Where the new content is drawn in the window meanwhile: where the smaller window will have it.
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QRect>("drawn");
    // Both contents hold three sessions: the bar is 640 by 256 and the list 250 by 154, at
    // top-left 100,100 unless the row is against the right edge.
    const PanelGeometry::Content bar{Mode::HorizontalBar, 200, 3};
    const PanelGeometry::Content list{Mode::List, 200, 3};
    QTest::newRow("bar to list") << bar << list << false << QSize(640, 256) << QPoint() << QRect(100, 100, 250, 154);
    // Against the right edge the list must end at 1440, so it will sit at 1190. Meanwhile the new
    // content is drawn 640 - 250 = 390 in from the left of the still-wide window.
    QTest::newRow("bar to list, against the right edge")
        << bar << list << true << QSize(640, 256) << QPoint(390, 0) << QRect(1190, 100, 250, 154);
    // The stack is taller than the bar, so the window first becomes 640 by 664, the larger value
    // on each side, and only its width is cut later.
    QTest::newRow("bar to stack") << bar << PanelGeometry::Content{Mode::VerticalStack, 200, 3} << false
                                  << QSize(640, 664) << QPoint() << QRect(100, 100, 216, 664);
    // Pure growth applies at once, so there is nothing to wait for.
    QTest::newRow("single cat to bar") << PanelGeometry::Content{Mode::Single, 200, 0} << bar << false
                                       << QSize(640, 256) << QPoint() << QRect(100, 100, 640, 256);
    QTest::newRow("bar to pill") << bar << PanelGeometry::Content{Mode::Compact, 200, 3} << false << QSize(640, 256)
                                 << QPoint() << QRect(100, 100, 180, 56);
}

// Cut at once, the window would show its old content cropped until the new content is drawn.
void TestFloatingPanel::shrinksOnlyOnceTheNewContentIsDrawn()
{
    QFETCH(PanelGeometry::Content, from);
    QFETCH(PanelGeometry::Content, to);
    QFETCH(bool, againstRight);
    QFETCH(QSize, atOnce);
    QFETCH(QPoint, offset);
    QFETCH(QRect, drawn);
    m_content = from;
    FloatingPanel::Services services{[this] { return m_content; }, [this] { return m_screens; }};
    // Placed at 100,100 with againstRight from the row. The compositing service is not passed
    // here.
    FloatingPanel panel(services, PanelGeometry::Placement{QPoint(100, 100), againstRight});
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // The spy starts before the resize, so the frame that allows the cut is counted.
    QSignalSpy swapped(&panel, &QQuickWindow::frameSwapped);
    m_content = to;
    panel.updateSize();
    // Read right after updateSize, these are the interim size and offset from before any new frame
    // is drawn.
    QCOMPARE(panel.size(), atOnce);
    QCOMPARE(panel.contentOffset(), offset);
    QTRY_COMPARE(panel.geometry(), drawn);
    // A real shrink must have waited for at least one swapped frame; when the size stays the same
    // there is nothing to wait for.
    QVERIFY(drawn.size() == atOnce || !swapped.isEmpty());
    // After the cut, the content sits at the window's origin again.
    QCOMPARE(panel.contentOffset(), QPoint());
}

// The session layouts keep the old layout while the new one is made: the window is cut only once
// what they draw fits it.
void TestFloatingPanel::shrinkWaitsUntilTheContentDrawsTheSmallerLayout()
{
    m_content = {Mode::HorizontalBar, 200, 3};
    const auto panel = makePanel(QPoint(100, 100));
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    // Reports that the content draws the bar's full 640 by 256 before the content switches to the
    // list.
    panel->setDrawnContentSize(QSize(640, 256));
    m_content = {Mode::List, 200, 3};
    panel->updateSize();
    QSignalSpy swapped(panel.get(), &QQuickWindow::frameSwapped);
    // Three drawn frames while the content still reports the bar's size; the window must not
    // shrink on any of them.
    for (int frame = 0; frame < 3; ++frame) {
        panel->update();
        QVERIFY(swapped.wait());
    }
    QCOMPARE(panel->size(), QSize(640, 256));
    // Once the content reports the list's size, the cut goes through.
    panel->setDrawnContentSize(QSize(250, 154));
    panel->update();
    QTRY_COMPARE(panel->geometry(), QRect(100, 100, 250, 154));
}

void TestFloatingPanel::growthShowsTheOldAreaAloneUntilTheNewSizeIsDrawn_data()
{
    QTest::addColumn<QPoint>("saved");
    QTest::addColumn<QRect>("grown");
    // What shows until the new size is drawn: the old area, or nothing where the window moved
    // (the old picture would show at the window's new top-left).
    QTest::addColumn<QRegion>("shown");
    // Where the old content stood on the screen, in the grown window.
    QTest::addColumn<QPoint>("offset");
    // From the single cat at 100,100 the bar fits in place, so only the old 200 by 240 area shows
    // until the new frame.
    QTest::newRow("in place") << QPoint(100, 100) << QRect(100, 100, 640, 256) << QRegion(0, 0, 200, 240) << QPoint();
    // From x 1000 the bar moves to 800 to fit. The mask is a one-point region outside the window,
    // so nothing shows, and the old content stood 1000 - 800 = 200 in.
    QTest::newRow("moved to fit") << QPoint(1000, 100) << QRect(800, 100, 640, 256) << QRegion(-1, -1, 1, 1)
                                  << QPoint(200, 0);
}

// Under a compositor, the grown part shows what the X server put there until the new size is drawn.
void TestFloatingPanel::growthShowsTheOldAreaAloneUntilTheNewSizeIsDrawn()
{
    QFETCH(QPoint, saved);
    QFETCH(QRect, grown);
    QFETCH(QRegion, shown);
    QFETCH(QPoint, offset);
    const auto panel = makePanel(saved);
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    // Before growing, a composited panel has no mask.
    QCOMPARE(panel->mask(), QRegion());
    m_content = {Mode::HorizontalBar, 200, 3};
    panel->updateSize();
    QCOMPARE(panel->geometry(), grown);
    QCOMPARE(panel->mask(), shown);
    // The mask is lifted once the grown size has been drawn.
    QTRY_COMPARE(panel->mask(), QRegion());
    QCOMPARE(panel->contentOffset(), offset);
}

void TestFloatingPanel::dragNearAnEdgeSnapsSizedForTheNewLayout()
{
    m_content = {Mode::HorizontalBar, 200, 3};
    const auto panel = makePanel(QPoint(600, 300));
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    // The handler is connected after the spy, so the spy already holds the signal when the layout
    // changes.
    QSignalSpy snapped(panel.get(), &FloatingPanel::snapped);
    // The application answers a snap to the left with the vertical layout, which it announces.
    connect(panel.get(), &FloatingPanel::snapped, this, [this, &panel] {
        m_content.mode = Mode::VerticalStack;
        panel->updateSize();
    });

    // Moving from 600,300 to x 12, near the left edge, produces one snap to the left edge.
    drag(*panel, QPoint(12, 200));
    QCOMPARE(snapped.count(), 1);
    QCOMPARE(snapped.first().first().value<Qt::Edge>(), Qt::LeftEdge);
    // The snap animates, and during it the panel keeps the bar's size even though the content now
    // asks for the stack.
    QVERIFY(panel->isSnapping());
    QCOMPARE(panel->size(), QSize(640, 256));
    QTRY_VERIFY(!panel->isSnapping());
    // After the animation the panel sits flush with the left edge, sized for the stack at 216 by
    // 664, with the stack's corner radius of 16.
    QCOMPARE(panel->geometry(), QRect(0, 200, 216, 664));
    QCOMPARE(panel->cornerRadius(), 16);
}

void TestFloatingPanel::sizeRequestsDuringASnapAreDropped()
{
    const auto panel = makePanel(QPoint(600, 300));
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    // A y of 40 is near the top, so this drag snaps to it.
    drag(*panel, QPoint(600, 40));
    QVERIFY(panel->isSnapping());
    // This request comes during the snap and is dropped.
    m_content.windowSize = 300;
    panel->updateSize();
    QTRY_VERIFY(!panel->isSnapping());
    // The snap lands at the free area's top, y 25, still at 200 by 240.
    QCOMPARE(panel->geometry(), QRect(600, 25, 200, 240));
    // Nothing replays the lost request: the size stays until the next one.
    QTest::qWait(FloatingPanel::SnapAnimationMs);
    QCOMPARE(panel->size(), QSize(200, 240));
    // A fresh request picks up size 300, which gives 300 by 340.
    panel->updateSize();
    QCOMPARE(panel->size(), QSize(300, 340));
}

void TestFloatingPanel::shortDragNeverSnaps()
{
    // Starts at 10,40, already close to the left and top edges.
    const auto panel = makePanel(QPoint(10, 40));
    QSignalSpy snapped(panel.get(), &FloatingPanel::snapped);
    QSignalSpy left(panel.get(), &FloatingPanel::leftEdges);
    // A move of 3 and 4 points, then a drag with no move at all. Neither snaps or reports leaving
    // edges, and the panel stays where it was dropped.
    drag(*panel, QPoint(13, 44));
    drag(*panel, QPoint(13, 44));
    QCOMPARE(snapped.count(), 0);
    QCOMPARE(left.count(), 0);
    QCOMPARE(panel->position(), QPoint(13, 44));
}

void TestFloatingPanel::dragAwayFromEdgesLeavesThem()
{
    const auto panel = makePanel(QPoint(10, 40));
    QSignalSpy snapped(panel.get(), &FloatingPanel::snapped);
    QSignalSpy left(panel.get(), &FloatingPanel::leftEdges);
    // A drag far from every edge reports leaving edges once and does not snap.
    drag(*panel, QPoint(600, 300));
    QCOMPARE(snapped.count(), 0);
    QCOMPARE(left.count(), 1);
    QCOMPARE(panel->position(), QPoint(600, 300));
}

void TestFloatingPanel::keepsTheUsersPlacementAsSessionsComeAndGo_data()
{
    // Each row gives the saved placement, the session layout, the single-cat frame, and the frames
    // for 3, 5, 2 and 3 sessions in turn.
    QTest::addColumn<std::optional<PanelGeometry::Placement>>("saved");
    QTest::addColumn<Mode>("layout");
    QTest::addColumn<QRect>("single");
    // With the sessions of each step, in turn.
    QTest::addColumn<QList<QRect>>("frames");
    using Placement = PanelGeometry::Placement;
    // The bar is 640, 1056 and 432 wide for 3, 5 and 2 sessions. From x 1220 each width passes
    // 1440, so each is clamped to the edge: 800, 384 and 1008.
    QTest::newRow("first start, top-right")
        << std::optional<Placement>() << Mode::HorizontalBar << QRect(1220, 45, 200, 240)
        << QList<QRect>{{800, 45, 640, 256}, {384, 45, 1056, 256}, {1008, 45, 432, 256}, {800, 45, 640, 256}};
    // Saved at x 1000, the 2-session bar fits and goes back to 1000, while 3 and 5 sessions are
    // clamped to the right edge.
    QTest::newRow("left near the right edge")
        << std::optional(Placement{QPoint(1000, 300)}) << Mode::HorizontalBar << QRect(1000, 300, 200, 240)
        << QList<QRect>{{800, 300, 640, 256}, {384, 300, 1056, 256}, {1000, 300, 432, 256}, {800, 300, 640, 256}};
    // Snapped right, the stack stays flush at 1440 - 216 = 1224. Five sessions fill the whole 875
    // of free height from y 25, and three sessions move up to 900 - 664 = 236.
    QTest::newRow("snapped to the right")
        << std::optional(Placement{QPoint(1240, 300), true}) << Mode::VerticalStack << QRect(1240, 300, 200, 240)
        << QList<QRect>{{1224, 236, 216, 664}, {1224, 25, 216, 875}, {1224, 300, 216, 460}, {1224, 236, 216, 664}};
    // Snapped to the bottom, every bar ends at 900, so y = 900 - 256 = 644.
    QTest::newRow("snapped to the bottom")
        << std::optional(Placement{QPoint(300, 660), false, true}) << Mode::HorizontalBar
        << QRect(300, 660, 200, 240)
        << QList<QRect>{{300, 644, 640, 256}, {300, 644, 1056, 256}, {300, 644, 432, 256}, {300, 644, 640, 256}};
}

// Sessions come and go: each step grows or shrinks the panel, which holds to where the user put it
// and comes back there, however long it goes on.
void TestFloatingPanel::keepsTheUsersPlacementAsSessionsComeAndGo()
{
    QFETCH(std::optional<PanelGeometry::Placement>, saved);
    QFETCH(Mode, layout);
    QFETCH(QRect, single);
    QFETCH(QList<QRect>, frames);
    FloatingPanel::Services services{[this] { return m_content; }, [this] { return m_screens; }};
    FloatingPanel panel(services, saved);
    QSignalSpy placed(&panel, &FloatingPanel::placed);
    QCOMPARE(panel.geometry(), single);
    // Three full rounds, so any drift in the remembered placement would show after the first.
    for (int round = 0; round < 3; ++round) {
        const int sessions[] = {3, 5, 2, 3};
        for (int step = 0; step < 4; ++step) {
            m_content = {layout, 200, sessions[step]};
            panel.updateSize();
            QCOMPARE(panel.geometry(), frames.at(step));
        }
        m_content = {Mode::Single, 200, 1};
        panel.updateSize();
        QCOMPARE(panel.geometry(), single);
    }
    // None of these resizes counts as a user placement.
    QCOMPARE(placed.count(), 0);
}

void TestFloatingPanel::snappedToTheRightGrowsAwayFromItAndShrinksBack()
{
    const auto panel = makePanel(QPoint(600, 300));
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    QSignalSpy placed(panel.get(), &FloatingPanel::placed);
    // A drop at 1225 is near the right edge, so the panel snaps flush at 1440 - 200 = 1240,
    // reported once as a placement.
    drag(*panel, QPoint(1225, 300));
    QTRY_VERIFY(!panel->isSnapping());
    QCOMPARE(panel->geometry(), QRect(1240, 300, 200, 240));
    QCOMPARE(placed.count(), 1);
    QCOMPARE(placed.first().first().toPoint(), QPoint(1240, 300));

    m_content = {Mode::VerticalStack, 200, 2};
    panel->updateSize();
    // The 216-wide two-session stack grows left from the edge to 1224. Back to the single cat, it
    // returns to 1240 without a new placement.
    QTRY_COMPARE(panel->geometry(), QRect(1224, 300, 216, 460));
    m_content = {Mode::Single, 200, 1};
    panel->updateSize();
    QTRY_COMPARE(panel->geometry(), QRect(1240, 300, 200, 240));
    QCOMPARE(placed.count(), 1);
}

void TestFloatingPanel::onlyTheUsersPlacementsAreReported()
{
    const auto panel = makePanel(QPoint(100, 100));
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    QSignalSpy placed(panel.get(), &FloatingPanel::placed);
    // A programmatic move, made before the resize.
    panel->setPosition(300, 200);
    m_content = {Mode::HorizontalBar, 200, 8};
    panel->updateSize();
    // Eight sessions clamp x to 0. A y of 100 rather than 200 shows that setPosition was not taken
    // as the user's placement.
    QCOMPARE(panel->position(), QPoint(0, 100));
    QCOMPARE(placed.count(), 0);

    m_content = {Mode::Single, 200, 1};
    panel->updateSize();
    // Back to the single cat, the panel returns to the saved 100,100.
    QTRY_COMPARE(panel->position(), QPoint(100, 100));
    drag(*panel, QPoint(400, 300));
    QCOMPARE(placed.count(), 1);
    QCOMPARE(placed.last().first().toPoint(), QPoint(400, 300));
    // A nudge of a few points is a placement too, though it never snaps.
    drag(*panel, QPoint(403, 302));
    QCOMPARE(placed.count(), 2);
    QCOMPARE(placed.last().first().toPoint(), QPoint(403, 302));
}

void TestFloatingPanel::recenterShowsThePanelInTheMiddle()
{
    const auto panel = makePanel(QPoint(100, 100));
    QSignalSpy placed(panel.get(), &FloatingPanel::placed);
    QSignalSpy left(panel.get(), &FloatingPanel::leftEdges);
    // With integer division, x = (1440 - 200) / 2 = 620 across the full width and y = 25 + (875 -
    // 240) / 2 = 342 down the free area. The call also shows the panel and reports both a
    // placement and leaving edges.
    panel->recenter();
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->geometry(), QRect(620, 342, 200, 240));
    QCOMPARE(placed.count(), 1);
    QCOMPARE(placed.last().first().toPoint(), QPoint(620, 342));
    QCOMPARE(left.count(), 1);

    // With no screens, a second recenter leaves the panel where it is.
    m_screens.clear();
    panel->recenter();
    QCOMPARE(panel->position(), QPoint(620, 342));
}

void TestFloatingPanel::rightClickOffersTheMenuOnlyWithoutTray()
{
    const auto panel = makePanel(QPoint(100, 100));
    QSignalSpy menu(panel.get(), &FloatingPanel::contextMenuRequested);
    // With the default setting, a right click requests no menu.
    QTest::mouseClick(panel.get(), Qt::RightButton, {}, QPoint(20, 30));
    QCOMPARE(menu.count(), 0);
    panel->setOffersContextMenu(true);
    QTest::mouseClick(panel.get(), Qt::RightButton, {}, QPoint(20, 30));
    QCOMPARE(menu.count(), 1);
    // The menu point is in screen coordinates: the panel's 100,100 plus the click's 20,30.
    QCOMPARE(menu.first().first().toPoint(), QPoint(120, 130));
}

void TestFloatingPanel::hiddenPanelHoldsNoContent()
{
    // Writes a QML file whose rectangle is named content, so a search of the panel's tree shows
    // whether it is loaded.
    QTemporaryDir dir;
    const QString content = dir.filePath(QStringLiteral("Content.qml"));
    QFile file(content);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("import QtQuick\nRectangle { objectName: \"content\"; color: \"red\" }\n");
    file.close();

    const auto panel = makePanel(QPoint(100, 100));
    panel->setContentSource(QUrl::fromLocalFile(content));
    // Setting the source on a hidden panel loads nothing. Showing loads the content, hiding drops
    // it, and showing again loads it anew.
    QVERIFY(!panel->rootObject()->findChild<QObject *>(QStringLiteral("content")));
    panel->show();
    QTRY_VERIFY(panel->rootObject()->findChild<QObject *>(QStringLiteral("content")));
    panel->hide();
    QTRY_VERIFY(!panel->rootObject()->findChild<QObject *>(QStringLiteral("content")));
    panel->show();
    QTRY_VERIFY(panel->rootObject()->findChild<QObject *>(QStringLiteral("content")));
}

// Transparent pixels would show black: the panel is opaque and its shape has round corners, for
// every size and radius it takes.
void TestFloatingPanel::withoutCompositingCornersAreCutOut()
{
    // A composited panel has an empty mask.
    QVERIFY(makePanel()->mask().isEmpty());
    const auto panel = makePanel(std::nullopt, false);
    QCOMPARE(panel->color().alpha(), 255);
    // The mask matches RoundedWindowShape's region for 200 by 240 at radius 20, and after the
    // resize for the pill's 180 by 56 at radius 12.
    QCOMPARE(panel->mask(), RoundedWindowShape::region(QSize(200, 240), 20));

    m_content = {Mode::Compact, 200, 0};
    panel->updateSize();
    QCOMPARE(panel->size(), QSize(180, 56));
    QCOMPARE(panel->mask(), RoundedWindowShape::region(QSize(180, 56), 12));
}

// A compositor starting or stopping while the panel is up: it turns see-through and whole, or
// opaque with its corners cut, each time; it asks to be made again while its window was made for
// the other case, with an alpha channel only for a compositor.
void TestFloatingPanel::followsTheCompositorComingAndGoing()
{
    // One panel is made for each case, and the window format has an alpha channel only when made
    // composited.
    for (const bool madeComposited : {true, false}) {
        const auto panel = makePanel(QPoint(100, 100), madeComposited);
        QCOMPARE(panel->format().hasAlpha(), madeComposited);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        QSignalSpy outdated(panel.get(), &FloatingPanel::visualOutdated);
        // Three switches: to the other case, back again, and to the other case once more, each
        // checked after the spy is cleared.
        for (const bool composited : {!madeComposited, madeComposited, !madeComposited}) {
            outdated.clear();
            panel->setComposited(composited);
            QCOMPARE(panel->color().alpha(), composited ? 0 : 255);
            QCOMPARE(panel->mask(), composited ? QRegion() : RoundedWindowShape::region(QSize(200, 240), 20));
            // The visual fits only while the compositing state matches the one the window was made
            // with, and each mismatch emits visualOutdated once.
            QCOMPARE(panel->hasFittingVisual(), composited == madeComposited);
            QCOMPARE(outdated.count(), composited == madeComposited ? 0 : 1);
        }
    }
}

QTEST_MAIN(TestFloatingPanel)
#include "TestFloatingPanel.moc"
