#pragma once

#include <QByteArray>

// Which Qt platform plugin the application asks for. A Wayland client can neither place its own
// window nor keep it on top, so where XWayland runs beside Wayland, the floating window uses it.
class DisplayServer
{
public:
    // "xcb" when WAYLAND_DISPLAY and DISPLAY are both set and QT_QPA_PLATFORM is not; else empty,
    // leaving Qt's own choice.
    static QByteArray preferredPlatform();
    // Sets QT_QPA_PLATFORM to the preferred platform; call before the application object exists.
    static void applyPreferredPlatform();
    // Takes back what applyPreferredPlatform set, once the application object has read it: the
    // programs we start (a browser, a mail program, an editor) choose their own platform.
    static void withdrawPreferredPlatform();
};
