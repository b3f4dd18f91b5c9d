#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class FeedbackPromptManager;

// The decisions around the feedback window, apart from the window itself: when it is shown, when
// it gets a fresh form, which form may close it, and whether a close counts as a dismissal. Every
// showing of a closed window, or of one whose form was already answered, installs a new form
// (a new formId); showing an open, unanswered form only raises it, so typed text stays.
class FeedbackWindowController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(int formId READ formId NOTIFY formIdChanged)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)

public:
    static constexpr int launchDelayMs = 1500;
    static constexpr int afterOnboardingDelayMs = 1000;

    explicit FeedbackWindowController(FeedbackPromptManager &manager, QObject *parent = nullptr);

    int formId() const { return m_formId; }
    bool isOpen() const { return m_isOpen; }
    bool userTookAction() const { return m_userTookAction; }

    void show();
    // The automatic showings come only when feedback can be sent: a form whose stars are disabled
    // asks for what it cannot take.
    // At launch: shown launchDelayMs later when no onboarding window is open and the prompt is due.
    void showAtLaunch(bool onboardingWindowOpen);
    // After the onboarding window closed: afterOnboardingDelayMs later, when the prompt is due then.
    void showAfterOnboarding();
    // "Give Feedback...": reported, and shown whether due or not, with the reason when feedback
    // cannot be sent.
    void showFromMenu();

    // The form's answers. Each marks the form answered; ask-later and don't-ask-again also close
    // it. submit gives false, recording nothing, while feedback cannot be sent.
    Q_INVOKABLE bool submit(int formId, int rating, const QString &comment);
    Q_INVOKABLE void askLater(int formId);
    Q_INVOKABLE void dontAskAgain(int formId);
    // A form came on screen.
    Q_INVOKABLE void formAppeared(int formId);
    // A form asks to close the window; refused unless it is the form on show.
    Q_INVOKABLE void closeForm(int formId);
    // The window was closed, by its close button or by closeForm.
    Q_INVOKABLE void windowClosed();

Q_SIGNALS:
    void formIdChanged();
    void isOpenChanged();
    // The window is to be shown (made first if need be), raised and activated.
    void showRequested();
    void closeRequested();

private:
    bool isCurrent(int formId) const { return m_isOpen && formId == m_formId; }
    bool isPromptDue();
    void answerAndClose(int formId, void (FeedbackPromptManager::*record)());

    FeedbackPromptManager &m_manager;
    int m_formId = 0;
    bool m_isOpen = false;
    bool m_userTookAction = false;
};
