/*
 * Builds the preferences window once from QML and keeps it for the host's lifetime, together with
 * the PreferencesController handed to it as its initial controller property. On first call, show()
 * creates the window; after that, each call selects the tab and then brings the window forward.
 * openSkinCreator() goes through show() and then calls the window's method of that name. The
 * window's visibility drives the controller's setOnScreen.
 */
#include "PreferencesWindowHost.h"

#include "PreferencesController.h"
#include "platform/ForegroundWindow.h"
#include "platform/Logging.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>

PreferencesWindowHost::PreferencesWindowHost(QQmlEngine &engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
{
}

PreferencesWindowHost::~PreferencesWindowHost() = default;

void PreferencesWindowHost::show(int tab)
{
    // If creation fails there is nothing to show, and the next call tries again.
    if (!m_window && !create(tab))
        return;
    m_controller->setSelectedTab(tab);
    ForegroundWindow::show(*m_window);
}

void PreferencesWindowHost::openSkinCreator()
{
    show(PreferencesController::SkinsTab);
    // This is checked again because show() may have failed to create the window.
    if (m_window)
        QMetaObject::invokeMethod(m_window.get(), "openSkinCreator");
}

bool PreferencesWindowHost::create(int tab)
{
    // The controller is made first because the component needs it as an initial property. On
    // failure both are dropped, so the next show() starts over.
    m_controller = std::make_unique<PreferencesController>(tab);
    QQmlComponent component(&m_engine);
    component.setData("import Purrview.Preferences\nPreferencesWindow {}", QUrl());
    QObject *object = component.createWithInitialProperties(
        {{QStringLiteral("controller"), QVariant::fromValue(m_controller.get())}});
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window) {
        qCWarning(lcPreferences) << "The preferences window cannot be made:" << component.errors();
        delete object;
        m_controller.reset();
        return false;
    }
    m_window.reset(window);
    // The window is centred on its screen's available area once, at creation. A window with no
    // screen keeps its default position.
    if (const QScreen *screen = window->screen()) {
        QRect frame(QPoint(), window->size());
        frame.moveCenter(screen->availableGeometry().center());
        window->setPosition(frame.topLeft());
    }
    // Coming on screen checks the installation and reports the tab, however the window is shown.
    connect(window, &QWindow::visibleChanged, m_controller.get(), &PreferencesController::setOnScreen);
    return true;
}
