/*
 * Drives the real QML session views (single tiles, the bar, stack and list layouts, and the
 * container that switches between them) in a QQuickView, with the shared managers fed by JSON
 * session files written under the home folder. Before each test, init clears the stored settings,
 * deletes the sessions folder and resets the shared managers; cleanup drops the view before
 * stopping monitoring and resetting the session manager. A test writes files with writeSession or
 * startSessions, loads QML through show, finds items by objectName with named, itemsNamed and
 * tileOf, and mostly waits with the QTRY macros, since file watching, layout, loading and fading
 * happen asynchronously.
 */
#include "PictureDifference.h"
#include "QuickItems.h"
#include "CatAnimation.h"
#include "CatSkins.h"
#include "GIFRenderer.h"
#include "SparsePicture.h"
#include "VideoPlayerManager.h"
#include "skins/SkinManager.h"
#include "status/MultiSessionManager.h"
#include "status/PreferencesManager.h"
#include "status/StatusManager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

// These link the QML modules into the test binary, so the imports that show prepends and the types
// used in the inline QML can be resolved.
Q_IMPORT_QML_PLUGIN(Purrview_PlatformPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_SkinUiPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_SkinsPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_StatusPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_WindowPlugin)

namespace {
// init clears this store before each test, so a layout mode, window size or skin stored by one
// test does not carry into the next.
QSettings store()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Purrview"), QStringLiteral("Purrview"));
}

// init removes this folder recursively before each test, so every test starts with no sessions
// until it writes some.
QString sessionsFolder()
{
    return QDir::homePath() + QStringLiteral("/.purrview/sessions");
}

// Rewriting the file of an existing id with another status is how the tests change a running
// session's status. With the default cwd every session shares one folder, which is why the third
// list row in layoutsShowTheirSessions is named with a number after it.
void writeSession(const QString &id, const QString &status, const QString &cwd = QStringLiteral("/src/api"))
{
    TestFiles::write(sessionsFolder() + "/" + id + ".json",
                     QStringLiteral(R"({"session_id":"%1","status":"%2","cwd":"%3","timestamp":"2025-01-31T09:30:00Z"})")
                         .arg(id, status, cwd)
                         .toUtf8());
}

// The first item of that name below `root`, or none.
QQuickItem *named(QQuickItem *root, const QString &name)
{
    const QList<QQuickItem *> found = itemsNamed(root, name);
    return found.isEmpty() ? nullptr : found.first();
}

// The player a tile's video view shows, once its first clip is on screen.
VideoPlayback *shownVideo(QQuickItem *tile)
{
    // Returns null while the tile has no player or its player has no clip set, so a QTRY on this
    // result waits until the tile has really loaded a clip.
    VideoPlayerManager *manager = tile->property("animation").value<CatAnimation *>()->videoPlayer();
    if (!manager || manager->currentVideoURL().isEmpty())
        return nullptr;
    return manager->visiblePlayer();
}

// Whether the player moves on to other frames (a resumed one may take a moment).
bool plays(VideoPlayback *player)
{
    // Only frameChanged signals that carry a non-null frame count, and more than one is needed, so
    // a player that showed its first frame and stopped is not taken as playing; it gives up after
    // 5000 ms.
    int frames = 0;
    const QMetaObject::Connection counting =
        QObject::connect(player, &VideoPlayback::frameChanged, [&frames, player] { frames += player->frame().isNull() ? 0 : 1; });
    const bool moved = QTest::qWaitFor([&frames] { return frames > 1; }, 5000);
    // Disconnecting here keeps the lambda, which holds a reference to the local counter, from
    // running after this function returns.
    QObject::disconnect(counting);
    return moved;
}

// Each layout at a size where three sessions fit, as the opening of its QML (properties may
// follow), with the name of the items that show a session.
struct ThreeSessionLayout
{
    // Used as the tag of the data rows built from this layout.
    const char *name;
    // Ends without its closing brace, so callers append more properties and then the brace.
    QByteArray opening;
    // The objectName that marks one shown session: tiles in the bar and stack, rows in the list.
    QString itemName;
};

QList<ThreeSessionLayout> threeSessionLayouts()
{
    // The bar is wide and low, the stack narrow and tall, and the list square; each is big enough
    // for three sessions in view.
    return {{"bar", "HorizontalBarLayoutView { width: 300; height: 96", QStringLiteral("instanceCatView")},
            {"stack", "VerticalStackLayoutView { width: 96; height: 300", QStringLiteral("instanceCatView")},
            {"list", "ListLayoutView { width: 300; height: 300", QStringLiteral("listRow")}};
}
} // namespace

// The session tiles, the three layouts and the window content, with the real services fed by
// session files in the test's home folder.
class TestMultiCatViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void layoutsShowTheirSessions_data();
    void layoutsShowTheirSessions();
    void layoutsMakeOnlyTheTilesNearTheView_data();
    void layoutsMakeOnlyTheTilesNearTheView();
    void newSessionShowsAtTheStart_data();
    void newSessionShowsAtTheStart();
    void statusKeepsTheTileAndSkinReplacesIt();
    void removingNeverTaps_data();
    void removingNeverTaps();
    void tileFollowsTheCurrentSkin();
    void tileMakesItsSkinPopoverOnlyWhileOpen();
    void tileNameLaidIntoItsCatIsTheOneDrawnOverIt();
    void tileOutOfViewPauses();
    void videoTileOutOfViewLetsItsPlayerGo();
    void tilesOutOfViewFromTheStartLoadNothing();
    void newTileShowsFromItsCatsFirstPicture_data();
    void newTileShowsFromItsCatsFirstPicture();
    void newLayoutTakesOverOnceEveryCatIsDrawn_data();
    void newLayoutTakesOverOnceEveryCatIsDrawn();
    void layoutButtonSetsTheLayoutOnceAndFadesOnlyOnChange();
    void fallingBackToOneCatContinuesWithTheRemainingSession();
    void contentNeverLargerThanTheWindow_data();
    void contentNeverLargerThanTheWindow();

    void pictures();

