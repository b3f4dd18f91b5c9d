#include "SingleInstanceLock.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestSingleInstanceLock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneHolderAtATime();
    void leftoverFileNeverBlocks_data();
    void leftoverFileNeverBlocks();
    void livesInTheRuntimeFolder();
};

void TestSingleInstanceLock::oneHolderAtATime()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("purrview.lock"));
    {
        SingleInstanceLock first(path);
        QVERIFY(first.tryLock());
        QVERIFY(first.tryLock());
        SingleInstanceLock second(path);
        QVERIFY(!second.tryLock());
    }
    SingleInstanceLock afterQuit(path);
    QVERIFY(afterQuit.tryLock());
}

void TestSingleInstanceLock::leftoverFileNeverBlocks_data()
{
    QTest::addColumn<QByteArray>("content");
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    QTest::newRow("empty") << QByteArray();
    static const char garbage[] = "\x00\xff\xfe not a lock\n\n\n";
    QTest::newRow("garbage") << QByteArray(garbage, sizeof garbage - 1);
    QTest::newRow("another host's copy") << QByteArray("4242\npurrview\nsome-other-machine\n");
    // Process ids as a lock of an older version names its holder: one that no process has, and
    // one that a process of another program has now (the holder died, the id was reused).
    QTest::newRow("dead process") << QByteArray("2147483646\npurrview\n" + host + "\n");
    QTest::newRow("reused process id") << QByteArray("1\npurrview\n" + host + "\n");
}

// Only a running copy counts: whatever a crash, a reboot or a shared home left in the file
// must not keep the application from starting.
void TestSingleInstanceLock::leftoverFileNeverBlocks()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("purrview.lock"));
    QFile leftover(path);
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    leftover.write(content);
    leftover.close();
    SingleInstanceLock lock(path);
    QVERIFY(lock.tryLock());
    SingleInstanceLock second(path);
    QVERIFY(!second.tryLock());
}

void TestSingleInstanceLock::livesInTheRuntimeFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QCOMPARE(SingleInstanceLock::defaultPath(), QDir(runtime).filePath(QStringLiteral("purrview.lock")));
}

QTEST_GUILESS_MAIN(TestSingleInstanceLock)
#include "TestSingleInstanceLock.moc"
