#pragma once

#include <QObject>

class QWindow;

// Keeps a window that never takes the keyboard on every workspace (virtual desktop) and out of the
// taskbar, the pager and the window switcher, where the window manager allows. On X11 the window
// asks for all desktops (_NET_WM_DESKTOP 0xFFFFFFFF) and to be skipped (_NET_WM_STATE_SKIP_TASKBAR,
// _SKIP_PAGER) before every time it is shown, since window managers drop both when a window is
// hidden; and it no longer offers to take the focus (WM_TAKE_FOCUS), for which switchers such as
// openbox's and fluxbox's Alt+Tab list it although choosing it can do nothing. Elsewhere it does
// nothing.
class WorkspacePresence : public QObject
{
    Q_OBJECT

public:
    // Follows `window`, not shown yet, for as long as it lives.
    static void apply(QWindow &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;

    static void announce(QWindow &window);
};
