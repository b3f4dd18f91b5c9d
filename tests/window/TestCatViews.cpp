/*
 * Drives the single-cat view, the compact pill and the skin popover through QML loaded into a
 * QQuickView, using the real shared preference, skin and status managers, then checks renderer
 * URLs, sizes, item properties and saved settings. initTestCase writes four skins once. init
 * clears the INI store and resets the three shared managers, so each test starts on the default
 * GIF skin. cleanup destroys the view before monitoring stops. Tests build their view with show,
 * find items by objectName and drive them with clicks, hovers and status updates.
 */
#include "QuickItems.h"
#include "StdoutCapture.h"
#include "CatAnimation.h"
#include "CatSkins.h"
#include "GIFRenderer.h"
#include "LottieRenderer.h"
#include "VideoPlayerManager.h"
#include "platform/NotificationCenter.h"
#include "skins/SkinManager.h"
#include "status/PreferencesManager.h"
#include "status/StatusManager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Links the statically built QML modules into the binary, so the import that show prepends and the
// types it names resolve.
Q_IMPORT_QML_PLUGIN(Purrview_PlatformPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_SkinUiPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_SkinsPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_StatusPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_WindowPlugin)

namespace {
// Opens the INI file at user scope under the Purrview names, the store the preferences write to,
// so init can wipe it and checks can read back what was saved.
QSettings store()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Purrview"), QStringLiteral("Purrview"));
}

} // namespace

// The single-cat view and the compact pill with the real services and small skins of their own.
class TestCatViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void pillShowsEachStatus_data();
    void pillShowsEachStatus();
    void expandIsHiddenAndTakesNoClickUntilHover();
    void minimizeAndExpandSwitchTheMode();

    void tapEndsOnlyACelebration_data();
    void tapEndsOnlyACelebration();
    void sizeButtonsStepTheWindow();
    void hiddenControlBarTakesNoClicks();
    void toolbarHighlightWaitsForThePointerToRest();
    void helpTextOpensBelowItsButtonInAWindowOfItsOwn();

    void statusChangeFeedsOnlyTheSkinsPlayer_data();
    void statusChangeFeedsOnlyTheSkinsPlayer();
    void goingAwayStopsAGif();
    void playersGetOnlyFilesOfTheirFormat_data();
    void playersGetOnlyFilesOfTheirFormat();
    void unreadableSkinFallsBackToTheDefault_data();
    void unreadableSkinFallsBackToTheDefault();

    void skinButtonOpensThePopover();
    void choosingASkinMakesItCurrentAndCloses();
    void createRowClosesBeforeAskingForTheCreator();

    void pictures();

private:
    QQuickItem *show(const QByteArray &qml);
    template<typename T = QQuickItem>
    T *find(const char *name) const;
    QQuickItem *fullSize() const { return find("fullSize"); }
    void hoverControls();
    QUrl stateFile(const QUuid &skin, const QString &file) const;

    QUuid m_defaultCat;
    QUuid m_lottieCat;
    QUuid m_videoCat;
    std::unique_ptr<QQuickView> m_view;
};