private:
    QQuickItem *show(const QByteArray &qml);
    void startSessions(const QStringList &ids);
    QQuickItem *tileOf(const QString &sessionId) const;

    // Written once in initTestCase with the default skin id, so it is the skin in use when nothing
    // else has been selected.
    QUuid m_defaultCat;
    QUuid m_otherCat;
    QUuid m_videoCat;
    // A skin whose files hold no picture at all.
    QUuid m_brokenCat;
    // Owned here; show replaces it, destroying the previous scene, and cleanup resets it before
    // the managers are touched.
    std::unique_ptr<QQuickView> m_view;
};

void TestMultiCatViews::initTestCase()
{
    // On the offscreen platform the software scene graph renderer is used, which the window grabs
    // in the pixel checks rely on.
    if (QGuiApplication::platformName() == QStringLiteral("offscreen"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // Starts from a fresh set of skins, so the four written here are the ones the skin pickers and
    // managers see.
    CatSkins::reset();
    m_defaultCat = CatSkins::write(QStringLiteral("Default Cat"), QStringLiteral("bundled"), QStringLiteral("gif"),
                                   Skin::defaultSkinId);
    m_otherCat = CatSkins::write(QStringLiteral("Other Cat"), QStringLiteral("bundled"), QStringLiteral("gif"));
    m_videoCat = CatSkins::write(QStringLiteral("Video Cat"), QStringLiteral("bundled"), QStringLiteral("mp4"));
    m_brokenCat = CatSkins::write(QStringLiteral("Broken Cat"), QStringLiteral("bundled"), QStringLiteral("gif"));
    // Overwrites each status picture of the broken skin with a file that begins like a GIF and
    // holds only text, so the files exist yet give no picture.
    for (const char *state : {"idle", "working", "needs_input", "completed"})
        TestFiles::write(QStringLiteral("%1/Skins/%2/%3.gif")
                             .arg(CatSkins::resourcesDirectory(), SkinFolder::idText(m_brokenCat), QLatin1String(state)),
                         "GIF89a, and nothing more");
}

void TestMultiCatViews::init()
{
    QSettings settings = store();
    settings.clear();
    // Removes the sessions of the previous test before the managers are reset below, so the new
    // managers find none.
    QDir(sessionsFolder()).removeRecursively();
    PreferencesManager::resetShared();
    SkinManager::resetShared();
    StatusManager::resetShared();
    MultiSessionManager::resetShared();
    // Multi-instance mode is on in every test, so two or more sessions show as a multi-cat view
    // rather than a single cat.
    MultiSessionManager::shared().setMultiInstanceEnabled(true);
}

void TestMultiCatViews::cleanup()
{
    // The view goes first, so no QML binding still reads the shared managers while they stop and
    // reset.
    m_view.reset();
    StatusManager::shared().stopMonitoring();
    MultiSessionManager::resetShared();
}

QQuickItem *TestMultiCatViews::show(const QByteArray &qml)
{
    m_view = std::make_unique<QQuickView>();
    // The dark background is what the window grabs of pictures and
    // tileNameLaidIntoItsCatIsTheOneDrawnOverIt see behind the items.
    m_view->setColor(Qt::darkGray);
    // Prepends the three imports every inline QML here needs and returns the root item, or null if
    // loading failed.
    return showQml(*m_view, "import QtQuick\nimport Purrview.Status\nimport Purrview.Window\n" + qml);
}

// Writes the sessions' files, oldest first, and waits until the manager holds them all.
void TestMultiCatViews::startSessions(const QStringList &ids)
{
    // The folder must exist before monitoring starts, even when no session is written.
    QDir().mkpath(sessionsFolder());
    MultiSessionManager &manager = MultiSessionManager::shared();
    manager.startMonitoring();
    for (const QString &id : ids) {
        writeSession(id, QStringLiteral("idle"));
        // Waiting for each id before writing the next keeps the write order, so the last id given
        // is the newest session.
        QTRY_VERIFY(manager.instances().contains(id));
    }
}

// Returns null when no tile of that session is made, as happens for tiles far out of view in the
// scrolling layouts.
QQuickItem *TestMultiCatViews::tileOf(const QString &sessionId) const
{
    for (QQuickItem *tile : itemsNamed(m_view->rootObject(), QStringLiteral("instanceCatView"))) {
        if (tile->property("sessionId").toString() == sessionId)
            return tile;
    }
    return nullptr;
}

void TestMultiCatViews::layoutsShowTheirSessions_data()
{
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<QString>("itemName");
    QTest::addColumn<int>("count");
    // Nine rows: each of the three layouts with 0, 1 and 3 sessions, tagged as in "bar, 3".
    for (const ThreeSessionLayout &layout : threeSessionLayouts()) {
        for (int count : {0, 1, 3})
            QTest::addRow("%s, %d", layout.name, count) << layout.opening << layout.itemName << count;
    }
}

void TestMultiCatViews::layoutsShowTheirSessions()
{
    QFETCH(QByteArray, layout);
    QFETCH(QString, itemName);
    QFETCH(int, count);
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids.append(QStringLiteral("s%1").arg(i));
    startSessions(ids);
    // Completes the layout's opening with the instances binding and its closing brace.
    QQuickItem *root = show(layout + "; instances: MultiSessionManager.orderedInstances }");
    QVERIFY(root);

    // The empty state shows only with no session, and the scroller only with at least one.
    QCOMPARE(named(root, QStringLiteral("emptyState"))->isVisible(), count == 0);
    QCOMPARE(named(root, QStringLiteral("scroller"))->isVisible(), count > 0);
    const QList<QQuickItem *> items = itemsNamed(root, itemName);
    // With three sessions s2 was written last and so is the newest; tiles are checked by session
    // id, list rows by the display name they show.
    QCOMPARE(items.size(), count);
    // Newest first.
    if (count == 3)
        QCOMPARE(items.first()->property(itemName == "listRow" ? "displayName" : "sessionId").toString(),
                 itemName == "listRow" ? QStringLiteral("api (3)") : QStringLiteral("s2"));
}

void TestMultiCatViews::layoutsMakeOnlyTheTilesNearTheView_data()
{
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<QString>("itemName");
    QTest::addColumn<QByteArray>("property");
    // The property is the scroll offset along the layout's axis: contentX for the sideways bar,
    // contentY for the stack and the list.
    QTest::newRow("bar") << QByteArray("HorizontalBarLayoutView") << "instanceCatView" << QByteArray("contentX");
    QTest::newRow("stack") << QByteArray("VerticalStackLayoutView") << "instanceCatView" << QByteArray("contentY");
    QTest::newRow("list") << QByteArray("ListLayoutView") << "listRow" << QByteArray("contentY");
}

// Many sessions, as after weeks of use: only the few tiles in view (and a small margin) exist,
// and scrolling makes the others as they come into view.
void TestMultiCatViews::layoutsMakeOnlyTheTilesNearTheView()
{
    QFETCH(QByteArray, layout);
    QFETCH(QString, itemName);
    QFETCH(QByteArray, property);
    // 300 is far more than fit in a 216 by 216 view, so an unlimited layout would make all of
    // them.
    constexpr int count = 300;
    QDir().mkpath(sessionsFolder());
    for (int i = 0; i < count; ++i)
        writeSession(QStringLiteral("s%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("idle"));
    MultiSessionManager::shared().startMonitoring();
    QTRY_COMPARE(MultiSessionManager::shared().instanceCount(), count);
    QQuickItem *root = show(layout + " { width: 216; height: 216; instances: MultiSessionManager.orderedInstances }");
    QVERIFY(root);

    auto made = [&] { return itemsNamed(root, itemName); };
    auto shows = [&](const QString &id) {
        const QList<QQuickItem *> items = made();
        return std::any_of(items.begin(), items.end(), [&](QQuickItem *item) { return item->property("sessionId").toString() == id; });
    };
    // Under 20 items at the start, and again at the end, shows that the tiles are made as they
    // come near the view and not for every session.
    QVERIFY2(made().size() < 20, qPrintable(QString::number(made().size())));
    auto *scroller = named(root, QStringLiteral("scroller"));
    const bool sideways = property == "contentX";
    const QString first = MultiSessionManager::shared().orderedInstances().first().sessionId;
    QVERIFY(shows(first));
    // The largest offset that still fills the view: the content extent minus the view's own
    // extent.
    const qreal end = sideways ? scroller->property("contentWidth").toReal() - scroller->width()
                               : scroller->property("contentHeight").toReal() - scroller->height();
    scroller->setProperty(property, end);
    const QString last = MultiSessionManager::shared().orderedInstances().last().sessionId;
    QTRY_VERIFY(shows(last));
    // The first tile is gone once scrolled to the far end, so tiles leaving the view are destroyed
    // again.
    QVERIFY(!shows(first));
    QVERIFY2(made().size() < 20, qPrintable(QString::number(made().size())));
}

void TestMultiCatViews::newSessionShowsAtTheStart_data()
{
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<QString>("itemName");
    // One row per layout, tagged bar, stack and list.
    for (const ThreeSessionLayout &layout : threeSessionLayouts())
        QTest::newRow(layout.name) << layout.opening << layout.itemName;
}

// A session that starts while the layout shows its start comes in first, in view, where its tile
// belongs (8 from the corner), and pushes the others along.
void TestMultiCatViews::newSessionShowsAtTheStart()
{
    QFETCH(QByteArray, layout);
    QFETCH(QString, itemName);
    startSessions({"a", "b"});
    QQuickItem *root = show(layout + "; instances: MultiSessionManager.orderedInstances }");
    QVERIFY(root);
    // Written only after the view is shown, so the session arrives while the layout shows its
    // start.
    writeSession("c", "idle");
    auto newest = [&]() -> QQuickItem * {
        for (QQuickItem *item : itemsNamed(root, itemName)) {
            if (item->property("sessionId").toString() == QStringLiteral("c"))
                return item;
        }
        return nullptr;
    };
    QTRY_VERIFY(newest());
    // The new item takes the first place, 8 from the root's top-left corner in both directions.
    QTRY_COMPARE(newest()->mapToItem(root, QPointF(0, 0)), QPointF(8, 8));
    // Three items, not two, so the new session was added in front of the others and replaced none.
    QCOMPARE(itemsNamed(root, itemName).size(), 3);
}

void TestMultiCatViews::statusKeepsTheTileAndSkinReplacesIt()
{
    startSessions({"a", "b"});
    // The skin change action does nothing here, since the test changes the skin through the
    // manager directly.
    QVERIFY(show("HorizontalBarLayoutView { width: 440; height: 216; "
                 "instances: MultiSessionManager.orderedInstances; skinChangeAction: (id, skin) => {} }"));
    // A QPointer turns null when the tile is destroyed, which the later skin check relies on.
    QPointer<QQuickItem> tile = tileOf("a");
    QVERIFY(tile);

    writeSession("a", "working");
    QTRY_COMPARE(tile->property("status").value<ClaudeStatus>(), ClaudeStatus::Working);
    // A status change keeps the very same tile object and only switches its picture to the working
    // one.
    QCOMPARE(tileOf("a"), tile.data());
    auto *animation = tile->property("animation").value<CatAnimation *>();
    QVERIFY(animation->gifRenderer()->currentURL().toString().endsWith("working.gif"));

    MultiSessionManager::shared().setSkin("a", m_otherCat);
    // A skin change makes a new tile for the session, and the QTRY after it waits until the old
    // tile is destroyed.
    QTRY_VERIFY(tileOf("a") && tileOf("a") != tile.data());
    QTRY_VERIFY(!tile);
    animation = tileOf("a")->property("animation").value<CatAnimation *>();
    // The new tile's picture comes from the other skin's folder.
    QTRY_VERIFY(animation->gifRenderer()->currentURL().toString().contains(SkinFolder::idText(m_otherCat)));
}

void TestMultiCatViews::removingNeverTaps_data()
{
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<QString>("buttonName");
    // The tile's remove button and the row's close button, in the two layouts that show them.
    QTest::newRow("tile") << QByteArray("HorizontalBarLayoutView") << "removeButton";
    QTest::newRow("row") << QByteArray("ListLayoutView") << "closeButton";
}

void TestMultiCatViews::removingNeverTaps()
{
    QFETCH(QByteArray, layout);
    QFETCH(QString, buttonName);
    startSessions({"a"});
    // The log records each action in the order they are called, so one string shows both what ran
    // and in which order.
    QQuickItem *root = show(layout + " { property string log; width: 300; height: 216;"
                                     " instances: MultiSessionManager.orderedInstances;"
                                     " tapAction: id => log += 'tap ' + id + ';';"
                                     " closeAction: id => log += 'close ' + id + ';' }");
    QVERIFY(root);
    const QList<QQuickItem *> buttons = itemsNamed(root, buttonName);
    QCOMPARE(buttons.size(), 1);
    QQuickItem *button = buttons.first();

    // Hidden, the button takes no click.
    QTest::mouseMove(m_view.get(), QPoint(295, 210));
    QTRY_VERIFY(!(button->isVisible() && button->isEnabled()));
    // The button's centre, taken now while hidden, is clicked again once it has been revealed.
    const QPoint place = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    QQuickItem *session = named(root, buttonName == "removeButton" ? "instanceCatView" : "listRow");
    // A click 20 in from the session's left edge, at half its height, reaches only the tap action.
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, session->mapToScene({20, session->height() / 2}).toPoint());
    QTRY_COMPARE(root->property("log").toString(), QStringLiteral("tap a;"));

    // Hovering the button reveals it and makes it take clicks.
    hover(m_view.get(), centreOf(button));
    QTRY_VERIFY(button->isVisible() && button->isEnabled());
    // The cross stands out from its disc: white on a black disc over the tile's cat; cut out of a
    // pale disc on the row, showing the row through it.
    auto grey = [&](qreal y) {
        // Samples the grey of the window grab on the button's vertical middle line, at a fraction
        // y of its height.
        const QPointF point = button->mapToScene({button->width() / 2, button->height() * y});
        return qGray(m_view->grabWindow().pixel(point.toPoint()));
    };
    // Centre minus a point 20% down: on the tile the cross must be more than 60 lighter than the
    // disc, on the row more than 40 darker.
    auto crossOverDisc = [&] { return grey(0.5) - grey(0.2); };
    if (buttonName == QStringLiteral("removeButton"))
        QTRY_VERIFY2(crossOverDisc() > 60, qPrintable(QString::number(crossOverDisc())));
    else
        QTRY_VERIFY2(crossOverDisc() < -40, qPrintable(QString::number(crossOverDisc())));
    // Clicking the revealed button adds only a close to the log, with no second tap.
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, place);
    QTRY_COMPARE(root->property("log").toString(), QStringLiteral("tap a;close a;"));
}

void TestMultiCatViews::tileMakesItsSkinPopoverOnlyWhileOpen()
{
    startSessions({"a"});
    QQuickItem *root = show("HorizontalBarLayoutView { property string log; width: 300; height: 216;"
                            " instances: MultiSessionManager.orderedInstances;"
                            " skinChangeAction: (id, skinId) => log += id + ' ' + skinId + ';' }");
    QVERIFY(root);
    // Looks for the popover among all the application's windows, since it opens as a window of its
    // own.
    auto popover = [] {
        const QWindowList windows = QGuiApplication::allWindows();
        auto found = std::find_if(windows.begin(), windows.end(), [](QWindow *window) {
            return window->objectName() == QStringLiteral("skinPopover");
        });
        return found == windows.end() ? nullptr : *found;
    };
    // No popover exists before the button is clicked, so the tile makes it only when opened.
    QVERIFY(!popover());

    QQuickItem *button = named(root, QStringLiteral("skinButton"));
    hover(m_view.get(), centreOf(button));
    // The skin button takes clicks only while the tile is hovered.
    QTRY_VERIFY(button->isEnabled());
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centreOf(button));
    QTRY_VERIFY(popover() && popover()->isVisible());
    auto *window = qobject_cast<QQuickWindow *>(popover());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QQuickItem *otherRow = nullptr;
    for (QQuickItem *row : itemsNamed(window->contentItem(), QStringLiteral("skinRow"))) {
        // Picks the row whose name label reads the other skin, without relying on the order of the
        // rows.
        if (named(row, QStringLiteral("skinName"))->property("text").toString() == QStringLiteral("Other Cat"))
            otherRow = row;
    }
    QVERIFY(otherRow);
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(otherRow));
    // The chosen skin reaches the action as the session id followed by the skin's id text.
    QTRY_COMPARE(root->property("log").toString(), QStringLiteral("a %1;").arg(SkinFolder::idText(m_otherCat)));
    // After a choice the popover window is gone, not just hidden.
    QTRY_VERIFY(!popover());
}

