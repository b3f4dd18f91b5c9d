/*
 * Tests FeedbackWindowController with no window at all. init connects closeRequested straight to
 * windowClosed, so every close the controller requests is reported back at once, as a window that
 * closed would report it. Tests call show, showFromMenu, the timed showAtLaunch and
 * showAfterOnboarding, and the answers submit, askLater and dontAskAgain, passing the form id from
 * formId(). They then check showRequested emissions, isOpen, userTookAction, the names and maps of
 * the analytics events and what the fake store recorded. The timed tests use real timers and
 * measure the elapsed time against launchDelayMs and afterOnboardingDelayMs.
 */
#include "FakeFeedbackServices.h"
#include "FeedbackPromptManager.h"
#include "FeedbackWindowController.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

// The window's decisions without a window: closeRequested is answered as a window would, by
// closing, which reports windowClosed.
class TestFeedbackWindowController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each test starts from a fresh fake store, spy and controller.
    void init();
    void cleanup();

    void showingAnOpenFormOnlyRaisesIt();
    void closeWithoutAnswerIsADismissal();
    void answersCloseWithoutDismissal_data();
    void answersCloseWithoutDismissal();
    void delayedCloseOfASubmittedFormSparesTheNextOne();
    void anotherAnswerDuringSubmitClosesAtOnce();
    void menuShowsEvenWhenNotDue();
    void launchShowsAfterDelayWhenDue_data();
    void launchShowsAfterDelayWhenDue();
    void afterOnboardingAsksAgainWhenTheDelayEnds();
    void noAutomaticShowingWhileFeedbackCannotBeSent_data();
    void noAutomaticShowingWhileFeedbackCannotBeSent();

private:
    // Event names in the order they were emitted by the shared manager.
    QStringList events() const { return eventNames(*m_events); }

    std::unique_ptr<FeedbackWindowController> m_controller;
    std::unique_ptr<QSignalSpy> m_events;
    FakeFeedbackServices m_store;
};

void TestFeedbackWindowController::init()
{
    m_store = FakeFeedbackServices{};
    m_store.install();
    FeedbackPromptManager &manager = FeedbackPromptManager::shared();
    // The spy is attached before the controller exists, so no event escapes it.
    m_events = std::make_unique<QSignalSpy>(&manager, &FeedbackPromptManager::analyticsEvent);
    m_controller = std::make_unique<FeedbackWindowController>(manager);
    // Without this loop back, an answer that asks for the window to close would leave the
    // controller believing the window is still open.
    connect(m_controller.get(), &FeedbackWindowController::closeRequested, m_controller.get(),
            &FeedbackWindowController::windowClosed);
}

void TestFeedbackWindowController::cleanup()
{
    m_controller.reset();
    m_events.reset();
    // Resets the shared manager last, once nothing that refers to it remains.
    FeedbackPromptManager::resetShared();
}

void TestFeedbackWindowController::showingAnOpenFormOnlyRaisesIt()
{
    QSignalSpy shown(m_controller.get(), &FeedbackWindowController::showRequested);
    m_controller->show();
    // formAppeared marks this form as on screen; in this test the "feedback_prompt_shown" event
    // only appears together with that call.
    const int form = m_controller->formId();
    m_controller->formAppeared(form);
    // A second show keeps the same form id and emits showRequested again to bring the window
    // forward, but reports no second showing.
    m_controller->show();
    QCOMPARE(m_controller->formId(), form);
    QCOMPARE(shown.count(), 2);
    QVERIFY(m_controller->isOpen());
    QCOMPARE(events(), QStringList({"feedback_prompt_shown"}));
}

void TestFeedbackWindowController::closeWithoutAnswerIsADismissal()
{
    m_controller->show();
    // The second close reports nothing, so closing twice yields one dismissal. No formAppeared
    // call was made, so no showing event is recorded either.
    m_controller->windowClosed();
    m_controller->windowClosed();
    QVERIFY(!m_controller->isOpen());
    QCOMPARE(events(), QStringList({"feedback_dismissed"}));
    QCOMPARE(m_store.ratingGiven, std::nullopt);

    // The next showing is a fresh form, and its close is a dismissal again.
    const int previous = m_controller->formId();
    m_controller->show();
    QVERIFY(m_controller->formId() != previous);
    m_controller->windowClosed();
    QCOMPARE(events(), QStringList({"feedback_dismissed", "feedback_dismissed"}));
}

