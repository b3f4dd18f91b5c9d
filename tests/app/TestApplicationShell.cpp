/*
 * Tests ApplicationShell's launch, shutdown and menu paths against the shared singletons, with no
 * tray and a single laptop-sized screen. Each test wipes the home directory and settings, resets
 * the managers and gives analytics an empty base URL. Tests that need hooks install them with a
 * HookInstaller before building the shell. The status file helpers read its inode and content, so
 * a test can tell a rewrite in place from a replaced file.
 */
#include "ApplicationShell.h"
#include "StatusItem.h"
#include "platform/NotificationCenter.h"
#include "platform/ResourceLocator.h"
#include "status/AnalyticsManager.h"
#include "status/MultiSessionManager.h"
#include "status/PreferencesManager.h"
#include "status/StatusManager.h"
#include "window/FloatingPanel.h"

#include "StdoutCapture.h"
#include "TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <sys/stat.h>

// Links the statically built window QML module so that its types can be loaded.
Q_IMPORT_QML_PLUGIN(Purrview_WindowPlugin)

namespace {

// Two rectangles: the whole 1440 by 900 screen, and the same width from y 25 with a height of 875.
const PanelGeometry::Screen laptop{QRect(0, 0, 1440, 900), QRect(0, 25, 1440, 875)};
const QByteArray working = R"({"status":"working","timestamp":"2026-01-01T10:00:00Z"})";

QString statusPath()
{
    return QDir::home().filePath(QStringLiteral(".purrview/status.json"));
}

// Returns zero when stat fails, since info starts zeroed.
ino_t inodeOf(const QString &path)
{
    struct stat info = {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_ino;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An INI store in the user scope; tests clear it and read the heartbeat date from it.
std::unique_ptr<QSettings> store()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Purrview"),
                                       QStringLiteral("Purrview"));
}

} // namespace

class TestApplicationShell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void launchWithoutHooksResetsStatusAndAsksForOnboarding();
    void staleStatusIsResetBeforeItIsWatched();
    void launchWithHooksLeavesStatusAndAsksForFeedback();
    void terminationStopsTheWatcherAndTimers();
    void hookStatusChangeRecoloursTheDot();
    void menuActionsReachTheirWindows();
    void showHideAndRecenter();

private:
    std::unique_ptr<ApplicationShell> makeShell();
    void installHooks();

    AnalyticsManager *m_analytics = nullptr;
};

void TestApplicationShell::initTestCase()
{
    // Resource lookups go to the resources folder of the source tree named by PURRVIEW_SOURCE_DIR.
    ResourceLocator::setResourcesDirectoryOverride(qEnvironmentVariable("PURRVIEW_SOURCE_DIR")
                                                   + QStringLiteral("/resources"));
}

void TestApplicationShell::init()
{
    store()->clear();
    // Removes and recreates the entire home directory, so the tests must run with HOME set to a
    // disposable path.
    QDir(QDir::homePath()).removeRecursively();
    QDir().mkpath(QDir::homePath());
    PreferencesManager::resetShared();
    AnalyticsManager::resetShared();
    StatusManager::resetShared();
    MultiSessionManager::resetShared();
    // Nothing leaves the machine: no analytics host.
    AnalyticsManager::shared().setBaseUrl(QString());
}

void TestApplicationShell::cleanup()
{
    StatusManager::resetShared();
    MultiSessionManager::resetShared();
}

std::unique_ptr<ApplicationShell> TestApplicationShell::makeShell()
{
    ApplicationShell::Services services{.preferences = PreferencesManager::shared(),
                                        .analytics = AnalyticsManager::shared(),
                                        .status = StatusManager::shared(),
                                        .sessions = MultiSessionManager::shared()};
    services.hasTray = false;
    // With no tray and only the laptop screen, panel placement depends on this screen alone,
    // including the recentred position in showHideAndRecenter.
    services.screens = [] { return QList<PanelGeometry::Screen>{laptop}; };
    return std::make_unique<ApplicationShell>(services);
}

void TestApplicationShell::installHooks()
{
    HookInstaller installer;
    // The test expects install() to report no error; QVERIFY in this void helper returns only from
    // the helper.
    QVERIFY(!installer.install());
}

void TestApplicationShell::launchWithoutHooksResetsStatusAndAsksForOnboarding()
{
    QVERIFY(QDir::home().mkpath(QStringLiteral(".purrview")));
    TestFiles::write(statusPath(), working);
    // The inode recorded now shows below that the reset rewrites the file in place rather than
    // replacing it.
    const ino_t inode = inodeOf(statusPath());
    const auto shell = makeShell();
    QStringList requests;
    connect(shell.get(), &ApplicationShell::onboardingWindowRequested, this,
            [&requests](InstallationStatus status) { requests << QStringLiteral("onboarding %1").arg(int(status)); });
    connect(shell.get(), &ApplicationShell::launchFeedbackRequested, this, [&requests](bool onboardingOpen) {
        requests << QStringLiteral("feedback, onboarding open: %1").arg(onboardingOpen);
    });

    shell->finishLaunching();
    QVERIFY(contentOf(statusPath()).contains(R"("status":"idle")"));
    QCOMPARE(inodeOf(statusPath()), inode);
    QCOMPARE(shell->statusItem()->status(), InstallationStatus::NotInstalled);
    // Onboarding is requested before feedback, and feedback is told that the onboarding window is
    // open.
    QCOMPARE(requests, (QStringList{QStringLiteral("onboarding %1").arg(int(InstallationStatus::NotInstalled)),
                                    QStringLiteral("feedback, onboarding open: 1")}));
    QVERIFY(StatusManager::shared().isMonitoring());
    QVERIFY(shell->isHookCheckTimerActive());
    QVERIFY(shell->isHeartbeatTimerActive());
    QVERIFY(shell->floatingPanel()->isVisible());
    QCOMPARE(store()->value(AnalyticsManager::lastHeartbeatDateKey).toString(),
             AnalyticsManager::shared().todayString());
}