void TestMultiCatViews::tileFollowsTheCurrentSkin()
{
    // A random id that no written skin has, so the second tile is given a selected skin that does
    // not exist.
    const QString deleted = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QQuickItem *root = show("Row { InstanceCatView { objectName: 'own'; size: 80 }"
                            " InstanceCatView { objectName: 'gone'; size: 80; selectedSkinId: '" + deleted.toUtf8() + "' } }");
    QVERIFY(root);
    for (const char *name : {"own", "gone"}) {
        auto *tile = named(root, QString::fromLatin1(name));
        auto *gif = tile->property("animation").value<CatAnimation *>()->gifRenderer();
        // Both tiles begin on the default skin, the one in use when the test starts.
        QVERIFY(gif->currentURL().toString().contains(SkinFolder::idText(m_defaultCat)));
        SkinManager::shared().selectSkin(m_otherCat);
        // Checked at once, without waiting: the tile takes the skin manager's idle picture as soon
        // as the skin changes.
        QCOMPARE(gif->currentURL().toString(), SkinManager::shared().videoURL(ClaudeStatus::Idle).toString());
        QVERIFY(gif->currentURL().toString().contains(SkinFolder::idText(m_otherCat)));
        // Restoring the default skin lets the next tile in the loop begin from it too.
        SkinManager::shared().selectSkin(m_defaultCat);
    }
}

