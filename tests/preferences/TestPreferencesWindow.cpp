/*
 * Tests the preferences window, driven through PreferencesWindowHost and its
 * PreferencesController. Every test runs with HOME and the XDG config and data folders pointed
 * into a temporary root, which is emptied after each test; with a LoopbackHttpServer as the
 * analytics base URL, recording the bodies that are posted; and with QDesktopServices handing
 * mailto, https and file links to OpenedUrls instead of opening them. Controls are found by
 * objectName, pressed by invoking their signals or by synthetic mouse and key events, and checked
 * through item properties, files on disk, QSettings, the clipboard and grabbed pixels. When
 * PURRVIEW_RENDER_DIR is set, pictures of the window are written for inspection by eye.
 */
#include "../connection/ManualTimeline.h"
#include "FocusRingLine.h"
#include "LoopbackHttpServer.h"
#include "PreferencesController.h"
#include "PreferencesWindowHost.h"
#include "TestFiles.h"
#include "connection/ClaudeSettingsFile.h"
#include "connection/HookInstaller.h"
#include "connection/ManualSetup.h"
#include "platform/LoginItem.h"
#include "platform/ResourceLocator.h"
#include "platform/SystemColor.h"
#include "status/AnalyticsManager.h"
#include "status/PreferencesManager.h"
#include "status/StatusManager.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Static QML modules used by the window's QML have to be imported here so that the engine can
// resolve them.
Q_IMPORT_QML_PLUGIN(Purrview_PreferencesPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_PlatformPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_StatusPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_ConnectionPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_SkinUiPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_SkinsPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_WindowPlugin)

namespace {
// Script content that differs from the installed one, used to make the installed hook look
// outdated.
const QByteArray OutdatedScript = "#!/usr/bin/env python3\n# an older hook script\n";

QString claudePath(const QString &name)
{
    // Resolves inside the temporary home, because initTestCase overrides HOME and QDir::home()
    // reads it on Unix.
    return QDir::home().filePath(QStringLiteral(".claude/") + name);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A sentinel value instead of an empty array, so a missing file fails a comparison with a
    // readable value.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

QVariant storedSetting(const QString &key)
{
    // Opens the same INI user-scope store each time; with XDG_CONFIG_HOME overridden, that store
    // lies inside the temporary root.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Purrview"),
                       QStringLiteral("Purrview"));
    return settings.value(key);
}

void storeSetting(const QString &key, const QVariant &value)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Purrview"),
                       QStringLiteral("Purrview"));
    settings.setValue(key, value);
}
} // namespace

// Records what the window hands to the desktop to open, instead of opening it.
class OpenedUrls : public QObject
{
    Q_OBJECT

public:
    // Every link handed to the desktop, in order.
    QList<QUrl> urls;

public Q_SLOTS:
    // A slot with this name and signature is what QDesktopServices::setUrlHandler invokes in place
    // of opening the link.
    void open(const QUrl &url) { urls << url; }
};

class TestPreferencesWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void windowIsMadeOnceAndShowsTheRequestedTab();
    void tabsAreReportedOncePerShowAndChange();
    void nothingIsReportedWithUsageDataOff();
    void tabNames_data();
    void tabNames();
    void tabBarWorksByKeyboard();
    void escapeClosesTheWindowButAnAlertFirst();
    void tabWalksEveryControlInSight_data();
    void tabWalksEveryControlInSight();
    void alertAnswersReturnAndSpace_data();
    void alertAnswersReturnAndSpace();

    void installationStates_data();
    void installationStates();
    void connectOnInvalidSettingsShowsTheFailureAndLeavesTheFile();
    void connectWithoutTheScriptNamesTheCause();
    void updateRemovesTheUpdateBox();
    void disconnectTellsHowItWent();
    void connectionMadeElsewhereShowsAtOnce();
    void alertOkOnlyCloses();

    void copyButtonsPutOneTextAndConfirmForAWhile_data();
    void copyButtonsPutOneTextAndConfirmForAWhile();
    void devContainerSnippetShowsWhole();
    void supportAddressCopies();
    void manualSetupStaysOpenAcrossClosing();
    void troubleshootingNamesWhatExists();
    void instructionsOpenTheInstalledDocument();
    void instructionsMatchWhatConnectWrites();

    void historyListsNewestFirstWithTools();
    void historyKeepsTheNewestHundred();

    void staleTimeoutLabel_data();
    void staleTimeoutLabel();
    void storedTimeoutOutsideTheSliderIsNotWrittenBack();
    void multiCatSectionFollowsTheSwitch();
    void layoutPickerStoresTheLayout();
    void usageDataSwitch();
    void privacyTextFollowsTheBuild();
    void launchAtLoginShowsTheAutostartEntry();
    void failedLoginRegistrationLeavesItOff();

    void supportControlsNeedTheirSettings();
    void supportLinks();

private:
    void showWindow(int tab);
    QObject *find(const QString &name) const;
    QQuickItem *item(const QString &name) const;
    QStringList reportedTabs() const;
    QStringList reportedEvents() const;
    PreferencesController *controller() const { return m_host->controller(); }
    void click(const QString &name);
    void clickTab(int tab);
    void toggle(const QString &name);
    void render(const QString &name);
    void renderAsShown(const QString &name);
    QQuickItem *tabButton(int tab) const;
    bool focusRingShows(QQuickItem *control) const;

    // Root of the temporary home, config and data folders; it is removed when the test object is
    // destroyed.
    QTemporaryDir m_root;
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<PreferencesWindowHost> m_host;
    // Its URL list is cleared in each init, so comparisons only see the current test's links.
    OpenedUrls m_opened;
};

