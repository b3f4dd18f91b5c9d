#pragma once

#include "platform/SharedInstance.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// When the feedback window may appear unasked, and the bookkeeping of the user's answers. It keeps
// nothing itself: the three feedback settings live in the settings store and the events go to the
// usage-data client, both reached through Services, which the application fills in. Unset
// services read as "nothing stored", "usage data off" and "no service", and store nothing.
class FeedbackPromptManager : public QObject, public SharedInstance<FeedbackPromptManager>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Empty while feedback can be sent; otherwise why it cannot, for the form to show.
    Q_PROPERTY(QString submitUnavailableReason READ submitUnavailableReason NOTIFY submitUnavailableReasonChanged)
    // Whether this build has a service that feedback could ever be sent to.
    Q_PROPERTY(bool hasFeedbackService READ hasFeedbackService NOTIFY submitUnavailableReasonChanged)

public:
    static constexpr int daysBetweenPrompts = 30;
    static constexpr int snoozeDays = 7;

    struct Services
    {
        std::function<std::optional<QDateTime>()> lastPromptDate;
        std::function<void(const std::optional<QDateTime> &)> setLastPromptDate;
        std::function<std::optional<int>()> ratingGiven;
        std::function<void(int)> setRatingGiven;
        std::function<bool()> dontAskAgain;
        std::function<void()> setDontAskAgain;
        std::function<bool()> analyticsEnabled;
        // Whether the usage-data client has a service to post to at all.
        std::function<bool()> analyticsServiceAvailable;
        std::function<QDateTime()> now;
    };

    static inline const QString usageDataOffReason = QStringLiteral(
        "Feedback is sent with the anonymous usage data, which is turned off. Turn on \u201cSend anonymous usage "
        "data\u201d in Preferences \u2192 About to send it.");
    static inline const QString noServiceReason =
        QStringLiteral("Feedback cannot be sent: this build of Purrview has no feedback service.");

    void setServices(Services services);

    // A stored date after now (the clock was set back) is taken as now and stored so, lest the
    // prompt stay silent until the clock reaches it again.
    bool shouldShowPrompt();
    void recordPromptShown();
    void snooze();
    void dontAskAgain();
    // Records and sends the rating, with a comment when one is given and not empty. Refused, with
    // nothing recorded, while feedback cannot be sent (see submitUnavailableReason).
    bool submitFeedback(int rating, const std::optional<QString> &comment);
    void recordDismissal();
    // "Give Feedback..." was chosen.
    void recordMenuOpened();

    QString submitUnavailableReason() const;
    bool hasFeedbackService() const;

public Q_SLOTS:
    // The usage-data flag or service changed: the reason may have changed with it.
    void analyticsAvailabilityChanged();

Q_SIGNALS:
    // An event for the usage-data client; emitted only while usage data is on.
    void analyticsEvent(const QString &event, const QVariantMap &properties);
    void submitUnavailableReasonChanged();

private:
    friend class SharedInstance<FeedbackPromptManager>;
    FeedbackPromptManager() = default;

    QDateTime now() const;
    void report(const QString &event, const QVariantMap &properties = {});
    bool analyticsEnabled() const;

    Services m_services;
};
