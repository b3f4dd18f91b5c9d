#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "TestFiles.h"

namespace {
// Every file under `root` with a digest of its content, so that a rewrite, a removal and an added
// file all show.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
        files.insert(QDir(root).relativeFilePath(path), QCryptographicHash::hash(content, QCryptographicHash::Sha256));
    }
    return files;
}

// The files of a user who has used the program for a while.
void plantSentinels(const QString &home)
{
    TestFiles::write(home + QStringLiteral("/.purrview/status.json"), R"({"status":"working"})");
    TestFiles::write(home + QStringLiteral("/.purrview/sessions/5b1c9a7e-6a3d-4c1e-9d0b-2f1e3a4b5c6d.json"),
                     R"({"session_id":"5b1c9a7e-6a3d-4c1e-9d0b-2f1e3a4b5c6d","status":"idle"})");
    TestFiles::write(home + QStringLiteral("/.claude/settings.json"), R"({"model":"opus","hooks":{}})");
    TestFiles::write(home + QStringLiteral("/.config/Purrview/Purrview.ini"), "[General]\nanalyticsEnabled=false\n");
    TestFiles::write(home + QStringLiteral("/.local/share/Purrview/Skins/0f8e7d6c-5b4a-4392-8170-6f5e4d3c2b1a/metadata.json"),
                     R"({"name":"Mine"})");
    TestFiles::write(home + QStringLiteral("/resources/Skins/keep.txt"), "keep");
}
} // namespace

// Test programs run straight from a shell point HOME and the XDG folders elsewhere before they
// start: the files of a real home folder stay as they were.
class TestHomeIsolation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void testProgramLeavesRealHomeAlone_data();
    void testProgramLeavesRealHomeAlone();
};

void TestHomeIsolation::testProgramLeavesRealHomeAlone_data()
{
    QTest::addColumn<QString>("program");
    const QStringList programs = QStringLiteral(PURRVIEW_HOME_WRITING_TESTS).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString &program : programs)
        QTest::newRow(qPrintable(QFileInfo(program).fileName())) << program;
}

void TestHomeIsolation::testProgramLeavesRealHomeAlone()
{
    QFETCH(QString, program);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    plantSentinels(home.path());
    const auto before = snapshot(home.path());

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                                 "XDG_RUNTIME_DIR", "TMPDIR"})
        environment.remove(QString::fromLatin1(variable));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, {});
    QVERIFY2(process.waitForFinished(240000), qPrintable(process.errorString()));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY2(process.exitCode() == 0, process.readAllStandardOutput().right(2000).constData());

    QCOMPARE(snapshot(home.path()), before);
}

QTEST_GUILESS_MAIN(TestHomeIsolation)
#include "TestHomeIsolation.moc"
