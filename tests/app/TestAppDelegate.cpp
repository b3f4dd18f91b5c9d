/*
 * Tests that an AppDelegate connects the shared services to each other, to the settings store, to
 * QML views and to the analytics server. Each test starts from a cleared settings store, removed
 * status and custom-skin folders, fresh preferences and analytics singletons, and a loopback HTTP
 * server that records the posted analytics bodies; cleanup terminates the delegate and resets
 * every singleton. Helpers write custom skin folders, build session records, find visible windows
 * by title and trigger tray menu actions by their text.
 */
#include "AppDelegate.h"
#include "ApplicationShell.h"
#include "ApplicationWindows.h"
#include "LoopbackHttpServer.h"
#include "QmlModuleImports.h"
#include "SettingsStore.h"
#include "StatusMenu.h"
#include "StdoutCapture.h"
#include "TestFiles.h"
#include "connection/HookInstallerReports.h"
#include "platform/NotificationCenter.h"
#include "preferences/PreferencesController.h"
#include "preferences/PreferencesWindowHost.h"
#include "skins/SkinFolder.h"
#include "skins/SkinManager.h"
#include "status/AnalyticsManager.h"
#include "status/MultiSessionManager.h"
#include "status/PreferencesManager.h"
#include "status/StatusManager.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QSettings>
#include <QStandardPaths>
#include <QQuickWindow>
#include <QTest>

namespace {
// Custom skins are read from one folder per id under the generic data location's skins directory.
QString customSkinFolder(const QUuid &id)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Purrview/Skins/"
        + SkinFolder::idText(id);
}

void writeCustomSkin(const QUuid &id, const QString &name)
{
    // The metadata of a custom GIF skin; the name is the only field the tests vary.
    const QJsonObject metadata{
        {"name", name}, {"createdDate", "2025-01-02T03:04:05Z"}, {"type", "custom"}, {"isPurchased", false},
        {"animationFormat", "gif"}, {"idleVideoPath", "idle.gif"}, {"workingVideoPath", "working.gif"},
        {"needsInputVideoPath", "needs_input.gif"}, {"completedVideoPath", "completed.gif"},
    };
    TestFiles::write(customSkinFolder(id) + "/metadata.json", QJsonDocument(metadata).toJson());
}

// A session at a fixed working directory, stamped with the current time and optionally pinned to a
// skin.
SessionInstance session(const QString &id, std::optional<QUuid> skin = std::nullopt)
{
    SessionInstance instance;
    instance.sessionId = id;
    instance.cwd = QStringLiteral("/work/purrview");
    instance.lastUpdate = QDateTime::currentDateTimeUtc();
    instance.selectedSkinId = skin;
    return instance;
}

QWindow *visibleWindowTitled(const QString &title)
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->title() == title)
            return window;
    }
    return nullptr;
}

// Triggers the first action whose text matches exactly; QFAIL inside this void helper returns only
// from the helper, so the calling test goes on.
void trigger(StatusMenu &menu, const QString &text)
{
    for (QAction *action : menu.actions()) {
        if (action->text() == text) {
            action->trigger();
            return;
        }
    }
    QFAIL(qPrintable("No menu item " + text));
}

// Waits until the manager's count has grown by one, so the add has been applied before the test
// reads the sessions.
void addSession(const SessionInstance &instance)
{
    const int before = MultiSessionManager::shared().instanceCount();
    MultiSessionManager::shared().sessionAdded(instance);
    QTRY_COMPARE(MultiSessionManager::shared().instanceCount(), before + 1);
}
} // namespace

// The wiring of the services: what each one tells the world reaches the others and the usage reports.
class TestAppDelegate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void launchPrintsEachAppliedStatusUntilTerminated();
    void settingsReachTheSessions();
    void skinChoiceIsKeptInTheSettingsStore();
    void sessionsAskTheLibrary();
    void deletedSkinIsReplacedInSessions();
    void celebrationTimeComesFromTheSettingsStore();
    void signalsBecomeUsageEvents();
    void statusIsReportedOnlyWithoutSessions();
    void viewsReachTheSharedServices();
    void brokenViewFailsTheLaunchWithAMessage();
    void menuItemsOpenTheirWindows();
    void staleStatusIsNeitherListedNorReported();