void TestPreferencesWindow::initTestCase()
{
    // Our own home and settings folders, however the test is started: the tests empty them.
    QVERIFY(m_root.isValid());
    // Each environment variable gets its own subfolder, created before the variable points at it.
    const QList<QPair<const char *, QString>> folders = {
        {"HOME", QStringLiteral("home")}, {"XDG_CONFIG_HOME", QStringLiteral("config")},
        {"XDG_DATA_HOME", QStringLiteral("data")}};
    for (const auto &[variable, name] : folders) {
        QVERIFY(QDir().mkpath(m_root.filePath(name)));
        qputenv(variable, QFile::encodeName(m_root.filePath(name)));
    }
    // Must be set before the first window is created, which happens only in tests.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // Links of these schemes are recorded by m_opened instead of being opened.
    for (const char *scheme : {"mailto", "https", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_opened, "open");
}

void TestPreferencesWindow::init()
{
    // A new server per test, so the request counts start from zero.
    m_server = std::make_unique<LoopbackHttpServer>();
    // The base URL is set before the window exists, so the window's first report already goes to
    // this server.
    AnalyticsManager::shared().setBaseUrl(m_server->baseUrl());
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_host = std::make_unique<PreferencesWindowHost>(*m_engine);
    m_opened.urls.clear();
}

void TestPreferencesWindow::cleanup()
{
    // The host goes before the engine that its QML runs on; the shared managers are reset after
    // both.
    m_host.reset();
    m_engine.reset();
    AnalyticsManager::resetShared();
    PreferencesManager::resetShared();
    StatusManager::resetShared();
    // An empty override cancels any resources folder a test has set.
    ResourceLocator::setResourcesDirectoryOverride(QString());
    for (const QString &name : {QStringLiteral("home"), QStringLiteral("config"), QStringLiteral("data")}) {
        // The folders are emptied and recreated, so the environment variables still point at
        // existing folders for the next test.
        QDir(m_root.filePath(name)).removeRecursively();
        QDir().mkpath(m_root.filePath(name));
    }
}

void TestPreferencesWindow::showWindow(int tab)
{
    m_host->show(tab);
    // Failures in this helper are recorded but return only from the helper, not from the test.
    QVERIFY(m_host->window());
    QVERIFY(QTest::qWaitForWindowExposed(m_host->window()));
}

namespace {
// Items made by a Repeater hang only in the tree of visual children.
QQuickItem *findItem(QQuickItem *parent, const QString &name)
{
    // Depth-first: a child's whole subtree is searched before its next sibling.
    for (QQuickItem *child : parent->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}
} // namespace

QObject *TestPreferencesWindow::find(const QString &name) const
{
    // findChild first searches the QObject tree recursively; the visual tree is the fallback for
    // items that only hang there.
    if (QObject *found = m_host->window()->findChild<QObject *>(name))
        return found;
    return findItem(m_host->window()->contentItem(), name);
}

QQuickItem *TestPreferencesWindow::item(const QString &name) const
{
    // Null when nothing has the name or when the named object is not a QQuickItem.
    return qobject_cast<QQuickItem *>(find(name));
}

QStringList TestPreferencesWindow::reportedEvents() const
{
    QStringList events;
    // Event names in the order in which the server received the bodies.
    for (const QJsonObject &body : m_server->bodies())
        events << body.value(QStringLiteral("event")).toString();
    return events;
}

QStringList TestPreferencesWindow::reportedTabs() const
{
    QStringList tabs;
    for (const QJsonObject &body : m_server->bodies()) {
        if (body.value(QStringLiteral("event")) == QStringLiteral("preferences_opened"))
            tabs << body.value(QStringLiteral("properties")).toObject().value(QStringLiteral("tab")).toString();
    }
    // Sorting gives a fixed order: Installation, History and Skins compare as History,
    // Installation, Skins.
    tabs.sort(); // requests can overtake each other on the way
    return tabs;
}

// What a press does, also for a control scrolled out of sight.
void TestPreferencesWindow::click(const QString &name)
{
    QObject *button = find(name);
    QVERIFY2(button, qPrintable(name));
    // A disabled control fails here, as a real press on it would have no effect.
    QVERIFY2(button->property("enabled").toBool(), qPrintable(name));
    // Emits clicked directly, without any pointer events, so the control does not need to be on
    // screen.
    QVERIFY(QMetaObject::invokeMethod(button, "clicked"));
}

void TestPreferencesWindow::clickTab(int tab)
{
    // The bar's visual children are taken to be the tab buttons in tab order, so a tab's index is
    // also its child index.
    const QList<QQuickItem *> buttons = item(QStringLiteral("tabBar"))->childItems();
    QQuickItem *button = buttons.at(tab);
    QTest::mouseClick(m_host->window(), Qt::LeftButton, {},
                      button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
}

QQuickItem *TestPreferencesWindow::tabButton(int tab) const
{
    return item(QStringLiteral("tabBar"))->childItems().at(tab);
}

// Whether a blue line runs along the top edge just outside `control`, where its focus ring lies
// (a few pixels off the control, past its rounded corners).
bool TestPreferencesWindow::focusRingShows(QQuickItem *control) const
{
    const QRectF frame = control->mapRectToScene(QRectF(0, 0, control->width(), control->height()));
    // The width checked for the ring is a third of the control, capped at 16: a 30-wide control
    // gives 10, a 90-wide one gives 16.
    return focusRingLineAbove(m_host->window()->grabWindow(), frame, 6, std::min(16, int(frame.width()) / 3), isRingBlue);
}

void TestPreferencesWindow::toggle(const QString &name)
{
    QObject *box = find(name);
    QVERIFY2(box, qPrintable(name));
    // Flips checked and then emits toggled, the order in which a user's toggle arrives.
    box->setProperty("checked", !box->property("checked").toBool());
    QVERIFY(QMetaObject::invokeMethod(box, "toggled"));
}

// Pictures for looking at the window by eye, a page at a time down the tab's scroll view: written
// only when PURRVIEW_RENDER_DIR names a folder.
void TestPreferencesWindow::render(const QString &name)
{
    const QDir folder(qEnvironmentVariable("PURRVIEW_RENDER_DIR"));
    // An unset variable gives an empty path, which QDir reports as ".", so nothing is written.
    if (folder.path() == QStringLiteral("."))
        return;
    QTest::qWait(50); // a change of the content is laid out at the next polish
    QObject *flickable = nullptr;
    double bottom = 0;
    const QList<QQuickItem *> scrolls = m_host->window()->findChildren<QQuickItem *>(QStringLiteral("scroll"));
    // When several scroll views are visible, the last one found decides the pages.
    for (QQuickItem *scroll : scrolls) {
        if (!scroll->isVisible())
            continue;
        flickable = scroll->property("contentItem").value<QObject *>();
        // bottom is how far the content can scroll; it is 0 or less when everything fits.
        bottom = scroll->property("contentHeight").toDouble() - scroll->height();
    }
    // Pages step by 300 and the last one is clamped to the bottom. With a bottom of 650 the
    // offsets are 0, 300, 600 and 650, saved as name, name-1, name-2 and name-3; with a bottom of
    // 0 only page 0 is saved.
    for (int page = 0; page == 0 || (page - 1) * 300 < bottom; ++page) {
        if (flickable)
            flickable->setProperty("contentY", std::min(page * 300.0, bottom));
        QTest::qWait(50);
        const QString file = page == 0 ? name : name + QStringLiteral("-%1").arg(page);
        QVERIFY(m_host->window()->grabWindow().save(folder.filePath(file + QStringLiteral(".png"))));
    }
    // Scrolls back to the top, so later checks see the tab as it was shown.
    if (flickable)
        flickable->setProperty("contentY", 0);
}

// The window as it stands, scrolled where it is; written as render() writes.
void TestPreferencesWindow::renderAsShown(const QString &name)
{
    const QDir folder(qEnvironmentVariable("PURRVIEW_RENDER_DIR"));
    if (folder.path() != QStringLiteral("."))
        QVERIFY(m_host->window()->grabWindow().save(folder.filePath(name + QStringLiteral(".png"))));
}

void TestPreferencesWindow::windowIsMadeOnceAndShowsTheRequestedTab()
{
    showWindow(PreferencesController::InstallationTab);
    QQuickWindow *window = m_host->window();
    QCOMPARE(window->title(), QStringLiteral("Purrview Preferences"));
    QCOMPARE(window->size(), QSize(500, 400));
    // Equal minimum and maximum sizes fix the window at 500 x 400.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(item(QStringLiteral("installationTab"))->isVisible());

    // Shown again while open: the same window, on the tab asked for.
    showWindow(PreferencesController::HistoryTab);
    QCOMPARE(m_host->window(), window);
    QVERIFY(item(QStringLiteral("historyTab"))->isVisible());

    // Closed and asked for again: the same window, on the tab asked for this time.
    window->close();
    QVERIFY(!window->isVisible());
    // Opening the skin creator reopens the closed window on the skins tab with the custom creator
    // showing.
    m_host->openSkinCreator();
    QCOMPARE(m_host->window(), window);
    QVERIFY(window->isVisible());
    QCOMPARE(controller()->selectedTab(), int(PreferencesController::SkinsTab));
    QVERIFY(item(QStringLiteral("skinsTab"))->isVisible());
    QVERIFY(item(QStringLiteral("skinsTab"))->property("showingCustomCreator").toBool());
    render(QStringLiteral("skins"));
    // Retried, because the reports travel to the server asynchronously; the sorted list shows one
    // report per tab shown.
    QTRY_COMPARE(reportedTabs(), (QStringList{QStringLiteral("History"), QStringLiteral("Installation"),
                                              QStringLiteral("Skins")}));
}

void TestPreferencesWindow::tabsAreReportedOncePerShowAndChange()
{
    PreferencesController *made = nullptr;
    showWindow(PreferencesController::InstallationTab);
    made = controller();
    // The spy is attached after the first showing, so the Installation report is not among its
    // counts.
    QSignalSpy viewed(made, &PreferencesController::tabViewed);
    render(QStringLiteral("tab-bar"));

    clickTab(PreferencesController::HistoryTab);
    clickTab(PreferencesController::AboutTab);
    // Clicking the tab that is already selected emits no tabViewed.
    clickTab(PreferencesController::AboutTab); // already selected: no change
    QCOMPARE(controller()->selectedTab(), int(PreferencesController::AboutTab));
    QCOMPARE(viewed.count(), 2);
    QCOMPARE(viewed.at(0).at(0).toString(), QStringLiteral("History"));
    QCOMPARE(viewed.at(1).at(0).toString(), QStringLiteral("About"));

    // Closing and opening again reports the tab it shows once.
    m_host->window()->close();
    showWindow(PreferencesController::AboutTab);
    // Reopening the window reports its tab again, on the same controller.
    QCOMPARE(viewed.count(), 3);
    QTRY_COMPARE(reportedTabs(), (QStringList{QStringLiteral("About"), QStringLiteral("About"),
                                              QStringLiteral("History"), QStringLiteral("Installation")}));
}

void TestPreferencesWindow::nothingIsReportedWithUsageDataOff()
{
    storeSetting(AnalyticsManager::enabledKey, false);
    // A script file on its own, without settings, gives a partial installation.
    TestFiles::write(claudePath(QStringLiteral("hooks/status_writer.py")), "# idle_prompt\n");
    showWindow(PreferencesController::InstallationTab);
    clickTab(PreferencesController::AboutTab);
    // The check on show ran all the same.
    QCOMPARE(controller()->hookInstaller()->installationStatus(), InstallationStatus::PartiallyInstalled);
    // Waits 200 ms, then expects the server to have received nothing.
    QTest::qWait(200);
    QCOMPARE(m_server->requests().size(), 0);
}

void TestPreferencesWindow::tabNames_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << QStringLiteral("Skins");
    QTest::newRow("1") << 1 << QStringLiteral("Installation");
    QTest::newRow("2") << 2 << QStringLiteral("History");
    QTest::newRow("3") << 3 << QStringLiteral("About");
    // Indexes out of range on either side give "Unknown".
    QTest::newRow("4") << 4 << QStringLiteral("Unknown");
    QTest::newRow("-1") << -1 << QStringLiteral("Unknown");
}

void TestPreferencesWindow::tabNames()
{
    QFETCH(int, tab);
    QFETCH(QString, name);
    QCOMPARE(PreferencesController::tabName(tab), name);
}

void TestPreferencesWindow::tabBarWorksByKeyboard()
{
    showWindow(PreferencesController::InstallationTab);
    QQuickWindow *window = m_host->window();
    // Showing the window alone draws no ring on the selected tab.
    QVERIFY(!focusRingShows(tabButton(PreferencesController::InstallationTab)));

    // Tab lands on the selected tab first; the bar is one stop.
    QTest::keyClick(window, Qt::Key_Tab);
    QTRY_VERIFY(tabButton(PreferencesController::InstallationTab)->hasActiveFocus());
    QTRY_VERIFY(focusRingShows(tabButton(PreferencesController::InstallationTab)));

    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int tab;
    };
    // Arrows wrap round the ends: Right from About goes to Skins. Ctrl with Tab, Backtab or PageUp
    // switches tabs as well, and focus follows the selected tab.
    const QList<Press> presses = {
        {Qt::Key_Right, {}, PreferencesController::HistoryTab},
        {Qt::Key_Right, {}, PreferencesController::AboutTab},
        {Qt::Key_Right, {}, PreferencesController::SkinsTab}, // round the end
        {Qt::Key_Left, {}, PreferencesController::AboutTab},
        {Qt::Key_Tab, Qt::ControlModifier, PreferencesController::SkinsTab},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, PreferencesController::AboutTab},
        {Qt::Key_PageUp, Qt::ControlModifier, PreferencesController::HistoryTab},
    };
    for (const Press &press : presses) {
        QTest::keyClick(window, press.key, press.modifiers);
        QCOMPARE(controller()->selectedTab(), press.tab);
        QVERIFY(tabButton(press.tab)->hasActiveFocus());
    }
    // Only the last focused tab shows the ring.
    QTRY_VERIFY(focusRingShows(tabButton(PreferencesController::HistoryTab)));
    QVERIFY(!focusRingShows(tabButton(PreferencesController::AboutTab)));
    render(QStringLiteral("tab-bar-focused"));

    // A click focuses a tab without a ring; Return and Space select the focused tab.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        controller()->setSelectedTab(PreferencesController::SkinsTab);
        // Focus with Tab as its reason, but no selection: Return or Space is what selects the
        // focused tab.
        tabButton(PreferencesController::AboutTab)->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, key);
        QCOMPARE(controller()->selectedTab(), int(PreferencesController::AboutTab));
    }
    clickTab(PreferencesController::InstallationTab);
    QTRY_VERIFY(tabButton(PreferencesController::InstallationTab)->hasActiveFocus());
    // Focus gained from a mouse click draws no ring.
    QVERIFY(!focusRingShows(tabButton(PreferencesController::InstallationTab)));
}

