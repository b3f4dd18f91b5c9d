/*
 * Checks LoginItem, which writes a desktop entry under the autostart folder so the program starts
 * at login. The data rows trace how the executable path is quoted into the Exec line for awkward
 * characters. A second slot registers and then unregisters the entry under the real configuration
 * folder.
 */
#include "LoginItem.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

class TestLoginItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void execLineQuotesThePath_data();
    void execLineQuotesThePath();
    void registerWritesEntryAndUnregisterRemovesIt();
};

// The Exec value is read twice: once as a desktop entry string (backslash escapes), then as a
// quoted command-line argument, so a path with spaces, quotes or "$" still names one program.
void TestLoginItem::execLineQuotesThePath_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QByteArray>("exec");

    QTest::newRow("plain") << "/usr/bin/purrview" << QByteArray(R"(Exec="/usr/bin/purrview")");
    QTest::newRow("space") << "/opt/Purr view/purrview" << QByteArray(R"(Exec="/opt/Purr view/purrview")");
    // The quote becomes \" as an argument, and desktop-entry escaping then doubles the backslash,
    // giving \\".
    QTest::newRow("quote") << R"(/opt/a"b/purrview)" << QByteArray(R"(Exec="/opt/a\\"b/purrview")");
    // $ and ` are escaped as arguments, and each backslash is then doubled, giving \\$ and \\`.
    QTest::newRow("dollar and backtick") << "/opt/$x`y`/purrview" << QByteArray(R"(Exec="/opt/\\$x\\`y\\`/purrview")");
    QTest::newRow("backslash") << R"(/opt/a\b/purrview)" << QByteArray(R"(Exec="/opt/a\\\\b/purrview")");
    // % is doubled so that %u is not read as a field code.
    QTest::newRow("field code") << "/opt/100%u/purrview" << QByteArray(R"(Exec="/opt/100%%u/purrview")");
    // The raw string holds a backslash followed by n, so the newline is written as an escape and
    // the entry stays on one line.
    QTest::newRow("newline") << "/opt/a\nb/purrview" << QByteArray(R"(Exec="/opt/a\nb/purrview")");
}

void TestLoginItem::execLineQuotesThePath()
{
    QFETCH(QString, executable);
    QFETCH(QByteArray, exec);

    // The entry is split into lines so the Exec line can be found wherever it stands.
    const QList<QByteArray> lines = LoginItem::entryText(executable).split('\n');
    QCOMPARE(lines.value(0), "[Desktop Entry]");
    QVERIFY(lines.contains("Type=Application"));
    // On failure the whole entry text is printed.
    QVERIFY2(lines.contains(exec), LoginItem::entryText(executable).constData());
}

void TestLoginItem::registerWritesEntryAndUnregisterRemovesIt()
{
    const QString path = LoginItem::entryPath();
    // The entry lives in the autostart folder under the user's generic configuration location.
    QCOMPARE(path, QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                       + "/autostart/purrview.desktop");
    // Unregistering first starts from no entry, and it succeeds when there is nothing to remove.
    QVERIFY(LoginItem::unregisterAtLogin());

    QString error;
    QVERIFY2(LoginItem::registerAtLogin(&error), qPrintable(error));
    QFile entry(path);
    QVERIFY(entry.open(QIODevice::ReadOnly));
    // The registered entry names the running test executable, the same text entryText builds for
    // that path.
    QCOMPARE(entry.readAll(), LoginItem::entryText(QCoreApplication::applicationFilePath()));

    QVERIFY(LoginItem::unregisterAtLogin());
    QVERIFY(!QFileInfo::exists(path));
}

QTEST_GUILESS_MAIN(TestLoginItem)
#include "TestLoginItem.moc"
