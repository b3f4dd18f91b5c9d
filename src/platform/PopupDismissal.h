#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

// When a popup window should close, as desktop menus do: a press anywhere outside it (in another
// window of ours or, through the pointer grab it holds while shown, anywhere else), Escape, or
// the loss of activation. It only tells: the host owns the open state and hides the window.
class PopupDismissal : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    // Presses on the anchor, in another of our windows, are left to it.
    Q_PROPERTY(QQuickItem *anchor READ anchor WRITE setAnchor NOTIFY anchorChanged)

public:
    using QObject::QObject;
    ~PopupDismissal() override;

    QWindow *window() const { return m_window; }
    void setWindow(QWindow *window);
    QQuickItem *anchor() const { return m_anchor; }
    void setAnchor(QQuickItem *anchor);

Q_SIGNALS:
    void windowChanged();
    void anchorChanged();
    void dismissed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void visibilityChanged(bool visible);
    void activeChanged();
    void grab(bool enabled);

    bool isOnAnchor(QWindow *window, const QPointF &position) const;

    QPointer<QWindow> m_window;
    QPointer<QQuickItem> m_anchor;
    bool m_wasActive = false;
    bool m_grabPending = false;
};
