#include "PopupDismissal.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickWindow>

PopupDismissal::~PopupDismissal()
{
    grab(false);
}

void PopupDismissal::setWindow(QWindow *window)
{
    if (window == m_window)
        return;
    if (m_window) {
        grab(false);
        m_window->disconnect(this);
    }
    m_window = window;
    if (m_window) {
        connect(m_window, &QWindow::visibleChanged, this, &PopupDismissal::visibilityChanged);
        connect(m_window, &QWindow::activeChanged, this, &PopupDismissal::activeChanged);
        if (m_window->isVisible())
            visibilityChanged(true);
    }
    Q_EMIT windowChanged();
}

void PopupDismissal::setAnchor(QQuickItem *anchor)
{
    if (anchor == m_anchor)
        return;
    m_anchor = anchor;
    Q_EMIT anchorChanged();
}

void PopupDismissal::visibilityChanged(bool visible)
{
    m_wasActive = false;
    if (visible)
        m_window->requestActivate();
    grab(visible);
}

void PopupDismissal::activeChanged()
{
    if (!m_window->isVisible())
        return;
    if (m_window->isActive()) {
        m_wasActive = true;
    } else if (m_wasActive) {
        m_wasActive = false;
        Q_EMIT dismissed();
    }
}

void PopupDismissal::grab(bool enabled)
{
    // Watching the whole application also sees presses on our other windows, which the pointer
    // grab leaves to them.
    if (enabled) {
        qGuiApp->installEventFilter(this);
    } else {
        qGuiApp->removeEventFilter(this);
    }
    m_grabPending = false;
    // Only X11 lets a window grab the pointer; elsewhere the loss of activation has to do.
    if (!m_window || QGuiApplication::platformName() != QStringLiteral("xcb"))
        return;
    const bool pointer = m_window->setMouseGrabEnabled(enabled);
    const bool keyboard = m_window->setKeyboardGrabEnabled(enabled);
    // The X server refuses a grab to a window that is not on screen yet, as a window just shown
    // is not: it is taken again once the window is exposed.
    m_grabPending = enabled && !(pointer && keyboard);
}

bool PopupDismissal::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_window || !m_window->isVisible())
        return false;
    if (event->type() == QEvent::Expose && watched == m_window && m_grabPending && m_window->isExposed()) {
        grab(true);
    } else if (event->type() == QEvent::MouseButtonPress) {
        auto *window = qobject_cast<QWindow *>(watched);
        if (!window)
            return false;
        const auto *press = static_cast<QMouseEvent *>(event);
        const bool inside = window == m_window && QRectF(QPointF(), m_window->size()).contains(press->position());
        if (!inside && !isOnAnchor(window, press->position())) {
            Q_EMIT dismissed();
            // A press outside that reached the popup only through the grab goes no further.
            return window == m_window;
        }
    } else if (event->type() == QEvent::KeyPress && watched == m_window
               && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        Q_EMIT dismissed();
        return true;
    }
    return false;
}

bool PopupDismissal::isOnAnchor(QWindow *window, const QPointF &position) const
{
    if (!m_anchor || window == m_window || window != m_anchor->window())
        return false;
    return m_anchor->contains(m_anchor->mapFromScene(position));
}