// A tile's name goes with its cat's pictures as a picture of its own: laid into them, it gives the
// pixels the scene draws.
void TestMultiCatViews::tileNameLaidIntoItsCatIsTheOneDrawnOverIt()
{
    // A cat without pictures: the tile shows still, its name over its outline.
    SkinManager::shared().selectSkin(m_brokenCat);
    QQuickItem *cell = show("SessionTileCell { sessionId: \"a\"; status: ClaudeStatus.Idle; skinIdText: \"\"; "
                            "displayName: \"purrview-app\"; cwd: \"/home/me/purrview-app\"; tileSize: 120 }");
    // With the broken skin in use, the tile can only show still, with no decoded picture.
    QVERIFY(cell);
    QQuickItem *tile = named(cell, QStringLiteral("instanceCatView"));
    // Waits up to 5000 ms for the tile to report its picture as shown, then for its drawnOver
    // image to be made.
    QTRY_VERIFY_WITH_TIMEOUT(tile->property("pictureShown").toBool(), 5000);
    QTRY_VERIFY(!tile->property("drawnOver").value<QImage>().isNull());
    const QImage drawnOver = tile->property("drawnOver").value<QImage>();
    // The drawn-over picture covers exactly the tile's 120 by 120 square.
    QCOMPARE(drawnOver.size(), QSize(120, 120));
    // Both grabs cover the tile's square at the window's top-left and are converted to the same
    // premultiplied format, so they can be compared pixel by pixel.
    const QImage withName = m_view->grabWindow().copy(0, 0, 120, 120).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Hiding the caption's parent leaves the cat without its name, so this grab must differ from
    // the one with the name.
    named(cell, QStringLiteral("caption"))->parentItem()->setOpacity(0);
    QImage laidIn = m_view->grabWindow().copy(0, 0, 120, 120).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY(laidIn != withName);
    // Drawing the tile's own picture of its name onto the nameless grab must reproduce the grab
    // with the name.
    SparsePicture(drawnOver).drawOn(laidIn);
    // The scene blends the name's halo at its opacity straight onto the cat: within a rounding.
    QVERIFY(largestDifference(laidIn, withName) <= 1);
}