private:
    AppDelegate &launch(QList<QUrl> views = {});
    QStringList events() const;

    // m_server receives the analytics posts, m_delegate is terminated and reset in cleanup, and
    // m_views holds QML files written by the view tests and is removed with the test object.
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<AppDelegate> m_delegate;
    QTemporaryDir m_views;
};

void TestAppDelegate::init()
{
    // Clearing the store and removing the .purrview folder starts each test with no status file
    // and no saved choices.
    settingsStore()->clear();
    QDir(QDir::homePath() + "/.purrview").removeRecursively();
    QDir(customSkinFolder({})).removeRecursively();
    PreferencesManager::resetShared();
    AnalyticsManager::resetShared();
    m_server = std::make_unique<LoopbackHttpServer>();
    // Analytics is reset before its base URL is pointed at this test's server, so every posted
    // event lands in m_server.
    AnalyticsManager::shared().setBaseUrl(m_server->baseUrl());
}

void TestAppDelegate::cleanup()
{
    // Terminating first stops status monitoring before the singletons are replaced.
    if (m_delegate)
        m_delegate->terminate();
    m_delegate.reset();
    StatusManager::resetShared();
    MultiSessionManager::resetShared();
    SkinManager::resetShared();
    AnalyticsManager::resetShared();
    PreferencesManager::resetShared();
    // The server is destroyed only after the analytics singleton that pointed at it has been
    // reset.
    m_server.reset();
}

AppDelegate &TestAppDelegate::launch(QList<QUrl> views)
{
    m_delegate = std::make_unique<AppDelegate>(std::move(views));
    // The checks run in a lambda because QVERIFY and QTRY_COMPARE return from the enclosing
    // function, which here must return a reference; after a failure the test still gets the
    // delegate.
    [&] {
        QVERIFY(m_delegate->launch());
        // The status file's first read is applied one turn later.
        QTRY_COMPARE(StatusManager::shared().statusHistory()->items().size(), 1);
    }();
    return *m_delegate;
}

// Each posted event's name, followed by its properties in key order; requests can overtake each other.
QStringList TestAppDelegate::events() const
{
    QStringList names;
    for (const QJsonObject &body : m_server->bodies()) {
        QString line = body.value("event").toString();
        const QJsonObject properties = body.value("properties").toObject();
        for (auto it = properties.begin(); it != properties.end(); ++it)
            line += ' ' + it.key() + '=' + it.value().toVariant().toString();
        names << line;
    }
    names.sort();
    return names;
}

// Only statuses the status manager applies are printed; once terminated, a changed status file
// must produce no third line.
void TestAppDelegate::launchPrintsEachAppliedStatusUntilTerminated()
{
    StdoutCapture output;
    launch();
    const QString statusPath = QDir::homePath() + "/.purrview/status.json";
    QTRY_COMPARE(output.lines().filter("Status: "), QStringList{"Status: idle"});

    TestFiles::writeInPlace(statusPath, R"({"status":"working","timestamp":"2026-01-01T00:00:00Z"})");
    QTRY_COMPARE(output.lines().filter("Status: "), (QStringList{"Status: idle", "Status: working"}));

    m_delegate->terminate();
    QVERIFY(!StatusManager::shared().isMonitoring());
    TestFiles::writeInPlace(statusPath, R"({"status":"needs_input","timestamp":"2026-01-01T00:00:00Z"})");
    // Gives a watcher that is still running time to react, before checking that it did not.
    QTest::qWait(100);
    QCOMPARE(output.lines().filter("Status: ").size(), 2);
}

