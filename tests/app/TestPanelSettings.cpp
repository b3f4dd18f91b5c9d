/*
 * Tests how PanelSettings joins a FloatingPanel to PreferencesManager and MultiSessionManager. It
 * covers how the panel content (mode, window size, session count) follows settings and sessions,
 * and how snapping to an edge stores the edge and may switch the layout. It also covers how a
 * saved placement is rebuilt, and how the panel resizes when sessions or the settings it shows
 * change. Panels come from connectedPanel, which builds services from the shared managers but
 * replaces the screen list with one fixed screen so the expected geometry is reproducible. init
 * and cleanup clear the ini store and reset both singletons, so session counts and stored edges
 * start empty.
 */
#include "PanelSettings.h"
#include "status/MultiSessionManager.h"
#include "status/PreferencesManager.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <functional>
#include <memory>

// The panel's QML types come from this statically linked module.
Q_IMPORT_QML_PLUGIN(Purrview_WindowPlugin)

using SettingChange = std::function<void(PreferencesManager &)>;
// These let an optional edge and a setting-changing function serve as test data columns read by
// QFETCH.
Q_DECLARE_METATYPE(std::optional<SnapEdge>)
Q_DECLARE_METATYPE(SettingChange)

namespace {

// This fixed screen is given as two rectangles; the second starts 25 pixels lower and is 25 pixels
// shorter.
const PanelGeometry::Screen laptop{QRect(0, 0, 1440, 900), QRect(0, 25, 1440, 875)};

// Ids run session-0 upward, so a later call re-adds the earlier ids. Tests that call
// holdSessions(2) and then holdSessions(3) expect three instances, not five. The count is polled
// in case adding is not immediate.
void holdSessions(int count)
{
    MultiSessionManager &sessions = MultiSessionManager::shared();
    for (int i = 0; i < count; ++i) {
        SessionInstance session;
        session.sessionId = QStringLiteral("session-%1").arg(i);
        session.cwd = QStringLiteral("/work/purrview");
        session.lastUpdate = QDateTime::currentDateTimeUtc();
        sessions.sessionAdded(session);
    }
    QTRY_COMPARE(sessions.instanceCount(), count);
}

// A panel on a laptop screen, joined to the shared settings and sessions as the application joins it.
std::unique_ptr<FloatingPanel> connectedPanel(QPoint savedPosition)
{
    PreferencesManager &preferences = PreferencesManager::shared();
    MultiSessionManager &sessions = MultiSessionManager::shared();
    FloatingPanel::Services services = PanelSettings::services(preferences, sessions);
    // The screen list is overridden after the shared services are built, so every geometry below
    // is computed against the fixed screen.
    services.screens = [] { return QList<PanelGeometry::Screen>{laptop}; };
    auto panel = std::make_unique<FloatingPanel>(services, PanelGeometry::Placement{savedPosition});
    // Connecting after construction makes the panel take its size again when settings or sessions
    // change.
    PanelSettings::connect(*panel, preferences, sessions);
    return panel;
}

} // namespace

class TestPanelSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void contentFollowsModeLayoutAndSessions();
    void snapStoresEdgeAndMatchingLayout_data();
    void snapStoresEdgeAndMatchingLayout();
    void leavingEdgesForgetsTheLastOne();
    void dragToAnEdgeAnnouncesOneLayoutChangeAndSavesThePlace();
    void sessionCountResizesThePanel();
    void savedPlacementHoldsToTheSnappedEdge_data();
    void savedPlacementHoldsToTheSnappedEdge();
    void panelFollowsTheSettingsItShows_data();
    void panelFollowsTheSettingsItShows();
};

void TestPanelSettings::init()
{
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Purrview"), QStringLiteral("Purrview"))
        .clear();
    PreferencesManager::resetShared();
    MultiSessionManager::resetShared();
}

void TestPanelSettings::cleanup()
{
    MultiSessionManager::resetShared();
    PreferencesManager::resetShared();
}

void TestPanelSettings::contentFollowsModeLayoutAndSessions()
{
    PreferencesManager &preferences = PreferencesManager::shared();
    MultiSessionManager &sessions = MultiSessionManager::shared();
    preferences.setWindowSize(300);
    preferences.setLayoutMode(LayoutMode::VerticalStack);
    // The application delegate hands the setting over to the sessions.
    preferences.setMultiInstanceEnabled(true);
    // The sessions manager is told separately, as the delegate would tell it.
    sessions.setMultiInstanceEnabled(true);
    auto content = PanelSettings::content(preferences, sessions);
    // With no sessions held, the mode is Single even though the layout is VerticalStack. Two
    // sessions give VerticalStack, compact mode overrides both, and switching multi-instance off
    // falls back to Single.
    QCOMPARE(content.mode, PanelGeometry::Mode::Single);
    QCOMPARE(content.windowSize, 300);

    holdSessions(2);
    content = PanelSettings::content(preferences, sessions);
    QCOMPARE(content.mode, PanelGeometry::Mode::VerticalStack);
    QCOMPARE(content.sessionCount, 2);

    preferences.setIsCompactMode(true);
    QCOMPARE(PanelSettings::content(preferences, sessions).mode, PanelGeometry::Mode::Compact);
    preferences.setIsCompactMode(false);
    preferences.setMultiInstanceEnabled(false);
    sessions.setMultiInstanceEnabled(false);
    QCOMPARE(PanelSettings::content(preferences, sessions).mode, PanelGeometry::Mode::Single);
}

