/*
 * Builds the program's shared services, wires them to one another and to analytics, then loads the
 * QML views. There are two entry paths. launch() prints each status and starts monitoring itself.
 * launchApplication() instead builds the application shell and calls its finishLaunching(). Both
 * paths begin with prepareServices(), which creates the shared instances in the order they depend
 * on each other, connects them, and attaches the analytics reporters. One QQmlApplicationEngine is
 * created lazily and shared by the root views, the shell and the windows.
 */
#include "AppDelegate.h"

#include "ApplicationShell.h"
#include "ApplicationWindows.h"
#include "FeedbackServices.h"
#include "connection/HookInstallerReports.h"
#include "platform/Console.h"
#include "platform/QmlModules.h"
#include "preferences/FeedbackPromptManager.h"
#include "preferences/PreferencesWindowHost.h"
#include "skins/SkinManager.h"
#include "status/AnalyticsManager.h"
#include "status/MultiSessionManager.h"
#include "status/PreferencesManager.h"
#include "status/StatusManager.h"

#include <QQmlApplicationEngine>

// The services' collaborators look the shared instances up on every call, so that nothing here
// keeps pointing at an instance a test has replaced.
namespace {
PreferencesManager &preferences()
{
    return PreferencesManager::shared();
}

AnalyticsManager &analytics()
{
    return AnalyticsManager::shared();
}

// Every status change is reported twice: once as the transition itself and once through
// trackFirstStatusChange.
void reportStatusChange(ClaudeStatus from, ClaudeStatus to)
{
    analytics().trackStatusChanged(from, to);
    analytics().trackFirstStatusChange();
}

void reportSkinSelected(const Skin &skin)
{
    // The second argument is true only for bundled skins; every other skin type is reported as not
    // bundled.
    analytics().trackSkinSelected(skin.name, skin.type == SkinType::Bundled);
}
} // namespace

AppDelegate::AppDelegate(QList<QUrl> rootViews, QObject *parent)
    : QObject(parent)
    , m_rootViews(std::move(rootViews))
{
}

AppDelegate::~AppDelegate() = default;

// printStatusLines() is connected before monitoring starts, so the first status that monitoring
// applies is printed too. The return value tells only whether the root views loaded.
bool AppDelegate::launch()
{
    prepareServices();
    printStatusLines();
    startStatusMonitoring();
    return loadViews();
}

// Monitoring is not started here. If any root view fails to load, this returns false before the
// shell is made.
bool AppDelegate::launchApplication()
{
    prepareServices();
    if (!loadViews())
        return false;
    makeShell();
    m_shell->finishLaunching();
    return true;
}

void AppDelegate::terminate()
{
    StatusManager::shared().stopMonitoring();
}

void AppDelegate::prepareServices()
{
    makeServices();
    connectServices();
    connectAnalytics();
}

// The settings store first: the skin library reads the chosen skin from it when it loads.
void AppDelegate::makeServices()
{
    // These two calls exist only to create both instances before the skin library is set up, since
    // the skin library's callback reads from the preferences.
    preferences();
    analytics();
    // The skin library gets a callable rather than a value, so it reads the currently chosen skin
    // id each time it asks.
    SkinManager::setUpShared({[] { return preferences().selectedSkinID(); }});
    MultiSessionManager::setUpShared({
        {},
        [] { return preferences().celebrationDuration(); },
        [] { return std::optional(SkinManager::shared().currentSkin().id); },
        [] { return std::optional(SkinManager::shared().nextBundledSkinId()); },
    });
    // The status manager learns the celebration length and whether any session instance exists,
    // both read at call time.
    StatusManager::setUpShared({
        [] { return preferences().celebrationDuration(); },
        [] { return MultiSessionManager::shared().instanceCount() > 0; },
    });
}

// Every connection lives as long as the delegate, which outlives nothing it connects.
void AppDelegate::connectServices()
{
    const PreferencesManager &settings = preferences();
    const SkinManager &skins = SkinManager::shared();
    const MultiSessionManager &sessions = MultiSessionManager::shared();

    // Each hand-over runs once right away, so the session manager starts with the current
    // settings. It then runs again on every matching change signal.
    const auto handOverMultiInstance = [] {
        MultiSessionManager::shared().setMultiInstanceEnabled(preferences().multiInstanceEnabled());
    };
    const auto handOverStaleTimeout = [] {
        MultiSessionManager::shared().setStaleTimeout(preferences().staleSessionTimeout());
    };
    handOverMultiInstance();
    handOverStaleTimeout();
    connect(&settings, &PreferencesManager::multiInstanceEnabledChanged, this, handOverMultiInstance);
    connect(&settings, &PreferencesManager::staleSessionTimeoutChanged, this, handOverStaleTimeout);

    connect(&skins, &SkinManager::skinSelected, this, [](const Skin &skin) { preferences().setSelectedSkinID(skin.id); });
    // When a skin is removed, sessions that used it are moved to the replacement id that the
    // signal carries.
    connect(&skins, &SkinManager::skinRemoved, this, [](const QUuid &removed, const QUuid &replacement) {
        MultiSessionManager::shared().replaceSkin(removed, replacement);
    });
    // connectAnalytics() connects this same signal again to report the skin. Both slots run, this
    // one first, because it is connected first.
    connect(&sessions, &MultiSessionManager::sessionSkinSelected, this,
            [](const QUuid &id) { SkinManager::shared().setLastSelectedMultiCatSkinId(id); });
}