void TestMultiCatViews::tileOutOfViewPauses()
{
    startSessions({"a", "b", "c"});
    // Tiles of 80 in a bar 110 wide: only the newest is in view.
    QQuickItem *root = show("HorizontalBarLayoutView { width: 110; height: 96; "
                            "instances: MultiSessionManager.orderedInstances }");
    QVERIFY(root);
    // A tile far enough out of view is not even made.
    auto playing = [this](const char *id) {
        // A tile far out of view is not made at all, and then counts as not playing.
        QQuickItem *tile = tileOf(QString::fromLatin1(id));
        return tile && tile->property("animation").value<CatAnimation *>()->gifRenderer()->isPlaying();
    };
    QTRY_VERIFY(playing("c"));
    QVERIFY(!playing("a"));
    // Session a is either not made or made but marked as out of view.
    QVERIFY(!tileOf("a") || !tileOf("a")->property("inView").toBool());

    auto *scroller = named(root, QStringLiteral("scroller"));
    // Scrolling to the far end brings the oldest session, a, into view and puts c out of it.
    scroller->setProperty("contentX", scroller->property("contentWidth").toReal() - scroller->width());
    QTRY_VERIFY(playing("a"));
    QVERIFY(!playing("c"));
}

void TestMultiCatViews::videoTileOutOfViewLetsItsPlayerGo()
{
    // The video skin makes the tiles play clips through video players instead of GIF pictures.
    SkinManager::shared().selectSkin(m_videoCat);
    startSessions({"a", "b", "c"});
    // Tiles of 80 in a bar 110 wide: only the newest is in view.
    QQuickItem *root = show("HorizontalBarLayoutView { width: 110; height: 96; "
                            "instances: MultiSessionManager.orderedInstances }");
    QVERIFY(root);
    auto video = [this](const char *id) { return shownVideo(tileOf(QString::fromLatin1(id))); };
    // A tile far enough out of view is not even made.
    auto hasPlayer = [this](const char *id) {
        QQuickItem *tile = tileOf(QString::fromLatin1(id));
        // True only while the tile exists and its animation holds a video player.
        return tile && tile->property("animation").value<CatAnimation *>()->videoPlayer() != nullptr;
    };
    QTRY_VERIFY(video("c"));
    // The newest tile, the only one in view, has a clip on screen and its player moves through
    // frames.
    QVERIFY(plays(video("c")));
    // A tile that was never in view has loaded nothing.
    QVERIFY(!hasPlayer("a"));

    auto *scroller = named(root, QStringLiteral("scroller"));
    // Scrolling to the far end brings a into view and takes c out of it.
    scroller->setProperty("contentX", scroller->property("contentWidth").toReal() - scroller->width());
    QTRY_VERIFY(video("a"));
    QVERIFY(plays(video("a")));
    // Once out of view, c has let its player go.
    QVERIFY(!hasPlayer("c"));

    // A hidden tile whose status changes loads nothing, and plays the new clip once it is back.
    writeSession("c", "working");
    // The manager takes the new status first; the tile, if it still exists, follows below.
    QTRY_COMPARE(MultiSessionManager::shared().instances().value("c").status, ClaudeStatus::Working);
    if (QQuickItem *hidden = tileOf("c"))
        QTRY_COMPARE(hidden->property("status").value<ClaudeStatus>(), ClaudeStatus::Working);
    // Even with its status changed, the hidden tile loads no player.
    QVERIFY(!hasPlayer("c"));

    scroller->setProperty("contentX", 0);
    QTRY_VERIFY(video("c"));
    // Back in view, the tile plays the clip of its new status and not the one it had before it was
    // hidden.
    QVERIFY(video("c")->source().toString().endsWith("working.mp4"));
    QVERIFY(plays(video("c")));
    // Now a is the one out of view, and it has let its player go.
    QVERIFY(!hasPlayer("a"));
}

