/*
 * Exercises the feedback prompt rules end to end. A FeedbackWindowController runs on the shared
 * FeedbackPromptManager, with QSettings-backed preferences and an AnalyticsManager that posts to a
 * LoopbackHttpServer. Each answer (submit, ask later, don't ask again, close) is checked two ways.
 * First, for the analytics events it posts, or for no request at all when usage data is off.
 * Second, for the preferences left after restart(), which drops PreferencesManager so the next
 * shared() call builds a new one. init and cleanup reset the singletons in mirrored order around a
 * fresh server and controller.
 */
#include "FeedbackServices.h"
#include "LoopbackHttpServer.h"
#include "preferences/FeedbackPromptManager.h"
#include "preferences/FeedbackWindowController.h"
#include "status/AnalyticsManager.h"
#include "status/PreferencesManager.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {
// This opens the same ini file that the managers use, so values written here are seen by instances
// built after a reset.
std::unique_ptr<QSettings> store()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Purrview"),
                                       QStringLiteral("Purrview"));
}

// Off, as a previous session left it: switching it off here would post "analytics_disabled".
void storeUsageDataOff()
{
    store()->setValue(AnalyticsManager::enabledKey, false);
}

// This counts replies still parented under the analytics client's network manager, so zero means
// no request was even started. It dereferences the found manager, so AnalyticsManager must own one
// as a child.
int requestsInFlight()
{
    return AnalyticsManager::shared().findChild<QNetworkAccessManager *>()->findChildren<QNetworkReply *>().size();
}

using Answer = std::function<void(FeedbackWindowController &, int form)>;
} // namespace

// The feedback rules with the real settings store and usage-data client, posting to a loopback
// service; each answer is given as the window gives it, through the controller.
class TestFeedbackServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void answers_data();
    void answers();
    void submitRefusedWithoutUsageData_data();
    void submitRefusedWithoutUsageData();
    void switchingUsageDataOnLetsTheFormSend();
    void settingsSurviveARestart();

private:
    // Waits until the server has received exactly count requests, then returns every body
    // received.
    QList<QJsonObject> waitForBodies(int count);
    // The settings as the next start of the application reads them.
    void restart();

    // Created anew in init and destroyed last in cleanup.
    std::unique_ptr<LoopbackHttpServer> m_server;
    // Built on the shared FeedbackPromptManager, so it must be destroyed before that manager is
    // reset.
    std::unique_ptr<FeedbackWindowController> m_controller;
};

void TestFeedbackServices::init()
{
    store()->clear();
    PreferencesManager::resetShared();
    AnalyticsManager::resetShared();
    FeedbackPromptManager::resetShared();
    m_server = std::make_unique<LoopbackHttpServer>();
    AnalyticsManager::shared().setBaseUrl(m_server->baseUrl());
    FeedbackServices::install(FeedbackPromptManager::shared());
    m_controller = std::make_unique<FeedbackWindowController>(FeedbackPromptManager::shared());
    // With this connection, a close the controller requests completes as if its window had closed.
    connect(m_controller.get(), &FeedbackWindowController::closeRequested, m_controller.get(),
            &FeedbackWindowController::windowClosed);
}

void TestFeedbackServices::cleanup()
{
    // The controller goes first because it holds the shared prompt manager. The server goes last,
    // after the analytics client that posts to it.
    m_controller.reset();
    FeedbackPromptManager::resetShared();
    AnalyticsManager::resetShared();
    PreferencesManager::resetShared();
    m_server.reset();
}

QList<QJsonObject> TestFeedbackServices::waitForBodies(int count)
{
    // QTRY_COMPARE returns from its enclosing function on failure, and that function must return
    // void, hence the lambda. On a timeout the test is marked failed and the bodies received so
    // far are returned.
    [&] { QTRY_COMPARE(m_server->requests().size(), count); }();
    return m_server->bodies();
}

void TestFeedbackServices::restart()
{
    // Only preferences are rebuilt, so the checks that follow read the values back from the store
    // rather than from memory.
    PreferencesManager::resetShared();
}