// Runs once before all tests. On the offscreen platform the scene graph uses the software
// renderer, so rendering needs no hardware graphics. The GIF skin is written under
// Skin::defaultSkinId so that SkinManager starts on it. The Lottie and MP4 skins keep their ids
// for selection, and a custom GIF skin whose name holds markup joins the list.
void TestCatViews::initTestCase()
{
    if (QGuiApplication::platformName() == QStringLiteral("offscreen"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    CatSkins::reset();
    m_defaultCat = CatSkins::write(QStringLiteral("Default Cat"), QStringLiteral("bundled"), QStringLiteral("gif"),
                                   Skin::defaultSkinId);
    m_lottieCat = CatSkins::write(QStringLiteral("Lottie Cat"), QStringLiteral("bundled"), QStringLiteral("lottie"));
    m_videoCat = CatSkins::write(QStringLiteral("Video Cat"), QStringLiteral("bundled"), QStringLiteral("mp4"));
    CatSkins::write(QStringLiteral("My <b>Cat</b>"), QStringLiteral("custom"), QStringLiteral("gif"));
}

// Runs before each test. The stored settings go first and the three shared managers are rebuilt
// after, so compact mode, window size and the chosen skin do not carry over from the previous
// test. The final check confirms the default skin is current again.
void TestCatViews::init()
{
    QSettings settings = store();
    settings.clear();
    PreferencesManager::resetShared();
    SkinManager::resetShared();
    StatusManager::resetShared();
    QCOMPARE(SkinManager::shared().currentSkin().id, m_defaultCat);
}

// The view goes first, so its items are destroyed before monitoring stops and before the next init
// rebuilds the managers they bind to.
void TestCatViews::cleanup()
{
    m_view.reset();
    StatusManager::shared().stopMonitoring();
}

// Replaces any earlier view (the unique_ptr deletes it) with a white one at 200,200 on screen and
// prepends the Purrview.Window import. Callers pass only component text such as "VideoStatusView
// {}" and check the returned item for null.
QQuickItem *TestCatViews::show(const QByteArray &qml)
{
    m_view = std::make_unique<QQuickView>();
    m_view->setColor(Qt::white);
    m_view->setPosition(200, 200);
    return showQml(*m_view, "import Purrview.Window\n" + qml);
}

// Searches the whole tree under the view's root for the objectName. It returns null when nothing
// matches or the match is not a T, and the view must already exist.
template<typename T>
T *TestCatViews::find(const char *name) const
{
    return m_view->rootObject()->findChild<T *>(QString::fromLatin1(name));
}

// Rests the pointer on the cat until the control bar takes clicks.
void TestCatViews::hoverControls()
{
    hover(m_view.get(), QPoint(100, 100));
    // Waits for both the enabling and the end of the fade-in, so later clicks hit live buttons and
    // opacity checks see the settled value.
    QTRY_VERIFY(find("controlBarFrame")->isEnabled());
    QTRY_COMPARE(find("controlBarFrame")->opacity(), 1.0);
}

QUrl TestCatViews::stateFile(const QUuid &skin, const QString &file) const
{
    // Builds the URL a renderer is expected to hold: resources directory, Skins, the skin id as
    // SkinFolder writes it, then the state file, e.g. stateFile(m_defaultCat, "idle.gif").
    return QUrl::fromLocalFile(CatSkins::resourcesDirectory() + "/Skins/" + SkinFolder::idText(skin) + "/" + file);
}

// One row per status, giving the pill's label text, its background colour and the GIF file the
// default skin plays for that status.
void TestCatViews::pillShowsEachStatus_data()
{
    QTest::addColumn<ClaudeStatus>("status");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("file");
    QTest::newRow("idle") << ClaudeStatus::Idle << "Ready" << QColor(0x34, 0xC7, 0x59) << "idle.gif";
    QTest::newRow("working") << ClaudeStatus::Working << "Working..." << QColor(0x00, 0x7A, 0xFF) << "working.gif";
    QTest::newRow("needs input") << ClaudeStatus::NeedsInput << "Needs Input" << QColor(0xFF, 0xCC, 0x00)
                                 << "needs_input.gif";
    QTest::newRow("completed") << ClaudeStatus::Completed << "Completed!" << QColor(0xAF, 0x52, 0xDE)
                               << "completed.gif";
}

// The pill is loaded alone with isCompactMode set and must measure 180 by 56. After the status
// change the label and background follow it, only the GIF renderer gets a file, and the video
// player stays null for a GIF skin.
void TestCatViews::pillShowsEachStatus()
{
    QFETCH(ClaudeStatus, status);
    QFETCH(QString, label);
    QFETCH(QColor, colour);
    QFETCH(QString, file);
    QQuickItem *pill = show("CompactVideoStatusView { isCompactMode: true }");
    QVERIFY(pill);
    QCOMPARE(pill->size(), QSizeF(180, 56));
    StatusManager::shared().updateStatus(status, std::nullopt);

    QCOMPARE(find("statusLabel")->property("text").toString(), label);
    // findChild with no name returns the first CatAnimation in the tree.
    auto *animation = m_view->rootObject()->findChild<CatAnimation *>();
    QCOMPARE(animation->gifRenderer()->currentURL(), stateFile(m_defaultCat, file));
    QCOMPARE(animation->videoPlayer(), nullptr);

    // The status colour at half opacity.
    auto *background = find("statusBackground");
    QCOMPARE(background->property("color").value<QColor>(), colour);
    QCOMPARE(background->opacity(), 0.5);
}

void TestCatViews::expandIsHiddenAndTakesNoClickUntilHover()
{
    // Compact mode is set before loading, so the view comes up as the pill with its expand button
    // faded out and disabled.
    PreferencesManager::shared().setIsCompactMode(true);
    QVERIFY(show("VideoStatusView {}"));
    auto *expand = find("expandButton");
    QVERIFY(expand);
    QCOMPARE(expand->opacity(), 0.0);
    QVERIFY(!expand->isEnabled());

    // Before the pointer came, a click on the button's place is a tap on the pill.
    StatusManager::shared().updateStatus(ClaudeStatus::Completed, std::nullopt);
    touch(m_view.get(), centreOf(expand));
    // Idle shows that the touch reached the pill. Compact mode still being on shows that the
    // expand button did not act.
    QCOMPARE(StatusManager::shared().currentStatus(), ClaudeStatus::Idle);
    QVERIFY(PreferencesManager::shared().isCompactMode());
}

void TestCatViews::minimizeAndExpandSwitchTheMode()
{
    QVERIFY(show("VideoStatusView {}"));
    // The spy starts before the first click, so both switches are counted, one signal each.
    QSignalSpy changed(&PreferencesManager::shared(), &PreferencesManager::isCompactModeChanged);
    hoverControls();
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centreOf(find("minimizeButton")));
    QVERIFY(PreferencesManager::shared().isCompactMode());
    QTRY_VERIFY(find("compactStatusView"));
    QVERIFY(!fullSize());
    // The root shrinks to the pill's 180 by 56, and the full-size view is gone from the tree, not
    // only hidden.
    QCOMPARE(m_view->rootObject()->size(), QSizeF(180, 56));

    // The centre of the 180 by 56 pill, where hovering reveals the expand button.
    hover(m_view.get(), QPoint(90, 28));
    auto *expand = find("expandButton");
    QTRY_VERIFY(expand->isEnabled());
    QCOMPARE(expand->opacity(), 1.0);
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centreOf(expand));
    QVERIFY(!PreferencesManager::shared().isCompactMode());
    // The mode is written through to the INI store, not only held in memory.
    QCOMPARE(store().value("isCompactMode").toBool(), false);
    QCOMPARE(changed.count(), 2);
    QTRY_VERIFY(fullSize());
}