void TestMultiCatViews::tilesOutOfViewFromTheStartLoadNothing()
{
    SkinManager::shared().selectSkin(m_videoCat);
    startSessions({"a", "b", "c", "d"});
    // The view and component are built by hand so that the root exists, and its tiles can be
    // checked, before the view is given a size.
    m_view = std::make_unique<QQuickView>();
    m_view->engine()->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(m_view->engine());
    component.setData("import Purrview.Window\nMultiCatContainerView {}", QUrl());
    auto *root = qobject_cast<QQuickItem *>(component.create());
    QVERIFY(root);
    const QList<QQuickItem *> tiles = itemsNamed(root, QStringLiteral("instanceCatView"));
    // Right after creation all four tiles exist, because the content starts at its own width,
    // before any window width limits it.
    QCOMPARE(tiles.size(), 4);
    // Every player a tile makes (or lets go) from here on.
    std::vector<std::unique_ptr<QSignalSpy>> players;
    for (QQuickItem *tile : tiles) {
        auto *animation = tile->property("animation").value<CatAnimation *>();
        QVERIFY(!animation->videoPlayer());
        // One spy per tile, in the same order as the tiles, counting each time its animation gains
        // or loses a player.
        players.push_back(std::make_unique<QSignalSpy>(animation, &CatAnimation::videoPlayerChanged));
    }
    // Four tiles of 200 in a window capped to two and a bit from the start, as on a small screen:
    // the content is made at its own width and only then fitted to the window.
    m_view->resize(432, int(root->implicitHeight()));
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    // Hands the component and its already created root to the view, which then shows it at the
    // capped width.
    m_view->setContent(QUrl(), &component, root);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));

    for (int index = 0; index < tiles.size(); ++index) {
        // A tile in view made exactly one player; a tile out of view made none, not even one it
        // let go again.
        if (tiles.at(index)->property("inView").toBool()) {
            QTRY_VERIFY(shownVideo(tiles.at(index)));
            QCOMPARE(players.at(index)->count(), 1);
        } else {
            QCOMPARE(players.at(index)->count(), 0);
        }
    }
    // Of the four tiles exactly one lies out of view at this width.
    QCOMPARE(std::count_if(tiles.begin(), tiles.end(), [](QQuickItem *tile) { return !tile->property("inView").toBool(); }),
             1);
}

void TestMultiCatViews::newTileShowsFromItsCatsFirstPicture_data()
{
    QTest::addColumn<bool>("readable");
    // The readable row uses the default skin, the unreadable one the broken skin.
    QTest::newRow("readable") << true;
    QTest::newRow("unreadable") << false;
}

