/*
 * Keeps the source rows whose TypeRole text equals skinType exactly. It raises countChanged on
 * every change that can alter the row count, since count reads rowCount and stores nothing of its
 * own.
 */
#include "SkinTypeFilter.h"

#include "skins/SkinListModel.h"

SkinTypeFilter::SkinTypeFilter(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(this, signal, this, &SkinTypeFilter::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &SkinTypeFilter::countChanged);
    connect(this, &QAbstractItemModel::layoutChanged, this, &SkinTypeFilter::countChanged);
}

void SkinTypeFilter::setSkinType(const QString &skinType)
{
    if (m_skinType == skinType)
        return;
    m_skinType = skinType;
    Q_EMIT skinTypeChanged();
    // The filter is redone before countChanged, so a reader of count sees the new rows.
    invalidateRowsFilter();
    Q_EMIT countChanged();
}

bool SkinTypeFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return index.data(SkinListModel::TypeRole).toString() == m_skinType;
}
