/*
 * Exercises the shared analytics manager against a loopback HTTP server. Before each test, init
 * clears the settings store, resets the singleton, points it at the server and gives it a clock
 * that returns m_now, so timestamps and local dates in posted bodies are fixed. Tests make
 * tracking calls and then check three things: what reached the server (method, path, headers, JSON
 * bodies), what was printed to stdout, and which keys were written to the settings store.
 * requestsInFlight reads unfinished replies at once, while waitForBodies polls the event loop
 * until the server has seen a given number of requests.
 */
#include "AnalyticsManager.h"
#include "LoopbackHttpServer.h"
#include "SettingsStore.h"
#include "StdoutCapture.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>

using Action = std::function<void()>;
// Registering the callable type lets a data row carry the call under test in a QTest column.
Q_DECLARE_METATYPE(Action)

namespace {
// The instance is looked up on every use and never kept, because init and cleanup call resetShared
// between tests.
AnalyticsManager &analytics()
{
    return AnalyticsManager::shared();
}

// Requests started and not yet finished; a send makes one at once, before returning.
int requestsInFlight()
{
    // Counts the reply objects parented to the manager's network access manager. A reply counts
    // while it is still a child, so zero means every started send has finished.
    return analytics().findChild<QNetworkAccessManager *>()->findChildren<QNetworkReply *>().size();
}
} // namespace

class TestAnalyticsManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void postedEvent_data();
    void postedEvent();
    void answers_data();
    void answers();
    void bookkeepingWhileDisabled();
    void disableSendsLastEventThenStoresFlag();
    void enableStoresFlagWithoutEvent();
    void firstStatusChangeWaitsForInstallation();
    void firstStatusChangeIgnoresCorruptInstallTime();
    void peakSessionCountOnlyRises();
    void heartbeatOncePerLocalDate();
    void deviceIdMadeOnceAndShared();
    void sendFromAnotherThread();
    void noServiceConfigured();
    void invalidServiceUrl();
    void sizeClass_data();
    void sizeClass();

private:
    QList<QJsonObject> waitForBodies(int count);

    // Created fresh in init, so each test sees only its own requests.
    std::unique_ptr<LoopbackHttpServer> m_server;
    // Value the injected clock returns; tests move it forward to simulate elapsed time and a
    // change of local date.
    QDateTime m_now;
};

void TestAnalyticsManager::init()
{
    // Settings are cleared first, so nothing left by an earlier test, such as a device id or the
    // enabled flag, is seen by the new singleton.
    settingsStore()->clear();
    AnalyticsManager::resetShared();
    m_server = std::make_unique<LoopbackHttpServer>();
    // The time carries 250 ms on purpose: postedEvent expects whole seconds in the body, which
    // shows the fraction is dropped.
    m_now = QDateTime(QDate(2026, 12, 14), QTime(9, 30, 15, 250), Qt::UTC);
    analytics().setBaseUrl(m_server->baseUrl());
    analytics().setClock([this] { return m_now; });
}

void TestAnalyticsManager::cleanup()
{
    AnalyticsManager::resetShared();
    m_server.reset();
}

QList<QJsonObject> TestAnalyticsManager::waitForBodies(int count)
{
    // QTRY_COMPARE returns from its enclosing function on failure, which cannot compile in a
    // function returning a list, so it runs inside a void lambda. After a timeout the failure is
    // recorded and whatever bodies arrived are returned.
    [&] { QTRY_COMPARE(m_server->requests().size(), count); }();
    return m_server->bodies();
}

