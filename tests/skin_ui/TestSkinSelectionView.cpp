/*
 * Drives the skin selection pane, the custom skin creator window and its progress label in real Qt
 * Quick windows, rendered in software, against the shared SkinManager. Each test resets the
 * library in init, may write custom skins with SkinFixtures and reload the library, then builds a
 * view from a QML snippet with show. show replaces m_view, and cleanup destroys it. Items are
 * found by object name through a recursive walk of the visual tree, falling back to QObject
 * children for non-visual parts. Interaction uses simulated mouse and key events or invokes QML
 * signals and methods directly, and visual checks measure pixels in grabbed window images.
 */
#include "QuickItems.h"
#include "SkinFixtures.h"
#include "SkinSelectionController.h"
#include "StdoutCapture.h"
#include "Theme.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

// Q_IMPORT_QML_PLUGIN links statically built QML modules, so the imports in the tests' snippets
// resolve.
Q_IMPORT_QML_PLUGIN(Purrview_SkinUiPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_SkinsPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_StatusPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_PlatformPlugin)

// The skins pane, its creator window and the progress label, shown offscreen with the real
// library, its four bundled skins and custom skins written by the test.
class TestSkinSelectionView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void sectionsFollowTheLibrary_data();
    void sectionsFollowTheLibrary();
    void clickSelectsAndTheCurrentSkinIsDrawnSelected();
    void deleteAfterConfirmationUpdatesGridAndCurrentSkin();
    void deleteThenCancelChangesNothing();
    void deletionSaysWhyItFailed();
    void creatorMadeFromThePaneAddsTheSkinAndCloses();
    void creatorBlocksOnlyThePreferencesWindow();
    void progressLabelFollowsTheLibrary();
    void percentageCountsAndMessagesFade();
    void creatorMidImportAndAfterFailure_data();
    void creatorMidImportAndAfterFailure();
    void uploadTileTakesOnlyItsFormatsFiles();
    void fileDialogFilterIsReadable();
    void creatorWorksFromTheKeyboard();
    void uploadHeadingsStandOutOnTheWindow();
    void paneWorksFromTheKeyboard();

private:
    QQuickItem *show(const QByteArray &qml, QSize size = QSize(500, 400));
    QList<QQuickItem *> cells(QQuickItem *section) const;
    QQuickItem *cellNamed(const QString &name) const;
    QObject *find(const QString &objectName) const;
    void click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton);

    std::unique_ptr<QQuickView> m_view;
};