void TestFeedbackServices::answers_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("usageData");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QJsonObject>("properties");
    QTest::addColumn<std::optional<int>>("rating");
    QTest::addColumn<bool>("dontAskAgain");
    QTest::addColumn<int>("lastPromptDaysAgo");

    // The comment has whitespace at both ends. The expected stored comment drops it but keeps the
    // inner blank line: "Purrs nicely.\n\nThanks".
    const Answer submit = [](FeedbackWindowController &c, int form) {
        QVERIFY(c.submit(form, 4, QStringLiteral("\n  Purrs nicely.\n\nThanks  ")));
    };
    const Answer askLater = [](FeedbackWindowController &c, int form) { c.askLater(form); };
    const Answer dontAsk = [](FeedbackWindowController &c, int form) { c.dontAskAgain(form); };
    const Answer close = [](FeedbackWindowController &c, int) { c.windowClosed(); };

    // lastPromptDaysAgo is how far before the show time the stored last prompt date must lie: 0
    // for most answers, 23 for asking later.
    QTest::newRow("submit") << submit << true << "feedback_submitted"
                            << QJsonObject{{"rating", 4}, {"has_comment", true}, {"comment", "Purrs nicely.\n\nThanks"}}
                            << std::optional(4) << false << 0;
    QTest::newRow("ask me later") << askLater << true << "feedback_snoozed" << QJsonObject() << std::optional<int>()
                                  << false << 23;
    // Rows with usage data off expect an empty event, since the else branch asserts that nothing
    // was sent.
    QTest::newRow("ask me later, usage data off") << askLater << false << "" << QJsonObject() << std::optional<int>()
                                                  << false << 23;
    QTest::newRow("don't ask again") << dontAsk << true << "feedback_dont_ask_again" << QJsonObject()
                                     << std::optional<int>() << true << 0;
    QTest::newRow("don't ask again, usage data off") << dontAsk << false << "" << QJsonObject() << std::optional<int>()
                                                     << true << 0;
    QTest::newRow("closed") << close << true << "feedback_dismissed" << QJsonObject() << std::optional<int>() << false
                            << 0;
    QTest::newRow("closed, usage data off") << close << false << "" << QJsonObject() << std::optional<int>() << false
                                            << 0;
}

void TestFeedbackServices::answers()
{
    QFETCH(Answer, answer);
    QFETCH(bool, usageData);
    QFETCH(QString, event);
    QFETCH(QJsonObject, properties);
    QFETCH(std::optional<int>, rating);
    QFETCH(bool, dontAskAgain);
    QFETCH(int, lastPromptDaysAgo);

    if (!usageData)
        storeUsageDataOff();
    m_controller->show();
    // The form id is read after show() and passed to every later call, as the window passes it.
    const int form = m_controller->formId();
    m_controller->formAppeared(form);
    const QDateTime shownAt = QDateTime::currentDateTime();
    answer(*m_controller, form);
    m_controller->closeForm(form);
    QVERIFY(!m_controller->isOpen());

    if (usageData) {
        // Each event has a connection of its own: they may arrive in either order.
        QMap<QString, QJsonObject> byEvent;
        // Two bodies are expected: feedback_prompt_shown from formAppeared, plus the answer's
        // event.
        for (const QJsonObject &body : waitForBodies(2))
            byEvent.insert(body.value("event").toString(), body);
        // QMap keys come back sorted, so the expected list is sorted before comparing.
        QStringList expected{event, "feedback_prompt_shown"};
        expected.sort();
        QCOMPARE(byEvent.keys(), expected);
        QVERIFY(!byEvent.value("feedback_prompt_shown").contains("properties"));
        QCOMPARE(byEvent.value(event).value("properties").toObject(), properties);
        // The properties key must be present exactly when the row expects non-empty properties.
        QCOMPARE(byEvent.value(event).contains("properties"), !properties.isEmpty());
    } else {
        QCOMPARE(requestsInFlight(), 0);
        QCOMPARE(m_server->requests().size(), 0);
    }

    restart();
    PreferencesManager &preferences = PreferencesManager::shared();
    QCOMPARE(preferences.feedbackRatingGiven(), rating);
    QCOMPARE(preferences.feedbackDontAskAgain(), dontAskAgain);
    const auto lastPrompt = preferences.feedbackLastPromptDate();
    QVERIFY(lastPrompt);
    // shownAt is taken after show(), so a few seconds of tolerance covers the gap.
    QVERIFY(qAbs(lastPrompt->secsTo(shownAt.addDays(-lastPromptDaysAgo))) < 5);
}