using Answer = std::function<void(FeedbackWindowController &, int form)>;

void TestFeedbackWindowController::answersCloseWithoutDismissal_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("closesAtOnce");
    QTest::newRow("submit") << Answer([](FeedbackWindowController &c, int form) {
        // Whitespace-only text counts as no comment, so the event map holds only the rating.
        QVERIFY(c.submit(form, 3, QStringLiteral("  \n ")));
    }) << "feedback_submitted" << false;
    QTest::newRow("ask me later") << Answer([](FeedbackWindowController &c, int form) { c.askLater(form); })
                                  << "feedback_snoozed" << true;
    QTest::newRow("don't ask again") << Answer([](FeedbackWindowController &c, int form) { c.dontAskAgain(form); })
                                     << "feedback_dont_ask_again" << true;
}

void TestFeedbackWindowController::answersCloseWithoutDismissal()
{
    QFETCH(Answer, answer);
    QFETCH(QString, event);
    QFETCH(bool, closesAtOnce);
    m_controller->show();
    const int form = m_controller->formId();
    // Submit leaves the form open until closeForm, while the other two answers close it
    // immediately.
    answer(*m_controller, form);
    QVERIFY(m_controller->userTookAction());
    QCOMPARE(m_controller->isOpen(), !closesAtOnce);
    // After an answer, closing the form adds no dismissal; the event list holds only the answer.
    m_controller->closeForm(form);
    QVERIFY(!m_controller->isOpen());
    QCOMPARE(events(), QStringList({event}));
    if (event == QLatin1String("feedback_submitted"))
        QCOMPARE(m_events->at(0).at(1).toMap(), QVariantMap({{"rating", 3}}));
}

void TestFeedbackWindowController::delayedCloseOfASubmittedFormSparesTheNextOne()
{
    m_controller->show();
    const int submitted = m_controller->formId();
    QVERIFY(m_controller->submit(submitted, 5, QStringLiteral("  nice  ")));
    // Surrounding spaces are trimmed from the comment, and has_comment accompanies it.
    QCOMPARE(m_events->at(0).at(1).toMap(), QVariantMap({{"rating", 5}, {"has_comment", true}, {"comment", "nice"}}));

    // "Give Feedback..." before the submitted form's close: a fresh, unanswered form.
    m_controller->showFromMenu();
    QVERIFY(m_controller->formId() != submitted);
    QVERIFY(!m_controller->userTookAction());

    // A close for the old form id is ignored, so the newer form stays open.
    m_controller->closeForm(submitted);
    QVERIFY(m_controller->isOpen());
    // A submit with a stale form id is refused and leaves the stored rating at 5.
    QVERIFY(!m_controller->submit(submitted, 1, QString()));
    QCOMPARE(m_store.ratingGiven, std::optional(5));
    QCOMPARE(events(), QStringList({"feedback_submitted", "feedback_menu_clicked"}));
}

void TestFeedbackWindowController::anotherAnswerDuringSubmitClosesAtOnce()
{
    m_controller->show();
    const int form = m_controller->formId();
    QVERIFY(m_controller->submit(form, 2, QString()));
    // A second answer during the submit's delay closes the form immediately and is reported as
    // well.
    m_controller->askLater(form);
    QVERIFY(!m_controller->isOpen());
    m_controller->closeForm(form); // the submit's delayed close comes too late
    QCOMPARE(events(), QStringList({"feedback_submitted", "feedback_snoozed"}));
}

void TestFeedbackWindowController::menuShowsEvenWhenNotDue()
{
    m_store.ratingGiven = 4;
    // A stored rating makes the prompt not due, yet the menu still shows it.
    QVERIFY(!FeedbackPromptManager::shared().shouldShowPrompt());
    QSignalSpy shown(m_controller.get(), &FeedbackWindowController::showRequested);
    m_controller->showFromMenu();
    QCOMPARE(shown.count(), 1);
    QCOMPARE(events(), QStringList({"feedback_menu_clicked"}));
}