namespace {
// What has the keyboard focus: its object name, after the tile's name for a tile's control.
QString focusName(QQuickWindow *window)
{
    // Walks up from the focused item to the nearest ancestor whose name ends in "Tile". A drop
    // zone inside idleTile reads "idleTile/dropZone", focus outside any tile gives the bare name,
    // and no focus gives an empty string.
    QQuickItem *item = window->activeFocusItem();
    if (!item)
        return QString();
    for (QQuickItem *up = item->parentItem(); up; up = up->parentItem()) {
        if (up->objectName().endsWith(QLatin1String("Tile")))
            return up->objectName() + QLatin1Char('/') + item->objectName();
    }
    return item->objectName();
}

// Whether the focus ring named `ring` inside `item` shows.
bool ringShows(QQuickItem *item, const QString &ring)
{
    const QList<QQuickItem *> rings = itemsNamed(item, ring);
    // Exactly one match is required, so a ring missing by that name or present twice fails the
    // check.
    return rings.size() == 1 && rings.first()->isVisible();
}

// Whether `item`, its ring's room included, lies within the band of `view` that shows.
bool inView(QQuickItem *item, QQuickItem *view)
{
    // The rectangle grows by 4 on each side to include the ring. An item 40 high at y 10 in the
    // view maps to 6 to 54, and passes only if the view is at least 54 high. Only the vertical
    // extent is checked.
    const QRectF shown = item->mapRectToItem(view, QRectF(-4, -4, item->width() + 8, item->height() + 8));
    return shown.top() >= 0 && shown.bottom() <= view->height();
}

double luminance(const QColor &colour)
{
    // sRGB relative luminance: each channel is linearised, then weighted toward green. Pure white
    // gives 1 and black gives 0.
    const auto linear = [](double part) { return part <= 0.04045 ? part / 12.92 : std::pow((part + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double contrast(const QColor &first, const QColor &second)
{
    const double a = luminance(first);
    const double b = luminance(second);
    // The contrast ratio of the two luminances, larger over smaller, each plus 0.05. White on
    // black gives 1.05 / 0.05 = 21, and equal colours give 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Counts the presses that reach a window.
class PressCounter : public QObject
{
public:
    explicit PressCounter(QWindow *window)
    {
        // No parent is set; the counter lives on the test's stack and stays installed for that
        // scope.
        window->installEventFilter(this);
    }

    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++count;
        // Returning false lets the window handle every event as usual. Only presses actually
        // delivered to the window are counted, so presses blocked by a modal window leave the
        // count alone.
        return false;
    }
};

void collect(QQuickItem *item, const QString &objectName, QList<QQuickItem *> &found)
{
    // Depth-first over visual children at every depth. Non-visual objects are not visited, which
    // is why find falls back to findChild.
    for (QQuickItem *child : item->childItems()) {
        if (child->objectName() == objectName)
            found.append(child);
        collect(child, objectName, found);
    }
}

// How many pixels of the creator's progress bar are filled: its blue row at a quarter of the
// width, found from the bottom, measured along its middle (clear of the rounded ends); -1 without
// a bar.
int progressBarFill(const QImage &window)
{
    const QColor blue = Theme().blue();
    int barRow = -1;
    // The scan stops at the middle of the image, so a bar in the upper half is not found and the
    // result is -1.
    for (int y = window.height() - 1; y > window.height() / 2 && barRow < 0; --y) {
        if (window.pixelColor(window.width() / 4, y) == blue)
            barRow = y;
    }
    if (barRow < 0)
        return -1;
    int top = barRow;
    // Climbs from the lowest blue row found to the bar's top. For a bar spanning rows 600 to 605,
    // the midpoint row measured is 602.
    while (window.pixelColor(window.width() / 4, top - 1) == blue)
        --top;
    barRow = (top + barRow) / 2;
    int filled = 0;
    // Every blue pixel on that row counts, across the whole window width.
    for (int x = 0; x < window.width(); ++x)
        filled += window.pixelColor(x, barRow) == blue;
    return filled;
}
} // namespace

void TestSkinSelectionView::initTestCase()
{
    // The graphics API must be chosen before the first window exists; the software renderer then
    // draws the pixels that the grab checks measure.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // Applies to every import in this run.
    CustomSkinImport::setVideoTimings(1, 2);
}

void TestSkinSelectionView::init()
{
    SkinFixtures::resetLibrary();
}

void TestSkinSelectionView::cleanup()
{
    // Destroys the view after each test, so the next show starts with a new window and engine.
    m_view.reset();
}

QQuickItem *TestSkinSelectionView::show(const QByteArray &qml, QSize size)
{
    m_view = std::make_unique<QQuickView>();
    m_view->engine()->addImportPath(QStringLiteral("qrc:/"));
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    QQmlComponent component(m_view->engine());
    // Every snippet gets the SkinUi import in front, so tests pass only the component text. The
    // empty URL gives the snippet no file to resolve relative paths against.
    component.setData("import Purrview.SkinUi\n" + qml, QUrl());
    auto *item = qobject_cast<QQuickItem *>(component.create());
    if (!item) {
        qWarning() << component.errors();
        return nullptr;
    }
    // The component is created here first so its errors can be printed; setContent then hands the
    // finished item to the view.
    m_view->setContent(QUrl(), &component, item);
    m_view->resize(size);
    m_view->show();
    // Returns null on failure; callers QVERIFY the result, so a broken snippet fails there with
    // the QML errors logged just above.
    if (!QTest::qWaitForWindowExposed(m_view.get()))
        return nullptr;
    return item;
}

QList<QQuickItem *> TestSkinSelectionView::cells(QQuickItem *section) const
{
    QList<QQuickItem *> found;
    collect(section, QStringLiteral("skinCell"), found);
    return found;
}

QQuickItem *TestSkinSelectionView::cellNamed(const QString &name) const
{
    QList<QQuickItem *> found;
    collect(m_view->rootObject(), QStringLiteral("skinCell"), found);
    for (QQuickItem *cell : std::as_const(found)) {
        // Matches on the skin's name, and the first match in tree order wins when two skins share
        // a name.
        if (cell->property("skin").value<Skin>().name == name)
            return cell;
    }
    return nullptr;
}

QObject *TestSkinSelectionView::find(const QString &objectName) const
{
    QList<QQuickItem *> found;
    collect(m_view->rootObject(), objectName, found);
    if (!found.isEmpty())
        return found.first();
    // Alerts, menus and other non-visual parts are reached through QObject children when the
    // visual walk finds nothing.
    return m_view->rootObject()->findChild<QObject *>(objectName);
}

void TestSkinSelectionView::click(QQuickItem *item, Qt::MouseButton button)
{
    // A QQuickView's scene coordinates are its window coordinates, which mouseClick expects.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_view.get(), button, {}, centre.toPoint());
}

void TestSkinSelectionView::sectionsFollowTheLibrary_data()
{
    QTest::addColumn<QStringList>("custom");
    QTest::addColumn<bool>("withPaid");
    QTest::newRow("no custom skins") << QStringList() << false;
    QTest::newRow("custom skins, a paid one hidden") << QStringList{"Tabby", "Ginger", "Shadow"} << true;
}

void TestSkinSelectionView::sectionsFollowTheLibrary()
{
    QFETCH(QStringList, custom);
    QFETCH(bool, withPaid);
    for (const QString &name : std::as_const(custom))
        SkinFixtures::write({.name = name, .writeThumbnail = true});
    if (withPaid)
        SkinFixtures::write({.name = QStringLiteral("Premium"), .type = SkinType::Paid});
    // Reloads the library so it picks up the folders written above.
    SkinManager::resetShared();

    // A tall window keeps both sections laid out without scrolling.
    QVERIFY(show("SkinSelectionView {}", QSize(500, 1000)));
    auto *defaults = qobject_cast<QQuickItem *>(find("defaultSection"));
    auto *customs = qobject_cast<QQuickItem *>(find("customSection"));
    auto *empty = qobject_cast<QQuickItem *>(find("emptyState"));
    QVERIFY(defaults && customs && empty);
    QVERIFY(defaults->isVisible());
    // The four bundled skins, with the default first.
    QCOMPARE(cells(defaults).size(), 4);
    QCOMPARE(cells(defaults).first()->property("skin").value<Skin>().name, Skin::defaultSkinName);
    QCOMPARE(customs->isVisible(), !custom.isEmpty());
    QCOMPARE(empty->isVisible(), custom.isEmpty());
    QStringList shown;
    for (QQuickItem *cell : cells(customs))
        shown.append(cell->property("skin").value<Skin>().name);
    // Both lists are sorted because the section follows folder order, and the folder names come
    // from random ids.
    shown.sort();
    custom.sort();
    QCOMPARE(shown, custom);
    QVERIFY(!cellNamed(QStringLiteral("Premium")));

    // 500 points less two paddings of 16 fit three columns of at least 120 with 20 between.
    const auto centre = [](QQuickItem *cell) { return cell->y() + cell->height() / 2; };
    // Four columns would need 4 × 120 + 3 × 20 = 540, more than the 468 available, so the fourth
    // cell must wrap below.
    QCOMPARE(centre(cells(defaults).at(2)), centre(cells(defaults).at(0)));
    QVERIFY(centre(cells(defaults).at(3)) > centre(cells(defaults).at(0)));
}

void TestSkinSelectionView::clickSelectsAndTheCurrentSkinIsDrawnSelected()
{
    SkinFixtures::write({.name = QStringLiteral("Tabby"), .writeThumbnail = true});
    SkinManager::resetShared();
    QVERIFY(show("SkinSelectionView {}", QSize(500, 1000)));
    QQuickItem *tabby = cellNamed(QStringLiteral("Tabby"));
    QVERIFY(tabby);
    QSignalSpy changed(&SkinManager::shared(), &SkinManager::currentSkinChanged);
    click(tabby);
    // One click gives exactly one change signal.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(SkinManager::shared().currentSkin().name, QStringLiteral("Tabby"));
    // The cell's first child is the thumbnail item that carries isSelected.
    auto *thumbnail = tabby->childItems().first();
    QVERIFY(thumbnail->property("isSelected").toBool());
    QCOMPARE(thumbnail->childItems().first()->childItems().first()->width(), 136.0); // the picture area
    QVERIFY(!cellNamed(Skin::defaultSkinName)->childItems().first()->property("isSelected").toBool());

    // Clicking the current skin selects it again.
    click(tabby);
    // Selecting the skin that is already current still emits, so the signal is not suppressed for
    // unchanged selections.
    QCOMPARE(changed.count(), 2);

    // A change made elsewhere shows at once.
    SkinManager::shared().selectSkin(Skin::defaultSkinId);
    // Checked without waiting: the change reaches the cells within selectSkin itself.
    QVERIFY(cellNamed(Skin::defaultSkinName)->childItems().first()->property("isSelected").toBool());
    QVERIFY(!thumbnail->property("isSelected").toBool());
}

void TestSkinSelectionView::deleteAfterConfirmationUpdatesGridAndCurrentSkin()
{
    const QUuid id = SkinFixtures::write({.name = QStringLiteral("Tabby"), .writeThumbnail = true});
    SkinManager::resetShared();
    // The custom skin is made current so that deleting it has to fall back.
    SkinManager::shared().selectSkin(id);
    QVERIFY(show("SkinSelectionView {}", QSize(500, 1000)));

    click(cellNamed(Skin::defaultSkinName), Qt::RightButton);
    auto *menuItem = qobject_cast<QQuickItem *>(find("deleteMenuItem"));
    QVERIFY(menuItem);
    // The same menu item object serves every cell, so its visibility tells whether the right-click
    // opened a menu.
    QVERIFY(!menuItem->isVisible()); // the default skins have no menu

    click(cellNamed(QStringLiteral("Tabby")), Qt::RightButton);
    QTRY_VERIFY(menuItem->isVisible());
    // Emits the menu item's triggered signal directly, as choosing it would.
    QMetaObject::invokeMethod(menuItem, "triggered");
    auto *alert = find("deleteAlert");
    QTRY_VERIFY(alert->property("opened").toBool());
    QCOMPARE(alert->property("title").toString(), QStringLiteral("Delete Custom Skin"));

    QMetaObject::invokeMethod(find("confirmDeleteButton"), "clicked");
    // Checked without waiting: the deletion and the grid update happen inside the clicked handler.
    QVERIFY(!cellNamed(QStringLiteral("Tabby")));
    QVERIFY(qobject_cast<QQuickItem *>(find("emptyState"))->isVisible());
    QVERIFY(!qobject_cast<QQuickItem *>(find("customSection"))->isVisible());
    // Deleting the current skin falls back to the bundled default.
    QCOMPARE(SkinManager::shared().currentSkin().id, Skin::defaultSkinId);
    QVERIFY(cellNamed(Skin::defaultSkinName)->childItems().first()->property("isSelected").toBool());
    QVERIFY(!QFileInfo::exists(QDir(SkinFixtures::skinsFolder()).filePath(SkinFolder::idText(id))));
    // The alert closes through a transition, hence the retry.
    QTRY_VERIFY(!alert->property("visible").toBool());
}

void TestSkinSelectionView::deleteThenCancelChangesNothing()
{
    const QUuid id = SkinFixtures::write({.name = QStringLiteral("Tabby"), .writeThumbnail = true});
    SkinManager::resetShared();
    SkinManager::shared().selectSkin(id);
    // The controller is used directly, with no view.
    SkinSelectionController controller;
    controller.requestDelete(*SkinManager::shared().getSkin(id));
    QVERIFY(controller.showingDeleteConfirmation());
    QCOMPARE(controller.deleteMessage(),
             QStringLiteral("Are you sure you want to delete \"Tabby\"? This action cannot be undone."));
    controller.cancelDelete();
    QVERIFY(!controller.showingDeleteConfirmation());
    QVERIFY(controller.skinToDelete()); // kept until the next choice
    QCOMPARE(SkinManager::shared().currentSkin().id, id);
    // Cancelling leaves the skin in the library and its folder on disk.
    QVERIFY(SkinManager::shared().getSkin(id));
    QVERIFY(QFileInfo::exists(QDir(SkinFixtures::skinsFolder()).filePath(SkinFolder::idText(id))));
}

void TestSkinSelectionView::deletionSaysWhyItFailed()
{
    // No thumbnail is needed; the cells only have to exist.
    const QUuid gone = SkinFixtures::write({.name = QStringLiteral("Tabby")});
    const QUuid other = SkinFixtures::write({.name = QStringLiteral("Ginger")});
    SkinManager::resetShared();
    SkinManager::shared().selectSkin(gone);
    QVERIFY(show("SkinSelectionView {}", QSize(500, 1000)));
    auto *menuItem = find("deleteMenuItem");
    auto *errorAlert = find("deleteErrorAlert");

    // The folder went away behind the library's back: it counts as deleted.
    QVERIFY(QDir(QDir(SkinFixtures::skinsFolder()).filePath(SkinFolder::idText(gone))).removeRecursively());
    // Captures standard output from here on, so the log lines of both deletions can be checked.
    StdoutCapture console;
    click(cellNamed(QStringLiteral("Tabby")), Qt::RightButton);
    QTRY_VERIFY(menuItem->property("visible").toBool());
    QMetaObject::invokeMethod(menuItem, "triggered");
    QMetaObject::invokeMethod(find("confirmDeleteButton"), "clicked");
    // A skin whose folder has already vanished is removed from the grid and falls back to the
    // default, as a success would.
    QVERIFY(!cellNamed(QStringLiteral("Tabby")));
    QCOMPARE(SkinManager::shared().currentSkin().id, Skin::defaultSkinId);
    QVERIFY(!errorAlert->property("visible").toBool());
    // That case prints nothing about an error.
    QVERIFY(console.lines().filter("Error deleting").isEmpty());

    // A real failure (here the skin was deleted elsewhere meanwhile) is printed and shown.
    click(cellNamed(QStringLiteral("Ginger")), Qt::RightButton);
    QTRY_VERIFY(menuItem->property("visible").toBool());
    QMetaObject::invokeMethod(menuItem, "triggered");
    // The copy is taken while the library still has the skin; the controller's pending request
    // refers to the same skin.
    const Skin ginger = *SkinManager::shared().getSkin(other);
    // The skin is removed through the library first (its result must be falsy), so the
    // confirmation below acts on a skin the library no longer has.
    QVERIFY(!SkinManager::shared().deleteSkin(ginger));
    QMetaObject::invokeMethod(find("confirmDeleteButton"), "clicked");
    // Exactly one line is printed, carrying the library's error domain, code and description.
    QCOMPARE(console.lines().filter("Error deleting"), QStringList{"❌ Error deleting skin: Error Domain=SkinManager Code=2 \"Skin not found\""});
    QTRY_VERIFY(errorAlert->property("opened").toBool());
    QCOMPARE(errorAlert->property("title").toString(), QStringLiteral("Error"));
    // The alert text combines the skin's name with the error's description.
    QCOMPARE(find("deleteErrorText")->property("text").toString(), QStringLiteral("\"Ginger\" could not be deleted: Skin not found"));
    // accept is the dialog's own method, standing in for the user pressing OK.
    QMetaObject::invokeMethod(errorAlert, "accept");
    QTRY_VERIFY(!errorAlert->property("visible").toBool());
}

void TestSkinSelectionView::creatorMadeFromThePaneAddsTheSkinAndCloses()
{
    QTemporaryDir media;
    const QString gif = media.filePath(QStringLiteral("cat.gif"));
    QVERIFY(MediaFixtures::writeGif(gif, 40, 40, {5, 5}));
    QQuickItem *pane = show("SkinSelectionView {}", QSize(500, 1000));
    QVERIFY(pane);
    click(qobject_cast<QQuickItem *>(find("createCustomSkinButton")));
    // The button sets showingCustomCreator and opens a separate window, exposed as creatorWindow.
    QVERIFY(pane->property("showingCustomCreator").toBool());
    auto *window = pane->property("creatorWindow").value<QQuickWindow *>();
    QVERIFY(window);
    QCOMPARE(window->size(), QSize(600, 700));
    QCOMPARE(window->title(), QStringLiteral("Create Custom Skin"));

    // Opening again raises the same window.
    QMetaObject::invokeMethod(pane, "openCreator");
    QCOMPARE(pane->property("creatorWindow").value<QQuickWindow *>(), window);

    // The window exposes its CustomSkinCreator as "creator", which the test drives through
    // properties as QML would.
    QObject *creator = window->property("creator").value<QObject *>();
    // The format is set first, since changing it clears the files.
    creator->setProperty("selectedFormat", QStringLiteral("gif"));
    creator->setProperty("skinName", QStringLiteral("Tabby"));
    for (const char *file : {"idleFile", "workingFile", "needsInputFile", "completedFile"})
        creator->setProperty(file, QUrl::fromLocalFile(gif));
    QVERIFY(creator->property("createEnabled").toBool());
    QMetaObject::invokeMethod(creator, "createSkin");
    // The pane clears its flag when the creator closes after a successful import; the new cell
    // appears once the library has reloaded.
    QTRY_VERIFY_WITH_TIMEOUT(!pane->property("showingCustomCreator").toBool(), 20000);
    QTRY_VERIFY(cellNamed(QStringLiteral("Tabby")));
    QCOMPARE(SkinManager::shared().currentSkin().name, QStringLiteral("Tabby"));

    // A new opening starts afresh.
    QMetaObject::invokeMethod(pane, "openCreator");
    auto *reopened = pane->property("creatorWindow").value<QQuickWindow *>();
    QVERIFY(reopened);
    // The closed creator is not reused: the reopened one starts with an empty name.
    QCOMPARE(reopened->property("creator").value<QObject *>()->property("skinName").toString(), QString());
    reopened->close();
    // Closing the window directly clears the pane's flag as well.
    QTRY_VERIFY(!pane->property("showingCustomCreator").toBool());
}

void TestSkinSelectionView::creatorBlocksOnlyThePreferencesWindow()
{
    QVERIFY(show("SkinSelectionView {}", QSize(500, 1000)));
    // Another window of the application, as the floating cat's is: its menu stays usable while
    // an import runs.
    QQuickView cat;
    // A second, unrelated application window with nothing in it.
    cat.resize(100, 100);
    cat.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cat));
    click(qobject_cast<QQuickItem *>(find("createCustomSkinButton")));
    auto *creator = m_view->rootObject()->property("creatorWindow").value<QQuickWindow *>();
    QVERIFY(QTest::qWaitForWindowExposed(creator));
    // The creator's transient parent is the pane's view, which ties any modality to that window
    // alone.
    QCOMPARE(creator->transientParent(), m_view.get());

    // The counters are attached only after the creator is up, so the click that opened it is not
    // counted.
    PressCounter catPresses(&cat);
    PressCounter panePresses(m_view.get());
    QTest::mouseClick(&cat, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseClick(&cat, Qt::RightButton, {}, QPoint(50, 50));
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, QPoint(50, 50));
    // Both presses on the other window reach it, while the press on the pane's window is blocked.
    QCOMPARE(catPresses.count, 2);
    QCOMPARE(panePresses.count, 0);
    // Closed here so the open creator does not outlive the test's view in cleanup.
    creator->close();
}

void TestSkinSelectionView::progressLabelFollowsTheLibrary()
{
    // The label alone, at the panel width that the creator window uses.
    QQuickItem *label = show("CreateButtonLabel { width: 568; isCreating: false; canCreate: false }", QSize(568, 200));
    QVERIFY(label);
    SkinManager &library = SkinManager::shared();
    auto *caption = qobject_cast<QQuickItem *>(find("idleCaption"));
    auto *panel = qobject_cast<QQuickItem *>(find("progressPanel"));
    // The helpers look items up again on every call, so text and visibility are read fresh.
    auto text = [this](const char *name) { return find(name)->property("text").toString(); };
    auto shows = [this](const char *name) { return qobject_cast<QQuickItem *>(find(name))->isVisible(); };

    // A record without a busy flag is not shown; the caption is grey until Create can run.
    library.setImportProgress(ImportProgress{2, 4, QStringLiteral("Processing"), 45, 2});
    // The caption still shows, because the view is not creating and the library is not loading.
    QVERIFY(caption->isVisible() && !panel->isVisible());
    const Theme theme;
    QCOMPARE(caption->property("color").value<QColor>(), theme.grey());
    label->setProperty("canCreate", true);
    // The caption turns blue as soon as canCreate is set.
    QCOMPARE(caption->property("color").value<QColor>(), theme.blue());

    label->setProperty("isCreating", true);
    QVERIFY(panel->isVisible() && !caption->isVisible());
    // The message appears at once, while the percentage animates, hence the retry on the next
    // line.
    QCOMPARE(text("progressMessage"), QStringLiteral("Processing"));
    QTRY_COMPARE(text("progressPercentage"), QStringLiteral("45%"));
    // The count text is built from the first two fields: 2 of 4.
    QCOMPARE(text("progressCount"), QStringLiteral("2/4 Videos"));
    auto *fill = qobject_cast<QQuickItem *>(find("progressFill"));
    // The fill animates toward 45 percent of its track; on a track 200 wide it settles at 90.
    QTRY_COMPARE(fill->width(), fill->parentItem()->width() * 0.45);

    library.setImportProgress(ImportProgress{3, 4, QStringLiteral("Cropping to square..."), 100, 3});
    // 100 percent fills the whole track.
    QTRY_COMPARE(fill->width(), fill->parentItem()->width());
    library.setImportProgress(ImportProgress{3, 4, QStringLiteral("Processing"), 0, 3});
    // Dropping back to 0 empties the bar; it does not hold the earlier maximum.
    QTRY_COMPARE(fill->width(), 0.0);

    // Busy without a record: one line.
    library.setImportProgress(std::nullopt);
    // Without a record the message falls back to "Creating..." while the view is creating.
    QCOMPARE(text("progressMessage"), QStringLiteral("Creating..."));
    QVERIFY(!shows("progressPercentage") && !shows("progressCount"));

    // The library's own flag is enough: a creator opened during an earlier import shows it.
    label->setProperty("isCreating", false);
    // isCreating is false here, so only the library's loading flag brings the panel back.
    library.setIsLoading(true);
    QVERIFY(panel->isVisible());
    library.setIsLoading(false);
    QVERIFY(caption->isVisible());
}

void TestSkinSelectionView::percentageCountsAndMessagesFade()
{
    QVERIFY(show("CreateButtonLabel { width: 568; isCreating: true; canCreate: true }", QSize(568, 200)));
    SkinManager &library = SkinManager::shared();
    // The first step, at 10 percent.
    library.setImportProgress(ImportProgress{1, 4, QStringLiteral("Validating"), 10, 1});
    QObject *percentage = find("progressPercentage");
    QObject *message = find("progressMessage");
    QObject *fading = find("fadingProgressMessage");
    QVERIFY(percentage && message && fading);
    QTRY_COMPARE(percentage->property("text").toString(), QStringLiteral("10%"));
    // The first message is fully shown once its fade-in settles.
    QTRY_COMPARE(message->property("opacity").toReal(), 1.0);

    // The next step: the number counts up to its new value, the old message fades out and only
    // then the new one fades in, never over it.
    QSignalSpy shown(percentage, SIGNAL(textChanged(QString)));
    // How far the old message still showed when the new one first did.
    qreal oldWhenNewShows = -1;
    // A plain QObject is the connection's context, so the lambda is disconnected when watch goes
    // out of scope. That happens before the locals it captures are destroyed.
    QObject watch;
    connect(qobject_cast<QQuickItem *>(message), &QQuickItem::opacityChanged, &watch, [&] {
        if (oldWhenNewShows < 0 && message->property("opacity").toReal() > 0)
            oldWhenNewShows = fading->property("opacity").toReal();
    });
    // The spy created just above records every text the percentage shows from this step on.
    library.setImportProgress(ImportProgress{2, 4, QStringLiteral("Compressing video..."), 90, 2});
    // The text switches at once; the fading copy keeps the old message for the fade-out.
    QCOMPARE(message->property("text").toString(), QStringLiteral("Compressing video..."));
    QCOMPARE(fading->property("text").toString(), QStringLiteral("Validating"));
    // Read straight after the change, the new message is still mostly hidden and the old one
    // mostly shown.
    QVERIFY(message->property("opacity").toReal() < 0.5);
    QVERIFY(fading->property("opacity").toReal() > 0.5);
    QTRY_COMPARE(percentage->property("text").toString(), QStringLiteral("90%"));
    QList<int> counted;
    for (const auto &change : std::as_const(shown))
        counted << change.at(0).toString().chopped(1).toInt();
    // More than two values, never decreasing, and already above the old 10. The number counts up
    // in steps from 10 to 90, rather than jumping or starting again from zero.
    QVERIFY2(counted.size() > 2 && std::is_sorted(counted.begin(), counted.end()) && counted.first() > 10,
             qPrintable(QStringLiteral("shown: %1").arg(QVariant::fromValue(counted).toStringList().join(u' '))));
    QTRY_COMPARE(message->property("opacity").toReal(), 1.0);
    QTRY_COMPARE(fading->property("opacity").toReal(), 0.0);
    // The fading message had reached 0 when the new one first showed, so the two never overlapped.
    QCOMPARE(oldWhenNewShows, 0.0);

    // Between the last step and the result, "Creating..." comes at once.
    library.setImportProgress(std::nullopt);
    // "Creating..." takes no fade-in: full opacity immediately, while the previous message fades
    // out behind it.
    QCOMPARE(message->property("text").toString(), QStringLiteral("Creating..."));
    QCOMPARE(message->property("opacity").toReal(), 1.0);
    QCOMPARE(fading->property("text").toString(), QStringLiteral("Compressing video..."));
    QTRY_COMPARE(fading->property("opacity").toReal(), 0.0);
}

void TestSkinSelectionView::creatorMidImportAndAfterFailure_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("extension");
    QTest::newRow("mp4") << QStringLiteral("mp4") << QStringLiteral("mp4");
    QTest::newRow("lottie") << QStringLiteral("lottie") << QStringLiteral("json");
    QTest::newRow("gif") << QStringLiteral("gif") << QStringLiteral("gif");
}

// The whole creator window of each format, during an import and after one failed, as users see it.
void TestSkinSelectionView::creatorMidImportAndAfterFailure()
{
    QFETCH(QString, format);
    QFETCH(QString, extension);
    QTemporaryDir media;
    // One file with the format's extension but plain text inside stands for all four states, so
    // the import fails whichever format is chosen.
    const QString broken = media.filePath(QStringLiteral("cat.") + extension);
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not an animation") > 0);
    file.close();

    QQmlEngine engine;
    // The whole creator window, built from its QML in a separate engine and owned by the returned
    // pointer.
    const std::unique_ptr<QQuickWindow> window = showQmlWindow(engine, "import Purrview.SkinUi\nCustomSkinCreatorView {}");
    QVERIFY(window);
    QObject *creator = window->property("creator").value<QObject *>();
    creator->setProperty("selectedFormat", format);
    creator->setProperty("skinName", QStringLiteral("Tabby"));
    for (const char *state : {"idleFile", "workingFile", "needsInputFile", "completedFile"})
        creator->setProperty(state, QUrl::fromLocalFile(broken));

    // Mid-import: the panel over the whole width, its bar filled to the percentage.
    SkinManager &library = SkinManager::shared();
    // The loading flag and a progress record are set on the library directly, with no import
    // running, to hold the panel at 50 percent.
    library.setIsLoading(true);
    library.setImportProgress(ImportProgress{2, 4, QStringLiteral("Compressing video..."), 50, 2});
    // Half of the bar inside the panel's padding, once the panel has come in and the bar has grown.
    const int half = (568 - 2 * 16) / 2;
    // 568 wide less 16 on each side leaves 536, half of which is 268; a measured fill from 264 to
    // 272 passes.
    QImage importing;
    int filled = -1;
    // Grabs and measures again until the panel's entrance and the bar's growth have settled; the
    // last grab is kept for saving.
    QTRY_VERIFY2(std::abs((filled = progressBarFill(importing = window->grabWindow())) - half) <= 4,
                 qPrintable(QString::number(filled)));
    // The images are saved only when this environment variable names a folder.
    const QString folder = qEnvironmentVariable("PURRVIEW_RENDER_DIR");
    if (!folder.isEmpty())
        importing.save(QDir(folder).filePath(QStringLiteral("creator-%1-importing.png").arg(format)));
    // Cleared again so the real import below starts with a quiet library.
    library.setIsLoading(false);
    library.setImportProgress(std::nullopt);

    // A failed import: the files stay, the alert says why.
    QVERIFY(QMetaObject::invokeMethod(creator, "createSkin"));
    // The broken files make the import fail; the error arrives on a later turn.
    QTRY_VERIFY_WITH_TIMEOUT(creator->property("showingError").toBool(), 20000);
    QVERIFY(!creator->property("errorMessage").toString().isEmpty());
    // Fully opened, past its transition, for the picture.
    QTRY_VERIFY(window->findChild<QObject *>(QStringLiteral("errorAlert"))->property("opened").toBool());
    const QImage failed = window->grabWindow();
    if (!folder.isEmpty())
        failed.save(QDir(folder).filePath(QStringLiteral("creator-%1-failed.png").arg(format)));
    // The chosen files survive the failure.
    QCOMPARE(creator->property("idleFile").toUrl(), QUrl::fromLocalFile(broken));

    // Escape answers the alert alone; the creator stays with its files.
    window->requestActivate();
    // Key events go to the active window, so the window must be active before Escape is sent.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!creator->property("showingError").toBool());
    QVERIFY(window->isVisible());
    QCOMPARE(creator->property("idleFile").toUrl(), QUrl::fromLocalFile(broken));
}

void TestSkinSelectionView::uploadTileTakesOnlyItsFormatsFiles()
{
    QTemporaryDir dir;
    // The tile alone, with handlers that store the chosen file and the last folder in its own
    // properties, so the test can read what the tile emitted.
    QQuickItem *tile = show(R"(AnimationUploadSection {
        width: 560; title: "Idle State"; description: "Plays when Claude Code is idle"; icon: "moon.zzz"
        color: "green"; animationFormat: "mp4"; fileUrl: ""
        onFileChosen: url => fileUrl = url
        onFolderUsed: folder => startFolder = folder
    })", QSize(560, 200));
    QVERIFY(tile);
    // Calls the tile's QML offer function with one URL, as a drop would, and returns whether the
    // tile took it. The file does not need to exist.
    const auto offer = [&](const QString &name) {
        QVariant taken;
        QMetaObject::invokeMethod(tile, "offer", Q_RETURN_ARG(QVariant, taken),
                                  Q_ARG(QVariant, QVariant::fromValue(QList<QUrl>{QUrl::fromLocalFile(dir.filePath(name))})));
        return taken.toBool();
    };
    // An MP4 tile refuses a JSON file: fileUrl and startFolder stay empty, and the refusal note
    // shows.
    QVERIFY(!offer(QStringLiteral("cat.json")));
    QCOMPARE(tile->property("fileUrl").toUrl(), QUrl());
    QVERIFY(qobject_cast<QQuickItem *>(find("refusal"))->isVisible());
    QCOMPARE(tile->property("startFolder").toUrl(), QUrl());
    QCOMPARE(find("invitation")->property("text").toString(), QStringLiteral("Click to upload or drag MP4 file here"));

