/*
 * Checks StatusUpdate::fromJson on status file records with data-driven rows. Each row gives raw
 * bytes, whether they decode, and the expected status, tool and session. Decoding requires a
 * string status and a string timestamp of any content. Null or missing tool and session are
 * accepted, extra keys and trailing whitespace are ignored, and status text is not checked here,
 * so "sleeping" decodes.
 */
#include "StatusUpdate.h"

#include <QTest>

class TestStatusUpdate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decode_data();
    void decode();
};

// Failing rows carry null strings in every field; those fields are never compared, because decode
// returns early.
void TestStatusUpdate::decode_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("decodes");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("session");

    const QString none; // a null QString stands for an absent optional
    QTest::newRow("all four keys") << QByteArray(R"({"status":"working","timestamp":"2026-01-01T00:00:00Z","tool":"Bash","session":"s1"})")
                                   << true << "working" << "Bash" << "s1";
    QTest::newRow("timestamp is any text") << QByteArray(R"({"status":"working","timestamp":"x"})") << true << "working" << none << none;
    QTest::newRow("null tool, extra key") << QByteArray(R"({"status":"working","timestamp":"x","tool":null,"extra":1})")
                                          << true << "working" << none << none;
    QTest::newRow("unknown status text still decodes") << QByteArray(R"({"status":"sleeping","timestamp":"x"})")
                                                       << true << "sleeping" << none << none;
    QTest::newRow("trailing spaces") << QByteArray("{\"status\":\"idle\",\"timestamp\":\"x\"}   \n") << true << "idle" << none << none;
    QTest::newRow("no timestamp") << QByteArray(R"({"status":"working"})") << false << none << none << none;
    // A timestamp key holding null counts as missing.
    QTest::newRow("null timestamp") << QByteArray(R"({"status":"working","timestamp":null})") << false << none << none << none;
    QTest::newRow("status a number") << QByteArray(R"({"status":3,"timestamp":"x"})") << false << none << none << none;
    QTest::newRow("tool a number") << QByteArray(R"({"status":"idle","timestamp":"x","tool":3})") << false << none << none << none;
    QTest::newRow("session an object") << QByteArray(R"({"status":"idle","timestamp":"x","session":{}})") << false << none << none << none;
    QTest::newRow("top-level list") << QByteArray(R"([{"status":"idle","timestamp":"x"}])") << false << none << none << none;
    QTest::newRow("empty") << QByteArray() << false << none << none << none;
    QTest::newRow("half written") << QByteArray("{") << false << none << none << none;
    // Bare text that is not JSON fails, even though it is a valid status word.
    QTest::newRow("not JSON") << QByteArray("working") << false << none << none << none;
}

void TestStatusUpdate::decode()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, decodes);
    QFETCH(QString, status);
    QFETCH(QString, tool);
    QFETCH(QString, session);

    const auto update = StatusUpdate::fromJson(json);
    QCOMPARE(update.has_value(), decodes);
    if (!update)
        return;
    QCOMPARE(update->status, status);
    QCOMPARE(update->tool.value_or(QString()), tool);
    // has_value is checked apart from value_or, since value_or("") alone cannot tell an absent
    // tool from an empty one.
    QCOMPARE(update->tool.has_value(), !tool.isNull());
    QCOMPARE(update->session.value_or(QString()), session);
    QCOMPARE(update->session.has_value(), !session.isNull());
}

QTEST_GUILESS_MAIN(TestStatusUpdate)
#include "TestStatusUpdate.moc"