void TestFeedbackWindowController::launchShowsAfterDelayWhenDue_data()
{
    QTest::addColumn<bool>("onboardingOpen");
    QTest::addColumn<bool>("due");
    QTest::addColumn<bool>("shown");
    QTest::newRow("due") << false << true << true;
    QTest::newRow("not due") << false << false << false;
    QTest::newRow("onboarding open") << true << true << false;
}

void TestFeedbackWindowController::launchShowsAfterDelayWhenDue()
{
    QFETCH(bool, onboardingOpen);
    QFETCH(bool, due);
    QFETCH(bool, shown);
    // A prompt date set to now makes the prompt not due.
    if (!due)
        m_store.lastPromptDate = QDateTime::currentDateTime();
    QSignalSpy requests(m_controller.get(), &FeedbackWindowController::showRequested);
    QElapsedTimer clock;
    clock.start();
    m_controller->showAtLaunch(onboardingOpen);
    // Not asked again when the delay ends.
    m_store.lastPromptDate = QDateTime::currentDateTime();
    if (shown) {
        // The request arrives only after the launch delay; up to 5000 ms are allowed for it.
        QVERIFY(requests.wait(5000));
        QVERIFY(clock.elapsed() >= FeedbackWindowController::launchDelayMs);
    } else {
        // wait returns false on timeout; 300 ms past the delay gives the timer room to fire if it
        // were going to.
        QVERIFY(!requests.wait(FeedbackWindowController::launchDelayMs + 300));
    }
}

void TestFeedbackWindowController::afterOnboardingAsksAgainWhenTheDelayEnds()
{
    QSignalSpy requests(m_controller.get(), &FeedbackWindowController::showRequested);
    QElapsedTimer clock;
    clock.start();
    m_controller->showAfterOnboarding();
    QVERIFY(requests.wait(5000));
    // The first request comes no sooner than the delay after onboarding.
    QVERIFY(clock.elapsed() >= FeedbackWindowController::afterOnboardingDelayMs);
    // Closes the first window so that the second call starts from a closed controller.
    m_controller->windowClosed();

    // Answered in the meantime: the delay ends without a window.
    m_controller->showAfterOnboarding();
    // Set right after the call and before the delay ends: when the delay ends no window is
    // requested, so the count stays at 1.
    m_store.dontAskAgain = true;
    QVERIFY(!requests.wait(FeedbackWindowController::afterOnboardingDelayMs + 300));
    QCOMPARE(requests.count(), 1);
}

void TestFeedbackWindowController::noAutomaticShowingWhileFeedbackCannotBeSent_data()
{
    // The rows supply analyticsEnabled, serviceAvailable and the expected reason string.
    addFeedbackUnavailableRows();
}

void TestFeedbackWindowController::noAutomaticShowingWhileFeedbackCannotBeSent()
{
    QFETCH(bool, analyticsEnabled);
    QFETCH(bool, serviceAvailable);
    QFETCH(QString, reason);
    m_store.analyticsEnabled = analyticsEnabled;
    m_store.serviceAvailable = serviceAvailable;
    // The prompt is due, so only the unavailability can be what keeps it away.
    QVERIFY(FeedbackPromptManager::shared().shouldShowPrompt());
    QSignalSpy requests(m_controller.get(), &FeedbackWindowController::showRequested);
    m_controller->showAtLaunch(false);
    m_controller->showAfterOnboarding();
    // Neither automatic path shows anything within the launch delay plus 300 ms.
    QVERIFY(!requests.wait(FeedbackWindowController::launchDelayMs + 300));
    QVERIFY(!m_controller->isOpen());

    // Asked for, it comes, and the form says why it cannot send.
    m_controller->showFromMenu();
    QCOMPARE(requests.count(), 1);
    QCOMPARE(FeedbackPromptManager::shared().submitUnavailableReason(), reason);
}

// QTEST_GUILESS_MAIN runs the tests on a core application, since no window is involved.
QTEST_GUILESS_MAIN(TestFeedbackWindowController)
#include "TestFeedbackWindowController.moc"