// Each row pairs a call with the event name and properties expected in the body. A row with an
// empty object expects the body to have no properties key at all.
void TestAnalyticsManager::postedEvent_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QJsonObject>("properties");

    QTest::newRow("status") << Action([] { analytics().trackStatusChanged(ClaudeStatus::Idle, ClaudeStatus::NeedsInput); })
                            << "status_changed" << QJsonObject{{"from", "idle"}, {"to", "needs_input"}};
    QTest::newRow("sessions") << Action([] { analytics().trackSessionCountChanged(3); }) << "session_count_changed"
                              << QJsonObject{{"count", 3}};
    // With one instance the expected mode is single_cat whatever layout is passed, and 150 falls
    // in size class S.
    QTest::newRow("launch with one session")
        << Action([] { analytics().trackLayoutOnLaunch(LayoutMode::VerticalStack, 1, 150); }) << "layout_on_launch"
        << QJsonObject{{"mode", "single_cat"}, {"size", "S"}, {"instance_count", 1}};
    // With three instances the layout's own name is expected, and 250 falls in class L.
    QTest::newRow("launch with three sessions")
        << Action([] { analytics().trackLayoutOnLaunch(LayoutMode::VerticalStack, 3, 250); }) << "layout_on_launch"
        << QJsonObject{{"mode", "verticalStack"}, {"size", "L"}, {"instance_count", 3}};
    QTest::newRow("layout") << Action([] { analytics().trackLayoutModeChanged(LayoutMode::HorizontalBar, LayoutMode::List, 2); })
                            << "layout_mode_changed"
                            << QJsonObject{{"from", "horizontalBar"}, {"to", "list"}, {"instance_count", 2}};
    QTest::newRow("window size") << Action([] { analytics().trackWindowSizeChanged(200); }) << "window_size_changed"
                                 << QJsonObject{{"size", "M"}};
    QTest::newRow("installed") << Action([] { analytics().trackHookInstallationCompleted(true); })
                               << "hook_installation_completed" << QJsonObject{{"had_existing_hooks", true}};
    QTest::newRow("install failed") << Action([] { analytics().trackHookInstallationFailed("invalidSettingsJSON"); })
                                    << "hook_installation_failed" << QJsonObject{{"error_type", "invalidSettingsJSON"}};
    QTest::newRow("install attempted") << Action([] { analytics().trackHookInstallationAttempted(); })
                                       << "hook_installation_attempted" << QJsonObject{};
    QTest::newRow("own skin selected") << Action([] { analytics().trackSkinSelected("Tabby", true); })
                                       << "skin_selected" << QJsonObject{{"skin_name", "Tabby"}, {"skin_type", "bundled"}};
    // The user's own skin name is not expected in the body; a fixed label takes its place.
    QTest::newRow("custom skin selected")
        << Action([] { analytics().trackSkinSelected("Secret name", false); }) << "skin_selected"
        << QJsonObject{{"skin_name", "Custom Skin"}, {"skin_type", "custom"}};
    QTest::newRow("custom skin created") << Action([] { analytics().trackCustomSkinCreated(); })
                                         << "custom_skin_created" << QJsonObject{};
    QTest::newRow("preferences") << Action([] { analytics().trackPreferencesOpened("Skins"); }) << "preferences_opened"
                                 << QJsonObject{{"tab", "Skins"}};
    QTest::newRow("own event with properties")
        << Action([] { analytics().send("onboarding_completed", {{"time_to_complete_seconds", 12.5}, {"reason", "new_user"}}); })
        << "onboarding_completed" << QJsonObject{{"time_to_complete_seconds", 12.5}, {"reason", "new_user"}};
    QTest::newRow("own event without properties") << Action([] { analytics().send("feedback_menu_clicked"); })
                                                  << "feedback_menu_clicked" << QJsonObject{};
}

void TestAnalyticsManager::postedEvent()
{
    QFETCH(Action, action);
    QFETCH(QString, event);
    QFETCH(QJsonObject, properties);

    action();

    const QList<QJsonObject> bodies = waitForBodies(1);
    const LoopbackHttpServer::Request &request = m_server->requests().at(0);
    QCOMPARE(request.method, "POST");
    QCOMPARE(request.path, "/api/analytics");
    QCOMPARE(request.headers.value("content-type"), "application/json");
    // The JSON must be sent compact, without line breaks.
    QVERIFY(!request.body.contains('\n'));

    const QString deviceId = settingsStore()->value("analyticsDeviceId").toString();
    // The send must already have created and stored the device id, as uppercase hex in 8-4-4-4-12
    // groups.
    QVERIFY(QRegularExpression("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$").match(deviceId).hasMatch());
    // The clock's 250 milliseconds are expected to be gone, leaving whole seconds with a Z suffix.
    QJsonObject expected{{"event", event}, {"device_id", deviceId}, {"timestamp", "2026-12-14T09:30:15Z"}};
    if (!properties.isEmpty())
        expected.insert("properties", properties);
    QCOMPARE(bodies.at(0), expected);
}

