/*
 * Checks that raw status text parses only in its exact lowercase snake_case spelling. Other case,
 * a leading space, camelCase and empty text give no value, and each parsed value turns back into
 * the same text.
 */
#include "ClaudeStatus.h"

#include <QTest>

class TestClaudeStatus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromRawValue_data();
    void fromRawValue();
};

void TestClaudeStatus::fromRawValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("idle") << "idle" << int(ClaudeStatus::Idle);
    QTest::newRow("working") << "working" << int(ClaudeStatus::Working);
    QTest::newRow("needs_input") << "needs_input" << int(ClaudeStatus::NeedsInput);
    QTest::newRow("completed") << "completed" << int(ClaudeStatus::Completed);
    QTest::newRow("capitalised") << "Idle" << -1;
    QTest::newRow("leading space") << " idle" << -1;
    QTest::newRow("case name") << "needsInput" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestClaudeStatus::fromRawValue()
{
    QFETCH(QString, text);
    QFETCH(int, expected);

    const auto status = Claude::statusFromRawValue(text);
    // -1 stands for no value, so failed parses match rows that expect failure.
    QCOMPARE(status ? int(*status) : -1, expected);
    if (status)
        QCOMPARE(Claude::rawValue(*status), text);
}

QTEST_GUILESS_MAIN(TestClaudeStatus)
#include "TestClaudeStatus.moc"