void TestCatViews::tapEndsOnlyACelebration_data()
{
    QTest::addColumn<ClaudeStatus>("status");
    QTest::addColumn<int>("travel");
    QTest::addColumn<ClaudeStatus>("after");
    // travel is how far right the pointer goes between press and release. Travels of 0 and 2 still
    // count as a tap, while 40 counts as a drag. Only Completed is ended by a tap.
    QTest::newRow("completed") << ClaudeStatus::Completed << 0 << ClaudeStatus::Idle;
    QTest::newRow("completed, a little jitter") << ClaudeStatus::Completed << 2 << ClaudeStatus::Idle;
    QTest::newRow("completed, dragged") << ClaudeStatus::Completed << 40 << ClaudeStatus::Completed;
    QTest::newRow("idle") << ClaudeStatus::Idle << 0 << ClaudeStatus::Idle;
    QTest::newRow("working") << ClaudeStatus::Working << 0 << ClaudeStatus::Working;
    QTest::newRow("needs input") << ClaudeStatus::NeedsInput << 0 << ClaudeStatus::NeedsInput;
}

void TestCatViews::tapEndsOnlyACelebration()
{
    QFETCH(ClaudeStatus, status);
    QFETCH(int, travel);
    QFETCH(ClaudeStatus, after);
    QVERIFY(show("VideoStatusView {}"));
    StatusManager::shared().updateStatus(status, std::nullopt);
    const QPoint start(100, 120);
    QTest::mousePress(m_view.get(), Qt::LeftButton, {}, start);
    // Four moves, each a quarter further by integer division: a travel of 40 gives offsets 10, 20,
    // 30, 40, and a travel of 2 gives 0, 1, 1, 2.
    if (travel > 0) {
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(m_view.get(), start + QPoint(travel * step / 4, 0));
    }
    // The window follows a drag, so the pointer stays where it was pressed inside it.
    QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, travel > 2 ? start : start + QPoint(travel, 0));
    QCOMPARE(StatusManager::shared().currentStatus(), after);
}

