#pragma once

#include "connection/OnboardingReason.h"
#include "preferences/FeedbackWindowController.h"
#include "preferences/FeedbackWindowHost.h"

#include <QObject>

#include <memory>

class ApplicationShell;
class FeedbackPromptManager;
class OnboardingController;
class QQmlEngine;
class QQuickWindow;

// The application's ordinary windows around the floating panel, made from their QML views in the
// one engine: a new onboarding window at every request (the previous one closed first), and the
// feedback window, made once, asking the feedback rules it is handed. They answer the shell's
// requests.
class ApplicationWindows : public QObject
{
    Q_OBJECT

public:
    ApplicationWindows(QQmlEngine &engine, FeedbackPromptManager &feedbackRules, QObject *parent = nullptr);
    ~ApplicationWindows() override;

    void connectTo(ApplicationShell &shell);

    void showOnboarding(OnboardingReason reason);
    // The onboarding window on screen; null when there is none.
    QQuickWindow *onboardingWindow() const;
    FeedbackWindowController &feedback() { return m_feedbackController; }

private:
    void closeOnboarding();

    QQmlEngine &m_engine;
    FeedbackWindowController m_feedbackController;
    FeedbackWindowHost m_feedbackHost;
    std::unique_ptr<QQuickWindow> m_onboardingWindow;
    std::unique_ptr<OnboardingController> m_onboardingController;
};
