#pragma once

// Whether the desktop composites windows, so that a window's transparent pixels show what lies
// behind it. On X11 that takes a compositing manager (the owner of _NET_WM_CM_S<screen>); without
// one, transparent pixels show black. Every other platform counts as compositing.
class DesktopCompositing
{
public:
    static bool isActive();
};
