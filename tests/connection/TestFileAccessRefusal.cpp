/*
 * Checks the refusal message that FileAccessRefusal::forPath builds from a path, an errno value
 * and a reading flag, and the path form that FileAccessRefusal::shownPath gives. Before each test,
 * init points HOME at a fresh temporary folder holding two settings files, so the paths in the
 * rows are shown with ~. The wording is chosen by the errno value (EACCES, EROFS, EPERM), by the
 * reading flag, and by whether the place is a file or a folder. The suggested command is quoted so
 * that a shell would not split it. Each refusal in the data rows is typed as PermissionDenied.
 */
#include "FileAccessRefusal.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <pwd.h>
#include <unistd.h>

// What the user reads when a file or folder of theirs cannot be changed: the place as they know
// it, and a command that they can paste, whatever the name holds.
class TestFileAccessRefusal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function, so each test gets its own home folder; reassigning m_home
    // destroys the previous QTemporaryDir, which removes its folder.
    void init();
    void advice_data();
    void advice();
    void anotherOwnerIsNamed();
    void placesOutsideHomeAreWhole();

private:
    QString homeFile(const QString &relative) const { return m_home->filePath(relative); }

    // Owns the temporary home folder that HOME points at for the current test.
    std::unique_ptr<QTemporaryDir> m_home;
};

void TestFileAccessRefusal::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    // The paths in the expected messages start with ~, so HOME must be this folder before forPath
    // runs; encodeName gives the bytes the file system uses.
    qputenv("HOME", QFile::encodeName(m_home->path()));
    // Creating the files gives every row a path that exists: .claude and .claude/hooks become real
    // folders, and the .json paths become real files.
    TestFiles::write(homeFile(QStringLiteral(".claude/settings.json")), "{}");
    // A folder name with a space and a file name with an apostrophe, both of which the shell would
    // split or end a quote on.
    TestFiles::write(homeFile(QStringLiteral("my dotfiles/it's.json")), "{}");
}

void TestFileAccessRefusal::advice_data()
{
    QTest::addColumn<QString>("path");
    // An errno value as forPath receives it from the failed system call.
    QTest::addColumn<int>("error");
    // True when the refusal came while reading; the rows show that this turns "is read-only" into
    // "cannot be read".
    QTest::addColumn<bool>("reading");
    QTest::addColumn<QString>("advice");

    // A file needs u+rw, while the folder row below asks for u+rwx, because a folder also needs
    // the search bit to be entered.
    QTest::newRow("read-only file") << ".claude/settings.json" << EACCES << false
                                    << "~/.claude/settings.json is read-only. Make it writable (chmod u+rw "
                                       "~/.claude/settings.json) and try again.";
    // An unreadable file gets advice to restore both read and write, since install has to read the
    // file before it writes it back.
    QTest::newRow("unreadable file") << ".claude/settings.json" << EACCES << true
                                     << "~/.claude/settings.json cannot be read. Make it readable and writable "
                                        "(chmod u+rw ~/.claude/settings.json) and try again.";
    QTest::newRow("read-only folder") << ".claude" << EACCES << false
                                      << "The folder ~/.claude is read-only. Make it writable (chmod u+rwx ~/.claude) "
                                         "and try again.";
    // For EROFS no command is offered, because no change of mode can make that file system
    // writable.
    QTest::newRow("read-only file system") << ".claude" << EROFS << false
                                           << "The folder ~/.claude is on a read-only file system, so Purrview cannot "
                                              "change it.";
    // EPERM on a file the user may not change is read as the immutable mark, and the advice is
    // chattr -i under sudo.
    QTest::newRow("immutable file") << ".claude/settings.json" << EPERM << false
                                    << "~/.claude/settings.json is marked immutable, so Purrview cannot change it. "
                                       "Remove the mark (sudo chattr -i ~/.claude/settings.json) and try again.";
    // The tilde stays outside the quotes so that the shell still expands it; the apostrophe inside
    // the single-quoted rest becomes '"'"' (close the quote, a double-quoted apostrophe, reopen
    // the quote).
    QTest::newRow("a name the shell would split") << "my dotfiles/it's.json" << EACCES << false
                                                  << "~/my dotfiles/it's.json is read-only. Make it writable (chmod u+rw "
                                                     "~/'my dotfiles/it'\"'\"'s.json') and try again.";
}

void TestFileAccessRefusal::advice()
{
    QFETCH(QString, path);
    QFETCH(int, error);
    QFETCH(bool, reading);
    QFETCH(QString, advice);
    // forPath gets the full path under the temporary home; the ~ in the advice can only come from
    // HOME.
    const HookInstallerFailure failure = FileAccessRefusal::forPath(homeFile(path), error, reading);
    QCOMPARE(failure.error(), HookInstallerError::PermissionDenied);
    QCOMPARE(failure.errorType(), QStringLiteral("permissionDenied"));
    QCOMPARE(failure.localizedDescription(), advice);
}

// Settings left to root by a "sudo claude": chmod would not help, chown does.
void TestFileAccessRefusal::anotherOwnerIsNamed()
{
    // Only root can chown a file to a different user, so the test is skipped for any other user.
    if (::geteuid() != 0)
        QSKIP("Only the superuser can give a file to another user");
    // getpwnam returns null when the system has no such account, and the test is skipped rather
    // than failing.
    const passwd *nobody = ::getpwnam("nobody");
    if (!nobody)
        QSKIP("No user nobody");
    const QString settings = homeFile(QStringLiteral(".claude/settings.json"));
    QCOMPARE(::chown(QFile::encodeName(settings).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    // The expected chown command names the account of the real user id, which is the one the
    // advice tells the user to take the file back to.
    const QString me = QString::fromLocal8Bit(::getpwuid(::getuid())->pw_name);
    // forPath is called without the reading flag; for EACCES a foreign owner leads to chown advice
    // in place of the chmod advice.
    QCOMPARE(FileAccessRefusal::forPath(settings, EACCES).localizedDescription(),
             QStringLiteral("~/.claude/settings.json belongs to the user nobody, so Purrview cannot change it. Make it "
                            "yours (sudo chown %1 ~/.claude/settings.json) and try again.")
                 .arg(me));
}

void TestFileAccessRefusal::placesOutsideHomeAreWhole()
{
    // A path outside the home folder is shown as given, with no ~.
    QCOMPARE(FileAccessRefusal::shownPath(QStringLiteral("/etc/claude.json")), QStringLiteral("/etc/claude.json"));
    // The home path followed by "2" shares home's text as a prefix but is a sibling folder, so it
    // must not be shortened to ~2/x; the match has to fall on a whole folder name.
    QCOMPARE(FileAccessRefusal::shownPath(m_home->path() + QStringLiteral("2/x")), m_home->path() + QStringLiteral("2/x"));
}

// QTEST_MAIN supplies main(), which runs every private slot as a test.
QTEST_MAIN(TestFileAccessRefusal)
#include "TestFileAccessRefusal.moc"
