#pragma once

#include <QList>

#include <xcb/xproto.h>

// The application's X11 connection, for the few window-manager conventions Qt does not cover.
namespace Xcb {
// Null when the application does not run on X11.
xcb_connection_t *connection();
// The atom of `name`, made if missing; XCB_ATOM_NONE when the server does not answer.
xcb_atom_t atom(xcb_connection_t *connection, const char *name);
// The atoms that `property` of `window` lists; none when it is missing or of another type.
QList<xcb_atom_t> atomList(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property);
} // namespace Xcb
