#include "DesktopCompositing.h"

#include "XcbAtom.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

bool DesktopCompositing::isActive()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return true;
    xcb_connection_t *connection = x11->connection();
    // Desktops run one X screen, the first; its compositing manager owns this selection.
    const xcb_atom_t selection = XcbAtom::named(connection, "_NET_WM_CM_S0");
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *reply =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    if (!reply)
        return false;
    const bool owned = reply->owner != XCB_NONE;
    std::free(reply);
    return owned;
}
