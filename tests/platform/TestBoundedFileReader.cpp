/*
 * Checks that BoundedFileReader::read returns a file's whole content only when the path is a
 * regular file no larger than the given limit, and an empty optional for anything else. One slot
 * covers accepted files and the other each kind of refusal, all against the same 64-byte limit,
 * with files made fresh in a temporary directory.
 */
#include "BoundedFileReader.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TestBoundedFileReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsWholeRegularFile();
    void refusesWhatIsNoSmallRegularFile();

private:
    QTemporaryDir m_dir;
};

void TestBoundedFileReader::readsWholeRegularFile()
{
    const QString path = m_dir.filePath(QStringLiteral("status.json"));
    TestFiles::write(path, "{\"status\":\"idle\"}");
    QCOMPARE(BoundedFileReader::read(path, 64), std::optional<QByteArray>("{\"status\":\"idle\"}"));
    TestFiles::write(path, QByteArray());
    // An empty file still counts as read: it yields a present but empty array, which differs from
    // the empty optional of a refusal.
    QCOMPARE(BoundedFileReader::read(path, 64), std::optional<QByteArray>(QByteArray()));
}

void TestBoundedFileReader::refusesWhatIsNoSmallRegularFile()
{
    const QString fifo = m_dir.filePath(QStringLiteral("fifo"));
    // mkfifo returns 0 on success, so the named pipe exists before the reader is tried on it.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString large = m_dir.filePath(QStringLiteral("large"));
    // 65 bytes is one past the 64-byte limit used below, so this file is refused only for its
    // size.
    TestFiles::write(large, QByteArray(65, 'x'));

    QVERIFY(!BoundedFileReader::read(fifo, 64));
    QVERIFY(!BoundedFileReader::read(large, 64));
    // The directory itself is refused like any other path that is not a regular file.
    QVERIFY(!BoundedFileReader::read(m_dir.path(), 64));
    QVERIFY(!BoundedFileReader::read(m_dir.filePath(QStringLiteral("missing")), 64));
    QVERIFY(!BoundedFileReader::read(QStringLiteral("/dev/zero"), 64));
}

QTEST_GUILESS_MAIN(TestBoundedFileReader)
#include "TestBoundedFileReader.moc"
