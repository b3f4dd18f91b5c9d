#include "WorkspacePresence.h"

#include "XcbAtom.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

namespace {
constexpr quint32 allDesktops = 0xFFFFFFFF;
} // namespace

bool WorkspacePresence::showOnAllWorkspaces(QWindow &window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t *connection = x11->connection();
    const xcb_atom_t desktop = XcbAtom::named(connection, "_NET_WM_DESKTOP");
    if (desktop == XCB_ATOM_NONE)
        return false;
    // Read by the window manager when it maps the window; Qt itself never sets this property.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), desktop,
                        XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    xcb_flush(connection);
    return true;
}
