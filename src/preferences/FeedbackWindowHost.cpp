/*
 * Builds the feedback window from QML on its first show and keeps it for reuse, acting on the
 * controller's show and close requests. Hiding the window, by its close button or by close, is
 * reported back as windowClosed, which the controller needs to tell answers from dismissals.
 */
#include "FeedbackWindowHost.h"

#include "FeedbackWindowController.h"
#include "platform/ForegroundWindow.h"
#include "platform/Logging.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

FeedbackWindowHost::FeedbackWindowHost(QQmlEngine &engine, FeedbackWindowController &controller, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_controller(controller)
{
    connect(&m_controller, &FeedbackWindowController::showRequested, this, &FeedbackWindowHost::show);
    connect(&m_controller, &FeedbackWindowController::closeRequested, this, &FeedbackWindowHost::close);
}

FeedbackWindowHost::~FeedbackWindowHost()
{
    // Quitting with the window open is no dismissal.
    if (m_window)
        m_window->disconnect(this);
}

void FeedbackWindowHost::show()
{
    if (!m_window && !makeWindow())
        return;
    // A window that is already visible keeps its place and is only brought forward.
    if (!m_window->isVisible()) {
        // Centred on the screen it opens on.
        const QRect screen = m_window->screen()->availableGeometry();
        m_window->setPosition(screen.center() - QPoint(m_window->width() / 2, m_window->height() / 2));
    }
    ForegroundWindow::show(*m_window);
}

void FeedbackWindowHost::close()
{
    if (m_window)
        m_window->close();
}

bool FeedbackWindowHost::makeWindow()
{
    QQmlComponent component(&m_engine, QUrl(QStringLiteral("qrc:/Purrview/Preferences/FeedbackWindow.qml")));
    QObject *object = component.createWithInitialProperties({{QStringLiteral("controller"), QVariant::fromValue(&m_controller)}});
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window) {
        qCWarning(lcPreferences) << "The feedback window could not be made:" << component.errorString();
        // A created object of the wrong type is deleted here. show then does nothing, and the next
        // show tries again.
        delete object;
        return false;
    }
    m_window.reset(window);
    // This keeps the QML engine's garbage collector from deleting the window that m_window owns.
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible)
            m_controller.windowClosed();
    });
    return true;
}
