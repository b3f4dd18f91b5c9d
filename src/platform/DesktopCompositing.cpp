#include "DesktopCompositing.h"

#include "Xcb.h"

#include <xcb/xcb.h>

#include <cstdlib>

bool DesktopCompositing::isActive()
{
    xcb_connection_t *connection = Xcb::connection();
    if (!connection)
        return true;
    // Desktops run one X screen, the first; its compositing manager owns this selection.
    const xcb_atom_t selection = Xcb::atom(connection, "_NET_WM_CM_S0");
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
