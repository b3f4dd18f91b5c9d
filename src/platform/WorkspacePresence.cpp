#include "WorkspacePresence.h"

#include "Xcb.h"

#include <QEvent>
#include <QWindow>

#include <xcb/xcb.h>

namespace {

constexpr quint32 allDesktops = 0xFFFFFFFF;

void askForAllDesktops(xcb_connection_t *connection, xcb_window_t window)
{
    const xcb_atom_t desktop = Xcb::atom(connection, "_NET_WM_DESKTOP");
    if (desktop != XCB_ATOM_NONE)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, desktop, XCB_ATOM_CARDINAL, 32, 1,
                            &allDesktops);
}

// Added to what the window states already: Qt merges its own states (above, modal) into it at the
// map that follows.
void askToBeSkipped(xcb_connection_t *connection, xcb_window_t window)
{
    const xcb_atom_t state = Xcb::atom(connection, "_NET_WM_STATE");
    if (state == XCB_ATOM_NONE)
        return;
    QList<xcb_atom_t> states = Xcb::atomList(connection, window, state);
    for (const char *name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const xcb_atom_t skip = Xcb::atom(connection, name);
        if (skip != XCB_ATOM_NONE && !states.contains(skip))
            states.append(skip);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
                        uint32_t(states.size()), states.constData());
}

// Qt offers it on every window; without it and without keyboard input, a window manager has no way to
// focus the window, and passes it by.
void offerNoFocus(xcb_connection_t *connection, xcb_window_t window)
{
    const xcb_atom_t protocols = Xcb::atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t takeFocus = Xcb::atom(connection, "WM_TAKE_FOCUS");
    if (protocols == XCB_ATOM_NONE || takeFocus == XCB_ATOM_NONE)
        return;
    QList<xcb_atom_t> offered = Xcb::atomList(connection, window, protocols);
    if (offered.removeAll(takeFocus) == 0)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, protocols, XCB_ATOM_ATOM, 32,
                        uint32_t(offered.size()), offered.constData());
}

} // namespace

void WorkspacePresence::apply(QWindow &window)
{
    window.installEventFilter(new WorkspacePresence(&window));
}

bool WorkspacePresence::eventFilter(QObject *watched, QEvent *event)
{
    // Sent before the window is mapped, which is when the window manager reads both.
    if (event->type() == QEvent::Show)
        announce(*static_cast<QWindow *>(watched));
    return QObject::eventFilter(watched, event);
}

void WorkspacePresence::announce(QWindow &window)
{
    xcb_connection_t *connection = Xcb::connection();
    if (!connection)
        return;
    const auto id = xcb_window_t(window.winId());
    askForAllDesktops(connection, id);
    askToBeSkipped(connection, id);
    offerNoFocus(connection, id);
    xcb_flush(connection);
}