void TestCatViews::sizeButtonsStepTheWindow()
{
    QVERIFY(show("VideoStatusView {}"));
    // The default window size of 200 makes the root 200 by 240.
    QCOMPARE(m_view->rootObject()->size(), QSizeF(200, 240));
    QSignalSpy changed(&PreferencesManager::shared(), &PreferencesManager::windowSizeChanged);
    hoverControls();
    // One step of the larger button goes from 200 to 300. The value is saved and signalled once,
    // and the full-size view follows at 300 by 340.
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centreOf(find("largerButton")));
    QCOMPARE(PreferencesManager::shared().windowSize(), 300.0);
    QCOMPARE(store().value("windowSize").toDouble(), 300.0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(fullSize()->size(), QSizeF(300, 340));

    // At the smallest step "−" is drawn at half opacity and does nothing.
    PreferencesManager::shared().setWindowSize(150);
    // The bar is awaited again at the new size before its button is looked up.
    hoverControls();
    auto *smaller = find("smallerButton");
    QVERIFY(!smaller->isEnabled());
    QCOMPARE(smaller->opacity(), 0.5);
    // Cleared so that only a change caused by the click below would be counted.
    changed.clear();
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centreOf(smaller));
    QCOMPARE(PreferencesManager::shared().windowSize(), 150.0);
    QCOMPARE(changed.count(), 0);
}

// Without hover the bar is disabled. A touch where the larger button sits must leave the size at
// 200 and emit nothing.
void TestCatViews::hiddenControlBarTakesNoClicks()
{
    QVERIFY(show("VideoStatusView {}"));
    QVERIFY(!find("controlBarFrame")->isEnabled());
    QSignalSpy changed(&PreferencesManager::shared(), &PreferencesManager::windowSizeChanged);
    touch(m_view.get(), centreOf(find("largerButton")));
    QCOMPARE(PreferencesManager::shared().windowSize(), 200.0);
    QCOMPARE(changed.count(), 0);
}

void TestCatViews::toolbarHighlightWaitsForThePointerToRest()
{
    QVERIFY(show("VideoStatusView {}"));
    hoverControls();
    auto *minimize = find("minimizeButton");
    // The highlight lives inside the button, and its parent holds the isHovered property that the
    // delay governs.
    QQuickItem *highlight = itemsNamed(minimize, QStringLiteral("highlight")).value(0);
    QVERIFY(highlight);
    auto *hoverEffect = highlight->parentItem();

    // Passing over the button in under 0.1 s lights nothing up. Only a pass that a loaded machine
    // did not stretch past the delay shows that.
    QSignalSpy lit(hoverEffect, SIGNAL(isHoveredChanged()));
    QElapsedTimer clock;
    clock.start();
    QTest::mouseMove(m_view.get(), centreOf(minimize));
    QTest::mouseMove(m_view.get(), QPoint(100, 100));
    // Measured right after the two moves. Staying under 90 leaves a margin below the 0.1 s delay;
    // on a slower pass the no-highlight checks are skipped.
    const bool quickPass = clock.elapsed() < 90;
    QTest::qWait(150); // past the delay, where a highlight would have come
    if (quickPass) {
        QCOMPARE(lit.count(), 0);
        QCOMPARE(highlight->opacity(), 0.0);
    }

    // Resting on it does, not before the delay (a coarse timer may fire 5% early), and leaving
    // darkens it at once.
    clock.restart();
    QTest::mouseMove(m_view.get(), centreOf(minimize));
    // Waits for the delayed hover with qWaitFor's default timeout, then requires at least 95 ms,
    // the 100 ms delay less 5%.
    QVERIFY(QTest::qWaitFor([hoverEffect] { return hoverEffect->property("isHovered").toBool(); }));
    QVERIFY2(clock.elapsed() >= 95, qPrintable(QString::number(clock.elapsed())));
    // A lit highlight settles at 0.2 opacity.
    QTRY_COMPARE(highlight->opacity(), 0.2);
    QTest::mouseMove(m_view.get(), QPoint(100, 100));
    QCOMPARE(hoverEffect->property("isHovered").toBool(), false);
}