// Shown at once, a tile would be an empty square until its clip is decoded; one whose clip gives
// no picture still shows after a while, with its controls.
void TestMultiCatViews::newTileShowsFromItsCatsFirstPicture()
{
    QFETCH(bool, readable);
    SkinManager::shared().selectSkin(readable ? m_defaultCat : m_brokenCat);
    QElapsedTimer clock;
    clock.start();
    // The close action is set so that the tile also shows its controls.
    QQuickItem *tile = show("InstanceCatView { size: 80; closeAction: () => {} }");
    QVERIFY(tile);
    QQuickItem *cat = named(tile, QStringLiteral("catAnimation"));
    std::optional<bool> pictureWhenShown;
    qint64 shownAfter = -1;
    // Records, the first time the tile's opacity rises above zero, whether its cat already had a
    // picture and how long that took since the clock started.
    const auto note = [&] {
        if (tile->opacity() > 0 && !pictureWhenShown) {
            pictureWhenShown = cat->property("hasPicture").toBool();
            shownAfter = clock.elapsed();
        }
    };
    connect(tile, &QQuickItem::opacityChanged, this, note);
    // Also called once directly, in case the tile is already visible before any opacity change
    // arrives.
    note();
    QTRY_VERIFY_WITH_TIMEOUT(pictureWhenShown.has_value(), 10000);
    // A readable skin shows the tile only with its picture; a broken one shows it without a
    // picture.
    QCOMPARE(*pictureWhenShown, readable);
    if (!readable)
        QVERIFY2(shownAfter >= tile->property("pictureWaitMs").toInt(), qPrintable(QString::number(shownAfter)));
}

void TestMultiCatViews::newLayoutTakesOverOnceEveryCatIsDrawn_data()
{
    QTest::addColumn<bool>("readable");
    // The readable row uses the default skin, the unreadable one the broken skin.
    QTest::newRow("readable") << true;
    QTest::newRow("unreadable") << false;
}

// From the list to the bar: the list stays until every cat of the bar is drawn, so that no frame
// shows a tile as an empty square; cats that give no picture hold the list only a while.
void TestMultiCatViews::newLayoutTakesOverOnceEveryCatIsDrawn()
{
    QFETCH(bool, readable);
    SkinManager::shared().selectSkin(readable ? m_defaultCat : m_brokenCat);
    // The layout starts as the list, stored before the view is made.
    PreferencesManager::shared().setLayoutMode(LayoutMode::List);
    startSessions({"a", "b", "c"});
    QQuickItem *root = show("MultiCatContainerView {}");
    QVERIFY(root);
    QQuickItem *view = nullptr;
    // Waits until the container has made its multi-cat view.
    QTRY_VERIFY((view = named(root, QStringLiteral("multiCat"))));
    QCOMPARE(view->property("layoutName").toString(), QStringLiteral("list"));

    // The first frame that shows the bar: what its tiles show.
    QStringList undrawn;
    qint64 tookOverAfter = -1;
    QElapsedTimer clock;
    // Runs each frame after animations advance; it acts only on the first frame whose layout is
    // the bar, and returns early on every later frame.
    connect(m_view.get(), &QQuickWindow::afterAnimating, this, [&] {
        if (tookOverAfter >= 0 || view->property("layoutName").toString() != QStringLiteral("horizontalBar"))
            return;
        tookOverAfter = clock.elapsed();
        for (QQuickItem *tile : itemsNamed(view, QStringLiteral("instanceCatView"))) {
            // A tile in view counts as undrawn unless its cat has a picture and the tile is fully
            // opaque.
            if (tile->property("inView").toBool()
                && !(named(tile, QStringLiteral("catAnimation"))->property("hasPicture").toBool() && tile->opacity() == 1))
                undrawn << tile->property("sessionId").toString();
        }
    });
    // The clock starts just before the switch, so the time recorded measures how long the list
    // held on.
    clock.start();
    PreferencesManager::shared().setLayoutMode(LayoutMode::HorizontalBar);
    QTRY_VERIFY_WITH_TIMEOUT(tookOverAfter >= 0, 10000);
    if (readable) {
        // With readable pictures, no tile in view of the bar is undrawn on its first frame.
        QCOMPARE(undrawn, QStringList());
    } else {
        QCOMPARE(undrawn.size(), 3);
        // With broken pictures, all three tiles are undrawn when the bar takes over, and that
        // happens only after at least 1500 ms.
        QVERIFY2(tookOverAfter >= 1500, qPrintable(QString::number(tookOverAfter)));
    }
}

void TestMultiCatViews::layoutButtonSetsTheLayoutOnceAndFadesOnlyOnChange()
{
    startSessions({"a", "b"});
    QQuickItem *root = show("MultiCatContainerView {}");
    QVERIFY(root);
    QQuickItem *view = nullptr;
    QTRY_VERIFY((view = named(root, QStringLiteral("multiCat"))));
    // Hovering the view enables its toolbar strip.
    hover(m_view.get(), centreOf(view));
    auto *strip = named(root, QStringLiteral("toolbarStrip"));
    QTRY_VERIFY(strip->isEnabled());
    // Counts each time the layout mode is set through the preferences.
    QSignalSpy sets(&PreferencesManager::shared(), &PreferencesManager::layoutModeChanged);

    auto *selected = named(root, QStringLiteral("layoutButton-horizontalBar"));
    // The bar is the layout in use, so its button is fully opaque.
    QTRY_COMPARE(selected->opacity(), 1.0);
    // Clicking the layout already in use still sets the mode once.
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, selected->mapToScene({13, 11}).toPoint());
    QTRY_COMPARE(sets.count(), 1);
    QTest::qWait(30);
    // After 30 ms the opacity is still 1: without a change of layout there is no fade.
    QCOMPARE(view->property("layoutOpacity").toReal(), 1.0);

    auto *list = named(root, QStringLiteral("layoutButton-list"));
    // Clicking the list button sets the mode at once, as the next check shows without waiting.
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, list->mapToScene({13, 11}).toPoint());
    QCOMPARE(sets.count(), 2);
    QCOMPARE(PreferencesManager::shared().layoutMode(), LayoutMode::List);
    // A real change fades the layout out and back in to full opacity.
    QTRY_VERIFY(view->property("layoutOpacity").toReal() < 1.0);
    QTRY_COMPARE(view->property("layoutOpacity").toReal(), 1.0);
    // An item named list-list exists once the list is in use.
    QVERIFY(named(root, QStringLiteral("list-list")));
}

