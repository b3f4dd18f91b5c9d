/*
 * Checks that ImmediateUpdates sets QT_QPA_UPDATE_IDLE_TIME to 0 unless the user set it, and that
 * the value stays set until a window receives its first update request. After that request,
 * children see only the user's own value. cleanup withdraws and unsets the variable after every
 * row.
 */
#include "ChildEnvironment.h"
#include "ImmediateUpdates.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>

namespace {
const char *const Variable = "QT_QPA_UPDATE_IDLE_TIME";

// Records whether an UpdateRequest has reached the window, so the test can wait for the first
// update.
class UpdatedWindow : public QWindow
{
public:
    bool updated = false;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            updated = true;
        // The event still goes on to QWindow, so its own handling of the request is kept.
        return QWindow::event(event);
    }
};
} // namespace

class TestImmediateUpdates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void programsStartedAfterTheFirstUpdateScheduleTheirOwn_data();
    void programsStartedAfterTheFirstUpdateScheduleTheirOwn();
};

void TestImmediateUpdates::cleanup()
{
    ImmediateUpdates::withdraw();
    qunsetenv(Variable);
}

void TestImmediateUpdates::programsStartedAfterTheFirstUpdateScheduleTheirOwn_data()
{
    QTest::addColumn<QByteArray>("users");
    QTest::addColumn<QByteArray>("whileStarting");
    // With nothing from the user, apply sets 0, and children must then see no such variable.
    QTest::newRow("ours") << QByteArray() << QByteArray("0");
    QTest::newRow("the user's choice") << QByteArray("16") << QByteArray("16");
}

// Qt reads the delay when a window first asks for an update; until then it must stay set, and a
// browser or editor started afterwards gets only what the user's environment says.
void TestImmediateUpdates::programsStartedAfterTheFirstUpdateScheduleTheirOwn()
{
    QFETCH(QByteArray, users);
    QFETCH(QByteArray, whileStarting);
    if (!users.isEmpty())
        qputenv(Variable, users);

    ImmediateUpdates::apply();
    ImmediateUpdates::withdrawAfterFirstUpdate(*qApp);
    QCOMPARE(qgetenv(Variable), whileStarting);
    // Processing events while no window has asked for an update must not withdraw the value yet.
    QCoreApplication::processEvents();
    QCOMPARE(qgetenv(Variable), whileStarting);

    UpdatedWindow window;
    window.resize(40, 40);
    window.show();
    window.requestUpdate();
    // QTRY_VERIFY spins the event loop until the request arrives or it times out; only then is the
    // value expected to be withdrawn.
    QTRY_VERIFY(window.updated);
    const QProcessEnvironment child = ChildEnvironment::now();
    QVERIFY(child.contains(QStringLiteral("HOME")));
    QCOMPARE(child.value(QString::fromLatin1(Variable)).toUtf8(), users);
    QCOMPARE(child.contains(QString::fromLatin1(Variable)), !users.isEmpty());
}

// QTEST_MAIN makes a GUI application, which the window and qApp below need.
QTEST_MAIN(TestImmediateUpdates)
#include "TestImmediateUpdates.moc"
