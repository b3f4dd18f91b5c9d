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
    void lockOfADeadCopyIsTakenOver();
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

void TestSingleInstanceLock::lockOfADeadCopyIsTakenOver()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("purrview.lock"));
    // What QLockFile writes: process id, application name, host name; no process has this id.
    QFile stale(path);
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("2147483646\npurrview\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    SingleInstanceLock lock(path);
    QVERIFY(lock.tryLock());
}

void TestSingleInstanceLock::livesInTheRuntimeFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QCOMPARE(SingleInstanceLock::defaultPath(), QDir(runtime).filePath(QStringLiteral("purrview.lock")));
}

QTEST_GUILESS_MAIN(TestSingleInstanceLock)
#include "TestSingleInstanceLock.moc"
