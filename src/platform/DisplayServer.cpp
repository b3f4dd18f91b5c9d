#include "DisplayServer.h"

#include <QtGlobal>

QByteArray DisplayServer::preferredPlatform()
{
    const bool xwayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY");
    if (xwayland && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return QByteArrayLiteral("xcb");
    return {};
}

void DisplayServer::applyPreferredPlatform()
{
    const QByteArray platform = preferredPlatform();
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}