void TestPreferencesWindow::escapeClosesTheWindowButAnAlertFirst()
{
    showWindow(PreferencesController::InstallationTab);
    click(QStringLiteral("connectButton"));
    QObject *alert = find(QStringLiteral("installAlert"));
    QTRY_VERIFY(alert->property("opened").toBool());
    // The first Escape closes only the alert, and the window stays open.
    QTest::keyClick(m_host->window(), Qt::Key_Escape);
    QTRY_VERIFY(!controller()->showingInstallAlert());
    QVERIFY(m_host->window()->isVisible());

    QTest::keyClick(m_host->window(), Qt::Key_Escape);
    QTRY_VERIFY(!m_host->window()->isVisible());
    // Shown again, it keeps its tab and takes keys at once.
    showWindow(PreferencesController::InstallationTab);
    QTest::keyClick(m_host->window(), Qt::Key_Escape);
    QTRY_VERIFY(!m_host->window()->isVisible());
}

void TestPreferencesWindow::tabWalksEveryControlInSight_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("controls");
    QTest::newRow("Installation") << int(PreferencesController::InstallationTab)
                                  << QStringList{QStringLiteral("connectButton"), QStringLiteral("disconnectButton"),
                                                 QStringLiteral("refreshButton"), QStringLiteral("disclosureButton"),
                                                 QStringLiteral("copyButton"), QStringLiteral("instructionsButton")};
    QTest::newRow("About") << int(PreferencesController::AboutTab)
                           << QStringList{QStringLiteral("copyAddressButton"), QStringLiteral("sendEmailButton"),
                                          QStringLiteral("usageDataToggle"), QStringLiteral("launchAtLoginToggle"),
                                          QStringLiteral("multiInstanceToggle"), QStringLiteral("layoutList"),
                                          QStringLiteral("timeoutSlider"), QStringLiteral("websiteButton")};
}

