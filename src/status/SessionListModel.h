#pragma once

#include "SessionInstance.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The sessions in display order, for the multi-cat layouts. A row is kept while its session keeps
// its skin, so a status change updates the row in place; a new skin replaces the row, which gives
// the session's tile new players.
class SessionListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by MultiSessionManager")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        SessionIdRole = Qt::UserRole + 1,
        StatusRole,
        TitleRole,
        CwdRole,
        DisplayNameRole,
        SelectedSkinIdRole,
        SessionNumberRole,
        LastUpdateRole,
        InstanceRole,
        // The session's skin id as upper-case text without braces; empty when it has none.
        SkinIdTextRole,
    };
    Q_ENUM(Role)

    explicit SessionListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<SessionInstance> &sessions() const { return m_sessions; }
    // Removes, inserts and updates rows so that they match `sessions`, in time linear in their number.
    void setSessions(const QList<SessionInstance> &sessions);

Q_SIGNALS:
    void countChanged();

private:
    // A row stays while its session keeps its skin.
    static QString rowKey(const SessionInstance &session);
    void removeRowsNotIn(const QHash<QString, qsizetype> &wanted);
    bool keepsOrderOf(const QHash<QString, qsizetype> &wanted) const;
    void insertAndUpdate(const QList<SessionInstance> &sessions);

    QList<SessionInstance> m_sessions;
};
