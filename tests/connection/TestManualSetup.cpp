/*
 * Checks the dev-container mounts text from ManualSetup against the hook script path that
 * HookInstaller reports, for several HOME values. Each data row sets HOME, parses the mounts JSON,
 * replaces ${localEnv:HOME} with that home, and splits every mount into source, target and type.
 * It then requires distinct targets, a mount at /home/vscode/.purrview, and a mount of the home's
 * .claude folder whose target is a parent folder of the script path. cleanup() puts the process
 * HOME back after each row, so later rows and tests never inherit a row's value.
 */
#include "HookInstaller.h"
#include "ManualSetup.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

// The dev-container mounts that users copy: inside the container, the script path of every hook
// command that Connect writes must exist, and no folder is mounted twice.
class TestManualSetup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void devContainerMountsServeTheInstalledHooks_data();
    void devContainerMountsServeTheInstalledHooks();

private:
    // Read once, when the test object is built and before any row changes HOME; cleanup() writes
    // it back.
    QByteArray m_home = qgetenv("HOME");
};

void TestManualSetup::cleanup()
{
    qputenv("HOME", m_home);
}

void TestManualSetup::devContainerMountsServeTheInstalledHooks_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<int>("mounts");

    // The third column is the mount count the snippet must hold for that home.
    QTest::newRow("a desktop user") << "/home/alice" << 3;
    QTest::newRow("a home with a space") << "/home/Alice Smith" << 3;
    // When the desktop home is itself /home/vscode, mounting .claude at the home's own path would
    // repeat the /home/vscode/.claude target, so one mount fewer is expected.
    QTest::newRow("a desktop user named vscode") << "/home/vscode" << 2;
    QTest::newRow("the same, written with a slash at its end") << "/home/vscode/" << 2;
}

void TestManualSetup::devContainerMountsServeTheInstalledHooks()
{
    QFETCH(QString, home);
    QFETCH(int, mounts);
    qputenv("HOME", QFile::encodeName(home));

    QJsonParseError error;
    const QJsonDocument snippet = QJsonDocument::fromJson(ManualSetup::devContainerMounts().toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonArray list = snippet.object().value(QStringLiteral("mounts")).toArray();
    QCOMPARE(list.size(), mounts);

    // Each mount as the container sees it: ${localEnv:HOME} is the desktop's home.
    QStringList sources;
    QStringList targets;
    for (const QJsonValue &mount : list) {
        // chopped() gets a bool here, so it drops one trailing slash or nothing: "/home/vscode/"
        // becomes "/home/vscode" and the substitution never yields a double slash.
        const QString resolved = mount.toString().replace(QStringLiteral("${localEnv:HOME}"), home.chopped(home.endsWith(u'/')));
        const QStringList fields = resolved.split(u',');
        QCOMPARE(fields.size(), 3);
        QCOMPARE(fields.at(2), QStringLiteral("type=bind"));
        // mid() skips the "source=" and "target=" prefixes by their length; a field without the
        // prefix would still lose those characters and then fail the comparisons below.
        sources << fields.at(0).mid(QStringLiteral("source=").size());
        targets << fields.at(1).mid(QStringLiteral("target=").size());
    }
    // A set of the same size as the list means no target appears twice.
    QCOMPARE(QSet<QString>(targets.begin(), targets.end()).size(), targets.size());
    QVERIFY(targets.contains(QStringLiteral("/home/vscode/.purrview")));

    // The installed hook's script, found through a mount of the desktop's ~/.claude.
    const QString script = HookInstaller().hookScriptPath();
    const QString claude = home.chopped(home.endsWith(u'/')) + QStringLiteral("/.claude");
    bool reached = false;
    for (qsizetype i = 0; i < targets.size(); ++i)
        reached = reached || (sources.at(i) == claude && script.startsWith(targets.at(i) + u'/'));
    QVERIFY2(reached, qPrintable(ManualSetup::devContainerMounts()));
}

QTEST_MAIN(TestManualSetup)
#include "TestManualSetup.moc"