void TestCatViews::helpTextOpensBelowItsButtonInAWindowOfItsOwn()
{
    QVERIFY(show("VideoStatusView {}"));
    hoverControls();
    QQuickItem *larger = find("largerButton");
    hover(m_view.get(), centreOf(larger));
    QWindow *tip = nullptr;
    // Scans every top-level window and keeps the last visible tool-tip window in tip. The return
    // value tells QTRY whether one has appeared yet.
    const auto visibleTip = [&tip] {
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (window->isVisible() && window->type() == Qt::ToolTip)
                tip = window;
        }
        return tip != nullptr;
    };
    // The tip waits 700 ms and then makes a window of its own, which takes long on a busy machine.
    QTRY_VERIFY_WITH_TIMEOUT(visibleTip(), 15000);
    // The text item is searched for inside the tip window's own content, not inside the view.
    QCOMPARE(itemsNamed(qobject_cast<QQuickWindow *>(tip)->contentItem(), QStringLiteral("helpText"))
                 .value(0)->property("text").toString(),
             QStringLiteral("Larger"));
    // Maps the button's bottom-left to screen coordinates. The tip must open at or below that y.
    const QPoint buttonBottom = m_view->mapToGlobal(larger->mapToScene(QPointF(0, larger->height())).toPoint());
    QVERIFY(tip->y() >= buttonBottom.y());

    QTest::mouseMove(m_view.get(), QPoint(100, 100));
    // Moving back onto the cat hides the tip window.
    QTRY_VERIFY(!tip->isVisible());
}

void TestCatViews::statusChangeFeedsOnlyTheSkinsPlayer_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("gif") << "gif";
    QTest::newRow("lottie") << "lottie";
    QTest::newRow("mp4") << "mp4";
}

void TestCatViews::statusChangeFeedsOnlyTheSkinsPlayer()
{
    QFETCH(QString, format);
    // Picks the skin whose files match the row's format. Lottie files carry the json extension,
    // and the others use their format name.
    const QUuid skin = format == "gif" ? m_defaultCat : format == "lottie" ? m_lottieCat : m_videoCat;
    const QString extension = format == "lottie" ? QStringLiteral("json") : format;
    SkinManager::shared().selectSkin(skin);
    QVERIFY(show("VideoStatusView {}"));
    auto *animation = m_view->rootObject()->findChild<CatAnimation *>();
    StatusManager::shared().updateStatus(ClaudeStatus::Working, std::nullopt);

    const QUrl working = stateFile(skin, "working." + extension);
    // Only the player of the skin's format gets a URL, and the others hold an empty URL. No video
    // player exists for GIF or Lottie.
    QCOMPARE(animation->gifRenderer()->currentURL(), format == "gif" ? working : QUrl());
    QCOMPARE(animation->lottieRenderer()->currentURL(), format == "lottie" ? working : QUrl());
    // A video may still be waiting to load, so the pending URL is compared when one is set,
    // otherwise the current one.
    if (format == "mp4")
        QCOMPARE(animation->videoPlayer()->pendingVideoURL().isEmpty() ? animation->videoPlayer()->currentVideoURL()
                                                                         : animation->videoPlayer()->pendingVideoURL(),
                 working);
    else
        QCOMPARE(animation->videoPlayer(), nullptr);

    // A new skin hands its file of the current status to its own player.
    SkinManager::shared().selectSkin(format == "lottie" ? m_defaultCat : m_lottieCat);
    // The Lottie row moves to the GIF skin and the others move to the Lottie skin, so in all three
    // rows the new skin's player differs from the old one.
    if (format == "lottie")
        QCOMPARE(animation->gifRenderer()->currentURL(), stateFile(m_defaultCat, "working.gif"));
    else
        QCOMPARE(animation->lottieRenderer()->currentURL(), stateFile(m_lottieCat, "working.json"));
}

void TestCatViews::goingAwayStopsAGif()
{
    QVERIFY(show("VideoStatusView {}"));
    auto *animation = m_view->rootObject()->findChild<CatAnimation *>();
    // The default GIF skin is playing as soon as the full-size view is up.
    QVERIFY(animation->gifRenderer()->isPlaying());
    QList<bool> playing;
    // Appends isPlaying at every change, so the check sees the whole sequence of states, not just
    // the last.
    connect(animation->gifRenderer(), &GIFRenderer::isPlayingChanged, this,
            [&playing, renderer = animation->gifRenderer()] { playing.append(renderer->isPlaying()); });
    PreferencesManager::shared().setIsCompactMode(true);
    QTRY_VERIFY(find("compactStatusView"));
    // Switching to the pill must stop the GIF exactly once; any extra toggle would add entries.
    QCOMPARE(playing, QList<bool>{false});
}

