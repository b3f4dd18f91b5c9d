/*
 * Checks InotifyWatch, which emits changed for inotify events on one path. A burst of writes gives
 * one signal, and a watch made through /proc/self/fd follows the opened inode rather than the
 * name. A missing path fails with an error text, and nothing is delivered once the watch is
 * destroyed. Files are written in one temporary directory shared by all slots.
 */
#include "InotifyWatch.h"
#include "TestFiles.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

class TestInotifyWatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void burstOfWritesIsOneChange();
    void descriptorWatchFollowsOpenedInode();
    void missingPathFailsWithReason();
    void nothingArrivesAfterDestruction();

private:
    QTemporaryDir m_dir;
};

void TestInotifyWatch::burstOfWritesIsOneChange()
{
    const QString path = m_dir.filePath(QStringLiteral("burst.json"));
    TestFiles::write(path, "{}");
    // The mask asks for content and attribute changes.
    auto watch = InotifyWatch::create(path, IN_MODIFY | IN_ATTRIB);
    QVERIFY(watch);
    QSignalSpy changed(watch.get(), &InotifyWatch::changed);

    // Five writes in quick succession, each one an event.
    for (int i = 0; i < 5; ++i)
        TestFiles::writeInPlace(path, QByteArray::number(i));
    QVERIFY(changed.wait());
    // The burst arrives as one changed signal rather than five.
    QCOMPARE(changed.count(), 1);
}

void TestInotifyWatch::descriptorWatchFollowsOpenedInode()
{
    const QString path = m_dir.filePath(QStringLiteral("status.json"));
    TestFiles::write(path, "{}");
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    // The descriptor's /proc path names the inode opened above, so the watch follows that inode
    // rather than the file name.
    auto watch = InotifyWatch::create(QStringLiteral("/proc/self/fd/%1").arg(fd), IN_MODIFY | IN_ATTRIB);
    QVERIFY(watch);
    QSignalSpy changed(watch.get(), &InotifyWatch::changed);

    TestFiles::writeInPlace(path, "{\"status\":\"working\"}");
    QVERIFY(changed.wait());

    // A file renamed over the old name is another inode: the watch keeps to the one it opened.
    const QString replacement = m_dir.filePath(QStringLiteral("replacement.json"));
    TestFiles::write(replacement, "{}");
    // Removing the name unlinks the watched inode, but the open descriptor keeps it alive.
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::rename(replacement, path));
    QTest::qWait(50); // the unlink itself is an attribute change of the opened inode
    changed.clear();
    TestFiles::writeInPlace(path, "{\"status\":\"idle\"}");
    QTest::qWait(100);
    // The write went to the new inode under the old name, so the watch on the old one stays quiet.
    QCOMPARE(changed.count(), 0);
    ::close(fd);
}

void TestInotifyWatch::missingPathFailsWithReason()
{
    QString error;
    // The optional error argument receives a reason when creation fails.
    QVERIFY(!InotifyWatch::create(m_dir.filePath(QStringLiteral("missing")), IN_MODIFY, &error));
    QVERIFY(!error.isEmpty());
}

void TestInotifyWatch::nothingArrivesAfterDestruction()
{
    const QString path = m_dir.filePath(QStringLiteral("gone.json"));
    TestFiles::write(path, "{}");
    auto watch = InotifyWatch::create(path, IN_MODIFY);
    QVERIFY(watch);
    int deliveries = 0;
    // A plain counter through a lambda records any delivery, even one arriving after the watch is
    // gone.
    connect(watch.get(), &InotifyWatch::changed, this, [&deliveries] { ++deliveries; });
    // The write happens before the reset, so an event is pending when the watch is destroyed.
    TestFiles::writeInPlace(path, "1");
    watch.reset();
    // Waiting lets any leftover event reach the event loop before the count is checked.
    QTest::qWait(100);
    QCOMPARE(deliveries, 0);
}

QTEST_GUILESS_MAIN(TestInotifyWatch)
#include "TestInotifyWatch.moc"