void AppDelegate::connectAnalytics()
{
    const PreferencesManager &settings = preferences();
    const SkinManager &skins = SkinManager::shared();
    const MultiSessionManager &sessions = MultiSessionManager::shared();
    const HookInstallerReports &hooks = HookInstallerReports::shared();

    // Status changes from the single manager and from the multi-session manager go to the same
    // reporter.
    connect(&StatusManager::shared(), &StatusManager::statusChanged, this, reportStatusChange);
    connect(&sessions, &MultiSessionManager::sessionStatusChanged, this, reportStatusChange);
    connect(&sessions, &MultiSessionManager::sessionCountChanged, this,
            [](int count) { analytics().trackSessionCountChanged(count); });
    // A selected skin is reported only if the skin library can still find it by id; an unknown id
    // is ignored.
    connect(&sessions, &MultiSessionManager::sessionSkinSelected, this, [](const QUuid &id) {
        if (const auto skin = SkinManager::shared().getSkin(id))
            reportSkinSelected(*skin);
    });
    connect(&skins, &SkinManager::skinSelected, this, reportSkinSelected);
    connect(&skins, &SkinManager::customSkinCreated, this, [] { analytics().trackCustomSkinCreated(); });
    connect(&settings, &PreferencesManager::windowSizeSwitched, this,
            [](double size) { analytics().trackWindowSizeChanged(size); });
    connect(&settings, &PreferencesManager::layoutModeSwitched, this, [](LayoutMode from, LayoutMode to) {
        analytics().trackLayoutModeChanged(from, to, MultiSessionManager::shared().instanceCount());
    });
    connect(&hooks, &HookInstallerReports::installationAttempted, this,
            [] { analytics().trackHookInstallationAttempted(); });
    // A completed installation is tracked and also stamped with its time, in that order.
    connect(&hooks, &HookInstallerReports::installationCompleted, this, [](bool hadExistingHooks) {
        analytics().trackHookInstallationCompleted(hadExistingHooks);
        analytics().recordHookInstallTimestamp();
    });
    connect(&hooks, &HookInstallerReports::installationFailed, this,
            [](const QString &errorType) { analytics().trackHookInstallationFailed(errorType); });
}

// Without the floating window, each applied status is printed.
void AppDelegate::printStatusLines()
{
    const StatusManager &status = StatusManager::shared();
    connect(&status, &StatusManager::currentStatusChanged, this, [] {
        Console::printLine(QStringLiteral("Status: ") + Claude::rawValue(StatusManager::shared().currentStatus()));
    });
}

void AppDelegate::startStatusMonitoring()
{
    StatusManager::shared().startMonitoring();
}

bool AppDelegate::loadViews()
{
    // With no root views, no engine is created and loading counts as successful.
    if (m_rootViews.isEmpty())
        return true;
    makeEngine();
    for (const QUrl &view : m_rootViews) {
        // load() returns nothing, so success is detected by counting root objects. For example, 1
        // before and still 1 after means this view produced no root object.
        const qsizetype before = m_engine->rootObjects().size();
        m_engine->load(view);
        if (m_engine->rootObjects().size() == before) {
            Console::printLine(QStringLiteral("❌ Could not create the view ") + view.toDisplayString());
            return false;
        }
    }
    return true;
}

void AppDelegate::makeEngine()
{
    // The engine is shared: a second call, such as the one from makeShell() after loadViews(),
    // reuses the existing engine.
    if (m_engine)
        return;
    m_engine = std::make_unique<QQmlApplicationEngine>();
    QmlModules::addTo(*m_engine);
}

// The shell asks for windows through signals; the windows answer them in the shared engine.
void AppDelegate::makeShell()
{
    makeEngine();
    // The shell receives the shared instances, plus the engine through which it asks for windows.
    m_shell = std::make_unique<ApplicationShell>(ApplicationShell::Services{
        .preferences = preferences(),
        .analytics = analytics(),
        .status = StatusManager::shared(),
        .sessions = MultiSessionManager::shared(),
        .engine = m_engine.get(),
    });
    FeedbackPromptManager &feedbackRules = FeedbackPromptManager::shared();
    FeedbackServices::install(feedbackRules);
    // The windows listen to the shell's requests. The preferences window host then answers the two
    // requests connected below.
    m_windows = std::make_unique<ApplicationWindows>(*m_engine, feedbackRules);
    m_windows->connectTo(*m_shell);
    m_preferencesWindow = std::make_unique<PreferencesWindowHost>(*m_engine);
    connect(m_shell.get(), &ApplicationShell::preferencesWindowRequested, m_preferencesWindow.get(),
            &PreferencesWindowHost::show);
    connect(m_shell.get(), &ApplicationShell::skinCreatorRequested, m_preferencesWindow.get(),
            &PreferencesWindowHost::openSkinCreator);
}
