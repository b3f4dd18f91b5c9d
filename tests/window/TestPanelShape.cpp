/*
 * Checks PanelShape, which tracks the part of a QQuickView covered by the shown WindowShapePart
 * items, by showing QML scenes and testing which window points its region contains. The shape is
 * made active before the scene is shown. Because the region is filled in after the view has
 * processed the scene, the checks wait with QTRY until it is non-empty or holds the point. An
 * inactive shape is expected to stay empty and to emit nothing.
 */
#include "PanelShape.h"
#include "QuickItems.h"

#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Brings in the statically linked QML module so that the scenes can import Purrview.Window.
Q_IMPORT_QML_PLUGIN(Purrview_WindowPlugin)

// The window's shape where nothing composites: the parts that its content marks as drawn, as they
// show, rounded and clipped as they are drawn.
class TestPanelShape : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void coversTheShownParts_data();
    void coversTheShownParts();
    void followsAPartThatShowsAndMoves();
    void inactiveShapeStaysEmpty();
};

namespace {

// A rounded cat at (10, 10), a hidden part, an invisible one, and a row scrolled half out of a
// clipping list at (150, 10).
const QByteArray scene = R"(
import QtQuick
import Purrview.Window
Item {
    width: 300
    height: 200
    Item {
        x: 10; y: 10; width: 100; height: 100
        WindowShapePart { radius: 20 }
    }
    Item {
        x: 10; y: 150; width: 100; height: 30
        WindowShapePart { shown: false }
    }
    Item {
        x: 150; y: 150; width: 100; height: 30
        visible: false
        WindowShapePart {}
    }
    Item {
        x: 150; y: 10; width: 100; height: 50
        clip: true
        Item {
            y: -20; width: 100; height: 40
            WindowShapePart { radius: 6 }
        }
    }
}
)";

} // namespace

void TestPanelShape::coversTheShownParts_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("covered");
    // The cat spans (10, 10) to (110, 110) with radius 20, so (11, 11) is outside its arc while
    // (10, 60) on its straight left edge is inside.
    QTest::newRow("the cat") << QPoint(60, 60) << true;
    QTest::newRow("the cat's edge") << QPoint(10, 60) << true;
    QTest::newRow("the cat's rounded corner") << QPoint(11, 11) << false;
    QTest::newRow("beside the cat") << QPoint(120, 60) << false;
    QTest::newRow("a part not shown") << QPoint(60, 165) << false;
    QTest::newRow("a part not visible") << QPoint(200, 165) << false;
    // The row sits at y -20 inside a list at y 10, so in the window it spans y -10 to 30 and is
    // clipped to 10 to 30. Its rounded corners lie above the list, which leaves the clipped top
    // edge square at (150, 10). (200, 5) and (200, 40) fall outside it.
    QTest::newRow("a row inside its list") << QPoint(200, 15) << true;
    QTest::newRow("a row's corner clipped away") << QPoint(150, 10) << true;
    QTest::newRow("a row's part out of its list") << QPoint(200, 5) << false;
    QTest::newRow("below the row") << QPoint(200, 40) << false;
}

void TestPanelShape::coversTheShownParts()
{
    QFETCH(QPoint, point);
    QFETCH(bool, covered);
    QQuickView view;
    auto *shape = new PanelShape(&view);
    shape->setActive(true);
    QVERIFY(showQml(view, scene));
    // Waiting for a non-empty region lets the scene be processed before single points are checked.
    QTRY_VERIFY(!shape->region().isEmpty());
    QCOMPARE(shape->region().contains(point), covered);
}

void TestPanelShape::followsAPartThatShowsAndMoves()
{
    QQuickView view;
    auto *shape = new PanelShape(&view);
    shape->setActive(true);
    QQuickItem *root = showQml(view, R"(
import QtQuick
import Purrview.Window
Item {
    width: 200
    height: 100
    property alias barShown: part.shown
    property alias barX: bar.x
    Item {
        width: 50; height: 50
        WindowShapePart {}
    }
    Item {
        id: bar
        x: 60; width: 30; height: 20
        WindowShapePart { id: part; shown: false }
    }
}
)");
    QVERIFY(root);
    QTRY_VERIFY(shape->region().contains(QPoint(25, 25)));
    QVERIFY(!shape->region().contains(QPoint(70, 10)));
    // Spying only after the first region has settled counts just the two later changes: one for
    // showing the bar and one for moving it.
    QSignalSpy changes(shape, &PanelShape::regionChanged);
    root->setProperty("barShown", true);
    QTRY_VERIFY(shape->region().contains(QPoint(70, 10)));
    // Moving the bar to x 120 must also drop its old place at 70.
    root->setProperty("barX", 120);
    QTRY_VERIFY(shape->region().contains(QPoint(130, 10)));
    QVERIFY(!shape->region().contains(QPoint(70, 10)));
    QCOMPARE(changes.count(), 2);
}

void TestPanelShape::inactiveShapeStaysEmpty()
{
    QQuickView view;
    auto *shape = new PanelShape(&view);
    QSignalSpy changes(shape, &PanelShape::regionChanged);
    // Waiting for a swapped frame makes sure the scene was drawn, so an empty region reflects the
    // inactive shape and not a check made too early.
    QSignalSpy frames(&view, &QQuickWindow::frameSwapped);
    QVERIFY(showQml(view, scene));
    QTRY_VERIFY(!frames.isEmpty());
    QVERIFY(shape->region().isEmpty());
    QCOMPARE(changes.count(), 0);
}

QTEST_MAIN(TestPanelShape)
#include "TestPanelShape.moc"