void TestAppDelegate::settingsReachTheSessions()
{
    // Values stored before launch reach the session manager at launch; the later preference
    // changes must reach it without a relaunch.
    settingsStore()->setValue("multiInstanceEnabled", false);
    settingsStore()->setValue("staleSessionTimeout", 900.0);
    launch();
    const MultiSessionManager &sessions = MultiSessionManager::shared();
    QCOMPARE(sessions.isMultiInstanceEnabled(), false);
    QCOMPARE(sessions.staleTimeout(), 900.0);

    PreferencesManager::shared().setMultiInstanceEnabled(true);
    PreferencesManager::shared().setStaleSessionTimeout(7200);
    QCOMPARE(sessions.isMultiInstanceEnabled(), true);
    QCOMPARE(sessions.staleTimeout(), 7200.0);
}

void TestAppDelegate::skinChoiceIsKeptInTheSettingsStore()
{
    const QUuid mine = QUuid::createUuid();
    writeCustomSkin(mine, "Mine");
    launch();
    // The custom skin is not the default, so selecting it below is a visible change.
    QVERIFY(SkinManager::shared().currentSkin().id != mine);

    SkinManager::shared().selectSkin(mine);
    QCOMPARE(PreferencesManager::shared().selectedSkinID(), mine);

    // A fresh preferences singleton and a second launch must read the choice back from the store.
    m_delegate->terminate();
    PreferencesManager::resetShared();
    launch();
    QCOMPARE(SkinManager::shared().currentSkin().id, mine);
}

void TestAppDelegate::sessionsAskTheLibrary()
{
    launch();
    const SkinManager &skins = SkinManager::shared();
    const QUuid current = skins.currentSkin().id;
    QVERIFY(skins.availableSkins().size() >= 2);

    addSession(session("first"));
    addSession(session("second"));
    const auto &instances = MultiSessionManager::shared().instances();
    QCOMPARE(instances.value("first").selectedSkinId, current);
    const auto next = skins.getSkin(*instances.value("second").selectedSkinId);
    QVERIFY(next);
    QCOMPARE(next->type, SkinType::Bundled);

    const QUuid chosen = skins.availableSkins().last().id;
    MultiSessionManager::shared().setSkin("first", chosen);
    // Setting a session's skin also records it in the store under lastSelectedMultiCatSkinId.
    QCOMPARE(settingsStore()->value("lastSelectedMultiCatSkinId").toString(), SkinFolder::idText(chosen));
}

void TestAppDelegate::deletedSkinIsReplacedInSessions()
{
    const QUuid mine = QUuid::createUuid();
    writeCustomSkin(mine, "Mine");
    launch();
    addSession(session("s1", mine));
    // An empty string means the delete succeeded; the session holding that skin must then fall
    // back to the first available skin.
    QCOMPARE(SkinManager::shared().deleteSkin(SkinFolder::idText(mine)), QString());

    const QUuid fallback = SkinManager::shared().availableSkins().first().id;
    QCOMPARE(MultiSessionManager::shared().instances().value("s1").selectedSkinId, fallback);
}

void TestAppDelegate::celebrationTimeComesFromTheSettingsStore()
{
    launch();
    // A 0.05 second celebration lets both the single status and a session's Completed fall back to
    // Idle within QTRY's wait.
    PreferencesManager::shared().setCelebrationDuration(0.05);
    StatusManager &status = StatusManager::shared();
    status.updateStatus(ClaudeStatus::Completed, std::nullopt);
    QVERIFY(status.isCelebrating());
    QTRY_COMPARE(status.currentStatus(), ClaudeStatus::Idle);

    addSession(session("c1"));
    SessionInstance completed = session("c1");
    completed.status = ClaudeStatus::Completed;
    MultiSessionManager::shared().sessionUpdated(completed);
    QTRY_VERIFY(MultiSessionManager::shared().hasCelebrationTimer("c1"));
    QTRY_COMPARE(MultiSessionManager::shared().instances().value("c1").status, ClaudeStatus::Idle);
}

