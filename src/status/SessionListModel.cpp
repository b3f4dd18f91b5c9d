/*
 * Presents an ordered list of sessions to views, refreshed by handing setSessions the whole new
 * list. Rows are matched by rowKey, and the model works out removals, insertions and updates in
 * place so that views are told only what changed. removeRowsNotIn drops rows no longer wanted,
 * keepsOrderOf checks that the rows left already follow the new order, and insertAndUpdate fills
 * the gaps; when the order differs, the model resets instead.
 */
#include "SessionListModel.h"

#include <QSet>

SessionListModel::SessionListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int SessionListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_sessions.size());
}

QVariant SessionListModel::data(const QModelIndex &index, int role) const
{
    // Refuses indexes from another model or out of range, so the at() below stays in bounds.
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
        // The same upper-case, brace-free text that PreferencesManager saves, so QML can compare
        // the two as strings.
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

void SessionListModel::setSessions(const QList<SessionInstance> &sessions)
{
    const int oldCount = rowCount();
    QHash<QString, qsizetype> wanted;
    wanted.reserve(sessions.size());
    // Maps each new row's key to its target position; if two sessions share a key, the later row's
    // position wins.
    for (qsizetype row = 0; row < sessions.size(); ++row)
        wanted.insert(rowKey(sessions.at(row)), row);

    removeRowsNotIn(wanted);
    if (keepsOrderOf(wanted)) {
        insertAndUpdate(sessions);
    } else {
        // Sessions never change places in practice; should they, the views start afresh.
        beginResetModel();
        m_sessions = sessions;
        endResetModel();
    }
    if (rowCount() != oldCount)
        Q_EMIT countChanged();
}

QString SessionListModel::rowKey(const SessionInstance &session)
{
    // The skin is part of the key, so a session whose skin changes loses its row and gets a new
    // one instead of an update; the newline keeps id and skin apart.
    return session.sessionId + u'\n' + (session.selectedSkinId ? session.selectedSkinId->toString() : QString());
}

// Each run of neighbouring rows that leave goes in one step.
void SessionListModel::removeRowsNotIn(const QHash<QString, qsizetype> &wanted)
{
    // Walks from the end so that removing a run does not shift rows still to be checked: with A B
    // C D where B and C leave, rows 1 to 2 go in one removal.
    qsizetype end = m_sessions.size();
    while (end > 0) {
        if (wanted.contains(rowKey(m_sessions.at(end - 1)))) {
            --end;
            continue;
        }
        qsizetype first = end - 1;
        while (first > 0 && !wanted.contains(rowKey(m_sessions.at(first - 1))))
            --first;
        beginRemoveRows({}, int(first), int(end - 1));
        m_sessions.remove(first, end - first);
        endRemoveRows();
        end = first;
    }
}

bool SessionListModel::keepsOrderOf(const QHash<QString, qsizetype> &wanted) const
{
    qsizetype previous = -1;
    for (const SessionInstance &session : m_sessions) {
        // Every row left is wanted by now, so value() finds its place. Places must strictly rise:
        // new places 0, 2, 1 fail at the 1.
        const qsizetype place = wanted.value(rowKey(session));
        if (place <= previous)
            return false;
        previous = place;
    }
    return true;
}

// The rows left are all wanted and in order: the missing ones go in between, each run of them in
// one step (a whole folder of sessions at start is one insertion), and changed rows are updated.
void SessionListModel::insertAndUpdate(const QList<SessionInstance> &sessions)
{
    QSet<QString> present;
    present.reserve(m_sessions.size());
    for (const SessionInstance &session : std::as_const(m_sessions))
        present.insert(rowKey(session));

    qsizetype row = 0;
    while (row < sessions.size()) {
        if (present.contains(rowKey(sessions.at(row)))) {
            // Rows before this one were all matched or inserted, so this row holds the same key as
            // the new one; only a difference in other fields raises dataChanged.
            if (!(m_sessions.at(row) == sessions.at(row))) {
                m_sessions[row] = sessions.at(row);
                Q_EMIT dataChanged(index(int(row)), index(int(row)));
            }
            ++row;
            continue;
        }
        qsizetype end = row + 1;
        while (end < sessions.size() && !present.contains(rowKey(sessions.at(end))))
            ++end;
        beginInsertRows({}, int(row), int(end - 1));
        // Placeholders go in first and are then overwritten, so the whole run is one insertion
        // between begin and end.
        m_sessions.insert(row, end - row, SessionInstance());
        std::copy(sessions.cbegin() + row, sessions.cbegin() + end, m_sessions.begin() + row);
        endInsertRows();
        row = end;
    }
}