void TestCatViews::playersGetOnlyFilesOfTheirFormat_data()
{
    // Each row loads a view holding a CatAnimation. compact sets the preference before loading,
    // which makes the second row the pill.
    QTest::addColumn<QByteArray>("qml");
    QTest::addColumn<bool>("compact");
    QTest::newRow("single cat") << QByteArray("VideoStatusView {}") << false;
    QTest::newRow("pill") << QByteArray("VideoStatusView {}") << true;
    QTest::newRow("session tile") << QByteArray("InstanceCatView { size: 80 }") << false;
}

// However the skin and the status change, each player gets only files of its own format, and the
// view shows the player of the file handed last.
void TestCatViews::playersGetOnlyFilesOfTheirFormat()
{
    QFETCH(QByteArray, qml);
    QFETCH(bool, compact);
    PreferencesManager::shared().setIsCompactMode(compact);
    // Captures standard output for the whole run; the last line searches it for video load
    // failures.
    StdoutCapture output;
    QVERIFY(show(qml));
    auto *animation = m_view->rootObject()->findChild<CatAnimation *>();
    QVERIFY(animation);
    QStringList handed;
    // Appends one entry per player, holding the format word and the file name. The video player is
    // recorded only when it exists and has a pending file.
    const auto record = [&] {
        if (animation->videoPlayer() && !animation->videoPlayer()->pendingVideoURL().isEmpty())
            handed << QStringLiteral("mp4 ") + animation->videoPlayer()->pendingVideoURL().fileName();
        handed << QStringLiteral("lottie ") + animation->lottieRenderer()->currentURL().fileName()
               << QStringLiteral("gif ") + animation->gifRenderer()->currentURL().fileName();
    };
    // Waits until the animation reports the default skin's GIF format before any skin switch.
    QTRY_COMPARE(animation->format(), QStringLiteral("gif"));
    // The sequence goes GIF to MP4, MP4 to Lottie, Lottie to GIF, GIF to Lottie and Lottie to MP4,
    // recording after each selection and again after a status change.
    for (const QUuid &skin : {m_videoCat, m_lottieCat, m_defaultCat, m_lottieCat, m_videoCat}) {
        SkinManager::shared().selectSkin(skin);
        // The format must follow the new skin at once, without an event loop turn.
        QCOMPARE(animation->format(), SkinManager::shared().currentSkin().animationFormatText());
        record();
        StatusManager::shared().updateStatus(ClaudeStatus::NeedsInput, std::nullopt);
        record();
    }
    for (const QString &entry : std::as_const(handed)) {
        // An entry such as "gif working.gif" splits into the format word and the file name. An
        // empty name means that player holds nothing, so the entry is skipped. The word lottie
        // maps to .json, and the other words map to themselves.
        const QStringList parts = entry.split(u' ');
        if (parts.size() < 2 || parts.at(1).isEmpty())
            continue;
        const QString extension = parts.at(0) == QStringLiteral("lottie") ? QStringLiteral(".json") : "." + parts.at(0);
        QVERIFY2(parts.at(1).endsWith(extension), qPrintable(entry));
    }
    QCOMPARE(output.lines().filter(QStringLiteral("Video load failed")), QStringList());
}

void TestCatViews::unreadableSkinFallsBackToTheDefault_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("lottie") << "lottie";
    QTest::newRow("mp4") << "mp4";
}

// The folder of the skin shown goes while the program runs: the next status shows the default
// skin's cat, said once, instead of an empty card or the old state.
void TestCatViews::unreadableSkinFallsBackToTheDefault()
{
    QFETCH(QString, format);
    // A custom skin of the row's format. SkinManager is rebuilt so that it knows the new skin
    // before it is selected.
    const QUuid mine = CatSkins::write(QStringLiteral("Mine"), QStringLiteral("custom"), format);
    SkinManager::resetShared();
    SkinManager::shared().selectSkin(mine);
    QVERIFY(show("VideoStatusView {}"));
    auto *animation = m_view->rootObject()->findChild<CatAnimation *>();
    QCOMPARE(animation->format(), format);

    // Deletes the shown skin's folder from under the running view.
    QVERIFY(QDir(CatSkins::customDirectory() + "/" + SkinFolder::idText(mine)).removeRecursively());
    // Capture starts after loading, so only messages from the status changes below are counted.
    StdoutCapture output;
    StatusManager::shared().updateStatus(ClaudeStatus::Working, std::nullopt);
    // The first status after the loss falls back to the default skin, which switches the animation
    // to GIF.
    QCOMPARE(animation->format(), QStringLiteral("gif"));
    QCOMPARE(animation->gifRenderer()->currentURL(), stateFile(m_defaultCat, "working.gif"));
    StatusManager::shared().updateStatus(ClaudeStatus::NeedsInput, std::nullopt);
    QCOMPARE(animation->gifRenderer()->currentURL(), stateFile(m_defaultCat, "needs_input.gif"));
    // After two status changes there is exactly one "cannot be read" message; it starts with the
    // warning sign and names the skin.
    const QStringList said = output.lines().filter(QStringLiteral("cannot be read"));
    QCOMPARE(said.size(), 1);
    QVERIFY2(said.first().startsWith(QStringLiteral("⚠️")) && said.first().contains(QStringLiteral("Mine")),
             qPrintable(said.first()));
}