void TestAppDelegate::signalsBecomeUsageEvents()
{
    const QUuid mine = QUuid::createUuid();
    writeCustomSkin(mine, "Secret name");
    // A preset install time makes first_status_change carry time_since_install_seconds, and the
    // stored time must remain 1.0 afterwards.
    settingsStore()->setValue("analyticsHookInstallTimestamp", 1.0);
    launch();
    PreferencesManager &settings = PreferencesManager::shared();
    SkinManager &skins = SkinManager::shared();
    const QString ownName = skins.availableSkins().first().name;

    StatusManager::shared().updateStatus(ClaudeStatus::Working, std::nullopt);
    skins.selectSkin(mine);
    skins.selectSkin(skins.availableSkins().first().id);
    Q_EMIT skins.customSkinCreated();
    // Writing the current size again must post nothing; 400 is the step reported as XL.
    settings.setWindowSize(settings.windowSize());
    settings.setWindowSize(400);
    addSession(session("s1"));
    settings.setLayoutMode(LayoutMode::List);
    MultiSessionManager::shared().setSkin("s1", mine);
    // An id with no skin behind it posts no event, which is why only three skin_selected lines are
    // expected.
    MultiSessionManager::shared().setSkin("s1", QUuid::createUuid());
    Q_EMIT HookInstallerReports::shared().installationAttempted();
    Q_EMIT HookInstallerReports::shared().installationFailed("file_system_error");
    Q_EMIT HookInstallerReports::shared().installationCompleted(true);

    // The custom skin's own name is never sent; both of its selections report the name Custom
    // Skin.
    QStringList expected{
        "custom_skin_created",
        "first_status_change time_since_install_seconds",
        "hook_installation_attempted",
        "hook_installation_completed had_existing_hooks=true",
        "hook_installation_failed error_type=file_system_error",
        "layout_mode_changed from=horizontalBar instance_count=1 to=list",
        "session_count_changed count=1",
        "skin_selected skin_name=Custom Skin skin_type=custom",
        "skin_selected skin_name=Custom Skin skin_type=custom",
        "skin_selected skin_name=" + ownName + " skin_type=bundled",
        "status_changed from=idle to=working",
        "window_size_changed size=XL",
    };
    expected.sort();
    // Waiting on the count first lets late posts arrive before the lists are compared.
    QTRY_COMPARE(events().size(), expected.size());
    QStringList got = events();
    for (QString &line : got) {
        // The seconds since install depend on the clock, so only the property's name is compared.
        if (line.startsWith("first_status_change"))
            line = "first_status_change time_since_install_seconds";
    }
    QCOMPARE(got, expected);
    QVERIFY(settingsStore()->value("analyticsHookInstallTimestamp").toDouble() == 1.0);
}

// Status changes are posted only while no session exists: the NeedsInput update during the session
// is not sent, yet the next report's from still names needs_input.
void TestAppDelegate::statusIsReportedOnlyWithoutSessions()
{
    launch();
    StatusManager &status = StatusManager::shared();
    status.updateStatus(ClaudeStatus::Working, std::nullopt);
    addSession(session("s1"));
    status.updateStatus(ClaudeStatus::NeedsInput, std::nullopt);
    MultiSessionManager::shared().sessionsRemoved({"s1"});
    status.updateStatus(ClaudeStatus::Idle, std::nullopt);

    QTRY_COMPARE(events().filter("status_changed"),
                 (QStringList{"status_changed from=idle to=working", "status_changed from=needs_input to=idle"}));
}

// The probe reads each singleton through the app's QML modules, so the engine must expose the
// instances the C++ side uses; the 300 set in the store must arrive as the window size.
void TestAppDelegate::viewsReachTheSharedServices()
{
    const QString path = m_views.filePath("Probe.qml");
    TestFiles::write(path, R"(
        import QtQml
        import Purrview.App
        import Purrview.Skins
        import Purrview.Status
        QtObject {
            property real size: PreferencesManager.windowSize
            property string skin: SkinManager.currentSkin.name
            property int sessions: MultiSessionManager.instanceCount
            property bool monitoring: StatusManager.statusHistory !== null
        })");
    settingsStore()->setValue("windowSize", 300.0);
    AppDelegate &delegate = launch({QUrl::fromLocalFile(path)});
    const QList<QObject *> roots = delegate.engine()->rootObjects();
    QCOMPARE(roots.size(), 1);
    QCOMPARE(roots.at(0)->property("size").toDouble(), 300.0);
    QCOMPARE(roots.at(0)->property("skin").toString(), SkinManager::shared().currentSkin().name);
    QCOMPARE(roots.at(0)->property("monitoring").toBool(), true);
}