void TestMultiCatViews::fallingBackToOneCatContinuesWithTheRemainingSession()
{
    startSessions({"a", "b"});
    QVERIFY(show("MultiCatContainerView {}"));
    QTRY_VERIFY(named(m_view->rootObject(), QStringLiteral("multiCat")));
    MultiSessionManager &manager = MultiSessionManager::shared();
    // Session a gets its own skin and status, so the test can see both carried over to the single
    // cat.
    manager.setSkin("a", m_otherCat);
    writeSession("a", "needs_input");
    QTRY_COMPARE(manager.instances().value("a").status, ClaudeStatus::NeedsInput);

    // Removing b leaves a as the only session, so the app falls back to one cat.
    manager.removeSession("b");
    QTRY_VERIFY(manager.isSingleSessionMode());
    // The single cat takes a's skin and then its status.
    QCOMPARE(SkinManager::shared().currentSkin().id, m_otherCat);
    QTRY_COMPARE(StatusManager::shared().currentStatus(), ClaudeStatus::NeedsInput);
    // The multi-cat view is then removed from the container.
    QTRY_VERIFY(!named(m_view->rootObject(), QStringLiteral("multiCat")));
}

void TestMultiCatViews::contentNeverLargerThanTheWindow_data()
{
    QTest::addColumn<LayoutMode>("layout");
    QTest::addColumn<QSize>("content");
    QTest::addColumn<QSize>("window");
    // The window capped to a screen of 400: the stack scrolls and the toolbar stays inside.
    QTest::newRow("stack in a window too low") << LayoutMode::VerticalStack << QSize(216, 664) << QSize(216, 400);
    // Three tiles of 200 in a window two tiles wide: the bar scrolls sideways.
    QTest::newRow("bar in a window too narrow") << LayoutMode::HorizontalBar << QSize(640, 256) << QSize(432, 256);
}

void TestMultiCatViews::contentNeverLargerThanTheWindow()
{
    QFETCH(LayoutMode, layout);
    QFETCH(QSize, content);
    QFETCH(QSize, window);
    // The layout is set before the sessions start and the view is made.
    PreferencesManager::shared().setLayoutMode(layout);
    startSessions({"a", "b", "c"});
    QQuickItem *root = show("MultiCatContainerView {}");
    QVERIFY(root);
    // Before the view is resized the root takes the content's own size.
    QTRY_COMPARE(root->size(), QSizeF(content));
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    // From now on the root follows the window, which is smaller than the content.
    m_view->resize(window);
    auto *scroller = named(root, QStringLiteral("scroller"));
    // The scroller fills the window's width and its height less 40; for the stack, 216 by 360.
    QTRY_COMPARE(scroller->size(), QSizeF(window.width(), window.height() - 40));
    QVERIFY(scroller->property("contentWidth").toReal() > scroller->width()
            || scroller->property("contentHeight").toReal() > scroller->height());
    auto *strip = named(root, QStringLiteral("toolbarStrip"));
    // The strip's far corner sits at the window's right edge and 6 above its bottom: for the
    // stack, at 216 by 394.
    QCOMPARE(strip->mapToItem(root, QPointF(strip->width(), strip->height())), QPointF(window.width(), window.height() - 6));
}

// Renders each layout with 1, 3 and 6 sessions at each size step into PURRVIEW_PICTURES, when set.
void TestMultiCatViews::pictures()
{
    // Renders only when the variable names a folder; otherwise the test is skipped.
    const QString folder = qEnvironmentVariable("PURRVIEW_PICTURES");
    if (folder.isEmpty())
        QSKIP("Set PURRVIEW_PICTURES to a folder to render the layouts");
    QDir().mkpath(folder);
    const QStringList ids = {"a", "b", "c", "d", "e", "f"};
    startSessions(ids.mid(0, 1));
    // Session a works in a long folder, so the pictures also show how a long name fits.
    writeSession("a", "working", "/home/me/projects/a-very-long-project-name");
    for (int count : {1, 3, 6}) {
        for (int i = 1; i < count; ++i)
            writeSession(ids.at(i), QStringList{"idle", "working", "needs_input", "completed"}.at(i % 4));
        QTRY_COMPARE(MultiSessionManager::shared().instanceCount(), count);
        for (LayoutMode mode : {LayoutMode::HorizontalBar, LayoutMode::VerticalStack, LayoutMode::List}) {
            for (double size : {150.0, 200.0, 300.0, 400.0}) {
                PreferencesManager::shared().setLayoutMode(mode);
                // Mode and size are set before each show, so each new view opens with them.
                PreferencesManager::shared().setWindowSize(size);
                QQuickItem *root = show("MultiCatContainerView {}");
                QVERIFY(root);
                if (auto *view = named(root, QStringLiteral("multiCat")))
                    view->setProperty("isHovering", true);
                // Gives the pictures 500 ms to load and animations to settle before the grab.
                QTest::qWait(500);
                // Each picture is saved as mode-count-size.png in the chosen folder.
                m_view->grabWindow().save(QStringLiteral("%1/%2-%3-%4.png")
                                              .arg(folder, Layout::rawValue(mode))
                                              .arg(count)
                                              .arg(size));
            }
        }
    }
}

// QTEST_MAIN creates a GUI application, which the views, windows and grabs here need.
QTEST_MAIN(TestMultiCatViews)
#include "TestMultiCatViews.moc"
