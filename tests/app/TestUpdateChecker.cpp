/*
 * Tests the update checker. Its static outcome function compares a feed's JSON version with the
 * running version and gives the text to show and an optional link. The checker object fetches the
 * feed over HTTP and emits checked with an Outcome. A loopback HTTP server answers the requests
 * and records them, so the tests can check how many requests were made and to which path.
 */
#include "UpdateChecker.h"

#include "LoopbackHttpServer.h"

#include <QSignalSpy>
#include <QTest>

class TestUpdateChecker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void feedAnswers_data();
    void feedAnswers();
    void withoutFeedUpdatesComeWithThePackageManager();
    void asksTheFeedAndDownloadsNothingElse();
    void failedFeedIsSaid();
};

void TestUpdateChecker::feedAnswers_data()
{
    QTest::addColumn<QByteArray>("feed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QUrl>("link");

    const QUrl page(QStringLiteral("https://example.org/purrview"));
    QTest::newRow("newer") << QByteArray(R"({"version":"0.10.0","url":"https://example.org/purrview"})")
                           << "Purrview 0.10.0 is available; you have 0.9.2." << page;
    QTest::newRow("same") << QByteArray(R"({"version":"0.9.2","url":"https://example.org/purrview"})")
                          << "Purrview 0.9.2 is the latest version." << QUrl();
    // A shorter version counts as older than 0.9.2 and gets the up-to-date text.
    QTest::newRow("older") << QByteArray(R"({"version":"0.9"})") << "Purrview 0.9.2 is the latest version."
                           << QUrl();
    // The newer version is still reported, but the link is left empty because its scheme is not a
    // web page.
    QTest::newRow("newer, link not a web page") << QByteArray(R"({"version":"1.0","url":"file:///bin/sh"})")
                                                << "Purrview 1.0 is available; you have 0.9.2." << QUrl();
    QTest::newRow("no version") << QByteArray(R"({"url":"https://example.org"})")
                                << "Could not check for updates: the update feed holds no version." << QUrl();
    // Text that is not JSON gets the same answer as JSON without a version.
    QTest::newRow("not JSON") << QByteArray("<html>") << "Could not check for updates: the update feed holds no version."
                              << QUrl();
}

void TestUpdateChecker::feedAnswers()
{
    QFETCH(QByteArray, feed);
    QFETCH(QString, text);
    QFETCH(QUrl, link);
    const UpdateChecker::Outcome outcome = UpdateChecker::outcome(QStringLiteral("0.9.2"), feed);
    QCOMPARE(outcome.text, text);
    QCOMPARE(outcome.link, link);
}

void TestUpdateChecker::withoutFeedUpdatesComeWithThePackageManager()
{
    // With an empty feed URL nothing is fetched. checked has already been emitted when
    // checkForUpdates returns, so no waiting is needed.
    UpdateChecker checker(QString(), QStringLiteral("0.1.0"));
    QSignalSpy checked(&checker, &UpdateChecker::checked);
    checker.checkForUpdates();
    QCOMPARE(checked.count(), 1);
    QCOMPARE(checked.first().first().value<UpdateChecker::Outcome>().text,
             QStringLiteral("Updates for Purrview come with your package manager."));
}

void TestUpdateChecker::asksTheFeedAndDownloadsNothingElse()
{
    LoopbackHttpServer server;
    UpdateChecker checker(server.baseUrl() + QStringLiteral("/feed.json"), QStringLiteral("0.1.0"));
    QSignalSpy checked(&checker, &UpdateChecker::checked);
    checker.checkForUpdates();
    // QTRY keeps the event loop running until the network reply arrives and checked is emitted.
    QTRY_COMPARE(checked.count(), 1);
    // Exactly one request, for the feed: nothing else is downloaded after the feed is read.
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(server.requests().first().method, QByteArray("GET"));
    QCOMPARE(server.requests().first().path, QByteArray("/feed.json"));
}

void TestUpdateChecker::failedFeedIsSaid()
{
    LoopbackHttpServer server;
    // An HTTP error status must still end in exactly one checked signal, with text saying the
    // check failed.
    server.answerWith(404);
    UpdateChecker checker(server.baseUrl() + QStringLiteral("/feed.json"), QStringLiteral("0.1.0"));
    QSignalSpy checked(&checker, &UpdateChecker::checked);
    checker.checkForUpdates();
    QTRY_COMPARE(checked.count(), 1);
    QVERIFY(checked.first().first().value<UpdateChecker::Outcome>().text.startsWith(
        QStringLiteral("Could not check for updates: ")));
}

QTEST_GUILESS_MAIN(TestUpdateChecker)
#include "TestUpdateChecker.moc"