    // An upper-case .MOV is taken, so the extension match ignores case and MOV counts as one of
    // the MP4 tile's formats.
    QVERIFY(offer(QStringLiteral("CAT.MOV")));
    QCOMPARE(tile->property("fileUrl").toUrl(), QUrl::fromLocalFile(dir.filePath("CAT.MOV")));
    // The next dialog opens where the taken file lies.
    QCOMPARE(tile->property("startFolder").toUrl(), QUrl::fromLocalFile(dir.path()));
    QVERIFY(!qobject_cast<QQuickItem *>(find("refusal"))->isVisible());
    QCOMPARE(find("chosenFileName")->property("text").toString(), QStringLiteral("CAT.MOV"));
    QVERIFY(offer(QStringLiteral("dog.m4v"))); // a fitting drop replaces the file
    QCOMPARE(find("chosenFileName")->property("text").toString(), QStringLiteral("dog.m4v"));

    // Emitting the remove button's clicked signal clears the file, and the empty drop area shows
    // again.
    QMetaObject::invokeMethod(find("removeFileButton"), "clicked");
    QCOMPARE(tile->property("fileUrl").toUrl(), QUrl());
    QVERIFY(qobject_cast<QQuickItem *>(find("emptyContent"))->isVisible());
}

void TestSkinSelectionView::fileDialogFilterIsReadable()
{
    QQuickItem *tile = show(R"(AnimationUploadSection {
        width: 560; title: "Idle State"; description: "Plays when Claude Code is idle"; icon: "moon.zzz"
        color: "green"; animationFormat: "mp4"; fileUrl: ""
    })", QSize(600, 700));
    QVERIFY(tile);
    // selectFile opens the tile's file dialog.
    QMetaObject::invokeMethod(tile, "selectFile");
    QObject *dialog = find("fileDialog");
    QTRY_VERIFY(dialog->property("visible").toBool());
    QList<QQuickItem *> boxes;
    // Looks for combo boxes anywhere under the view's content; the test expects the dialog to be
    // drawn as Quick items inside this window, so that its filter box is found here.
    const std::function<void(QQuickItem *)> collectBoxes = [&](QQuickItem *item) {
        for (QQuickItem *child : item->childItems()) {
            if (child->inherits("QQuickComboBox"))
                boxes.append(child);
            collectBoxes(child);
        }
    };
    collectBoxes(m_view->contentItem());
    // Prints the boxes found, to help when the count is wrong.
    qDebug() << boxes;
    QCOMPARE(boxes.size(), 1);
    // The filter's label as the dialog shows it.
    QTRY_COMPARE(boxes.first()->property("displayText").toString(), QStringLiteral("Videos (MP4, MOV or M4V)"));
}

