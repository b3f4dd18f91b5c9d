#include "ProcessActivity.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QTextStream>

#include <unistd.h>

ProcessActivity::ProcessActivity(const QString &reason)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        QTextStream(stdout) << "⚠️ No system bus: \"" << reason << "\" runs without an idle inhibitor" << Qt::endl;
        return;
    }
    QDBusInterface login(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                         QStringLiteral("org.freedesktop.login1.Manager"), bus);
    const QDBusReply<QDBusUnixFileDescriptor> reply = login.call(
        QStringLiteral("Inhibit"), QStringLiteral("idle"), QStringLiteral("Purrview"), reason, QStringLiteral("block"));
    if (!reply.isValid()) {
        QTextStream(stdout) << "⚠️ Could not begin \"" << reason << "\": " << reply.error().message() << Qt::endl;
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
