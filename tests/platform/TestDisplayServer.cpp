#include "DisplayServer.h"

#include <QTest>

class TestDisplayServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void xwaylandIsPreferredBesideWayland_data();
    void xwaylandIsPreferredBesideWayland();
};

void TestDisplayServer::xwaylandIsPreferredBesideWayland_data()
{
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("preferred");
    QTest::newRow("Wayland with XWayland") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray()
                                           << QByteArray("xcb");
    QTest::newRow("platform chosen by the user") << QByteArray("wayland-0") << QByteArray(":0")
                                                 << QByteArray("wayland") << QByteArray();
    QTest::newRow("Wayland alone") << QByteArray("wayland-0") << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("X11 alone") << QByteArray() << QByteArray(":0") << QByteArray() << QByteArray();
}

void TestDisplayServer::xwaylandIsPreferredBesideWayland()
{
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, preferred);
    const QByteArray savedPlatform = qgetenv("QT_QPA_PLATFORM");
    qputenv("WAYLAND_DISPLAY", wayland);
    qputenv("DISPLAY", display);
    qputenv("QT_QPA_PLATFORM", platform);
    QCOMPARE(DisplayServer::preferredPlatform(), preferred);
    qputenv("QT_QPA_PLATFORM", savedPlatform);
}

QTEST_GUILESS_MAIN(TestDisplayServer)
#include "TestDisplayServer.moc"
