/*
 * Checks FeedbackPromptManager's rules for when the feedback prompt is due, what it stores and
 * which analytics events it emits, against a FakeFeedbackServices store whose clock the tests set.
 * A prompt is due 30 local calendar days after the last one, and not at all once a rating or
 * don't-ask-again is stored. Snoozing, showing the prompt and opening it from the menu move the
 * stored date. Submissions carry their rating and any non-empty comment. With usage data off or no
 * service, dates are still kept, but nothing is sent or submitted. Berlin time is set so that
 * daylight-saving changes fall inside the tested spans.
 */
#include "FakeFeedbackServices.h"
#include "FeedbackPromptManager.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <cstdlib>
#include <ctime>

namespace {
QDateTime local(int year, int month, int day, int hour, int minute = 0)
{
    // Without a time spec the date and time are in local time, here Berlin's.
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}
} // namespace

class TestFeedbackPromptManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void dueAfterWholeCalendarDays_data();
    void dueAfterWholeCalendarDays();
    void answersEndThePrompts_data();
    void answersEndThePrompts();
    void futureDateCountsAsToday();
    void snoozeMakesItDueSevenDaysLater();
    void appearanceMovesTheNextPrompt();
    void submittedProperties_data();
    void submittedProperties();
    void usageDataOffStillRecordsButSendsNothing();
    void submitRefusedWhenFeedbackCannotBeSent_data();
    void submitRefusedWhenFeedbackCannotBeSent();

private:
    FeedbackPromptManager &manager() { return FeedbackPromptManager::shared(); }

    // The fake's functions capture this object's address, so it is reassigned in place and never
    // replaced by a new object.
    FakeFeedbackServices m_store;
};

void TestFeedbackPromptManager::initTestCase()
{
    // A zone with daylight saving: clocks go forward on 29 March 2026, back on 25 October 2026.
    qputenv("TZ", "Europe/Berlin");
    // tzset makes the C library read the new TZ before any local time is built.
    tzset();
    // 7200 seconds, UTC+2, shows that Berlin summer time is in effect.
    QCOMPARE(local(2026, 7, 1, 12).offsetFromUtc(), 7200);
}

void TestFeedbackPromptManager::init()
{
    // Assigning a fresh value keeps the same address, and install then hands the manager functions
    // over this cleared store.
    m_store = FakeFeedbackServices{};
    // 14 December 2026 at 10:00 is the clock unless a test sets another.
    m_store.now = local(2026, 12, 14, 10);
    m_store.install();
}

void TestFeedbackPromptManager::cleanup()
{
    // Each test ends by dropping the shared manager, and init installs the new store before the
    // next one.
    FeedbackPromptManager::resetShared();
}

void TestFeedbackPromptManager::dueAfterWholeCalendarDays_data()
{
    QTest::addColumn<QDateTime>("lastPrompt");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("due");

    const QDateTime now = local(2026, 12, 14, 10);
    QTest::newRow("never prompted") << QDateTime() << now << true;
    QTest::newRow("29 days 23 hours") << now.addDays(-30).addSecs(3600) << now << false;
    QTest::newRow("exactly 30 days") << now.addDays(-30) << now << true;
    QTest::newRow("30 days and a minute") << now.addDays(-30).addSecs(-60) << now << true;
    QTest::newRow("a year") << now.addYears(-1) << now << true;
    // The same instant stored in UTC is still not due, so days are counted in local time.
    QTest::newRow("stored in UTC, 29 days 23 hours")
        << now.addDays(-30).addSecs(3600).toUTC() << now << false;
    // 30 calendar days, but an hour short of 30 x 24 hours.
    QTest::newRow("across the spring change") << local(2026, 3, 10, 12) << local(2026, 4, 9, 12) << true;
    // 30 x 24 hours and more, but the 30th day ends at noon.
    QTest::newRow("across the autumn change")
        << local(2026, 9, 25, 12) << local(2026, 10, 25, 11, 30) << false;
}

