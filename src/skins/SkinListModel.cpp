/*
 * Exposes a list of Skin values to views as a flat Qt list model, with one role per shown field
 * plus the whole Skin. Every change goes through the model's begin/end notifications and then
 * emits countChanged, so the QML count property follows.
 */
#include "SkinListModel.h"

SkinListModel::SkinListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void SkinListModel::setSkins(const QList<Skin> &skins)
{
    beginResetModel();
    m_skins = skins;
    endResetModel();
    Q_EMIT countChanged();
}

void SkinListModel::append(const Skin &skin)
{
    // The new row's index is the current size, which places it at the end.
    beginInsertRows(QModelIndex(), int(m_skins.size()), int(m_skins.size()));
    m_skins.append(skin);
    endInsertRows();
    Q_EMIT countChanged();
}

void SkinListModel::removeAll(const QUuid &id)
{
    const qsizetype countBefore = m_skins.size();
    // Rows are walked from the end so that removing one does not shift the rows still to be
    // visited. Each removal is announced on its own.
    for (qsizetype row = countBefore - 1; row >= 0; --row) {
        if (m_skins.at(row).id != id)
            continue;
        beginRemoveRows(QModelIndex(), int(row), int(row));
        m_skins.removeAt(row);
        endRemoveRows();
    }
    // countChanged fires only when at least one row was removed.
    if (m_skins.size() != countBefore)
        Q_EMIT countChanged();
}

int SkinListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_skins.size());
}

QVariant SkinListModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid indexes and indexes under a parent before at() could go out of range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Skin &skin = m_skins.at(index.row());
    switch (role) {
    case SkinRole:
        return QVariant::fromValue(skin);
    case IdRole:
        return skin.idText();
    // Views that use no custom role show the name.
    case Qt::DisplayRole:
    case NameRole:
        return skin.name;
    case TypeRole:
        return skin.typeText();
    case AuthorRole:
        return skin.authorText();
    case AnimationFormatRole:
        return skin.animationFormatText();
    case ThumbnailPathRole:
        return skin.thumbnailPathText();
    case AccentColorHexRole:
        return skin.accentColorHexText();
    }
    return {};
}

QHash<int, QByteArray> SkinListModel::roleNames() const
{
    return {
        {SkinRole, "skin"},
        {IdRole, "skinId"},
        {NameRole, "name"},
        {TypeRole, "type"},
        {AuthorRole, "author"},
        {AnimationFormatRole, "animationFormat"},
        {ThumbnailPathRole, "thumbnailPath"},
        {AccentColorHexRole, "accentColorHex"},
    };
}