// Tab from the tab bar round the whole window: every control of the tab takes the focus once, in
// sight of its scroll view, and those that draw our focus ring show it.
void TestPreferencesWindow::tabWalksEveryControlInSight()
{
    QFETCH(int, tab);
    QFETCH(QStringList, controls);
    // Turns on the setting so that the layout and timeout controls are present to be walked.
    storeSetting(QStringLiteral("multiInstanceEnabled"), true);
    // An installed hook gives the Installation tab its full set of enabled controls.
    HookInstaller().install();
    showWindow(tab);
    // Support details make the support buttons appear on the About tab.
    controller()->setSupportDetails(QStringLiteral("help@example.org"), QStringLiteral("https://example.org"),
                                    QStringLiteral("Example Makers"));
    QQuickWindow *window = m_host->window();
    // Object names of the tab pages, indexed by tab number.
    const QString tabName = QStringList{QStringLiteral("skinsTab"), QStringLiteral("installationTab"),
                                        QStringLiteral("historyTab"), QStringLiteral("aboutTab")}.at(tab);
    QQuickItem *scroll = item(tabName)->findChild<QQuickItem *>(QStringLiteral("scroll"));
    QVERIFY(scroll);

    QStringList reached;
    QTest::keyClick(window, Qt::Key_Tab);
    QTRY_VERIFY(tabButton(tab)->hasActiveFocus());
    // At most 60 steps; the walk ends when focus comes back to the tab button, which the
    // comparison after the loop then requires.
    for (int step = 0; step < 60; ++step) {
        QTest::keyClick(window, Qt::Key_Tab);
        QQuickItem *focused = window->activeFocusItem();
        QVERIFY(focused);
        if (focused == tabButton(tab))
            break;
        // Unnamed controls get names by step, so they can never be taken for duplicates.
        const QString name = focused->objectName().isEmpty() ? QStringLiteral("step %1").arg(step)
                                                             : focused->objectName();
        QVERIFY2(!reached.contains(name), qPrintable(name + QStringLiteral(" is reached twice")));
        reached << name;
        QVERIFY2(focused->property("visualFocus").toBool(), qPrintable(name));
        const QRectF frame = focused->mapRectToItem(scroll, QRectF(0, 0, focused->width(), focused->height()));
        // Retried, because the scroll view may move to bring the focused control into sight.
        QTRY_VERIFY2(frame.top() >= 0 && frame.bottom() <= scroll->height(),
                     qPrintable(name + QStringLiteral(" is out of sight")));
        // The ring is only checked on controls that have a focusRing child and are wider than 40.
        if (focused->findChild<QQuickItem *>(QStringLiteral("focusRing")) && focused->width() > 40)
            QTRY_VERIFY2(focusRingShows(focused), qPrintable(name + QStringLiteral(" shows no focus ring")));
        if (name == QStringLiteral("refreshButton") || name == QStringLiteral("layoutList")
            || name == QStringLiteral("instructionsButton") || name == QStringLiteral("disclosureButton"))
            renderAsShown(QStringLiteral("focused-") + name);
    }
    QCOMPARE(window->activeFocusItem(), tabButton(tab));
    for (const QString &control : controls)
        QVERIFY2(reached.contains(control), qPrintable(control + QStringLiteral(" is never reached: ")
                                                       + reached.join(u',')));
}

void TestPreferencesWindow::alertAnswersReturnAndSpace_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

// The alert comes up with "OK" focused: Return and Space answer it, and the keys reach nothing
// behind it.
void TestPreferencesWindow::alertAnswersReturnAndSpace()
{
    QFETCH(int, key);
    showWindow(PreferencesController::InstallationTab);
    // The first Tab reaches the tab bar and the second reaches the connect button.
    QTest::keyClick(m_host->window(), Qt::Key_Tab);
    QTest::keyClick(m_host->window(), Qt::Key_Tab);
    QTRY_COMPARE(m_host->window()->activeFocusItem(), item(QStringLiteral("connectButton")));
    QTest::keyClick(m_host->window(), Qt::Key_Return);
    QTRY_VERIFY(find(QStringLiteral("installAlert"))->property("opened").toBool());
    renderAsShown(QStringLiteral("alert-focused"));
    QSignalSpy alertChanges(controller(), &PreferencesController::showingInstallAlertChanged);
    // The key is stored as an int in the data and cast back here.
    QTest::keyClick(m_host->window(), Qt::Key(key));
    QTRY_VERIFY(!controller()->showingInstallAlert());
    QVERIFY(m_host->window()->isVisible());
    // The key pressed nothing behind the alert: no second connection brings it back.
    QTest::qWait(100);
    // Exactly one change, the alert closing: had the key also pressed connect again, the alert
    // would have reopened and added a second change.
    QCOMPARE(alertChanges.count(), 1);
}

void TestPreferencesWindow::installationStates_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QString>("statusText");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QColor>("symbolColor");
    QTest::addColumn<QString>("connectLabel");
    QTest::addColumn<bool>("canDisconnect");
    QTest::addColumn<bool>("updateBox");
    QTest::newRow("not installed") << "none" << "Not Installed" << "xmark.circle.fill" << SystemColor::red()
                                   << "Connect" << false << false;
    QTest::newRow("script without settings") << "script" << "Partially Installed" << "exclamationmark.triangle.fill"
                                             << SystemColor::orange() << "Connect" << true << false;
    QTest::newRow("outdated script") << "outdated" << "Partially Installed" << "exclamationmark.triangle.fill"
                                     << SystemColor::orange() << "Connect" << true << true;
    QTest::newRow("installed") << "installed" << "Installed" << "checkmark.circle.fill" << SystemColor::green()
                               << "Reconnect" << true << false;
    QTest::newRow("failed install") << "failed" << "Error" << "xmark.octagon.fill" << SystemColor::red() << "Connect"
                                    << true << false;
    QTest::newRow("installed, no python3 on the PATH") << "no python" << "Partially Installed"
                                                       << "exclamationmark.triangle.fill" << SystemColor::orange()
                                                       << "Connect" << true << false;
}

void TestPreferencesWindow::installationStates()
{
    QFETCH(QString, setUp);
    QFETCH(QString, statusText);
    QFETCH(QString, symbol);
    QFETCH(QColor, symbolColor);
    QFETCH(QString, connectLabel);
    QFETCH(bool, canDisconnect);
    QFETCH(bool, updateBox);

    // Every setup except "none" and "failed" starts from a full installation.
    if (setUp != QStringLiteral("none") && setUp != QStringLiteral("failed")) {
        HookInstaller installer;
        QVERIFY(!installer.install());
    }
    // Removing the settings leaves only the script.
    if (setUp == QStringLiteral("script"))
        QVERIFY(QFile::remove(claudePath(QStringLiteral("settings.json"))));
    if (setUp == QStringLiteral("outdated"))
        TestFiles::write(claudePath(QStringLiteral("hooks/status_writer.py")), OutdatedScript);
    const QByteArray path = qgetenv("PATH");
    // Restores PATH when the function ends, even when a check fails and returns early.
    const auto restorePath = qScopeGuard([path] { qputenv("PATH", path); });
    QTemporaryDir withoutPython;
    // A PATH holding only an empty folder means python3 cannot be found.
    if (setUp == QStringLiteral("no python"))
        qputenv("PATH", QFile::encodeName(withoutPython.path()));
    showWindow(PreferencesController::InstallationTab);
    // The failure comes from a connect attempt against unreadable settings; its alert is then
    // hidden so the tab itself can be checked.
    if (setUp == QStringLiteral("failed")) {
        TestFiles::write(claudePath(QStringLiteral("settings.json")), "{ not json");
        controller()->connectHooks();
        controller()->setShowingInstallAlert(false);
    }

    QCOMPARE(item(QStringLiteral("statusText"))->property("text").toString(), statusText);
    QCOMPARE(item(QStringLiteral("statusSymbol"))->property("name").toString(), symbol);
    QCOMPARE(item(QStringLiteral("statusSymbol"))->property("color").value<QColor>(), symbolColor);
    QCOMPARE(item(QStringLiteral("statusMessage"))->property("text").toString(),
             controller()->hookInstaller()->statusMessage());
    QVERIFY(!controller()->hookInstaller()->statusMessage().isEmpty());
    if (setUp == QStringLiteral("no python")) {
        QVERIFY(controller()->hookInstaller()->statusMessage().contains(QStringLiteral("python3 was not found")));
        QVERIFY(controller()->hookInstaller()->statusMessage().contains(QStringLiteral("sudo apt install python3")));
    }
    QCOMPARE(item(QStringLiteral("connectButton"))->property("text").toString(), connectLabel);
    QCOMPARE(item(QStringLiteral("disconnectButton"))->isEnabled(), canDisconnect);
    QVERIFY(item(QStringLiteral("refreshButton"))->isEnabled());
    QCOMPARE(item(QStringLiteral("updateBox"))->isVisible(), updateBox);
    // The data tag becomes part of the file name, for example "installation-not-installed".
    render(QStringLiteral("installation-") + QString(QTest::currentDataTag()).replace(u' ', u'-'));
}

