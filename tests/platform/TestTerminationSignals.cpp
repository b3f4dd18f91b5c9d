/*
 * Checks that TerminationSignals turns SIGTERM, SIGINT or SIGHUP into its received signal, emitted
 * inside the running event loop, where a handler can quit the application normally so aboutToQuit
 * follows. It also checks that the object installs a SIGTERM handler and that the default
 * disposition is back once the object is destroyed.
 */
#include "TerminationSignals.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <csignal>

class TestTerminationSignals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signalQuitsThroughTheEventLoop_data();
    void signalQuitsThroughTheEventLoop();
    void handlersGoWithTheObject();
};

void TestTerminationSignals::signalQuitsThroughTheEventLoop_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestTerminationSignals::signalQuitsThroughTheEventLoop()
{
    QFETCH(int, signalNumber);
    TerminationSignals signals;
    QStringList steps;
    // The handler records the number and quits, so exec returns 0.
    connect(&signals, &TerminationSignals::received, QCoreApplication::instance(), [&steps](int number) {
        steps << QStringLiteral("received %1").arg(number);
        QCoreApplication::quit();
    });
    QMetaObject::Connection terminating = connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, QCoreApplication::instance(),
                                                  [&steps] { steps << QStringLiteral("terminating"); });
    // The signal is raised from a zero-delay timer so that it arrives while exec is already
    // running.
    QTimer::singleShot(0, QCoreApplication::instance(), [signalNumber] { std::raise(signalNumber); });
    // A safety net: the test fails by its steps, not by hanging.
    QTimer::singleShot(5000, QCoreApplication::instance(), [] { QCoreApplication::exit(1); });
    // 0 means the quit came from the handler; the safety net would give 1.
    QCOMPARE(QCoreApplication::exec(), 0);
    // steps is local, so the connection on the application object must go before the next test
    // runs exec again.
    disconnect(terminating);
    QCOMPARE(steps, (QStringList{QStringLiteral("received %1").arg(signalNumber), QStringLiteral("terminating")}));
}

void TestTerminationSignals::handlersGoWithTheObject()
{
    {
        TerminationSignals signals;
        struct sigaction current = {};
        // A null new action only reads the current one.
        sigaction(SIGTERM, nullptr, &current);
        QVERIFY(current.sa_handler != SIG_DFL);
    }
    struct sigaction current = {};
    sigaction(SIGTERM, nullptr, &current);
    QVERIFY(current.sa_handler == SIG_DFL);
}

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "TestTerminationSignals.moc"