void TestFeedbackPromptManager::dueAfterWholeCalendarDays()
{
    QFETCH(QDateTime, lastPrompt);
    QFETCH(QDateTime, now);
    QFETCH(bool, due);
    m_store.now = now;
    if (lastPrompt.isValid())
        m_store.lastPromptDate = lastPrompt;
    QCOMPARE(manager().shouldShowPrompt(), due);
    // Asking whether the prompt is due must leave the stored date untouched, or absent if there
    // was none.
    QCOMPARE(m_store.lastPromptDate, lastPrompt.isValid() ? std::optional(lastPrompt) : std::nullopt);
}

void TestFeedbackPromptManager::answersEndThePrompts_data()
{
    QTest::addColumn<std::optional<int>>("rating");
    QTest::addColumn<bool>("dontAskAgain");
    // A rating of 0 still counts as an answer.
    QTest::newRow("rating 0") << std::optional(0) << false;
    QTest::newRow("rating 5") << std::optional(5) << false;
    QTest::newRow("don't ask again") << std::optional<int>() << true;
}

void TestFeedbackPromptManager::answersEndThePrompts()
{
    QFETCH(std::optional<int>, rating);
    QFETCH(bool, dontAskAgain);
    m_store.ratingGiven = rating;
    m_store.dontAskAgain = dontAskAgain;
    QVERIFY(!manager().shouldShowPrompt());
    // Even two years later the prompt stays off once an answer is stored.
    m_store.lastPromptDate = m_store.now.addYears(-2);
    QVERIFY(!manager().shouldShowPrompt());
}

void TestFeedbackPromptManager::futureDateCountsAsToday()
{
    // The clock was set back: the stored prompt lies three months ahead.
    m_store.lastPromptDate = m_store.now.addMonths(3);
    QVERIFY(!manager().shouldShowPrompt());
    // The future date is rewritten to now, so the 30 days count from the day the clock was set
    // back.
    QCOMPARE(m_store.lastPromptDate, std::optional(m_store.now));

    const QDateTime setBackAt = m_store.now;
    m_store.now = setBackAt.addDays(29);
    QVERIFY(!manager().shouldShowPrompt());
    m_store.now = setBackAt.addDays(30);
    QVERIFY(manager().shouldShowPrompt());
}

void TestFeedbackPromptManager::snoozeMakesItDueSevenDaysLater()
{
    QSignalSpy events(&manager(), &FeedbackPromptManager::analyticsEvent);
    const QDateTime snoozedAt = m_store.now;
    manager().snooze();
    // Now minus 23 days, so the 30-day rule makes it due 7 days later: 23 + 7 = 30.
    QCOMPARE(m_store.lastPromptDate, std::optional(snoozedAt.addDays(-23)));
    QCOMPARE(events.count(), 1);
    QCOMPARE(events.at(0).at(0).toString(), QStringLiteral("feedback_snoozed"));
    QCOMPARE(events.at(0).at(1).toMap(), QVariantMap());

    // One second short of 7 days is not yet due.
    m_store.now = snoozedAt.addDays(7).addSecs(-1);
    QVERIFY(!manager().shouldShowPrompt());
    m_store.now = snoozedAt.addDays(7);
    QVERIFY(manager().shouldShowPrompt());
}

void TestFeedbackPromptManager::appearanceMovesTheNextPrompt()
{
    QSignalSpy events(&manager(), &FeedbackPromptManager::analyticsEvent);
    const QDateTime automatic = m_store.now;
    manager().recordPromptShown();
    QCOMPARE(m_store.lastPromptDate, std::optional(automatic));

    // Opened from the menu ten days later, then closed without an answer.
    const QDateTime fromMenu = automatic.addDays(10);
    m_store.now = fromMenu;
    manager().recordMenuOpened();
    manager().recordPromptShown();
    manager().recordDismissal();
    // The stored date is the time it was shown from the menu, and the dismissal does not change
    // it.
    QCOMPARE(m_store.lastPromptDate, std::optional(fromMenu));

    m_store.now = automatic.addDays(30);
    QVERIFY(!manager().shouldShowPrompt());
    m_store.now = fromMenu.addDays(30);
    // Due 30 days after the menu showing, not 30 days after the first one.
    QVERIFY(manager().shouldShowPrompt());

    QCOMPARE(eventNames(events), QStringList({"feedback_prompt_shown", "feedback_menu_clicked", "feedback_prompt_shown",
                                 "feedback_dismissed"}));
}