void TestCatViews::skinButtonOpensThePopover()
{
    QVERIFY(show("VideoStatusView {}"));
    // The overlay holding the skin button stays disabled until the pointer comes.
    auto *overlay = find("hoverOverlay");
    QVERIFY(!overlay->isEnabled());
    hoverControls();
    QTRY_VERIFY(overlay->isEnabled());
    // The skin button is taken to be the overlay's first child item.
    QQuickItem *button = overlay->childItems().value(0);
    // The popover is a separate window, found by name among the root's children and hidden at
    // first.
    auto *popover = find<QQuickWindow>("skinPopover");
    QVERIFY(popover);
    QVERIFY(!popover->isVisible());
    QQuickItem *name = itemsNamed(overlay, QStringLiteral("skinName")).value(0);
    QVERIFY(name);
    QCOMPARE(name->property("text").toString(), QStringLiteral("Default Cat"));
    // The menu is made when the popover first opens, which measures it then.
    QVERIFY(itemsNamed(popover->contentItem(), QStringLiteral("skinRow")).isEmpty());

    // A click at 20,20 lands on the skin button, and clicking there toggles the popover.
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, QPoint(20, 20));
    QTRY_VERIFY(popover->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(popover));
    // Once exposed, the popover is 190 wide and has built its rows.
    QCOMPARE(popover->width(), 190);
    QVERIFY(!itemsNamed(popover->contentItem(), QStringLiteral("skinRow")).isEmpty());
    // As with the help text, the popover must open at or below the skin button's bottom on screen.
    const QPoint buttonBottom = m_view->mapToGlobal(button->mapToScene(QPointF(0, button->height())).toPoint());
    QVERIFY(popover->y() >= buttonBottom.y());

    // Leaving the view keeps the skin button while the popover is open; the control bar fades.
    QTest::mouseMove(m_view.get(), QPoint(-50, -50));
    QTRY_VERIFY(!find("controlBarFrame")->isEnabled());
    QVERIFY(overlay->isEnabled());
    QCOMPARE(overlay->opacity(), 1.0);

    // The skin button closes it again.
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, QPoint(20, 20));
    QTRY_VERIFY(!popover->isVisible());
}

void TestCatViews::choosingASkinMakesItCurrentAndCloses()
{
    QVERIFY(show("VideoStatusView {}"));
    hoverControls();
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, QPoint(20, 20));
    auto *popover = find<QQuickWindow>("skinPopover");
    QTRY_VERIFY(popover->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(popover));
    // Finds the row whose skinName text reads Lottie Cat. Rows and names are matched by
    // objectName, not by position.
    QQuickItem *lottieRow = nullptr;
    for (QQuickItem *row : itemsNamed(popover->contentItem(), QStringLiteral("skinRow"))) {
        for (QQuickItem *text : itemsNamed(row, QStringLiteral("skinName"))) {
            if (text->property("text").toString() == QStringLiteral("Lottie Cat"))
                lottieRow = row;
        }
    }
    QVERIFY(lottieRow);
    // The point 30,8 from the row's top-left, mapped into the popover's scene, falls inside the
    // row. The click goes to the popover window, not to the view.
    QTest::mouseClick(popover, Qt::LeftButton, {}, lottieRow->mapToScene(QPointF(30, 8)).toPoint());
    // The choice takes effect within the click itself, while the closing is awaited afterwards.
    QCOMPARE(SkinManager::shared().currentSkin().id, m_lottieCat);
    QTRY_VERIFY(!popover->isVisible());
    auto *animation = m_view->rootObject()->findChild<CatAnimation *>();
    // With the status still Idle, the Lottie renderer receives the new skin's idle file.
    QCOMPARE(animation->lottieRenderer()->currentURL(), stateFile(m_lottieCat, "idle.json"));
}