void TestPanelSettings::snapStoresEdgeAndMatchingLayout_data()
{
    QTest::addColumn<LayoutMode>("layout");
    QTest::addColumn<Qt::Edge>("edge");
    QTest::addColumn<LayoutMode>("after");
    QTest::addColumn<QString>("storedEdge");
    QTest::addColumn<int>("layoutSets");

    // A bar snapped to a side edge turns into a stack, and a stack snapped to the bottom turns
    // into a bar. Matching edges and List keep their layout. layoutSets counts layoutModeChanged
    // signals, so it is 0 whenever the layout already fits.
    QTest::newRow("bar to the left") << LayoutMode::HorizontalBar << Qt::LeftEdge << LayoutMode::VerticalStack
                                     << "left" << 1;
    QTest::newRow("bar to the top") << LayoutMode::HorizontalBar << Qt::TopEdge << LayoutMode::HorizontalBar
                                    << "top" << 0;
    QTest::newRow("stack to the bottom") << LayoutMode::VerticalStack << Qt::BottomEdge
                                         << LayoutMode::HorizontalBar << "bottom" << 1;
    QTest::newRow("stack to the right") << LayoutMode::VerticalStack << Qt::RightEdge << LayoutMode::VerticalStack
                                        << "right" << 0;
    QTest::newRow("list stays a list") << LayoutMode::List << Qt::LeftEdge << LayoutMode::List << "left" << 0;
}

void TestPanelSettings::snapStoresEdgeAndMatchingLayout()
{
    QFETCH(LayoutMode, layout);
    QFETCH(Qt::Edge, edge);
    QFETCH(LayoutMode, after);
    QFETCH(QString, storedEdge);
    QFETCH(int, layoutSets);
    PreferencesManager &preferences = PreferencesManager::shared();
    preferences.setLayoutMode(layout);
    // The spy starts after the initial layout is set, so only the changes made by applySnap are
    // counted.
    QSignalSpy layoutChanged(&preferences, &PreferencesManager::layoutModeChanged);
    PanelSettings::applySnap(preferences, edge);
    QCOMPARE(preferences.layoutMode(), after);
    QCOMPARE(layoutChanged.count(), layoutSets);
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Purrview"), QStringLiteral("Purrview"));
    QCOMPARE(store.value(QStringLiteral("snappedEdge")).toString(), storedEdge);
}

void TestPanelSettings::leavingEdgesForgetsTheLastOne()
{
    PreferencesManager &preferences = PreferencesManager::shared();
    QSignalSpy changed(&preferences, &PreferencesManager::snappedEdgeChanged);
    // With no edge stored, leaving emits nothing. After setSnappedEdge (one signal), leaving
    // clears it with a second signal, giving 2.
    PanelSettings::leaveEdges(preferences);
    QCOMPARE(changed.count(), 0);
    preferences.setSnappedEdge(SnapEdge::Top);
    PanelSettings::leaveEdges(preferences);
    QCOMPARE(changed.count(), 2);
    QVERIFY(!preferences.snappedEdge());
}

void TestPanelSettings::dragToAnEdgeAnnouncesOneLayoutChangeAndSavesThePlace()
{
    PreferencesManager &preferences = PreferencesManager::shared();
    preferences.setMultiInstanceEnabled(true);
    preferences.setLayoutMode(LayoutMode::HorizontalBar);
    holdSessions(3);
    // Three sessions in a horizontal bar give 640x256.
    const auto panelOwner = connectedPanel(QPoint(600, 300));
    FloatingPanel &panel = *panelOwner;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QCOMPARE(panel.size(), QSize(640, 256));

    QSignalSpy layoutChanged(&preferences, &PreferencesManager::layoutModeChanged);
    // Moving the panel to x 12 between press and release snaps it to the left edge. It lands at x
    // 0 with y kept at 200, turns into a 216x664 vertical stack and announces the layout change
    // only once.
    QTest::mousePress(&panel, Qt::LeftButton, {}, QPoint(50, 50));
    panel.setPosition(12, 200);
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, QPoint(50, 50));
    QTRY_VERIFY(!panel.isSnapping());
    QCOMPARE(layoutChanged.count(), 1);
    QCOMPARE(preferences.layoutMode(), LayoutMode::VerticalStack);
    QCOMPARE(preferences.snappedEdge(), std::optional(SnapEdge::Left));
    QCOMPARE(panel.geometry(), QRect(0, 200, 216, 664));
    // The position is saved after the snap settles, so it is polled.
    QTRY_COMPARE(preferences.savedWindowPosition(), std::optional(QPointF(0, 200)));
}