// status is the HTTP code the server replies with, and answer picks whether it replies, hangs up
// or stays silent. Only 200 counts as success: 204 is expected to print a failure. Network-error
// rows give only the message prefix because the error text varies.
void TestAnalyticsManager::answers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("printed");

    const int status = int(LoopbackHttpServer::Answer::Status);
    QTest::newRow("200") << 200 << status << "";
    QTest::newRow("500") << 500 << status << "⚠️ Analytics event failed: status_changed (status: 500)";
    QTest::newRow("204") << 204 << status << "⚠️ Analytics event failed: status_changed (status: 204)";
    QTest::newRow("hangup") << 0 << int(LoopbackHttpServer::Answer::Hangup) << "⚠️ Analytics network error: ";
    QTest::newRow("no answer") << 0 << int(LoopbackHttpServer::Answer::Silence) << "⚠️ Analytics network error: ";
}

void TestAnalyticsManager::answers()
{
    QFETCH(int, status);
    QFETCH(int, answer);
    QFETCH(QString, printed);

    m_server->answerWith(status);
    m_server->answer(LoopbackHttpServer::Answer(answer));
    // A 300 ms timeout lets the silent row end quickly.
    analytics().setTransferTimeout(300);
    // Capture starts before the call so the line printed when the reply finishes is caught.
    StdoutCapture output;

    analytics().trackStatusChanged(ClaudeStatus::Working, ClaudeStatus::Completed);

    // By the time no reply is left, its outcome has been printed.
    QTRY_COMPARE(requestsInFlight(), 0);
    // For network failures only the prefix is compared, and the server's request count is not
    // checked.
    if (status == 0) {
        // Qt's HTTP layer may resend once itself when the connection drops before any answer.
        QCOMPARE(output.lines().size(), 1);
        QVERIFY2(output.lines().at(0).startsWith(printed), qPrintable(output.lines().at(0)));
        return;
    }
    QCOMPARE(output.lines(), printed.isEmpty() ? QStringList() : QStringList{printed});
    // An answer, good or bad, is final.
    QCOMPARE(m_server->requests().size(), 1);
}

void TestAnalyticsManager::bookkeepingWhileDisabled()
{
    // Analytics starts disabled here through the stored flag, with no call to the manager.
    settingsStore()->setValue("analyticsEnabled", false);
    QVERIFY(!analytics().isEnabled());

    analytics().trackSessionCountChanged(4);
    analytics().trackStatusChanged(ClaudeStatus::Idle, ClaudeStatus::Working);
    analytics().recordHookInstallTimestamp();
    // Moves the clock 60 s past the recorded install time, so trackFirstStatusChange would have a
    // duration to report if it were allowed to send.
    m_now = m_now.addSecs(60);
    analytics().trackFirstStatusChange();
    analytics().sendDailyHeartbeatIfNeeded();
    analytics().trackLayoutModeChanged(LayoutMode::List, LayoutMode::HorizontalBar, 2);
    analytics().trackWindowSizeChanged(300);
    analytics().trackLayoutOnLaunch(LayoutMode::List, 2, 300);
    analytics().trackHookInstallationCompleted(false);
    analytics().trackHookInstallationFailed("file_system_error");
    analytics().trackPreferencesOpened("About");
    // Disabling when already disabled is expected to send no farewell event.
    analytics().disableAnalytics();

    QCOMPARE(requestsInFlight(), 0);
    // Local bookkeeping still runs while disabled: the peak session count and install time are
    // stored. Keys written only alongside a send (heartbeat date, first-status flag, device id)
    // stay absent.
    QCOMPARE(settingsStore()->value("analyticsPeakSessionCount").toInt(), 4);
    QVERIFY(settingsStore()->contains("analyticsHookInstallTimestamp"));
    QVERIFY(!settingsStore()->contains("analyticsLastHeartbeatDate"));
    QVERIFY(!settingsStore()->contains("analyticsFirstStatusChangeFired"));
    QVERIFY(!settingsStore()->contains("analyticsDeviceId"));
}