void TestPreferencesWindow::connectOnInvalidSettingsShowsTheFailureAndLeavesTheFile()
{
    // JSON that stops in the middle of an object, three lines long.
    const QByteArray broken = "{\n  \"model\": \"opus\",\n  \"hooks\": {\n";
    TestFiles::write(claudePath(QStringLiteral("settings.json")), broken);
    showWindow(PreferencesController::InstallationTab);

    click(QStringLiteral("connectButton"));
    QVERIFY(controller()->showingInstallAlert());
    QVERIFY(!controller()->showingUninstallAlert());
    const QString message = controller()->alertMessage();
    // The message begins with the connect failure prefix and names where the JSON parse failed.
    QVERIFY2(message.startsWith(QStringLiteral("❌ Connection failed: ")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("is not valid JSON (line 4, column 1: unterminated object); it was left unchanged.")),
             qPrintable(message));
    QTRY_VERIFY(find(QStringLiteral("installAlert"))->property("opened").toBool());
    QCOMPARE(find(QStringLiteral("installAlert"))->property("title").toString(), QStringLiteral("Installation"));
    QCOMPARE(item(QStringLiteral("alertMessage"))->property("text").toString(), message);
    // A failed connect leaves the settings file exactly as it was.
    QCOMPARE(readAll(claudePath(QStringLiteral("settings.json"))), broken);
    QCOMPARE(item(QStringLiteral("statusText"))->property("text").toString(), QStringLiteral("Error"));
    render(QStringLiteral("installation-alert-invalid-json"));
}

void TestPreferencesWindow::connectWithoutTheScriptNamesTheCause()
{
    QTemporaryDir empty;
    // An empty resources folder means the bundled script cannot be found.
    ResourceLocator::setResourcesDirectoryOverride(empty.path());
    showWindow(PreferencesController::InstallationTab);
    click(QStringLiteral("connectButton"));
    QCOMPARE(controller()->alertMessage(),
             QStringLiteral("❌ Connection failed: ")
                 + HookInstall::errorDescription(HookInstallerError::ScriptNotFoundInBundle));
}

void TestPreferencesWindow::updateRemovesTheUpdateBox()
{
    HookInstaller installer;
    QVERIFY(!installer.install());
    TestFiles::write(claudePath(QStringLiteral("hooks/status_writer.py")), OutdatedScript);
    showWindow(PreferencesController::InstallationTab);
    QVERIFY(item(QStringLiteral("updateBox"))->isVisible());

    // Update runs the install and shows its own success message.
    click(QStringLiteral("updateButton"));
    QCOMPARE(controller()->alertMessage(), QStringLiteral("✅ Hooks updated successfully!"));
    QVERIFY(controller()->showingInstallAlert());
    QVERIFY(!item(QStringLiteral("updateBox"))->isVisible());
    QCOMPARE(item(QStringLiteral("statusText"))->property("text").toString(), QStringLiteral("Installed"));

    // Reconnect runs the same install with its own message.
    controller()->setShowingInstallAlert(false);
    click(QStringLiteral("connectButton"));
    QCOMPARE(controller()->alertMessage(),
             QStringLiteral("✅ Connected successfully! Restart Claude Code to activate."));
    QVERIFY(controller()->showingInstallAlert());
}

void TestPreferencesWindow::disconnectTellsHowItWent()
{
    HookInstaller installer;
    QVERIFY(!installer.install());
    showWindow(PreferencesController::InstallationTab);

    // Claude Code's settings turned unreadable: removal fails and says why.
    const QByteArray broken = "[1, 2";
    TestFiles::write(claudePath(QStringLiteral("settings.json")), broken);
    click(QStringLiteral("disconnectButton"));
    QVERIFY(controller()->showingUninstallAlert());
    QVERIFY2(controller()->alertMessage().startsWith(QStringLiteral("❌ Disconnect failed: ")),
             qPrintable(controller()->alertMessage()));
    // Longer than the prefix, so a cause follows it.
    QVERIFY(controller()->alertMessage().size() > QStringLiteral("❌ Disconnect failed: ").size());
    QCOMPARE(readAll(claudePath(QStringLiteral("settings.json"))), broken);

    controller()->setShowingUninstallAlert(false);
    // Removing the broken file and installing again gives a state that can be disconnected
    // cleanly.
    QVERIFY(QFile::remove(claudePath(QStringLiteral("settings.json"))));
    QVERIFY(!installer.install());
    click(QStringLiteral("disconnectButton"));
    QCOMPARE(controller()->alertMessage(), QStringLiteral("Disconnected from Claude Code"));
    QVERIFY(controller()->showingUninstallAlert());
    QTRY_VERIFY(find(QStringLiteral("uninstallAlert"))->property("opened").toBool());
    QCOMPARE(item(QStringLiteral("statusText"))->property("text").toString(), QStringLiteral("Not Installed"));
    QVERIFY(!item(QStringLiteral("disconnectButton"))->isEnabled());
}

void TestPreferencesWindow::connectionMadeElsewhereShowsAtOnce()
{
    showWindow(PreferencesController::InstallationTab);
    QCOMPARE(item(QStringLiteral("statusText"))->property("text").toString(), QStringLiteral("Not Installed"));
    HookInstaller onboarding;
    // Installing outside the window updates the status at once, without showing an alert.
    QVERIFY(!onboarding.install()); // posts "HookStatusChanged"
    QCOMPARE(item(QStringLiteral("statusText"))->property("text").toString(), QStringLiteral("Installed"));
    QVERIFY(!controller()->showingInstallAlert());
}

void TestPreferencesWindow::alertOkOnlyCloses()
{
    showWindow(PreferencesController::InstallationTab);
    click(QStringLiteral("connectButton"));
    QObject *alert = find(QStringLiteral("installAlert"));
    QTRY_VERIFY(alert->property("opened").toBool());
    const QString message = controller()->alertMessage();
    // Accepting closes the alert and leaves the message and the status unchanged.
    QVERIFY(QMetaObject::invokeMethod(alert, "accept"));
    QTRY_VERIFY(!controller()->showingInstallAlert());
    QCOMPARE(controller()->alertMessage(), message);
    QCOMPARE(item(QStringLiteral("statusText"))->property("text").toString(), QStringLiteral("Installed"));
}