void TestFeedbackServices::submitRefusedWithoutUsageData_data()
{
    QTest::addColumn<bool>("usageData");
    QTest::addColumn<QString>("baseUrl");
    QTest::addColumn<QString>("reason");
    QTest::newRow("usage data off") << false << "" << FeedbackPromptManager::usageDataOffReason;
    // With the base URL cleared, submitting is refused for lack of a service even though usage
    // data is on.
    QTest::newRow("no service built in") << true << "none" << FeedbackPromptManager::noServiceReason;
}

void TestFeedbackServices::submitRefusedWithoutUsageData()
{
    QFETCH(bool, usageData);
    QFETCH(QString, baseUrl);
    QFETCH(QString, reason);
    if (!usageData)
        storeUsageDataOff();
    if (baseUrl == QLatin1String("none"))
        AnalyticsManager::shared().setBaseUrl(QString());
    QCOMPARE(FeedbackPromptManager::shared().submitUnavailableReason(), reason);

    m_controller->show();
    const int form = m_controller->formId();
    // A refused submit returns false, counts as no action and starts no request.
    QVERIFY(!m_controller->submit(form, 5, QStringLiteral("great")));
    QVERIFY(!m_controller->userTookAction());
    QCOMPARE(requestsInFlight(), 0);

    // Closing it then is a dismissal, as nothing was answered.
    m_controller->windowClosed();
    restart();
    // No rating is stored and the prompt is still due, as for a plain dismissal.
    QCOMPARE(PreferencesManager::shared().feedbackRatingGiven(), std::nullopt);
    QVERIFY(FeedbackPromptManager::shared().shouldShowPrompt());
}

void TestFeedbackServices::switchingUsageDataOnLetsTheFormSend()
{
    storeUsageDataOff();
    // The spy is attached before enabling, so exactly one change of reason is expected and the
    // reason becomes empty.
    QSignalSpy changed(&FeedbackPromptManager::shared(), &FeedbackPromptManager::submitUnavailableReasonChanged);
    AnalyticsManager::shared().setEnabled(true);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(FeedbackPromptManager::shared().submitUnavailableReason(), QString());
    m_controller->show();
    QVERIFY(m_controller->submit(m_controller->formId(), 1, QString()));
    // An empty comment leaves only the rating in the properties, with neither has_comment nor
    // comment.
    QCOMPARE(waitForBodies(1).at(0).value("properties").toObject(), QJsonObject({{"rating", 1}}));
}

void TestFeedbackServices::settingsSurviveARestart()
{
    FeedbackPromptManager::shared().recordPromptShown();
    restart();
    // A prompt recorded just now is not due again after restart.
    QVERIFY(!FeedbackPromptManager::shared().shouldShowPrompt());

    // Thirty days on, the prompt is due again.
    PreferencesManager::shared().setFeedbackLastPromptDate(QDateTime::currentDateTime().addDays(-30));
    restart();
    QVERIFY(FeedbackPromptManager::shared().shouldShowPrompt());
    // Don't-ask-again wins over a last prompt that is due.
    FeedbackPromptManager::shared().dontAskAgain();
    restart();
    QVERIFY(!FeedbackPromptManager::shared().shouldShowPrompt());
}

// No window is shown, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestFeedbackServices)
#include "TestFeedbackServices.moc"
