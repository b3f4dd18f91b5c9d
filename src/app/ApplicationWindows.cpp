/*
 * Makes and replaces the onboarding window and relays the shell's feedback requests to the
 * feedback controller, which is made once in the constructor. Each onboarding window is built from
 * QML with a fresh OnboardingController as its flow property. The window and its controller are
 * stored together and retired together by closeOnboarding. The controller's closeRequested leads
 * to the feedback shown after onboarding, except for a window that is being replaced.
 */
#include "ApplicationWindows.h"

#include "ApplicationShell.h"
#include "connection/OnboardingController.h"
#include "platform/Logging.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>

namespace {

const QUrl onboardingWindowSource(QStringLiteral("qrc:/Purrview/Connection/OnboardingWindow.qml"));

} // namespace

// Member order matters: the host is given m_feedbackController, which is declared before it and so
// is built first.
ApplicationWindows::ApplicationWindows(QQmlEngine &engine, FeedbackPromptManager &feedbackRules, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_feedbackController(feedbackRules)
    , m_feedbackHost(engine, m_feedbackController)
{
}

ApplicationWindows::~ApplicationWindows()
{
    // The window binds to its controller: the window goes first.
    m_onboardingWindow.reset();
}

void ApplicationWindows::connectTo(ApplicationShell &shell)
{
    connect(&shell, &ApplicationShell::onboardingWindowRequested, this,
            [this](InstallationStatus status, HookCompatibility compatibility) {
                // The shell's status and compatibility are turned into one reason before the
                // window is made.
                showOnboarding(Onboarding::reasonFor(status, compatibility));
            });
    connect(&shell, &ApplicationShell::launchFeedbackRequested, &m_feedbackController,
            &FeedbackWindowController::showAtLaunch);
    connect(&shell, &ApplicationShell::feedbackFromMenuRequested, &m_feedbackController,
            &FeedbackWindowController::showFromMenu);
}

void ApplicationWindows::showOnboarding(OnboardingReason reason)
{
    // Any current window is retired first, so at most one onboarding window is held.
    closeOnboarding();
    auto controller = std::make_unique<OnboardingController>(reason);
    QQmlComponent component(&m_engine, onboardingWindowSource);
    // Passing the controller as an initial property sets flow before the component finishes
    // creation.
    QObject *object = component.createWithInitialProperties(
        {{QStringLiteral("flow"), QVariant::fromValue(controller.get())}});
    auto *window = qobject_cast<QQuickWindow *>(object);
    // On a failed load, or a root that is not a window, the error is logged and any object made is
    // deleted. The new controller is dropped as well, and the previous window stays closed.
    if (!window) {
        qCWarning(lcApp) << "The onboarding window could not be made:" << component.errorString();
        delete object;
        return;
    }
    // C++ ownership keeps the QML engine from collecting a window that the unique_ptr owns.
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    // Every way out of onboarding goes through its controller's close.
    connect(controller.get(), &OnboardingController::closeRequested, &m_feedbackController,
            &FeedbackWindowController::showAfterOnboarding);
    // Stored only after success, so the members never hold a controller without its window.
    m_onboardingController = std::move(controller);
    m_onboardingWindow.reset(window);

    const QRect screen = window->screen()->availableGeometry();
    // Centres the window on its screen's available area. For example, a 400x300 window on an area
    // centred at (960,540) goes to (760,390).
    window->setPosition(screen.center() - QPoint(window->width() / 2, window->height() / 2));
    window->show();
    window->requestActivate();
}

QQuickWindow *ApplicationWindows::onboardingWindow() const
{
    // A window that is still owned but hidden counts as none.
    return m_onboardingWindow && m_onboardingWindow->isVisible() ? m_onboardingWindow.get() : nullptr;
}

void ApplicationWindows::closeOnboarding()
{
    if (!m_onboardingWindow)
        return;
    // A window replaced by a new one is no way out of onboarding: no feedback follows it.
    m_onboardingController->disconnect(&m_feedbackController);
    m_onboardingWindow->close();
    // Both are handed to deleteLater rather than deleted at once, since this may run while the old
    // window or controller is still mid-call.
    m_onboardingWindow.release()->deleteLater();
    m_onboardingController.release()->deleteLater();
}
