/*
 * Checks that HomeFolder prefers a non-empty HOME and otherwise uses the home folder of the
 * account running the process, and that exportIfUnset writes that folder into an unset or empty
 * HOME.
 */
#include "HomeFolder.h"

#include <QTest>

#include <pwd.h>
#include <unistd.h>

class TestHomeFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void homeVariableWinsElseAccountHome();
    void unsetHomeIsExported();
};

void TestHomeFolder::homeVariableWinsElseAccountHome()
{
    qputenv("HOME", "/tmp/somewhere");
    QCOMPARE(HomeFolder::path(), QStringLiteral("/tmp/somewhere"));

    // The account's home comes from the password entry of the real user id.
    const QString account = QFile::decodeName(::getpwuid(::getuid())->pw_dir);
    // An empty HOME counts as unset, so the account's folder is used.
    qputenv("HOME", "");
    QCOMPARE(HomeFolder::path(), account);
    qunsetenv("HOME");
    QCOMPARE(HomeFolder::path(), account);
}

void TestHomeFolder::unsetHomeIsExported()
{
    const QString account = QFile::decodeName(::getpwuid(::getuid())->pw_dir);
    // Both an unset and an empty HOME are filled in with the account's folder.
    for (const bool unset : {true, false}) {
        if (unset)
            qunsetenv("HOME");
        else
            qputenv("HOME", "");
        HomeFolder::exportIfUnset();
        QCOMPARE(qEnvironmentVariable("HOME"), account);
    }
    // A HOME that is already set is left as it is.
    qputenv("HOME", "/tmp/somewhere");
    HomeFolder::exportIfUnset();
    QCOMPARE(qEnvironmentVariable("HOME"), QStringLiteral("/tmp/somewhere"));
}

QTEST_GUILESS_MAIN(TestHomeFolder)
#include "TestHomeFolder.moc"
