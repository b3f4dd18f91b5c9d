#include "ProcessActivity.h"

#include "Console.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>

#include <unistd.h>

// Asks logind on the system bus for an idle inhibitor in block mode and keeps a duplicate of the
// descriptor it returns. The inhibition lasts while that descriptor is open, so the destructor's
// close ends it. On any failure the reason is printed and `m_fd` stays -1, so `isHeld` is false; a
// failed dup leaves -1 in the same way.
ProcessActivity::ProcessActivity(const QString &reason)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        Console::printLine(QStringLiteral("⚠️ No system bus: \"%1\" runs without an idle inhibitor").arg(reason));
        return;
    }
    QDBusInterface login(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                         QStringLiteral("org.freedesktop.login1.Manager"), bus);
    // The arguments are what to inhibit, who asks, why, and the mode.
    const QDBusReply<QDBusUnixFileDescriptor> reply = login.call(
        QStringLiteral("Inhibit"), QStringLiteral("idle"), QStringLiteral("Purrview"), reason, QStringLiteral("block"));
    if (!reply.isValid()) {
        Console::printLine(QStringLiteral("⚠️ Could not begin \"%1\": %2").arg(reason, reply.error().message()));
        return;
    }
    // The reply's descriptor is closed with it: keep a duplicate for as long as the activity lasts.
    m_fd = ::dup(reply.value().fileDescriptor());
}

ProcessActivity::~ProcessActivity()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
