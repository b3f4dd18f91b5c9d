/*
 * Checks StatusHistoryModel as a list of status history items, newest first. prepend puts an item
 * at row 0 and drops the oldest rows past the cap it is given. data() exposes each item's fields
 * through named roles. QAbstractItemModelTester watches the model throughout and fails the test on
 * any inconsistent row signals.
 */
#include "StatusHistoryModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

class TestStatusHistoryModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newestFirstAndBounded();
    void rolesShowTheItem();
};

// Four prepends with cap 3: items 0, 1 and 2 fill the model, then item 3 goes to the front and
// item 0 falls off the end. That leaves 3, 2, 1 and exactly one rowsRemoved.
void TestStatusHistoryModel::newestFirstAndBounded()
{
    StatusHistoryModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

    for (int i = 0; i < 4; ++i)
        model.prepend(StatusHistoryItem::make(ClaudeStatus::Working, QDateTime::currentDateTime(), QString::number(i)), 3);

    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.items().first().tool, QStringLiteral("3"));
    QCOMPARE(model.items().last().tool, QStringLiteral("1"));
    QCOMPARE(removed.count(), 1);
}

void TestStatusHistoryModel::rolesShowTheItem()
{
    StatusHistoryModel model;
    const QDateTime at = QDateTime::currentDateTime();
    // The item has no tool, to check how an absent optional appears through its role.
    const auto item = StatusHistoryItem::make(ClaudeStatus::NeedsInput, at, std::nullopt);
    model.prepend(item, 100);

    const QModelIndex index = model.index(0);
    QCOMPARE(index.data(StatusHistoryModel::IdRole).toString(), item.id.toString(QUuid::WithoutBraces));
    QCOMPARE(index.data(StatusHistoryModel::StatusRole).value<ClaudeStatus>(), ClaudeStatus::NeedsInput);
    // RawStatusRole gives the status as its file text, and IdRole gives the id without braces.
    QCOMPARE(index.data(StatusHistoryModel::RawStatusRole).toString(), QStringLiteral("needs_input"));
    QCOMPARE(index.data(StatusHistoryModel::TimestampRole).toDateTime(), at);
    // A missing tool comes back as an invalid QVariant, not an empty string.
    QVERIFY(!index.data(StatusHistoryModel::ToolRole).isValid());
    // The tool role is registered under the name "tool", which QML delegates use.
    QVERIFY(model.roleNames().values().contains("tool"));
}

QTEST_GUILESS_MAIN(TestStatusHistoryModel)
#include "TestStatusHistoryModel.moc"
