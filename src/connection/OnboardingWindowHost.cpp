/*
 * Builds the onboarding window from a one-line QML source and hands a fresh controller in as its
 * "flow" property. Both are tracked through QPointers, which become null once their objects are
 * deleted. show replaces any open window first, detaching the old controller from this host before
 * closing it. dismiss runs on the new controller's closeRequested and emits closed.
 */
#include "OnboardingWindowHost.h"

#include "OnboardingController.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

Q_LOGGING_CATEGORY(lcOnboarding, "purrview.connection")

OnboardingWindowHost::OnboardingWindowHost(QQmlEngine &engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
{
}

OnboardingWindowHost::~OnboardingWindowHost()
{
    // This deletes the window only while it is still alive. The controller, parented to the
    // window, goes with it.
    delete m_window;
}

bool OnboardingWindowHost::show(OnboardingReason reason)
{
    if (m_window) {
        // Replaced, not closed by the user: no "closed" for it.
        m_controller->disconnect(this);
        m_controller->close();
        m_window->deleteLater();
    }
    auto *controller = new OnboardingController(reason);
    QQmlComponent component(&m_engine);
    component.setData("import Purrview.Connection\nOnboardingWindow {}", QUrl());
    QObject *made = component.createWithInitialProperties({{QStringLiteral("flow"), QVariant::fromValue(controller)}});
    auto *window = qobject_cast<QQuickWindow *>(made);
    if (!window) {
        qCWarning(lcOnboarding) << "The onboarding window could not be made:" << component.errors();
        // The created object may exist without being a window. It is deleted here, and so is the
        // controller, which has no parent yet.
        delete made;
        delete controller;
        return false;
    }
    // With the window as parent, the controller dies with it, so only the window ever needs
    // deleting.
    controller->setParent(window);
    m_window = window;
    m_controller = controller;
    connect(controller, &OnboardingController::closeRequested, this, &OnboardingWindowHost::dismiss);
    window->show();
    window->raise();
    window->requestActivate();
    return true;
}

void OnboardingWindowHost::dismiss()
{
    if (!m_window)
        return;
    // The window has hidden itself; it is deleted once the event that closed it is over.
    m_window->deleteLater();
    // Clearing this at once makes isOpen false and keeps a second closeRequested from emitting
    // closed twice.
    m_window = nullptr;
    Q_EMIT closed();
}