void TestFeedbackPromptManager::submittedProperties_data()
{
    QTest::addColumn<int>("rating");
    QTest::addColumn<std::optional<QString>>("comment");
    QTest::addColumn<QVariantMap>("properties");

    QTest::newRow("no comment") << 4 << std::optional<QString>() << QVariantMap{{"rating", 4}};
    // An empty comment is sent like no comment: only the rating.
    QTest::newRow("empty comment") << 3 << std::optional(QString()) << QVariantMap{{"rating", 3}};
    // The comment is sent as written, newline and spaces included, along with has_comment.
    QTest::newRow("comment") << 5 << std::optional(QStringLiteral("Love the cat\n  really"))
                             << QVariantMap{{"rating", 5}, {"has_comment", true}, {"comment", "Love the cat\n  really"}};
}

void TestFeedbackPromptManager::submittedProperties()
{
    QFETCH(int, rating);
    QFETCH(std::optional<QString>, comment);
    QFETCH(QVariantMap, properties);
    QSignalSpy events(&manager(), &FeedbackPromptManager::analyticsEvent);
    QVERIFY(manager().submitFeedback(rating, comment));
    QCOMPARE(m_store.ratingGiven, std::optional(rating));
    QCOMPARE(events.count(), 1);
    QCOMPARE(events.at(0).at(0).toString(), QStringLiteral("feedback_submitted"));
    QCOMPARE(events.at(0).at(1).toMap(), properties);
}

void TestFeedbackPromptManager::usageDataOffStillRecordsButSendsNothing()
{
    m_store.analyticsEnabled = false;
    QSignalSpy events(&manager(), &FeedbackPromptManager::analyticsEvent);
    manager().recordPromptShown();
    // With usage data off, dates and don't-ask-again are still stored.
    QCOMPARE(m_store.lastPromptDate, std::optional(m_store.now));
    manager().snooze();
    QCOMPARE(m_store.lastPromptDate, std::optional(m_store.now.addDays(-23)));
    manager().dontAskAgain();
    QVERIFY(m_store.dontAskAgain);
    manager().recordDismissal();
    manager().recordMenuOpened();
    QCOMPARE(events.count(), 0);
}

void TestFeedbackPromptManager::submitRefusedWhenFeedbackCannotBeSent_data()
{
    addFeedbackUnavailableRows();
}

void TestFeedbackPromptManager::submitRefusedWhenFeedbackCannotBeSent()
{
    QFETCH(bool, analyticsEnabled);
    QFETCH(bool, serviceAvailable);
    QFETCH(QString, reason);
    // With both settings on from init, there is no reason to refuse.
    QCOMPARE(manager().submitUnavailableReason(), QString());
    m_store.analyticsEnabled = analyticsEnabled;
    m_store.serviceAvailable = serviceAvailable;
    QSignalSpy changed(&manager(), &FeedbackPromptManager::submitUnavailableReasonChanged);
    // The manager reads the new settings only when told, and then emits the change once.
    manager().analyticsAvailabilityChanged();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(manager().submitUnavailableReason(), reason);

    QSignalSpy events(&manager(), &FeedbackPromptManager::analyticsEvent);
    // The refused submission must store no rating and send no event.
    QVERIFY(!manager().submitFeedback(5, QStringLiteral("great")));
    QCOMPARE(m_store.ratingGiven, std::nullopt);
    QCOMPARE(events.count(), 0);
    // With nothing stored, the prompt is still due after the refusal.
    QVERIFY(manager().shouldShowPrompt());
}

QTEST_GUILESS_MAIN(TestFeedbackPromptManager)
#include "TestFeedbackPromptManager.moc"
