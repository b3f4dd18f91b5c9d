#pragma once

#include <xcb/xproto.h>

namespace XcbAtom {
// The atom of `name`, made if missing; XCB_ATOM_NONE when the server does not answer.
xcb_atom_t named(xcb_connection_t *connection, const char *name);
} // namespace XcbAtom
