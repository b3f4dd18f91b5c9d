/*
 * Decides whether the feedback prompt is due and records the user's answers through injected
 * callbacks, holding no other state. shouldShowPrompt reads the stored rating, the don't-ask-again
 * flag and the last prompt date, while recordPromptShown, snooze and dontAskAgain write them.
 * Every event goes out through report, which drops it while usage data is off. A missing callback
 * reads as false or absent, and a write to one is skipped.
 */
#include "FeedbackPromptManager.h"

namespace {
// Whole calendar days from `from` to `to` in the local time zone: a day across a daylight-saving
// change is a calendar day, and a part day does not count.
qint64 wholeDaysBetween(const QDateTime &from, const QDateTime &to)
{
    const QDateTime start = from.toLocalTime();
    const QDateTime end = to.toLocalTime();
    qint64 days = start.date().daysTo(end.date());
    // Example: from 10 Jan 18:00 to 9 Feb 17:00 the dates differ by 30 days, but 9 Feb 18:00 falls
    // after the end, so only 29 whole days count.
    if (days > 0 && start.addDays(days) > end)
        --days;
    return days;
}
} // namespace

void FeedbackPromptManager::setServices(Services services)
{
    m_services = std::move(services);
    Q_EMIT submitUnavailableReasonChanged();
}

bool FeedbackPromptManager::shouldShowPrompt()
{
    // Any stored rating, whatever its value, stops the prompt for good.
    if (m_services.ratingGiven && m_services.ratingGiven())
        return false;
    if (m_services.dontAskAgain && m_services.dontAskAgain())
        return false;
    const auto lastPrompt = m_services.lastPromptDate ? m_services.lastPromptDate() : std::nullopt;
    if (!lastPrompt)
        return true;
    // A date that is stored but invalid suppresses the prompt; it is not treated as never shown.
    if (!lastPrompt->isValid())
        return false;
    const QDateTime current = now();
    if (*lastPrompt > current) {
        if (m_services.setLastPromptDate)
            m_services.setLastPromptDate(current);
        return false;
    }
    return wholeDaysBetween(*lastPrompt, current) >= daysBetweenPrompts;
}

void FeedbackPromptManager::recordPromptShown()
{
    // The date is stored even while usage data is off; only the event is dropped.
    if (m_services.setLastPromptDate)
        m_services.setLastPromptDate(now());
    report(QStringLiteral("feedback_prompt_shown"));
}

void FeedbackPromptManager::snooze()
{
    // Keeps the clock time, so the prompt is due again at the same time snoozeDays later.
    const QDateTime snoozed = now().toLocalTime().addDays(snoozeDays - daysBetweenPrompts);
    if (m_services.setLastPromptDate)
        m_services.setLastPromptDate(snoozed.isValid() ? std::optional(snoozed) : std::nullopt);
    report(QStringLiteral("feedback_snoozed"));
}

void FeedbackPromptManager::dontAskAgain()
{
    if (m_services.setDontAskAgain)
        m_services.setDontAskAgain();
    report(QStringLiteral("feedback_dont_ask_again"));
}

bool FeedbackPromptManager::submitFeedback(int rating, const std::optional<QString> &comment)
{
    if (!submitUnavailableReason().isEmpty())
        return false;
    if (m_services.setRatingGiven)
        m_services.setRatingGiven(rating);
    QVariantMap properties{{QStringLiteral("rating"), rating}};
    if (comment && !comment->isEmpty()) {
        properties.insert(QStringLiteral("has_comment"), true);
        properties.insert(QStringLiteral("comment"), *comment);
    }
    report(QStringLiteral("feedback_submitted"), properties);
    return true;
}

void FeedbackPromptManager::recordDismissal()
{
    report(QStringLiteral("feedback_dismissed"));
}

void FeedbackPromptManager::recordMenuOpened()
{
    report(QStringLiteral("feedback_menu_clicked"));
}

QString FeedbackPromptManager::submitUnavailableReason() const
{
    // A build without a service cannot send at all: advice to turn usage data on would only lead
    // to a second refusal.
    if (!hasFeedbackService())
        return noServiceReason;
    if (!analyticsEnabled())
        return usageDataOffReason;
    return {};
}

bool FeedbackPromptManager::hasFeedbackService() const
{
    return m_services.analyticsServiceAvailable && m_services.analyticsServiceAvailable();
}

void FeedbackPromptManager::analyticsAvailabilityChanged()
{
    Q_EMIT submitUnavailableReasonChanged();
}

QDateTime FeedbackPromptManager::now() const
{
    return m_services.now ? m_services.now() : QDateTime::currentDateTime();
}

void FeedbackPromptManager::report(const QString &event, const QVariantMap &properties)
{
    if (analyticsEnabled())
        Q_EMIT analyticsEvent(event, properties);
}

bool FeedbackPromptManager::analyticsEnabled() const
{
    return m_services.analyticsEnabled && m_services.analyticsEnabled();
}