void TestAnalyticsManager::disableSendsLastEventThenStoresFlag()
{
    QSignalSpy changed(&analytics(), &AnalyticsManager::isEnabledChanged);

    analytics().disableAnalytics();
    // The farewell request already exists when disableAnalytics returns, and by then the stored
    // flag is false.
    QCOMPARE(requestsInFlight(), 1);
    QCOMPARE(settingsStore()->value("analyticsEnabled").toBool(), false);
    QCOMPARE(changed.count(), 1);

    // A second call changes nothing: no new request, no second signal.
    analytics().disableAnalytics();
    QCOMPARE(requestsInFlight(), 1);
    QCOMPARE(changed.count(), 1);

    const QList<QJsonObject> bodies = waitForBodies(1);
    QCOMPARE(bodies.at(0).value("event").toString(), "analytics_disabled");
    QVERIFY(!bodies.at(0).contains("properties"));
}

void TestAnalyticsManager::enableStoresFlagWithoutEvent()
{
    settingsStore()->setValue("analyticsEnabled", false);
    QSignalSpy changed(&analytics(), &AnalyticsManager::isEnabledChanged);

    // setProperty returns true only for a declared property, so this also checks that isEnabled is
    // exposed to the meta-object system.
    QVERIFY(analytics().setProperty("isEnabled", true));

    QCOMPARE(changed.count(), 1);
    QCOMPARE(settingsStore()->value("analyticsEnabled").toBool(), true);
    // Enabling sends no event.
    QCOMPARE(requestsInFlight(), 0);
}

void TestAnalyticsManager::firstStatusChangeWaitsForInstallation()
{
    // With no install time recorded nothing is sent and no flag is stored, so a later call can
    // still fire.
    analytics().trackFirstStatusChange();
    QCOMPARE(requestsInFlight(), 0);
    QVERIFY(!settingsStore()->contains("analyticsFirstStatusChangeFired"));

    analytics().recordHookInstallTimestamp();
    const double installedAt = settingsStore()->value("analyticsHookInstallTimestamp").toDouble();
    // The stored value is seconds, with fractions, since the reference epoch built in this
    // comparison.
    QCOMPARE(installedAt, QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).msecsTo(m_now) / 1000.0);

    // 90.7 s later; the expected property is 90, so the elapsed time is truncated rather than
    // rounded to 91.
    m_now = m_now.addMSecs(90'700);
    // Recording again keeps the first timestamp.
    analytics().recordHookInstallTimestamp();
    QCOMPARE(settingsStore()->value("analyticsHookInstallTimestamp").toDouble(), installedAt);
    analytics().trackFirstStatusChange();
    // The repeated call must add no second body.
    analytics().trackFirstStatusChange();

    const QList<QJsonObject> bodies = waitForBodies(1);
    QCOMPARE(bodies.at(0).value("event").toString(), "first_status_change");
    QCOMPARE(bodies.at(0).value("properties").toObject(), QJsonObject({{"time_since_hook_install_seconds", 90}}));
    QCOMPARE(settingsStore()->value("analyticsFirstStatusChangeFired").toBool(), true);
}

void TestAnalyticsManager::firstStatusChangeIgnoresCorruptInstallTime()
{
    // An install time of -1e300 is expected to send nothing and leave the flag unset.
    settingsStore()->setValue("analyticsHookInstallTimestamp", -1e300);
    analytics().trackFirstStatusChange();
    QCOMPARE(requestsInFlight(), 0);
    QVERIFY(!settingsStore()->contains("analyticsFirstStatusChangeFired"));
}

void TestAnalyticsManager::peakSessionCountOnlyRises()
{
    analytics().trackSessionCountChanged(2);
    // Falling from 2 to 1 leaves the stored peak at 2, while both changes are still sent.
    analytics().trackSessionCountChanged(1);
    QCOMPARE(settingsStore()->value("analyticsPeakSessionCount").toInt(), 2);
    QCOMPARE(waitForBodies(2).size(), 2);
}

