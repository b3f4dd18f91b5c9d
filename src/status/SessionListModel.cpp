#include "SessionListModel.h"

namespace {
bool sameRow(const SessionInstance &a, const SessionInstance &b)
{
    return a.sessionId == b.sessionId && a.selectedSkinId == b.selectedSkinId;
}
} // namespace

SessionListModel::SessionListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int SessionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_sessions.size());
}

QVariant SessionListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SessionInstance &session = m_sessions.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case DisplayNameRole:
        return session.displayName();
    case SessionIdRole:
        return session.sessionId;
    case StatusRole:
        return QVariant::fromValue(session.status);
    case TitleRole:
        return session.title;
    case CwdRole:
        return session.cwd;
    case SelectedSkinIdRole:
        return session.selectedSkinId ? QVariant(*session.selectedSkinId) : QVariant();
    case SessionNumberRole:
        return session.sessionNumber ? QVariant(*session.sessionNumber) : QVariant();
    case LastUpdateRole:
        return session.lastUpdate;
    case InstanceRole:
        return QVariant::fromValue(session);
    case SkinIdTextRole:
        return session.selectedSkinId ? session.selectedSkinId->toString(QUuid::WithoutBraces).toUpper() : QString();
    }
    return {};
}

QHash<int, QByteArray> SessionListModel::roleNames() const
{
    return {
        {SessionIdRole, "sessionId"},
        {StatusRole, "status"},
        {TitleRole, "title"},
        {CwdRole, "cwd"},
        {DisplayNameRole, "displayName"},
        {SelectedSkinIdRole, "selectedSkinId"},
        {SessionNumberRole, "sessionNumber"},
        {LastUpdateRole, "lastUpdate"},
        {InstanceRole, "instance"},
        {SkinIdTextRole, "skinIdText"},
    };
}

qsizetype SessionListModel::indexOfKey(const SessionInstance &session, qsizetype from) const
{
    for (qsizetype i = from; i < m_sessions.size(); ++i) {
        if (sameRow(m_sessions.at(i), session))
            return i;
    }
    return -1;
}

void SessionListModel::setSessions(const QList<SessionInstance> &sessions)
{
    const int oldCount = rowCount();

    // Drop the rows that have no place in the new list.
    for (qsizetype row = m_sessions.size() - 1; row >= 0; --row) {
        const bool kept = std::any_of(sessions.begin(), sessions.end(),
                                      [&](const SessionInstance &s) { return sameRow(s, m_sessions.at(row)); });
        if (kept)
            continue;
        beginRemoveRows({}, int(row), int(row));
        m_sessions.removeAt(row);
        endRemoveRows();
    }

    // Walk the new list: keep, move up or insert each row at its place.
    for (qsizetype row = 0; row < sessions.size(); ++row) {
        const SessionInstance &wanted = sessions.at(row);
        const qsizetype found = indexOfKey(wanted, row);
        if (found < 0) {
            beginInsertRows({}, int(row), int(row));
            m_sessions.insert(row, wanted);
            endInsertRows();
            continue;
        }
        if (found != row) {
            beginMoveRows({}, int(found), int(found), {}, int(row));
            m_sessions.move(found, row);
            endMoveRows();
        }
        if (!(m_sessions.at(row) == wanted)) {
            m_sessions[row] = wanted;
            Q_EMIT dataChanged(index(int(row)), index(int(row)));
        }
    }

    if (rowCount() != oldCount)
        Q_EMIT countChanged();
}
