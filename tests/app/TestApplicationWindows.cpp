/*
 * Drives ApplicationWindows with a real QML engine and the shared managers, which are reset before
 * each test. It checks three things: a second onboarding request replaces the first window,
 * leaving onboarding opens the feedback window no sooner than FeedbackWindowController's delay,
 * and an onboarding window that was replaced triggers no feedback. Every test builds its own
 * engine and ApplicationWindows on top of the fresh FeedbackPromptManager that init installs.
 */
#include "ApplicationWindows.h"
#include "FeedbackServices.h"
#include "LoopbackHttpServer.h"
#include "connection/OnboardingController.h"
#include "preferences/FeedbackPromptManager.h"
#include "status/AnalyticsManager.h"
#include "status/PreferencesManager.h"

#include <QElapsedTimer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

// These QML modules are linked statically, so they must be imported for the engine to resolve
// their types from qrc:/.
Q_IMPORT_QML_PLUGIN(Purrview_PlatformPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_StatusPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_SkinsPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_WindowPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_ConnectionPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_PreferencesPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_AppPlugin)

class TestApplicationWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void onboardingReplacesThePreviousWindow();
    void leavingOnboardingShowsDueFeedbackASecondLater_data();
    void leavingOnboardingShowsDueFeedbackASecondLater();
    void replacedOnboardingShowsNoFeedback();

private:
    // This is replaced in each init, so every test posts to a server that lives as long as the
    // test does.
    std::unique_ptr<LoopbackHttpServer> m_server;
};

void TestApplicationWindows::init()
{
    // Clearing the ini store the application writes resets counters such as onboardingViewCount,
    // which the first test expects to reach exactly 2.
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Purrview"), QStringLiteral("Purrview"))
        .clear();
    PreferencesManager::resetShared();
    AnalyticsManager::resetShared();
    // Feedback comes unasked only where it can be sent.
    m_server = std::make_unique<LoopbackHttpServer>();
    AnalyticsManager::shared().setBaseUrl(m_server->baseUrl());
    // The prompt manager is reset only after analytics points at the new server, and
    // FeedbackServices is installed on that fresh instance, which each test then passes to
    // ApplicationWindows.
    FeedbackPromptManager::resetShared();
    FeedbackServices::install(FeedbackPromptManager::shared());
}

void TestApplicationWindows::onboardingReplacesThePreviousWindow()
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    ApplicationWindows windows(engine, FeedbackPromptManager::shared());
    windows.showOnboarding(OnboardingReason::NewUser);
    // A QPointer lets the test see the first window being destroyed without holding a dangling
    // pointer.
    QPointer<QQuickWindow> first = windows.onboardingWindow();
    QVERIFY(first);
    QCOMPARE(first->size(), QSize(420, 380));
    QVERIFY(QTest::qWaitForWindowExposed(first));
    // A different reason makes it visible that a new window was built with the new flow, rather
    // than the old one being reused.
    windows.showOnboarding(OnboardingReason::AlreadyConnected);
    QQuickWindow *second = windows.onboardingWindow();
    QVERIFY(second && second != first);
    QCOMPARE(second->property("flow").value<OnboardingController *>()->reason(), OnboardingReason::AlreadyConnected);
    // QTRY keeps the event loop running, so a deferred deletion of the first window is still seen.
    QTRY_VERIFY(!first);
    // Each window that was on screen counts as one view.
    QVERIFY(QTest::qWaitForWindowExposed(second));
    // This is polled because the second view is counted only after its exposure.
    QTRY_COMPARE(QSettings(QSettings::IniFormat, QSettings::UserScope, "Purrview", "Purrview").value("onboardingViewCount").toInt(), 2);
}

void TestApplicationWindows::leavingOnboardingShowsDueFeedbackASecondLater_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("its button") << false;
    QTest::newRow("Escape") << true;
}

void TestApplicationWindows::leavingOnboardingShowsDueFeedbackASecondLater()
{
    QFETCH(bool, byEscape);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    ApplicationWindows windows(engine, FeedbackPromptManager::shared());
    windows.showOnboarding(OnboardingReason::NewUser);
    QQuickWindow *window = windows.onboardingWindow();
    QElapsedTimer sinceLeaving;
    // A key click needs the window on screen, so the timer starts only after exposure. The button
    // path closes through the flow's controller at once.
    if (byEscape) {
        QVERIFY(QTest::qWaitForWindowExposed(window));
        sinceLeaving.start();
        QTest::keyClick(window, Qt::Key_Escape);
    } else {
        sinceLeaving.start();
        window->property("flow").value<OnboardingController *>()->close();
    }
    QTRY_VERIFY(!windows.onboardingWindow());
    // The ten-second timeout sits far above the delay, so only the lower bound below is tested for
    // timing.
    QTRY_VERIFY_WITH_TIMEOUT(windows.feedback().isOpen(), 10000);
    // Measured from before the leaving, so that a slow machine cannot make it look early; a coarse
    // timer may fire up to 5 % before its time.
    QVERIFY2(sinceLeaving.elapsed() >= FeedbackWindowController::afterOnboardingDelayMs * 95 / 100,
             qPrintable(QString::number(sinceLeaving.elapsed())));
}

void TestApplicationWindows::replacedOnboardingShowsNoFeedback()
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    ApplicationWindows windows(engine, FeedbackPromptManager::shared());
    windows.showOnboarding(OnboardingReason::NewUser);
    // The second request replaces the first window before it was ever left. The wait below adds a
    // 300 ms margin past the delay.
    windows.showOnboarding(OnboardingReason::NewUser);
    QTest::qWait(FeedbackWindowController::afterOnboardingDelayMs + 300);
    QVERIFY(!windows.feedback().isOpen());
}

QTEST_MAIN(TestApplicationWindows)
#include "TestApplicationWindows.moc"