void TestPanelSettings::sessionCountResizesThePanel()
{
    PreferencesManager &preferences = PreferencesManager::shared();
    preferences.setMultiInstanceEnabled(true);
    preferences.setLayoutMode(LayoutMode::List);
    const auto panelOwner = connectedPanel(QPoint(100, 100));
    FloatingPanel &panel = *panelOwner;
    // With no sessions, List gives 200x240. Two sessions give 250x116 and three give 250x154, 38
    // pixels more for the extra session, while the top-left stays at 100,100.
    QCOMPARE(panel.size(), QSize(200, 240));
    holdSessions(2);
    QCOMPARE(panel.size(), QSize(250, 116));
    holdSessions(3);
    QCOMPARE(panel.size(), QSize(250, 154));
    QCOMPARE(panel.position(), QPoint(100, 100));
}

void TestPanelSettings::savedPlacementHoldsToTheSnappedEdge_data()
{
    QTest::addColumn<std::optional<SnapEdge>>("edge");
    QTest::addColumn<bool>("againstRight");
    QTest::addColumn<bool>("againstBottom");
    QTest::newRow("no edge") << std::optional<SnapEdge>() << false << false;
    QTest::newRow("top") << std::optional(SnapEdge::Top) << false << false;
    QTest::newRow("left") << std::optional(SnapEdge::Left) << false << false;
    QTest::newRow("right") << std::optional(SnapEdge::Right) << true << false;
    QTest::newRow("bottom") << std::optional(SnapEdge::Bottom) << false << true;
}

void TestPanelSettings::savedPlacementHoldsToTheSnappedEdge()
{
    QFETCH(std::optional<SnapEdge>, edge);
    QFETCH(bool, againstRight);
    QFETCH(bool, againstBottom);
    PreferencesManager &preferences = PreferencesManager::shared();
    // With nothing saved, there is no placement.
    QVERIFY(!PanelSettings::savedPlacement(preferences));
    preferences.saveWindowPosition(QPoint(1240, 300));
    preferences.setSnappedEdge(edge);
    // Only Right sets againstRight and only Bottom sets againstBottom. Top, Left and no edge leave
    // both false, and the top-left stays at the saved point.
    const auto placement = PanelSettings::savedPlacement(preferences);
    QVERIFY(placement);
    QCOMPARE(placement->topLeft, QPoint(1240, 300));
    QCOMPARE(placement->againstRight, againstRight);
    QCOMPARE(placement->againstBottom, againstBottom);
}

void TestPanelSettings::panelFollowsTheSettingsItShows_data()
{
    QTest::addColumn<SettingChange>("change");
    QTest::addColumn<QSize>("size");
    // Each change starts from the three-session horizontal bar of 640x256.
    QTest::newRow("compact mode") << SettingChange([](PreferencesManager &p) { p.setIsCompactMode(true); })
                                  << QSize(180, 56);
    QTest::newRow("window size") << SettingChange([](PreferencesManager &p) { p.setWindowSize(300); })
                                 << QSize(940, 356);
    QTest::newRow("layout") << SettingChange([](PreferencesManager &p) { p.setLayoutMode(LayoutMode::List); })
                            << QSize(250, 154);
}

// The content the panel sizes for changes behind its back: it must take its size again.
void TestPanelSettings::panelFollowsTheSettingsItShows()
{
    QFETCH(SettingChange, change);
    QFETCH(QSize, size);
    PreferencesManager &preferences = PreferencesManager::shared();
    preferences.setMultiInstanceEnabled(true);
    preferences.setLayoutMode(LayoutMode::HorizontalBar);
    holdSessions(3);
    const auto panelOwner = connectedPanel(QPoint(100, 100));
    FloatingPanel &panel = *panelOwner;
    QCOMPARE(panel.size(), QSize(640, 256));
    // The change is made after the panel exists, so the panel must react to the change signal. The
    // resize is polled.
    change(preferences);
    QTRY_COMPARE(panel.size(), size);
}

// Panels are real windows that get shown, so a GUI application is needed.
QTEST_MAIN(TestPanelSettings)
#include "TestPanelSettings.moc"
