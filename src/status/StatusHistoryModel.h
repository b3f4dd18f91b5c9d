#pragma once

#include "StatusHistoryItem.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The status history as views list it: newest first, bounded.
class StatusHistoryModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("StatusHistoryModel is owned by StatusManager")

public:
    enum Role { IdRole = Qt::UserRole + 1, StatusRole, RawStatusRole, TimestampRole, ToolRole };

    explicit StatusHistoryModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<StatusHistoryItem> &items() const { return m_items; }

    // Puts the item first, then drops the oldest entries beyond maxItems.
    void prepend(const StatusHistoryItem &item, int maxItems);

private:
    QList<StatusHistoryItem> m_items;
};