void TestAppDelegate::brokenViewFailsTheLaunchWithAMessage()
{
    const QString path = m_views.filePath("Broken.qml");
    // An unknown type and an unknown property make the component fail to create.
    TestFiles::write(path, "import QtQml\nQtObject { property int size: NoSuchThing.size; notAProperty: 1 }\n");
    StdoutCapture output;
    m_delegate = std::make_unique<AppDelegate>(QList<QUrl>{QUrl::fromLocalFile(path)});
    QVERIFY(!m_delegate->launch());
    // Exactly one failure line is printed, naming the view by its display URL.
    QCOMPARE(output.lines().filter("❌"), QStringList{"❌ Could not create the view " + QUrl::fromLocalFile(path).toDisplayString()});
}

// The whole application in one engine: the tray menu's items reach the windows they name.
void TestAppDelegate::menuItemsOpenTheirWindows()
{
    m_delegate = std::make_unique<AppDelegate>();
    // This test calls launchApplication directly, so the helper's wait for a first status read
    // does not apply.
    QVERIFY(m_delegate->launchApplication());
    ApplicationShell &shell = *m_delegate->shell();
    StatusMenu &menu = *shell.menu();
    // Without hooks, the launch opens the setup window itself.
    QTRY_VERIFY(visibleWindowTitled("Purrview Setup"));
    // Closing the window first shows that the menu item opens it again rather than finding it
    // still open.
    m_delegate->windows()->onboardingWindow()->close();
    QVERIFY(!visibleWindowTitled("Purrview Setup"));

    trigger(menu, "Setup Assistant...");
    QTRY_VERIFY(visibleWindowTitled("Purrview Setup"));

    trigger(menu, "Preferences...");
    QTRY_VERIFY(visibleWindowTitled("Purrview Preferences"));
    PreferencesWindowHost &preferences = *m_delegate->preferencesWindow();
    // Preferences opened from the menu start on the installation tab.
    QCOMPARE(preferences.controller()->selectedTab(), int(PreferencesController::InstallationTab));

    // The skin creator switches the open window to the skins tab rather than making another.
    QQuickWindow *window = preferences.window();
    NotificationCenter::shared().post(NotificationCenter::OpenSkinCreator);
    QCOMPARE(preferences.window(), window);
    QCOMPARE(preferences.controller()->selectedTab(), int(PreferencesController::SkinsTab));

    trigger(menu, "Give Feedback...");
    QTRY_VERIFY(visibleWindowTitled("Feedback"));
}

// A working status written before launch must be reset to idle: the history holds only Idle and no
// status_changed is posted.
void TestAppDelegate::staleStatusIsNeitherListedNorReported()
{
    TestFiles::write(QDir::homePath() + "/.purrview/status.json",
                     R"({"status":"working","timestamp":"2026-01-01T00:00:00Z"})");
    m_delegate = std::make_unique<AppDelegate>();
    QVERIFY(m_delegate->launchApplication());
    // Waiting for app_launched shows that reports reach the server, so the missing status_changed
    // below is meaningful.
    QTRY_VERIFY(!events().filter("app_launched").isEmpty());
    QTest::qWait(300); // room for a late read of the reset and its report

    const QList<StatusHistoryItem> history = StatusManager::shared().statusHistory()->items();
    QCOMPARE(history.size(), 1);
    QCOMPARE(history.first().status, ClaudeStatus::Idle);
    QCOMPARE(events().filter("status_changed"), QStringList());
}

QTEST_MAIN(TestAppDelegate)
#include "TestAppDelegate.moc"
