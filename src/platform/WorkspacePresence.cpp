#include "WorkspacePresence.h"

#include "Xcb.h"

#include <QWindow>

#include <xcb/xcb.h>

namespace {
constexpr quint32 allDesktops = 0xFFFFFFFF;
} // namespace

bool WorkspacePresence::showOnAllWorkspaces(QWindow &window)
{
    xcb_connection_t *connection = Xcb::connection();
    if (!connection)
        return false;
    const xcb_atom_t desktop = Xcb::atom(connection, "_NET_WM_DESKTOP");
    if (desktop == XCB_ATOM_NONE)
        return false;
    // Read by the window manager when it maps the window; Qt itself never sets this property.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), desktop,
                        XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    xcb_flush(connection);
    return true;
}
