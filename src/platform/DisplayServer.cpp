/*
 * Sets QT_QPA_PLATFORM to xcb on sessions that run XWayland, and remembers doing so. Only a value
 * set here is taken back later.
 */
#include "DisplayServer.h"

#include <QtGlobal>

#include <utility>

namespace {
const char *const PlatformVariable = "QT_QPA_PLATFORM";
bool s_platformApplied = false;
} // namespace

QByteArray DisplayServer::preferredPlatform()
{
    // Both display variables set means an X server runs beside Wayland.
    const bool xwayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY");
    // A platform the user already chose is left alone.
    if (xwayland && qEnvironmentVariableIsEmpty(PlatformVariable))
        return QByteArrayLiteral("xcb");
    return {};
}

void DisplayServer::applyPreferredPlatform()
{
    const QByteArray platform = preferredPlatform();
    if (platform.isEmpty())
        return;
    qputenv(PlatformVariable, platform);
    s_platformApplied = true;
}

void DisplayServer::withdrawPreferredPlatform()
{
    // exchange resets the flag, so a second call, or one made after nothing was applied, leaves
    // the variable alone.
    if (std::exchange(s_platformApplied, false))
        qunsetenv(PlatformVariable);
}