void TestApplicationShell::staleStatusIsResetBeforeItIsWatched()
{
    QVERIFY(QDir::home().mkpath(QStringLiteral(".purrview")));
    TestFiles::write(statusPath(), working);
    const auto shell = makeShell();
    // No statusChanged may fire: the reset to idle happens before watching starts, so the earlier
    // working status is never reported.
    QSignalSpy reports(&StatusManager::shared(), &StatusManager::statusChanged);

    shell->finishLaunching();
    QTRY_VERIFY(!StatusManager::shared().statusHistory()->items().isEmpty());
    QTest::qWait(300); // room for a late read of the reset
    const QList<StatusHistoryItem> history = StatusManager::shared().statusHistory()->items();
    QCOMPARE(history.size(), 1);
    QCOMPARE(history.first().status, ClaudeStatus::Idle);
    QCOMPARE(StatusManager::shared().currentStatus(), ClaudeStatus::Idle);
    QCOMPARE(reports.count(), 0);
}

void TestApplicationShell::launchWithHooksLeavesStatusAndAsksForFeedback()
{
    installHooks();
    QVERIFY(QDir::home().mkpath(QStringLiteral(".purrview")));
    TestFiles::write(statusPath(), working);
    const auto shell = makeShell();
    QSignalSpy onboarding(shell.get(), &ApplicationShell::onboardingWindowRequested);
    QSignalSpy feedback(shell.get(), &ApplicationShell::launchFeedbackRequested);

    shell->finishLaunching();
    // With hooks installed, the file is left untouched and its working status is applied.
    QCOMPARE(contentOf(statusPath()), working);
    QTRY_COMPARE(StatusManager::shared().currentStatus(), ClaudeStatus::Working);
    QCOMPARE(shell->statusItem()->status(), InstallationStatus::Installed);
    QCOMPARE(onboarding.count(), 0);
    QCOMPARE(feedback.count(), 1);
    QCOMPARE(feedback.first().first().toBool(), false);
}

void TestApplicationShell::terminationStopsTheWatcherAndTimers()
{
    installHooks();
    const auto shell = makeShell();
    shell->finishLaunching();
    QVERIFY(StatusManager::shared().isMonitoring());

    // Running the event loop until it quits lets the shell react to the application ending;
    // afterwards monitoring and both timers must be off.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    QVERIFY(!StatusManager::shared().isMonitoring());
    QVERIFY(!shell->isHookCheckTimerActive());
    QVERIFY(!shell->isHeartbeatTimerActive());
    // A status written after shutdown must not be applied.
    TestFiles::writeInPlace(statusPath(), working);
    QTest::qWait(200);
    QCOMPARE(StatusManager::shared().currentStatus(), ClaudeStatus::Idle);
}

void TestApplicationShell::hookStatusChangeRecoloursTheDot()
{
    const auto shell = makeShell();
    shell->finishLaunching();
    QCOMPARE(shell->statusItem()->status(), InstallationStatus::NotInstalled);
    installHooks();
    // The notification makes the shell check the hooks again and update the dot at once, with no
    // wait.
    NotificationCenter::shared().post(NotificationCenter::HookStatusChanged);
    QCOMPARE(shell->statusItem()->status(), InstallationStatus::Installed);
}

void TestApplicationShell::menuActionsReachTheirWindows()
{
    installHooks();
    const auto shell = makeShell();
    shell->finishLaunching();
    QSignalSpy preferences(shell.get(), &ApplicationShell::preferencesWindowRequested);
    QSignalSpy creator(shell.get(), &ApplicationShell::skinCreatorRequested);
    QSignalSpy onboarding(shell.get(), &ApplicationShell::onboardingWindowRequested);
    QSignalSpy feedback(shell.get(), &ApplicationShell::feedbackFromMenuRequested);

    shell->showPreferences();
    QCOMPARE(preferences.count(), 1);
    QCOMPARE(preferences.first().first().toInt(), ApplicationShell::PreferencesInstallationTab);
    NotificationCenter::shared().post(NotificationCenter::OpenSkinCreator);
    QCOMPARE(creator.count(), 1);
    shell->showSetupAssistant();
    QCOMPARE(onboarding.count(), 1);
    // With hooks installed, the setup assistant is requested with Installed and Compatible.
    QCOMPARE(onboarding.first().at(0).value<InstallationStatus>(), InstallationStatus::Installed);
    QCOMPARE(onboarding.first().at(1).value<HookCompatibility>(), HookCompatibility::Compatible);
    shell->showFeedbackFromMenu();
    QCOMPARE(feedback.count(), 1);
}

void TestApplicationShell::showHideAndRecenter()
{
    installHooks();
    const auto shell = makeShell();
    shell->finishLaunching();
    FloatingPanel *panel = shell->floatingPanel();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    const QRect frame = panel->geometry();
    shell->toggleFloatingWindow();
    QVERIFY(!panel->isVisible());
    shell->toggleFloatingWindow();
    QVERIFY(panel->isVisible());
    // Hiding and showing the panel again restores the same frame.
    QCOMPARE(panel->geometry(), frame);

    shell->toggleFloatingWindow();
    // Recentring shows a hidden panel, moves it to the centre of the screen and saves the new
    // position in preferences.
    shell->recenterWindow();
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->position(), QPoint(620, 342));
    QCOMPARE(PreferencesManager::shared().savedWindowPosition(), std::optional(QPointF(620, 342)));
}

QTEST_MAIN(TestApplicationShell)
#include "TestApplicationShell.moc"
