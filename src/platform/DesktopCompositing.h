#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

// Whether the desktop composites windows, so that a window's transparent pixels show what lies
// behind it. On X11 that takes a compositing manager (the owner of _NET_WM_CM_S<screen>); without
// one, transparent pixels show black. Compositors come and go while we run (a user starts one, or
// it crashes), so the owner is followed for the life of the application. Every other platform
// counts as compositing.
class DesktopCompositing : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    static DesktopCompositing &shared();

    bool isActive() const { return m_active; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

Q_SIGNALS:
    void activeChanged();

private:
    DesktopCompositing();

    void setActive(bool active);

    bool m_active = true;
    // The selection owned by the compositing manager, and the first event number of the
    // extension that tells of its owners; none when nothing can be followed.
    quint32 m_selection = 0;
    int m_ownerEvent = -1;
};
