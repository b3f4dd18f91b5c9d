/*
 * Checks that a ProcessActivity still comes up when the system bus address names a socket that
 * doesn't exist, and reports that it holds nothing.
 */
#include "ProcessActivity.h"

#include <QTest>

class TestProcessActivity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goesOnWithoutSystemBus();
};

void TestProcessActivity::goesOnWithoutSystemBus()
{
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/system_bus_socket");
    const ProcessActivity activity(QStringLiteral("Monitoring Claude Code status"));
    QVERIFY(!activity.isHeld());
}

QTEST_GUILESS_MAIN(TestProcessActivity)
#include "TestProcessActivity.moc"