void TestAnalyticsManager::heartbeatOncePerLocalDate()
{
    // Local time near midnight: the 3600 s step below, from 23:30 to 00:30, crosses into the next
    // local date.
    m_now = QDateTime(QDate(2026, 12, 14), QTime(23, 30), Qt::LocalTime);
    // What the application does at launch.
    settingsStore()->setValue("analyticsLastHeartbeatDate", analytics().todayString());
    settingsStore()->setValue("analyticsPeakSessionCount", 3);
    analytics().sendDailyHeartbeatIfNeeded();
    // The stored date equals today's, so no heartbeat is due.
    QCOMPARE(requestsInFlight(), 0);

    m_now = m_now.addSecs(3600);
    analytics().sendDailyHeartbeatIfNeeded();
    // The second call on the new date finds that date already stored and sends nothing.
    analytics().sendDailyHeartbeatIfNeeded();
    QCOMPARE(settingsStore()->value("analyticsLastHeartbeatDate").toString(), "2026-12-15");

    const QList<QJsonObject> bodies = waitForBodies(1);
    QCOMPARE(bodies.at(0).value("event").toString(), "daily_heartbeat");
    // The heartbeat reports the stored peak, 3 here, alongside the application version and build.
    QCOMPARE(bodies.at(0).value("properties").toObject(),
             QJsonObject({{"version", AnalyticsManager::appVersion()},
                          {"build", AnalyticsManager::appBuild()},
                          {"peak_sessions", 3}}));
}

void TestAnalyticsManager::deviceIdMadeOnceAndShared()
{
    const QString id = analytics().deviceId();
    QCOMPARE(settingsStore()->value("analyticsDeviceId").toString(), id);
    QCOMPARE(id, id.toUpper());
    // A second read returns the stored id rather than making a new one.
    QCOMPARE(analytics().deviceId(), id);

    analytics().send("one");
    analytics().send("two");
    for (const QJsonObject &body : waitForBodies(2))
        QCOMPARE(body.value("device_id").toString(), id);
}

void TestAnalyticsManager::sendFromAnotherThread()
{
    // The worker thread has exited before the request is checked, so delivery cannot rely on that
    // thread's event loop.
    std::unique_ptr<QThread> thread(QThread::create([] { analytics().send("custom_skin_created"); }));
    thread->start();
    QVERIFY(thread->wait(5000));
    QCOMPARE(waitForBodies(1).at(0).value("event").toString(), "custom_skin_created");
}

void TestAnalyticsManager::noServiceConfigured()
{
    // With no base URL, sends are skipped silently: no request and nothing printed.
    analytics().setBaseUrl(QString());
    StdoutCapture output;
    analytics().send("app_launched", {{"version", "1"}});
    analytics().trackSessionCountChanged(1);
    QCOMPARE(requestsInFlight(), 0);
    QCOMPARE(output.lines(), QStringList());
}

void TestAnalyticsManager::invalidServiceUrl()
{
    // A URL with a scheme but no host is rejected with one printed line and no request.
    analytics().setBaseUrl("http://");
    StdoutCapture output;
    analytics().send("app_launched");
    QCOMPARE(requestsInFlight(), 0);
    QCOMPARE(output.lines(), QStringList{"❌ Invalid analytics URL"});
}

// Boundaries as tested: at most 150 is S, and 150.5 is already M. 200 is M, 250 and 300 are L, and
// 400 is XL.
void TestAnalyticsManager::sizeClass_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<QString>("sizeClass");

    QTest::newRow("150") << 150.0 << "S";
    QTest::newRow("150.5") << 150.5 << "M";
    QTest::newRow("200") << 200.0 << "M";
    QTest::newRow("250") << 250.0 << "L";
    QTest::newRow("300") << 300.0 << "L";
    QTest::newRow("400") << 400.0 << "XL";
}

void TestAnalyticsManager::sizeClass()
{
    QFETCH(double, size);
    QFETCH(QString, sizeClass);
    QCOMPARE(AnalyticsManager::sizeClass(size), sizeClass);
}

// Builds a main around QCoreApplication without a GUI; the .moc include after it supplies
// meta-object code for the Q_OBJECT class defined in this file.
QTEST_GUILESS_MAIN(TestAnalyticsManager)
#include "TestAnalyticsManager.moc"
