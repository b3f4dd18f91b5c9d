/*
 * Turns the skin library's list into the popover's flat row list, and rebuilds it whole whenever
 * that list or the create-row switch changes. Each rebuild is a model reset, so views reload every
 * row. The selection is not stored in the rows: data compares each row with the selected id when
 * it is read. Changing the selection therefore only signals IsSelectedRole over the whole range,
 * and skins whose type is neither bundled nor custom get no row.
 */
#include "SkinMenuRows.h"

#include "skins/SkinFolder.h"
#include "skins/SkinListModel.h"

SkinMenuRows::SkinMenuRows(QObject *parent)
    : QAbstractListModel(parent)
{
}

void SkinMenuRows::setSkins(SkinListModel *skins)
{
    if (skins == m_skins)
        return;
    // Cutting every connection from the old list to this object before connecting the new one
    // keeps a replaced list from still setting off rebuilds.
    if (m_skins)
        m_skins->disconnect(this);
    m_skins = skins;
    if (m_skins) {
        // Any change of the library's list redraws the menu: it is a handful of rows.
        connect(m_skins, &QAbstractItemModel::modelReset, this, &SkinMenuRows::rebuild);
        connect(m_skins, &QAbstractItemModel::rowsInserted, this, &SkinMenuRows::rebuild);
        connect(m_skins, &QAbstractItemModel::rowsRemoved, this, &SkinMenuRows::rebuild);
        connect(m_skins, &QAbstractItemModel::rowsMoved, this, &SkinMenuRows::rebuild);
        connect(m_skins, &QAbstractItemModel::dataChanged, this, &SkinMenuRows::rebuild);
    }
    rebuild();
    Q_EMIT skinsChanged();
}

void SkinMenuRows::setSelectedSkinId(const QString &id)
{
    if (id == m_selectedSkinId)
        return;
    m_selectedSkinId = id;
    // With no rows, index(0) and index(-1) would both be invalid, so nothing is signalled.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {IsSelectedRole});
    Q_EMIT selectedSkinIdChanged();
}

void SkinMenuRows::setShowsCreateRow(bool shows)
{
    if (shows == m_showsCreateRow)
        return;
    m_showsCreateRow = shows;
    rebuild();
    Q_EMIT showsCreateRowChanged();
}

void SkinMenuRows::rebuild()
{
    QList<Row> bundled;
    QList<Row> custom;
    if (m_skins) {
        for (const Skin &skin : m_skins->skins()) {
            if (skin.type == SkinType::Bundled)
                bundled.append({Kind::Skin, skin.id, skin.name});
            else if (skin.type == SkinType::Custom)
                custom.append({Kind::Skin, skin.id, skin.name});
        }
    }
    // The rows are gathered before the reset begins, so the model is only between begin and end
    // while m_rows is swapped. Example: two bundled skins, one custom skin and the create row on
    // give bundled, bundled, divider, custom, divider, create, which is six rows.
    beginResetModel();
    m_rows = bundled;
    if (!custom.isEmpty()) {
        m_rows.append({Kind::Divider, {}, {}});
        m_rows.append(custom);
    }
    if (m_showsCreateRow) {
        m_rows.append({Kind::Divider, {}, {}});
        m_rows.append({Kind::Create, {}, {}});
    }
    endResetModel();
}

int SkinMenuRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SkinMenuRows::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case KindRole:
        return int(row.kind);
    case SkinIdRole:
        // Ids are kept as QUuid and handed out as text through SkinFolder::idText; dividers and
        // the create row give an empty text.
        return row.kind == Kind::Skin ? SkinFolder::idText(row.skinId) : QString();
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case IsSelectedRole:
        // An empty or unparsable selected text parses to the null id; the null check keeps a row
        // whose id is null from matching it.
        return row.kind == Kind::Skin && !row.skinId.isNull()
               && row.skinId == QUuid::fromString(m_selectedSkinId);
    }
    return {};
}

QHash<int, QByteArray> SkinMenuRows::roleNames() const
{
    return {{KindRole, "kind"}, {SkinIdRole, "skinId"}, {NameRole, "name"}, {IsSelectedRole, "isSelected"}};
}