// The whole creator by keyboard, on a window short enough that the tiles lie below the fold.
void TestSkinSelectionView::creatorWorksFromTheKeyboard()
{
    QTemporaryDir media;
    const QString gif = media.filePath(QStringLiteral("cat.gif"));
    QVERIFY(MediaFixtures::writeGif(gif, 40, 40, {5, 5}));
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window = showQmlWindow(engine, "import Purrview.SkinUi\nCustomSkinCreatorView {}");
    QVERIFY(window);
    // Only 420 high, so the lower tiles need scrolling.
    window->resize(600, 420);
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QObject *creator = window->property("creator").value<QObject *>();
    // The nearest ScrollView above the name field is the area whose visible band inView measures
    // against.
    auto *scroll = itemsNamed(window->contentItem(), QStringLiteral("nameField")).first()->parentItem();
    while (scroll && !scroll->inherits("QQuickScrollView"))
        scroll = scroll->parentItem();
    QVERIFY(scroll);

    // The window opens with the keyboard in the name field.
    QCOMPARE(focusName(window.get()), QStringLiteral("nameField"));
    // Iterating a QByteArray gives its characters, without the terminating null.
    for (const char letter : QByteArray("Tabby"))
        QTest::keyClick(window.get(), letter);
    QCOMPARE(creator->property("skinName").toString(), QStringLiteral("Tabby"));

    // Create stays out of the way while it cannot act; every tile is reached, shows its ring
    // and is scrolled into view.
    const QStringList order{"format_mp4", "format_lottie", "format_gif", "idleTile/dropZone", "workingTile/dropZone",
                            "needsInputTile/dropZone", "completedTile/dropZone", "cancelButton", "nameField"};
    // Create is not in the chain while it is disabled, so Tab goes from Cancel back to the name
    // field.
    for (const QString &expected : order) {
        QTest::keyClick(window.get(), Qt::Key_Tab);
        QCOMPARE(focusName(window.get()), expected);
        QQuickItem *focused = window->activeFocusItem();
        const QString folder = qEnvironmentVariable("PURRVIEW_RENDER_DIR");
        if (!folder.isEmpty())
            window->grabWindow().save(QDir(folder).filePath(QStringLiteral("creator-focus-%1.png").arg(QString(expected).replace(u'/', u'-'))));
        if (expected.endsWith(QLatin1String("dropZone"))) {
            // Each drop zone shows its ring and is scrolled fully into view, ring included.
            QVERIFY2(ringShows(focused, QStringLiteral("zoneFocusRing")), qPrintable(expected));
            QVERIFY2(inView(focused, scroll), qPrintable(expected));
        }
    }
    // Backtab from the name field wraps to Cancel, then to the last tile.
    QTest::keyClick(window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focusName(window.get()), QStringLiteral("cancelButton"));
    QTest::keyClick(window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focusName(window.get()), QStringLiteral("completedTile/dropZone"));
    // The last tile is scrolled back into view when focus returns to it.
    QVERIFY(inView(window->activeFocusItem(), scroll));

    // Space picks the GIF format.
    for (int back = 0; back < 4; ++back)
        QTest::keyClick(window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    // Four steps back from the completed tile pass the needs-input, working and idle tiles, then
    // land on the GIF format choice.
    QCOMPARE(focusName(window.get()), QStringLiteral("format_gif"));
    QTest::keyClick(window.get(), Qt::Key_Space);
    QCOMPARE(creator->property("selectedFormat").toString(), QStringLiteral("gif"));

    // Return opens the tile's dialog; Escape closes only the dialog, the focus back on the tile.
    QTest::keyClick(window.get(), Qt::Key_Tab);
    QCOMPARE(focusName(window.get()), QStringLiteral("idleTile/dropZone"));
    // Each tile owns its own dialog; this one belongs to the idle tile.
    QObject *dialog = itemsNamed(window->contentItem(), QStringLiteral("idleTile")).first()->findChild<QObject *>(QStringLiteral("fileDialog"));
    QVERIFY(dialog);
    QTest::keyClick(window.get(), Qt::Key_Return);
    QTRY_VERIFY(dialog->property("visible").toBool());
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QVERIFY(window->isVisible());
    // Focus comes back to the tile once the dialog has closed.
    QTRY_COMPARE(focusName(window.get()), QStringLiteral("idleTile/dropZone"));

    // A file chosen in the dialog: the focus moves to the tile's remove button, which Return
    // presses, and back to the emptied zone.
    QTest::keyClick(window.get(), Qt::Key_Space);
    // Space on the drop zone opens the dialog as Return does.
    QTRY_VERIFY(dialog->property("visible").toBool());
    // Typed into the dialog: Ctrl+L opens its path field.
    QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
    // Typed key by key through toLatin1, so the temporary path must use Latin-1 characters; any
    // other character would be sent as 0.
    for (const QChar letter : gif)
        QTest::keyClick(window.get(), letter.toLatin1());
    QTest::keyClick(window.get(), Qt::Key_Return);
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QCOMPARE(creator->property("idleFile").toUrl(), QUrl::fromLocalFile(gif));
    // Choosing a file moves the focus to the tile's remove button.
    QTRY_COMPARE(focusName(window.get()), QStringLiteral("idleTile/removeFileButton"));
    QVERIFY(ringShows(window->activeFocusItem(), QStringLiteral("removeFocusRing")));
    // Return presses the remove button, and the file is cleared before the key call returns.
    QTest::keyClick(window.get(), Qt::Key_Return);
    QCOMPARE(creator->property("idleFile").toUrl(), QUrl());
    QCOMPARE(focusName(window.get()), QStringLiteral("idleTile/dropZone"));

    // With all four files, Tab reaches Create, whose Return creates the skin and closes.
    for (const char *state : {"idleFile", "workingFile", "needsInputFile", "completedFile"})
        creator->setProperty(state, QUrl::fromLocalFile(gif));
    QStringList reached;
    // At most six presses, stopping once Create has focus, so a broken chain ends with a list to
    // compare rather than looping.
    for (int step = 0; step < 6 && focusName(window.get()) != QLatin1String("createButton"); ++step) {
        QTest::keyClick(window.get(), Qt::Key_Tab);
        reached << focusName(window.get());
    }
    // With files chosen, each tile offers its remove button where the drop zone was, and Create,
    // now enabled, follows the last one.
    QCOMPARE(reached, (QStringList{"idleTile/removeFileButton", "workingTile/removeFileButton", "needsInputTile/removeFileButton",
                                   "completedTile/removeFileButton", "createButton"}));
    QVERIFY(ringShows(window->activeFocusItem(), QStringLiteral("createFocusRing")));
    // dismissed is the window's own QML signal, so it is named by its string signature.
    QSignalSpy dismissed(window.get(), SIGNAL(dismissed()));
    QTest::keyClick(window.get(), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(dismissed.count(), 1, 20000);
    QCOMPARE(SkinManager::shared().currentSkin().name, QStringLiteral("Tabby"));

    // Escape closes a fresh creator as Cancel does.
    window = showQmlWindow(engine, "import Purrview.SkinUi\nCustomSkinCreatorView {}");
    QVERIFY(window);
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QSignalSpy cancelled(window.get(), SIGNAL(dismissed()));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    // Escape dismisses at once, with no wait needed.
    QCOMPARE(cancelled.count(), 1);
    QVERIFY(!window->isVisible());
}

// Each tile's heading, as drawn, against the window around it: a large bold heading reads at
// 3:1 at least, and the needs-input one is still yellow.
void TestSkinSelectionView::uploadHeadingsStandOutOnTheWindow()
{
    QQmlEngine engine;
    const std::unique_ptr<QQuickWindow> window = showQmlWindow(engine, "import Purrview.SkinUi\nCustomSkinCreatorView {}");
    QVERIFY(window);
    const QString folder = qEnvironmentVariable("PURRVIEW_RENDER_DIR");
    // The window's colour stands in for the background the headings are drawn on.
    const QColor background = window->color();
    for (const char *tile : {"idleTile", "workingTile", "needsInputTile", "completedTile"}) {
        QQuickItem *tileItem = itemsNamed(window->contentItem(), tile).first();
        // keepInView scrolls so the tile, from its top to its full height, is visible before the
        // grab.
        QMetaObject::invokeMethod(window.get(), "keepInView", Q_ARG(QVariant, QVariant::fromValue(tileItem)),
                                  Q_ARG(QVariant, 0), Q_ARG(QVariant, tileItem->height()));
        const QImage picture = window->grabWindow();
        if (!folder.isEmpty())
            picture.save(QDir(folder).filePath(QStringLiteral("creator-heading-%1.png").arg(tile)));
        QQuickItem *heading = itemsNamed(tileItem, QStringLiteral("heading")).first();
        // The heading's box in window pixels, the area searched for the text.
        const QRect area = heading->mapRectToScene(QRectF(0, 0, heading->width(), heading->height())).toRect();
        // The text's core: the pixel farthest from the background.
        QColor core = background;
        // Antialiased edges blend toward the background, so the pixel with the strongest contrast
        // stands for the text's own colour.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                if (contrast(pixel, background) > contrast(core, background))
                    core = pixel;
            }
        }
        QVERIFY2(contrast(core, background) >= 3.0,
                 qPrintable(QStringLiteral("%1: %2 on %3 is %4:1").arg(tile, core.name(), background.name()).arg(contrast(core, background))));
        // The hue must stay within 6 degrees of the theme's yellow, which allows darker or lighter
        // shades of it but not another colour.
        if (QByteArray(tile) == "needsInputTile")
            QVERIFY2(std::abs(core.hsvHue() - Theme().yellow().hsvHue()) <= 6, qPrintable(core.name()));
    }
}

