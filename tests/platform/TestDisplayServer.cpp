/*
 * Checks when DisplayServer asks for the xcb platform and how that choice stays out of programs
 * started later. With both a Wayland and an X display present and QT_QPA_PLATFORM unset, xcb is
 * preferred. A platform the user already chose, or a single display server, yields no preference.
 * applyPreferredPlatform writes the preference into QT_QPA_PLATFORM, and withdrawPreferredPlatform
 * takes it back, so that ChildEnvironment::now shows children only the user's own setting. cleanup
 * runs after every row and restores the variable the process started with.
 */
#include "ChildEnvironment.h"
#include "DisplayServer.h"

#include <QTest>

class TestDisplayServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void xwaylandIsPreferredBesideWayland_data();
    void xwaylandIsPreferredBesideWayland();
    void programsStartedLaterChooseTheirOwn_data();
    void programsStartedLaterChooseTheirOwn();

private:
    void setPlatform(const QByteArray &platform);

    // Read once when the test object is made, before any row changes the variable, so cleanup can
    // put it back.
    const QByteArray m_savedPlatform = qgetenv("QT_QPA_PLATFORM");
};

void TestDisplayServer::cleanup()
{
    DisplayServer::withdrawPreferredPlatform();
    qputenv("QT_QPA_PLATFORM", m_savedPlatform);
}

// Empty means unset.
void TestDisplayServer::setPlatform(const QByteArray &platform)
{
    if (platform.isEmpty())
        qunsetenv("QT_QPA_PLATFORM");
    else
        qputenv("QT_QPA_PLATFORM", platform);
}

void TestDisplayServer::xwaylandIsPreferredBesideWayland_data()
{
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("preferred");
    // Both display servers present and no platform chosen: xcb is preferred.
    QTest::newRow("Wayland with XWayland") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray()
                                           << QByteArray("xcb");
    // A platform the user set, even wayland beside XWayland, is left alone, so nothing is
    // preferred.
    QTest::newRow("platform chosen by the user") << QByteArray("wayland-0") << QByteArray(":0")
                                                 << QByteArray("wayland") << QByteArray();
    // With only one display server there is nothing to choose between, so nothing is preferred.
    QTest::newRow("Wayland alone") << QByteArray("wayland-0") << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("X11 alone") << QByteArray() << QByteArray(":0") << QByteArray() << QByteArray();
}

void TestDisplayServer::xwaylandIsPreferredBesideWayland()
{
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, preferred);
    // qputenv with an empty value sets the variable to an empty string rather than removing it;
    // the rows expect an empty variable to count as absent.
    qputenv("WAYLAND_DISPLAY", wayland);
    qputenv("DISPLAY", display);
    setPlatform(platform);
    QCOMPARE(DisplayServer::preferredPlatform(), preferred);
}

void TestDisplayServer::programsStartedLaterChooseTheirOwn_data()
{
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("whileStarting");
    QTest::addColumn<QString>("inChildren");
    // With no choice from the user, xcb is set while starting, but children see no QT_QPA_PLATFORM
    // at all.
    QTest::newRow("XWayland, our choice") << QByteArray() << QByteArray("xcb") << QString();
    // The user's own wayland outlives the withdrawal and reaches children unchanged.
    QTest::newRow("the user's choice") << QByteArray("wayland") << QByteArray("wayland") << QStringLiteral("wayland");
}

// The application object reads the platform while it is made; a browser or editor started later
// gets only what the user's environment says.
void TestDisplayServer::programsStartedLaterChooseTheirOwn()
{
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, whileStarting);
    QFETCH(QString, inChildren);
    qputenv("WAYLAND_DISPLAY", "wayland-0");
    qputenv("DISPLAY", ":0");
    setPlatform(platform);

    DisplayServer::applyPreferredPlatform();
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), whileStarting);
    DisplayServer::withdrawPreferredPlatform();
    const QProcessEnvironment child = ChildEnvironment::now();
    // Only the platform variable is withdrawn: DISPLAY still reaches children.
    QCOMPARE(child.value(QStringLiteral("DISPLAY")), QStringLiteral(":0"));
    // Presence is checked apart from the value because value() returns an empty string both for an
    // absent variable and for an empty one.
    QCOMPARE(child.contains(QStringLiteral("QT_QPA_PLATFORM")), !inChildren.isEmpty());
    QCOMPARE(child.value(QStringLiteral("QT_QPA_PLATFORM")), inChildren);
}

QTEST_GUILESS_MAIN(TestDisplayServer)
#include "TestDisplayServer.moc"