void TestPreferencesWindow::copyButtonsPutOneTextAndConfirmForAWhile_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::newRow("configuration") << "configurationBox" << HookInstaller::manualConfigurationJSON();
    QTest::newRow("dev-container mounts") << "mountsBox" << ManualSetup::devContainerMounts();
}

void TestPreferencesWindow::copyButtonsPutOneTextAndConfirmForAWhile()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    ManualTimeline timeline;
    showWindow(PreferencesController::InstallationTab);
    // The test timeline replaces the clock after the window is shown, so copy confirmations only
    // end when the test advances it.
    controller()->setTimeline(timeline);
    controller()->setShowManualSetup(true);
    QQuickItem *codeBox = item(box);
    QCOMPARE(codeBox->findChild<QQuickItem *>(QStringLiteral("codeText"))->property("text").toString(), text);
    QObject *button = codeBox->findChild<QObject *>(QStringLiteral("copyButton"));
    QObject *label = codeBox->findChild<QObject *>(QStringLiteral("copyLabel"));
    QCOMPARE(label->property("text").toString(), QStringLiteral("Copy"));

    // Different text beforehand proves that the copy replaced it.
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    QVERIFY(QMetaObject::invokeMethod(button, "clicked"));
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    QCOMPARE(label->property("text").toString(), QStringLiteral("Copied!"));
    render(QStringLiteral("installation-copied-") + box);

    // Switching tabs keeps the confirmation; it ends 2 s after the copy.
    clickTab(PreferencesController::HistoryTab);
    // At 1999 ms the label still confirms; 1 ms more, at 2000 ms, brings back "Copy".
    timeline.advance(std::chrono::milliseconds(1999));
    QCOMPARE(label->property("text").toString(), QStringLiteral("Copied!"));
    timeline.advance(std::chrono::milliseconds(1));
    QCOMPARE(label->property("text").toString(), QStringLiteral("Copy"));
}

void TestPreferencesWindow::devContainerSnippetShowsWhole()
{
    showWindow(PreferencesController::InstallationTab);
    QQuickItem *box = item(QStringLiteral("mountsBox"));
    auto *text = box->findChild<QQuickItem *>(QStringLiteral("codeText"));
    // Every line within the box, the box within the window, the box as high as its lines.
    QVERIFY2(text->property("contentWidth").toReal() + 16 <= box->width(),
             qPrintable(QStringLiteral("%1 wide in %2").arg(text->property("contentWidth").toReal()).arg(box->width())));
    QVERIFY(box->mapToScene(QPointF(box->width(), 0)).x() <= box->window()->width());
    // The same 16 applies to the height, so the whole snippet shows without scrolling.
    QVERIFY(text->property("contentHeight").toReal() + 16 <= box->height());
    render(QStringLiteral("installation-dev-container"));
}

void TestPreferencesWindow::supportAddressCopies()
{
    ManualTimeline timeline;
    showWindow(PreferencesController::AboutTab);
    controller()->setTimeline(timeline);
    controller()->setSupportDetails(QStringLiteral("help@example.org"), QString(), QString());
    // The button's symbol item, whose name switches while the confirmation lasts.
    QObject *symbol = find(QStringLiteral("copyAddressButton"))->property("contentItem").value<QObject *>();
    QCOMPARE(symbol->property("name").toString(), QStringLiteral("doc.on.doc"));
    click(QStringLiteral("copyAddressButton"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("help@example.org"));
    QCOMPARE(symbol->property("name").toString(), QStringLiteral("checkmark.circle.fill"));
    // The confirmation ends after 2000 ms of timeline time.
    timeline.advance(std::chrono::milliseconds(2000));
    QCOMPARE(symbol->property("name").toString(), QStringLiteral("doc.on.doc"));
}

void TestPreferencesWindow::manualSetupStaysOpenAcrossClosing()
{
    showWindow(PreferencesController::InstallationTab);
    QVERIFY(!item(QStringLiteral("manualSetupContent"))->isVisible());
    click(QStringLiteral("disclosureButton"));
    QVERIFY(item(QStringLiteral("manualSetupContent"))->isVisible());
    render(QStringLiteral("installation-manual-setup"));
    // Closing and reopening keeps the disclosure expanded.
    m_host->window()->close();
    showWindow(PreferencesController::InstallationTab);
    QVERIFY(item(QStringLiteral("manualSetupContent"))->isVisible());
}

void TestPreferencesWindow::troubleshootingNamesWhatExists()
{
    showWindow(PreferencesController::InstallationTab);
    QStringList texts;
    for (const QVariant &entry : controller()->troubleshootingItems()) {
        const QVariantMap map = entry.toMap();
        // Each entry's issue and solution are joined with a space, so the prefixes below span
        // both.
        texts << map.value(QStringLiteral("issue")).toString() + QLatin1Char(' ')
                     + map.value(QStringLiteral("solution")).toString();
    }
    QCOMPARE(texts.size(), 5);
    const QString all = texts.join(QLatin1Char('\n'));
    QVERIFY(!all.contains(QStringLiteral("menubar")));
    QVERIFY(!all.contains(QStringLiteral("Install Hooks")));
    // Five entries in a fixed order, checked one by one.
    QVERIFY(texts.at(0).startsWith(QStringLiteral("Hooks not working after installation Restart Claude Code")));
    QVERIFY(texts.at(1).startsWith(QStringLiteral("Red dot in the tray (not installed)")));
    QVERIFY(texts.at(1).contains(QStringLiteral("'Connect'")));
    QVERIFY(texts.at(2).startsWith(QStringLiteral("Yellow dot in the tray (partially installed)")));
    QVERIFY(texts.at(2).contains(QStringLiteral("outdated")));
    QVERIFY(texts.at(2).contains(QStringLiteral("'Update Hooks Now'")));
    QVERIFY(texts.at(3).contains(QStringLiteral("green dot in the tray")));
    // What Claude Code prints when it cannot run the hook, and how to get what is missing.
    QVERIFY(texts.at(4).startsWith(QStringLiteral("Claude Code says 'hook failed: python3: not found'")));
    QVERIFY(texts.at(4).contains(QStringLiteral("sudo apt install python3")));
}

void TestPreferencesWindow::instructionsOpenTheInstalledDocument()
{
    showWindow(PreferencesController::InstallationTab);
    const QString installed = QDir(ResourceLocator::resourcesDirectory()).filePath(QStringLiteral("DEV_CONTAINERS.md"));
    QVERIFY2(QFileInfo(installed).isFile(), qPrintable(installed));
    // The first click opens the installed copy.
    click(QStringLiteral("instructionsButton"));

    // Without the installed copy: the one in the working folder, unchecked.
    QTemporaryDir empty;
    ResourceLocator::setResourcesDirectoryOverride(empty.path());
    // With the override, the working folder's path is opened even though nothing checks that the
    // file exists there.
    click(QStringLiteral("instructionsButton"));
    QCOMPARE(m_opened.urls, (QList<QUrl>{QUrl::fromLocalFile(installed),
                                         QUrl::fromLocalFile(QDir::current().filePath(QStringLiteral("DEV_CONTAINERS.md")))}));
}

void TestPreferencesWindow::instructionsMatchWhatConnectWrites()
{
    QFile document(QDir(ResourceLocator::resourcesDirectory()).filePath(QStringLiteral("DEV_CONTAINERS.md")));
    QVERIFY(document.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(document.readAll());
    // Connect writes the script's absolute path in the user's home, and the document says so.
    QVERIFY(text.contains(ClaudeSettingsFile::hookCommand(QStringLiteral("/home/you/.claude/hooks/status_writer.py"),
                                                          QStringLiteral("Stop"))));
    // The document uses no home-relative script path, only the absolute form shown above.
    QVERIFY(!text.contains(QStringLiteral("python3 ~/")));
    // The mounts that the window copies, and the one that puts that path inside the container.
    for (const QString &line : ManualSetup::devContainerMounts().split(u'\n')) {
        // Each mount line is trimmed and its trailing comma dropped before it is searched for;
        // only lines with "source=" are checked.
        QString mount = line.trimmed();
        if (mount.endsWith(u','))
            mount.chop(1);
        if (mount.contains(QStringLiteral("source=")))
            QVERIFY2(text.contains(mount), qPrintable(mount));
    }
    QVERIFY(text.contains(QStringLiteral("\"source=${localEnv:HOME}/.claude,target=${localEnv:HOME}/.claude,type=bind\"")));
}

void TestPreferencesWindow::historyListsNewestFirstWithTools()
{
    showWindow(PreferencesController::HistoryTab);
    QQuickItem *list = item(QStringLiteral("historyList"));
    QVERIFY(item(QStringLiteral("emptyHistory"))->isVisible());
    QCOMPARE(list->property("count").toInt(), 0);
    render(QStringLiteral("history-empty"));

    StatusManager &status = StatusManager::shared();
    status.updateStatus(ClaudeStatus::Working, QStringLiteral("Bash"));
    // An empty tool shows "Tool: " with nothing after it, while std::nullopt hides the tool line
    // altogether.
    status.updateStatus(ClaudeStatus::Working, QStringLiteral(""));
    status.updateStatus(ClaudeStatus::NeedsInput, std::nullopt);
    status.updateStatus(ClaudeStatus::Completed, QStringLiteral("<b>Edit</b>"));
    // The list takes the rows in at its next polish.
    QTRY_COMPARE(list->property("count").toInt(), 4);
    QTRY_VERIFY(!item(QStringLiteral("emptyHistory"))->isVisible());

    struct Row { QString status; bool hasTool; QString tool; };
    // Newest first: the last update is row 0.
    const QList<Row> expected = {
        {QStringLiteral("Completed!"), true, QStringLiteral("Tool: <b>Edit</b>")},
        {QStringLiteral("Needs Input"), false, QString()},
        {QStringLiteral("Working..."), true, QStringLiteral("Tool: ")},
        {QStringLiteral("Working..."), true, QStringLiteral("Tool: Bash")},
    };
    for (int row = 0; row < expected.size(); ++row) {
        QQuickItem *delegate = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, delegate), Q_ARG(int, row));
        QVERIFY(delegate);
        QCOMPARE(delegate->findChild<QQuickItem *>(QStringLiteral("statusText"))->property("text").toString(),
                 expected.at(row).status);
        QQuickItem *tool = delegate->findChild<QQuickItem *>(QStringLiteral("toolText"));
        QCOMPARE(tool->isVisible(), expected.at(row).hasTool);
        if (expected.at(row).hasTool)
            QCOMPARE(tool->property("text").toString(), expected.at(row).tool);
        // Plain text, so markup in a tool name shows literally.
        QCOMPARE(tool->property("textFormat").toInt(), int(Qt::PlainText));
        QVERIFY(!delegate->findChild<QQuickItem *>(QStringLiteral("timeText"))->property("text").toString().isEmpty());
    }
    render(QStringLiteral("history-rows"));
}