// The pane by keyboard: into the grids, between cells, select, and delete through the alert.
void TestSkinSelectionView::paneWorksFromTheKeyboard()
{
    // Two custom skins, so the custom grid has a cell to move to and one left after a deletion.
    SkinFixtures::write({.name = QStringLiteral("Ginger"), .writeThumbnail = true});
    SkinFixtures::write({.name = QStringLiteral("Tabby"), .writeThumbnail = true});
    SkinManager::resetShared();
    // As the preferences window hosts it: Return presses a focused button.
    QQuickItem *pane = show("import Purrview.Platform\n"
                            "SkinSelectionView { ReturnKeyPress { objectName: \"returnKeys\" } }", QSize(500, 400));
    QVERIFY(pane);
    // ReturnKeyPress needs a window to listen on; the test view is handed to it as a QQuickWindow.
    pane->findChild<QObject *>(QStringLiteral("returnKeys"))->setProperty("window", QVariant::fromValue(static_cast<QQuickWindow *>(m_view.get())));
    m_view->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
    // The pane's first child is the scrolling area that inView measures against.
    auto *flickable = qobject_cast<QQuickItem *>(pane->childItems().at(0));
    // The name of the skin carried by the focused item, empty when the focus is not on a cell.
    const auto focusedSkin = [this] {
        QQuickItem *item = m_view->activeFocusItem();
        return item && item->property("skin").isValid() ? item->property("skin").value<Skin>().name : QString();
    };

    QTest::keyClick(m_view.get(), Qt::Key_Tab);
    // The first Tab stop is the create button, shown with its ring.
    QCOMPARE(m_view->activeFocusItem()->objectName(), QStringLiteral("createCustomSkinButton"));
    QVERIFY(ringShows(m_view->activeFocusItem(), QStringLiteral("createFocusRing")));
    // The grid is one stop, on the selected skin; the arrows move within and between grids.
    QTest::keyClick(m_view.get(), Qt::Key_Tab);
    // The default skin is current, so the grid's single stop lands on it.
    QCOMPARE(focusedSkin(), Skin::defaultSkinName);
    QVERIFY(ringShows(m_view->activeFocusItem(), QStringLiteral("cellFocusRing")));
    // Right moves to the next bundled skin, and Return selects it.
    QTest::keyClick(m_view.get(), Qt::Key_Right);
    const QString second = focusedSkin();
    QVERIFY(!second.isEmpty() && second != Skin::defaultSkinName);
    QTest::keyClick(m_view.get(), Qt::Key_Return);
    QCOMPARE(SkinManager::shared().currentSkin().name, second);
    // Left returns to the default, then two rows down. With three columns the four bundled skins
    // take two rows, so the second Down leaves that grid for the first custom cell.
    QTest::keyClick(m_view.get(), Qt::Key_Left);
    QTest::keyClick(m_view.get(), Qt::Key_Down);
    QTest::keyClick(m_view.get(), Qt::Key_Down);
    // Custom skins come in folder order.
    const QList<QQuickItem *> custom = cells(qobject_cast<QQuickItem *>(find("customSection")));
    QCOMPARE(custom.size(), 2);
    const QString first = custom.at(0)->property("skin").value<Skin>().name;
    const QString last = custom.at(1)->property("skin").value<Skin>().name;
    QCOMPARE(focusedSkin(), first);
    QVERIFY(inView(m_view->activeFocusItem(), flickable));
    // Space selects just as Return does.
    QTest::keyClick(m_view.get(), Qt::Key_Space);
    QCOMPARE(SkinManager::shared().currentSkin().name, first);
    QTest::keyClick(m_view.get(), Qt::Key_Right);
    QCOMPARE(focusedSkin(), last);
    QTest::keyClick(m_view.get(), Qt::Key_Right); // the end of the grid
    QCOMPARE(focusedSkin(), last);

    // Delete asks first; Return on the alert's focused Cancel deletes nothing.
    auto *alert = find("deleteAlert");
    QTest::keyClick(m_view.get(), Qt::Key_Delete);
    QTRY_VERIFY(alert->property("opened").toBool());
    // Cancel has the focus when the alert opens, so Return alone deletes nothing.
    QCOMPARE(m_view->activeFocusItem()->objectName(), QStringLiteral("cancelDeleteButton"));
    QTest::keyClick(m_view.get(), Qt::Key_Return);
    QTRY_VERIFY(!alert->property("visible").toBool());
    QVERIFY(cellNamed(last));
    // The focus returns to the cell after the alert closes.
    QTRY_COMPARE(focusedSkin(), last);

    // Shift+F10 opens the cell's menu, whose Delete leads to the same alert; Tab and Return delete.
    auto *menuItem = qobject_cast<QQuickItem *>(find("deleteMenuItem"));
    QTest::keyClick(m_view.get(), Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(menuItem->isVisible());
    QVERIFY(menuItem->property("highlighted").toBool()); // ready for Return
    QTest::keyClick(m_view.get(), Qt::Key_Return);
    QTRY_VERIFY(alert->property("opened").toBool());
    // Tab moves from Cancel to the confirm button.
    QTest::keyClick(m_view.get(), Qt::Key_Tab);
    QCOMPARE(m_view->activeFocusItem()->objectName(), QStringLiteral("confirmDeleteButton"));
    QTest::keyClick(m_view.get(), Qt::Key_Return);
    QTRY_VERIFY(!cellNamed(last));
    QTRY_VERIFY(!alert->property("visible").toBool());
    // The keyboard stays in the grid, on the cell nearest the deleted one.
    QTRY_COMPARE(focusedSkin(), first);

    // Default skins have neither menu nor deletion.
    QTest::keyClick(m_view.get(), Qt::Key_Up);
    // Up from the only custom cell left reaches the bundled grid.
    QVERIFY(!focusedSkin().isEmpty() && focusedSkin() != first);
    QTest::keyClick(m_view.get(), Qt::Key_Delete);
    QTest::keyClick(m_view.get(), Qt::Key_Menu);
    // On a bundled skin, Delete and the menu key open nothing.
    QVERIFY(!alert->property("visible").toBool());
    QVERIFY(!menuItem->isVisible());
}

QTEST_MAIN(TestSkinSelectionView)
#include "TestSkinSelectionView.moc"
