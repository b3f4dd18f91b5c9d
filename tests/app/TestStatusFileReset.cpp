/*
 * Tests a function that turns an existing status JSON file under the home folder into an idle
 * status with a timestamp, without ever creating a missing file or writing through a link. The
 * checks read back the written bytes and compare inode numbers from stat to show that the file is
 * overwritten in place and not replaced. The tests work on the real home folder.
 */
#include "StatusFileReset.h"

#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

class TestStatusFileReset : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rewritesAnExistingFileInPlace();
    void leavesAMissingFileMissing();
    void neverWritesThroughLinks_data();
    void neverWritesThroughLinks();
    void livesUnderTheHomeFolder();
};

void TestStatusFileReset::rewritesAnExistingFileInPlace()
{
    const QString path = QDir::home().filePath(QStringLiteral(".purrview/status.json"));
    QVERIFY(QDir::home().mkpath(QStringLiteral(".purrview")));
    // The extra tool and session fields are expected to be gone after the reset, so the whole
    // object is rewritten, not merged.
    TestFiles::write(path, R"({"status":"working","timestamp":"2026-01-01T10:00:00Z","tool":"Bash","session":"x"})");
    struct stat before = {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);

    // The time given carries 250 milliseconds and the expected text shows whole seconds with a Z
    // suffix, so milliseconds are dropped and the time is written in UTC.
    QVERIFY(StatusFileReset::resetToIdle(path, QDateTime(QDate(2026, 12, 14), QTime(9, 30, 5, 250), Qt::UTC)));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // Either key order is accepted, because the order in which the object's keys are written is
    // not fixed.
    QVERIFY2(written == R"({"status":"idle","timestamp":"2026-12-14T09:30:05Z"})"
                 || written == R"({"timestamp":"2026-12-14T09:30:05Z","status":"idle"})",
             written.constData());
    struct stat after = {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    // An unchanged inode shows the same file was rewritten, not replaced by a new file renamed
    // over it.
    QCOMPARE(after.st_ino, before.st_ino);
}

void TestStatusFileReset::leavesAMissingFileMissing()
{
    const QString path = QDir::home().filePath(QStringLiteral("nowhere/status.json"));
    // A missing file gives false, and neither the file nor its parent folder is created.
    QVERIFY(!StatusFileReset::resetToIdle(path));
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!QFileInfo::exists(QFileInfo(path).path()));
}

void TestStatusFileReset::neverWritesThroughLinks_data()
{
    QTest::addColumn<bool>("hardLink");
    QTest::addColumn<bool>("dangling");
    QTest::newRow("symbolic link") << false << false;
    QTest::newRow("dangling symbolic link") << false << true;
    QTest::newRow("hard link") << true << false;
}

void TestStatusFileReset::neverWritesThroughLinks()
{
    QFETCH(bool, hardLink);
    QFETCH(bool, dangling);
    QVERIFY(QDir::home().mkpath(QStringLiteral(".purrview")));
    const QString path = StatusFileReset::statusFilePath();
    const QString outside = QDir::home().filePath(QStringLiteral("outside"));
    // Leftovers from an earlier row are removed first, because link and symlink fail when the name
    // already exists.
    QFile::remove(path);
    QFile::remove(outside);
    if (!dangling)
        TestFiles::write(outside, "the user's own file");
    const QByteArray from = QFile::encodeName(outside);
    const QByteArray to = QFile::encodeName(path);
    // A hard link shares the outside file's inode. A symbolic link may point at nothing in the
    // dangling row.
    QCOMPARE(hardLink ? ::link(from.constData(), to.constData()) : ::symlink(from.constData(), to.constData()), 0);

    // The call without arguments works on statusFilePath(), which is the link just made.
    QVERIFY(!StatusFileReset::resetToIdle());
    if (dangling) {
        // With a dangling link, the reset must not create the target by writing through the link.
        QVERIFY(!QFileInfo::exists(outside));
    } else {
        QFile file(outside);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("the user's own file"));
    }
}

void TestStatusFileReset::livesUnderTheHomeFolder()
{
    QCOMPARE(StatusFileReset::statusFilePath(), QDir::home().filePath(QStringLiteral(".purrview/status.json")));
}

QTEST_GUILESS_MAIN(TestStatusFileReset)
#include "TestStatusFileReset.moc"
