#include "SingleInstanceLock.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using Outcome = SingleInstanceLock::Outcome;

class TestSingleInstanceLock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneHolderAtATime();
    void leftoverFileNeverBlocks_data();
    void leftoverFileNeverBlocks();
    void unusableFileIsNoRunningCopy_data();
    void unusableFileIsNoRunningCopy();
    void livesInTheRuntimeFolder();
};

void TestSingleInstanceLock::oneHolderAtATime()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("purrview.lock"));
    {
        SingleInstanceLock first(path);
        QCOMPARE(first.tryLock(), Outcome::Taken);
        QCOMPARE(first.tryLock(), Outcome::Taken);
        SingleInstanceLock second(path);
        QCOMPARE(second.tryLock(), Outcome::HeldElsewhere);
    }
    SingleInstanceLock afterQuit(path);
    QCOMPARE(afterQuit.tryLock(), Outcome::Taken);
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
    QCOMPARE(lock.tryLock(), Outcome::Taken);
    SingleInstanceLock second(path);
    QCOMPARE(second.tryLock(), Outcome::HeldElsewhere);
}

void TestSingleInstanceLock::unusableFileIsNoRunningCopy_data()
{
    QTest::addColumn<QString>("make");
    QTest::newRow("a folder in its place") << QStringLiteral("folder");
    QTest::newRow("a link to itself") << QStringLiteral("loop");
    QTest::newRow("a file where its folder should be") << QStringLiteral("parent file");
}

// A file that cannot be opened or locked says nothing about other copies: the outcome says so,
// with the file's name and the reason.
void TestSingleInstanceLock::unusableFileIsNoRunningCopy()
{
    QFETCH(QString, make);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("purrview.lock"));
    if (make == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (make == QLatin1String("loop")) {
        QVERIFY(QFile::link(path, path));
    } else {
        QFile file(dir.filePath(QStringLiteral("runtime")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        path = file.fileName() + QStringLiteral("/purrview.lock");
    }
    SingleInstanceLock lock(path);
    QCOMPARE(lock.tryLock(), Outcome::Unusable);
    QVERIFY2(lock.failure().contains(path), qPrintable(lock.failure()));
    QCOMPARE(lock.tryLock(), Outcome::Unusable);
}

void TestSingleInstanceLock::livesInTheRuntimeFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QCOMPARE(SingleInstanceLock::defaultPath(), QDir(runtime).filePath(QStringLiteral("purrview.lock")));
}

QTEST_GUILESS_MAIN(TestSingleInstanceLock)
#include "TestSingleInstanceLock.moc"