void TestPreferencesWindow::historyKeepsTheNewestHundred()
{
    showWindow(PreferencesController::HistoryTab);
    StatusManager &status = StatusManager::shared();
    // 101 updates, one more than the list keeps.
    for (int update = 1; update <= 101; ++update)
        status.updateStatus(ClaudeStatus::Working, QString::number(update));
    QQuickItem *list = item(QStringLiteral("historyList"));
    // The oldest update is dropped; row 0 holds the newest, 101.
    QTRY_COMPARE(list->property("count").toInt(), 100);
    QQuickItem *first = nullptr;
    QTRY_VERIFY(QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, first), Q_ARG(int, 0))
                && first);
    QCOMPARE(first->findChild<QQuickItem *>(QStringLiteral("toolText"))->property("text").toString(),
             QStringLiteral("Tool: 101"));
}

void TestPreferencesWindow::staleTimeoutLabel_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("label");
    // Whole hours and leftover minutes, with seconds cut off rather than rounded: 1830 s gives 30m
    // and 59 s gives 0m. Hours never roll up into days, so a week gives 168h; a value that is not
    // a number, or one past 64 bits, gives "-".
    QTest::newRow("300") << 300.0 << "5m";
    QTest::newRow("3300") << 3300.0 << "55m";
    QTest::newRow("3600") << 3600.0 << "1h";
    QTest::newRow("3900") << 3900.0 << "1h 5m";
    QTest::newRow("5400") << 5400.0 << "1h 30m";
    QTest::newRow("7200") << 7200.0 << "2h";
    QTest::newRow("1830") << 1830.0 << "30m";
    QTest::newRow("59") << 59.0 << "0m";
    QTest::newRow("a week") << 604800.0 << "168h";
    QTest::newRow("not a number") << qQNaN() << "-";
    QTest::newRow("beyond 64 bits") << 1e300 << "-";
}

void TestPreferencesWindow::staleTimeoutLabel()
{
    QFETCH(double, seconds);
    QFETCH(QString, label);
    QCOMPARE(PreferencesController::staleTimeoutLabel(seconds), label);
}

void TestPreferencesWindow::storedTimeoutOutsideTheSliderIsNotWrittenBack()
{
    storeSetting(QStringLiteral("staleSessionTimeout"), 59.0);
    showWindow(PreferencesController::AboutTab);
    QQuickItem *slider = item(QStringLiteral("timeoutSlider"));
    // The slider shows 300 while the label shows the stored 59 s as 0m, and the stored value is
    // not overwritten.
    QCOMPARE(slider->property("value").toDouble(), 300.0);
    QCOMPARE(item(QStringLiteral("timeoutLabel"))->property("text").toString(), QStringLiteral("0m"));
    QCOMPARE(storedSetting(QStringLiteral("staleSessionTimeout")).toDouble(), 59.0);
    QCOMPARE(PreferencesManager::shared().staleSessionTimeout(), 59.0);

    // What the user sets is stored.
    slider->setProperty("value", 3900.0);
    QVERIFY(QMetaObject::invokeMethod(slider, "moved"));
    QCOMPARE(PreferencesManager::shared().staleSessionTimeout(), 3900.0);
    QCOMPARE(item(QStringLiteral("timeoutLabel"))->property("text").toString(), QStringLiteral("1h 5m"));
}

void TestPreferencesWindow::multiCatSectionFollowsTheSwitch()
{
    storeSetting(QStringLiteral("multiInstanceEnabled"), false);
    showWindow(PreferencesController::AboutTab);
    // All three parts are hidden while the setting is off and appear once it is switched on.
    const QStringList parts = {QStringLiteral("layoutSection"), QStringLiteral("timeoutSection"),
                               QStringLiteral("timeoutCaption")};
    for (const QString &part : parts)
        QVERIFY2(!item(part)->isVisible(), qPrintable(part));
    toggle(QStringLiteral("multiInstanceToggle"));
    QVERIFY(PreferencesManager::shared().multiInstanceEnabled());
    for (const QString &part : parts)
        QVERIFY2(item(part)->isVisible(), qPrintable(part));
    QVERIFY(find(QStringLiteral("multiInstanceToggle"))->property("checked").toBool());
}