void TestCatViews::createRowClosesBeforeAskingForTheCreator()
{
    QVERIFY(show("VideoStatusView {}"));
    hoverControls();
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, QPoint(20, 20));
    auto *popover = find<QQuickWindow>("skinPopover");
    QTRY_VERIFY(popover->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(popover));
    const QList<QQuickItem *> createRows = itemsNamed(popover->contentItem(), QStringLiteral("createRow"));
    // The popover must hold exactly one create row.
    QCOMPARE(createRows.size(), 1);
    QQuickItem *createRow = createRows.first();

    QStringList posts;
    QList<bool> openWhenPosted;
    // Records each posted name together with whether the popover was visible at that moment.
    connect(&NotificationCenter::shared(), &NotificationCenter::posted, this, [&](const QString &name) {
        posts.append(name);
        openWhenPosted.append(popover->isVisible());
    });
    QTest::mouseClick(popover, Qt::LeftButton, {}, centreOf(createRow));
    QCOMPARE(posts, QStringList{QStringLiteral("OpenSkinCreator")});
    // The popover must already be closed when OpenSkinCreator is posted. The current skin stays
    // the default.
    QCOMPARE(openWhenPosted, QList<bool>{false});
    QCOMPARE(SkinManager::shared().currentSkin().id, m_defaultCat);
}

// Not a check: with PURRVIEW_VIEW_PICTURES set to a folder, saves each view at each status there,
// to be looked at (run it under Xvfb with the xcb platform, so that video shows).
void TestCatViews::pictures()
{
    // An unset or empty variable skips the run, so ordinary runs save nothing.
    const QString folder = qEnvironmentVariable("PURRVIEW_VIEW_PICTURES");
    if (folder.isEmpty())
        QSKIP("PURRVIEW_VIEW_PICTURES is not set");
    QDir().mkpath(folder);
    const QList<std::pair<ClaudeStatus, QString>> statuses = {{ClaudeStatus::Idle, "idle"},
                                                              {ClaudeStatus::Working, "working"},
                                                              {ClaudeStatus::NeedsInput, "needs-input"},
                                                              {ClaudeStatus::Completed, "completed"}};
    // Waits 400 ms for the view to settle before each grab, then saves a PNG named after the shot.
    // A failed save fails the run.
    const auto save = [&folder](QQuickWindow *window, const QString &name) {
        QTest::qWait(400);
        QVERIFY(window->grabWindow().save(folder + "/" + name + ".png"));
    };
    SkinManager::shared().selectSkin(m_videoCat);
    QVERIFY(show("VideoStatusView {}"));
    for (const auto &[status, name] : statuses) {
        StatusManager::shared().updateStatus(status, std::nullopt);
        save(m_view.get(), "single-" + name);
    }
    hoverControls();
    save(m_view.get(), "single-hovered");
    hover(m_view.get(), centreOf(find("largerButton")));
    // The 800 ms wait gives the help text time to open before the top-level windows are scanned.
    QTest::qWait(800);
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->type() == Qt::ToolTip)
            save(qobject_cast<QQuickWindow *>(window), "help-text");
    }
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, QPoint(20, 20));
    auto *popover = find<QQuickWindow>("skinPopover");
    QTRY_VERIFY(popover->isVisible());
    save(popover, "popover");
    QTest::mouseMove(popover, QPoint(60, 40));
    save(popover, "popover-hovered");
    // A second click on the skin button closes the popover before the window is resized to 400.
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, QPoint(20, 20));
    PreferencesManager::shared().setWindowSize(400);
    save(m_view.get(), "single-400-hovered");

    PreferencesManager::shared().setIsCompactMode(true);
    QTRY_VERIFY(find("compactStatusView"));
    // Moving the pointer off the pill keeps its controls hidden in the status shots.
    QTest::mouseMove(m_view.get(), QPoint(-20, -20));
    for (const auto &[status, name] : statuses) {
        StatusManager::shared().updateStatus(status, std::nullopt);
        save(m_view.get(), "pill-" + name);
    }
    // The centre of the 180 by 56 pill, used for the hovered shot.
    hover(m_view.get(), QPoint(90, 28));
    save(m_view.get(), "pill-hovered");
}

QTEST_MAIN(TestCatViews)
#include "TestCatViews.moc"
