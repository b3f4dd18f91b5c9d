/*
 * Tracks whether the feedback window is open and which form it shows, and routes each answer to
 * FeedbackPromptManager. Every answer or close carries the formId its form was made with.
 * isCurrent rejects calls from a replaced form or a closed window, so a late answer from an old
 * form changes nothing.
 */
#include "FeedbackWindowController.h"

#include "FeedbackPromptManager.h"

#include <QTimer>

FeedbackWindowController::FeedbackWindowController(FeedbackPromptManager &manager, QObject *parent)
    : QObject(parent)
    , m_manager(manager)
{
}

void FeedbackWindowController::show()
{
    if (m_isOpen && !m_userTookAction) {
        Q_EMIT showRequested();
        return;
    }
    m_userTookAction = false;
    ++m_formId;
    Q_EMIT formIdChanged();
    if (!m_isOpen) {
        m_isOpen = true;
        Q_EMIT isOpenChanged();
    }
    Q_EMIT showRequested();
}

void FeedbackWindowController::showAtLaunch(bool onboardingWindowOpen)
{
    // Whether the prompt is due is checked now, not when the timer fires.
    if (onboardingWindowOpen || !isPromptDue())
        return;
    QTimer::singleShot(launchDelayMs, this, &FeedbackWindowController::show);
}

void FeedbackWindowController::showAfterOnboarding()
{
    // Here whether the prompt is due is checked only when the timer fires.
    QTimer::singleShot(afterOnboardingDelayMs, this, [this] {
        if (isPromptDue())
            show();
    });
}

void FeedbackWindowController::showFromMenu()
{
    m_manager.recordMenuOpened();
    show();
}

bool FeedbackWindowController::isPromptDue()
{
    // The reason is checked first, so shouldShowPrompt, which can rewrite a future stored date,
    // runs only when feedback can be sent.
    return m_manager.submitUnavailableReason().isEmpty() && m_manager.shouldShowPrompt();
}

bool FeedbackWindowController::submit(int formId, int rating, const QString &comment)
{
    if (!isCurrent(formId) || !m_manager.submitUnavailableReason().isEmpty())
        return false;
    // This is set even though the window stays open after a submit, so a later show makes a fresh
    // form and closing the window does not count as a dismissal.
    m_userTookAction = true;
    const QString trimmed = comment.trimmed();
    return m_manager.submitFeedback(rating, trimmed.isEmpty() ? std::nullopt : std::optional(trimmed));
}

void FeedbackWindowController::askLater(int formId)
{
    answerAndClose(formId, &FeedbackPromptManager::snooze);
}

void FeedbackWindowController::dontAskAgain(int formId)
{
    answerAndClose(formId, &FeedbackPromptManager::dontAskAgain);
}

void FeedbackWindowController::answerAndClose(int formId, void (FeedbackPromptManager::*record)())
{
    if (!isCurrent(formId))
        return;
    m_userTookAction = true;
    (m_manager.*record)();
    closeForm(formId);
}

void FeedbackWindowController::formAppeared(int formId)
{
    if (isCurrent(formId))
        m_manager.recordPromptShown();
}

void FeedbackWindowController::closeForm(int formId)
{
    if (isCurrent(formId))
        Q_EMIT closeRequested();
}

void FeedbackWindowController::windowClosed()
{
    if (!m_isOpen)
        return;
    m_isOpen = false;
    Q_EMIT isOpenChanged();
    if (!m_userTookAction)
        m_manager.recordDismissal();
}
