/*
 * Lists StatusHistoryItem values for views with the newest at row 0, and prepend keeps the list to
 * a given length.
 */
#include "StatusHistoryModel.h"

StatusHistoryModel::StatusHistoryModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int StatusHistoryModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant StatusHistoryModel::data(const QModelIndex &index, int role) const
{
    // Rejects indices of another model, rows out of range and indices with a parent, so at() below
    // stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const StatusHistoryItem &item = m_items.at(index.row());
    switch (role) {
    case IdRole:
        return item.id.toString(QUuid::WithoutBraces);
    case StatusRole:
        return QVariant::fromValue(item.status);
    case RawStatusRole:
        return Claude::rawValue(item.status);
    case TimestampRole:
        return item.timestamp;
    case ToolRole:
        // A missing tool gives an invalid QVariant, which QML reads as undefined.
        return item.tool ? QVariant(*item.tool) : QVariant();
    default:
        return {};
    }
}

QHash<int, QByteArray> StatusHistoryModel::roleNames() const
{
    return {
        {IdRole, "id"},
        {StatusRole, "status"},
        {RawStatusRole, "rawStatus"},
        {TimestampRole, "timestamp"},
        {ToolRole, "tool"},
    };
}

void StatusHistoryModel::prepend(const StatusHistoryItem &item, int maxItems)
{
    // The insert is announced and done before any trim, so views see one insert and then one
    // removal.
    beginInsertRows({}, 0, 0);
    m_items.prepend(item);
    endInsertRows();
    if (m_items.size() <= maxItems)
        return;
    // E.g. with maxItems 100 and 101 items after the insert, only row 100, the oldest, is removed.
    beginRemoveRows({}, maxItems, int(m_items.size()) - 1);
    m_items.resize(maxItems);
    endRemoveRows();
}
