/*
 * Fills the feedback rules' service functions with lambdas that read and write the shared
 * preferences and query the shared analytics client each time they are called. It then links the
 * rules and analytics in both directions.
 */
#include "FeedbackServices.h"

#include "preferences/FeedbackPromptManager.h"
#include "status/AnalyticsManager.h"
#include "status/PreferencesManager.h"

namespace FeedbackServices {
void install(FeedbackPromptManager &manager)
{
    FeedbackPromptManager::Services services;
    // Each lambda looks up the shared instance on every call, so nothing is captured and every
    // value read is current.
    services.lastPromptDate = [] { return PreferencesManager::shared().feedbackLastPromptDate(); };
    services.setLastPromptDate = [](const std::optional<QDateTime> &date) {
        PreferencesManager::shared().setFeedbackLastPromptDate(date);
    };
    services.ratingGiven = [] { return PreferencesManager::shared().feedbackRatingGiven(); };
    services.setRatingGiven = [](int rating) { PreferencesManager::shared().setFeedbackRatingGiven(rating); };
    services.dontAskAgain = [] { return PreferencesManager::shared().feedbackDontAskAgain(); };
    // Only true can be written: the rules can set do-not-ask-again but never clear it.
    services.setDontAskAgain = [] { PreferencesManager::shared().setFeedbackDontAskAgain(true); };
    services.analyticsEnabled = [] { return AnalyticsManager::shared().isEnabled(); };
    services.analyticsServiceAvailable = [] { return AnalyticsManager::shared().hasService(); };
    manager.setServices(std::move(services));

    AnalyticsManager &analytics = AnalyticsManager::shared();
    // UniqueConnection lets install run again on the same manager without doubling events or
    // notifications.
    QObject::connect(&manager, &FeedbackPromptManager::analyticsEvent, &analytics, &AnalyticsManager::send,
                     Qt::UniqueConnection);
    // A change to either the enabled flag or the service availability reaches the same
    // analyticsAvailabilityChanged.
    QObject::connect(&analytics, &AnalyticsManager::isEnabledChanged, &manager,
                     &FeedbackPromptManager::analyticsAvailabilityChanged, Qt::UniqueConnection);
    QObject::connect(&analytics, &AnalyticsManager::hasServiceChanged, &manager,
                     &FeedbackPromptManager::analyticsAvailabilityChanged, Qt::UniqueConnection);
}
} // namespace FeedbackServices
