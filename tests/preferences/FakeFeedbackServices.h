#pragma once

#include "FeedbackPromptManager.h"

#include <QSignalSpy>
#include <QStringList>
#include <QTest>

// The three feedback settings and the usage-data client as plain values.
struct FakeFeedbackServices
{
    std::optional<QDateTime> lastPromptDate;
    std::optional<int> ratingGiven;
    bool dontAskAgain = false;
    bool analyticsEnabled = true;
    bool serviceAvailable = true;
    // Invalid: the real clock.
    QDateTime now;

    // Hands them to the shared manager, which reads them while this object lives.
    void install()
    {
        FeedbackPromptManager::Services services;
        services.lastPromptDate = [this] { return lastPromptDate; };
        services.setLastPromptDate = [this](const std::optional<QDateTime> &date) { lastPromptDate = date; };
        services.ratingGiven = [this] { return ratingGiven; };
        services.setRatingGiven = [this](int rating) { ratingGiven = rating; };
        services.dontAskAgain = [this] { return dontAskAgain; };
        services.setDontAskAgain = [this] { dontAskAgain = true; };
        services.analyticsEnabled = [this] { return analyticsEnabled; };
        services.analyticsServiceAvailable = [this] { return serviceAvailable; };
        services.now = [this] { return now.isValid() ? now : QDateTime::currentDateTime(); };
        FeedbackPromptManager::shared().setServices(std::move(services));
    }
};

// The names of the events that a spy on FeedbackPromptManager::analyticsEvent saw, in order.
inline QStringList eventNames(const QSignalSpy &spy)
{
    QStringList names;
    for (const auto &event : spy)
        names.append(event.at(0).toString());
    return names;
}

// The settings under which no feedback can be sent, each with the reason the form gives first.
inline void addFeedbackUnavailableRows()
{
    QTest::addColumn<bool>("analyticsEnabled");
    QTest::addColumn<bool>("serviceAvailable");
    QTest::addColumn<QString>("reason");
    QTest::newRow("usage data off") << false << true << FeedbackPromptManager::usageDataOffReason;
    QTest::newRow("no service built in") << true << false << FeedbackPromptManager::noServiceReason;
    QTest::newRow("neither") << false << false << FeedbackPromptManager::noServiceReason;
}
