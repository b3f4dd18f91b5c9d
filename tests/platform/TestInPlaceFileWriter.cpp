/*
 * Checks that InPlaceFileWriter::write rewrites the file at a path without replacing it, that it
 * creates or overwrites only as the Target asks, and that it refuses links and FIFOs. init makes a
 * fresh temporary directory before every row. The helpers read, write and stat files so the rows
 * can compare content and inodes.
 */
#include "platform/InPlaceFileWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using Target = InPlaceFileWriter::Target;

namespace {
// "<missing>" marks a file that could not be opened, so it cannot be confused with an empty one.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void put(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // On failure QVERIFY returns from this helper, and the test is marked as failed.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// lstat describes a link itself rather than what it points to.
ino_t inodeOf(const QString &path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    // For a missing path lstat fails and the zeroed record gives inode 0, which is compared only
    // when the file exists.
    return info.st_ino;
}
} // namespace

class TestInPlaceFileWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void writesOwnFilesInPlace_data();
    void writesOwnFilesInPlace();
    void neverWritesThroughLinks_data();
    void neverWritesThroughLinks();
    void neverBlocksOnAFifo();

private:
    // Recreated in init so that every row starts in an empty directory; a plain member would be
    // shared by all rows.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;
    QString m_outside;
};

void TestInPlaceFileWriter::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_file = m_dir->filePath(QStringLiteral("status.json"));
    m_outside = m_dir->filePath(QStringLiteral("outside"));
}

void TestInPlaceFileWriter::writesOwnFilesInPlace_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<Target>("target");
    QTest::addColumn<bool>("written");

    // Existing writes only over a file that is already there, New only makes a file that is not,
    // and ExistingOrNew does either.
    QTest::newRow("existing, rewritten") << true << Target::Existing << true;
    QTest::newRow("missing, left missing") << false << Target::Existing << false;
    QTest::newRow("missing, made") << false << Target::New << true;
    QTest::newRow("existing, left alone when only a new one is wanted") << true << Target::New << false;
    QTest::newRow("existing or new: existing") << true << Target::ExistingOrNew << true;
    QTest::newRow("existing or new: new") << false << Target::ExistingOrNew << true;
}

void TestInPlaceFileWriter::writesOwnFilesInPlace()
{
    QFETCH(bool, exists);
    QFETCH(Target, target);
    QFETCH(bool, written);
    // The old record is longer than "{}", so a write that did not truncate would leave old bytes
    // behind and fail the content check.
    const QByteArray old = R"({"status":"working","timestamp":"a much longer record than the new one"})";
    if (exists)
        put(m_file, old);
    const ino_t inode = inodeOf(m_file);

    QCOMPARE(InPlaceFileWriter::write(m_file, "{}", target), written);
    // Expected content: "{}" if written, else the old record if the file existed, else the missing
    // marker.
    QCOMPARE(contentOf(m_file), written ? QByteArray("{}") : exists ? old : QByteArray("<missing>"));
    // An unchanged inode shows the file was rewritten in place rather than replaced by a new file.
    if (exists)
        QCOMPARE(inodeOf(m_file), inode);
}

void TestInPlaceFileWriter::neverWritesThroughLinks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Target>("target");
    // Each of the three kinds of link is crossed with every target, nine rows in all.
    for (const QString &kind : {QStringLiteral("symbolic link"), QStringLiteral("dangling link"),
                               QStringLiteral("hard link")}) {
        QTest::addRow("%s, existing", qPrintable(kind)) << kind << Target::Existing;
        QTest::addRow("%s, new", qPrintable(kind)) << kind << Target::New;
        QTest::addRow("%s, existing or new", qPrintable(kind)) << kind << Target::ExistingOrNew;
    }
}

void TestInPlaceFileWriter::neverWritesThroughLinks()
{
    QFETCH(QString, kind);
    QFETCH(Target, target);
    const QByteArray outside = QFile::encodeName(m_outside);
    const QByteArray file = QFile::encodeName(m_file);
    if (kind == QStringLiteral("dangling link")) {
        // The dangling link points at the outside path before anything exists there.
        QCOMPARE(::symlink(outside.constData(), file.constData()), 0);
    } else {
        put(m_outside, "the user's own file");
        // A hard link shares the outside file's inode, so the path itself looks like a regular
        // file with a link count above one.
        if (kind == QStringLiteral("hard link"))
            QCOMPARE(::link(outside.constData(), file.constData()), 0);
        else
            QCOMPARE(::symlink(outside.constData(), file.constData()), 0);
    }

    // Every kind of link is refused, whatever the target.
    QVERIFY(!InPlaceFileWriter::write(m_file, "{}", target));
    // Through a dangling link nothing may be made, so the outside path must stay missing;
    // otherwise the user's file must be unchanged.
    QCOMPARE(contentOf(m_outside),
             kind == QStringLiteral("dangling link") ? QByteArray("<missing>") : QByteArray("the user's own file"));
}

void TestInPlaceFileWriter::neverBlocksOnAFifo()
{
    // Opening a FIFO for writing with no reader blocks, so this test finishes only if write
    // refuses without such an open.
    QCOMPARE(::mkfifo(QFile::encodeName(m_file).constData(), 0600), 0);
    QVERIFY(!InPlaceFileWriter::write(m_file, "{}", Target::ExistingOrNew));
}

QTEST_GUILESS_MAIN(TestInPlaceFileWriter)
#include "TestInPlaceFileWriter.moc"
