#pragma once

class QWindow;

// Keeps a window on every workspace (virtual desktop) where the window manager allows: on X11 the
// window asks for all desktops (_NET_WM_DESKTOP 0xFFFFFFFF) before it is first shown. Elsewhere it
// does nothing.
class WorkspacePresence
{
public:
    // True when the request could be made.
    static bool showOnAllWorkspaces(QWindow &window);
};
