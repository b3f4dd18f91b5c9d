#include "ReturnKeyPress.h"

#include <QKeyEvent>
#include <QQuickItem>

namespace {
// A plain Return or Enter key event while a button has the focus.
bool pressesButton(const QKeyEvent &event, const QQuickItem *focused)
{
    const bool returnKey = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    const bool plain = (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    return returnKey && plain && focused && focused->isEnabled() && focused->inherits("QQuickAbstractButton");
}
} // namespace

void ReturnKeyPress::setWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
    Q_EMIT windowChanged();
}

bool ReturnKeyPress::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    QQuickItem *focused = m_window->activeFocusItem();
    if (!pressesButton(*key, focused))
        return false;
    // The whole press on the Return press; its release and repeats have nothing left to do.
    if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(focused, &press);
        QCoreApplication::sendEvent(focused, &release);
    }
    return true;
}