void TestPreferencesWindow::layoutPickerStoresTheLayout()
{
    showWindow(PreferencesController::AboutTab);
    // The horizontal layout is selected before any choice is made.
    QVERIFY(find(QStringLiteral("layoutHorizontal"))->property("checked").toBool());
    // The settings store announces the switch; the application turns that into the usage event.
    QSignalSpy switched(&PreferencesManager::shared(), &PreferencesManager::layoutModeSwitched);
    click(QStringLiteral("layoutList"));
    QCOMPARE(PreferencesManager::shared().layoutMode(), LayoutMode::List);
    QCOMPARE(storedSetting(QStringLiteral("layoutMode")).toString(), QStringLiteral("list"));
    QVERIFY(find(QStringLiteral("layoutList"))->property("checked").toBool());
    QVERIFY(!find(QStringLiteral("layoutHorizontal"))->property("checked").toBool());
    QCOMPARE(switched.count(), 1);
}

void TestPreferencesWindow::usageDataSwitch()
{
    showWindow(PreferencesController::AboutTab);
    QObject *box = find(QStringLiteral("usageDataToggle"));
    QVERIFY(box->property("checked").toBool());
    // One request so far, the report of the tab that was shown.
    QTRY_COMPARE(m_server->requests().size(), 1); // the tab report

    toggle(QStringLiteral("usageDataToggle"));
    QCOMPARE(storedSetting(AnalyticsManager::enabledKey).toBool(), false);
    QVERIFY(!box->property("checked").toBool());
    // Turning usage data off sends one last event about it.
    QTRY_COMPARE(reportedEvents(), (QStringList{QStringLiteral("preferences_opened"),
                                                QStringLiteral("analytics_disabled")}));

    toggle(QStringLiteral("usageDataToggle"));
    QCOMPARE(storedSetting(AnalyticsManager::enabledKey).toBool(), true);
    QVERIFY(box->property("checked").toBool());
    // Waits 200 ms: turning it back on sends nothing, so the count stays at 2.
    QTest::qWait(200);
    QCOMPARE(m_server->requests().size(), 2);
}

void TestPreferencesWindow::privacyTextFollowsTheBuild()
{
    showWindow(PreferencesController::AboutTab);
    QQuickItem *text = item(QStringLiteral("privacyText"));
    const QString listed = text->property("text").toString();
    // What the code sends besides the obvious: each of these once went unmentioned.
    for (const char *sent : {"random device id", "daily heartbeat", "most sessions at once",
                             "time from connecting to the first status change", "setup assistant",
                             "feedback prompt", "rating", "when you turn this off"})
        QVERIFY2(listed.contains(QLatin1String(sent)), sent);
    render(QStringLiteral("privacy-with-service"));

    QVERIFY(item(QStringLiteral("usageDataToggle"))->isVisible());

    // A build without a service sends nothing, and says so instead of offering a switch.
    AnalyticsManager::shared().setBaseUrl(QString());
    QCOMPARE(text->property("text").toString(),
             QStringLiteral("This build of Purrview has no usage-data service built in: it sends nothing."));
    QVERIFY(!item(QStringLiteral("usageDataToggle"))->isVisible());
    render(QStringLiteral("privacy-without-service"));
}

void TestPreferencesWindow::launchAtLoginShowsTheAutostartEntry()
{
    // The stored setting says on, but the entry is gone: the box shows the entry.
    storeSetting(QStringLiteral("launchAtLogin"), true);
    showWindow(PreferencesController::AboutTab);
    QObject *box = find(QStringLiteral("launchAtLoginToggle"));
    // The box follows the autostart entry on disk, not the stored setting.
    QVERIFY(!box->property("checked").toBool());

    toggle(QStringLiteral("launchAtLoginToggle"));
    QVERIFY(QFileInfo(LoginItem::entryPath()).isFile());
    QVERIFY(box->property("checked").toBool());
    QVERIFY(PreferencesManager::shared().launchAtLogin());

    toggle(QStringLiteral("launchAtLoginToggle"));
    QVERIFY(!QFileInfo::exists(LoginItem::entryPath()));
    QVERIFY(!box->property("checked").toBool());

    // An entry made outside shows when the window comes on screen again.
    QVERIFY(LoginItem::registerAtLogin());
    m_host->window()->close();
    showWindow(PreferencesController::AboutTab);
    QVERIFY(box->property("checked").toBool());
}

void TestPreferencesWindow::failedLoginRegistrationLeavesItOff()
{
    // A file where the autostart folder belongs: the entry cannot be written.
    const QString folder = QFileInfo(LoginItem::entryPath()).absolutePath();
    QDir(folder).removeRecursively();
    // A plain file where the folder should be means the entry cannot be written.
    TestFiles::write(folder, "not a folder");
    showWindow(PreferencesController::AboutTab);
    toggle(QStringLiteral("launchAtLoginToggle"));
    QVERIFY(!find(QStringLiteral("launchAtLoginToggle"))->property("checked").toBool());
    QVERIFY(!PreferencesManager::shared().launchAtLogin());
    // The failure also leaves the stored setting off.
    QCOMPARE(storedSetting(QStringLiteral("launchAtLogin")).toBool(), false);
    QFile::remove(folder);
}

void TestPreferencesWindow::supportControlsNeedTheirSettings()
{
    showWindow(PreferencesController::AboutTab);
    controller()->setSupportDetails(QString(), QString(), QString());
    QVERIFY(!item(QStringLiteral("supportSection"))->isVisible());
    QVERIFY(!item(QStringLiteral("websiteButton"))->isVisible());
    QVERIFY(!item(QStringLiteral("copyrightText"))->isVisible());
    QVERIFY(item(QStringLiteral("versionText"))->property("text").toString().startsWith(QStringLiteral("Version ")));
    QVERIFY(item(QStringLiteral("versionText"))->property("text").toString().contains(QStringLiteral(" (Build ")));
    render(QStringLiteral("about-without-support"));

    controller()->setSupportDetails(QStringLiteral("help@example.org"), QStringLiteral("https://example.org"),
                                    QStringLiteral("Example Makers"));
    QVERIFY(item(QStringLiteral("supportSection"))->isVisible());
    QVERIFY(item(QStringLiteral("websiteButton"))->isVisible());
    QVERIFY(item(QStringLiteral("copyrightText"))->property("text").toString().endsWith(QStringLiteral(" Example Makers")));
    render(QStringLiteral("about-with-support"));
}

void TestPreferencesWindow::supportLinks()
{
    QCOMPARE(PreferencesController::supportMailUrl(QStringLiteral("help@example.org"), QStringLiteral("Bug Report")),
             QUrl(QStringLiteral("mailto:help@example.org?subject=Bug%20Report")));
    // With no address, the result tests false.
    QVERIFY(!PreferencesController::supportMailUrl(QString(), QStringLiteral("Bug Report")));

    showWindow(PreferencesController::AboutTab);
    controller()->setSupportDetails(QStringLiteral("help@example.org"), QStringLiteral("https://example.org"),
                                    QString());
    // The email button uses its own fixed subject, not the one passed in above.
    click(QStringLiteral("sendEmailButton"));
    click(QStringLiteral("websiteButton"));
    QCOMPARE(m_opened.urls, (QList<QUrl>{QUrl(QStringLiteral("mailto:help@example.org?subject=Purrview")),
                                         QUrl(QStringLiteral("https://example.org"))}));
    // An address that forms no link does nothing.
    controller()->setSupportDetails(QStringLiteral("help@example.org"), QStringLiteral("https://exa mple.org"),
                                    QString());
    click(QStringLiteral("websiteButton"));
    QCOMPARE(m_opened.urls.size(), 2);
}

// QTEST_MAIN creates a GUI application, which the Quick window and the clipboard need.
QTEST_MAIN(TestPreferencesWindow)
#include "TestPreferencesWindow.moc"
