#pragma once

#include "skins/SkinListModel.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

// The rows of the skin popover, worked out from the library's list of skins: the application's
// own skins, then, after a divider, the custom skins, then, after another divider, the create
// row when the host offers one. Paid skins have no row. Follows the list while it changes.
class SkinMenuRows : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SkinListModel *skins READ skins WRITE setSkins NOTIFY skinsChanged)
    // The id text of the skin to mark as chosen; empty marks none.
    Q_PROPERTY(QString selectedSkinId READ selectedSkinId WRITE setSelectedSkinId NOTIFY selectedSkinIdChanged)
    Q_PROPERTY(bool showsCreateRow READ showsCreateRow WRITE setShowsCreateRow NOTIFY showsCreateRowChanged)

public:
    enum class Kind { Skin, Divider, Create };
    Q_ENUM(Kind)

    enum Role { KindRole = Qt::UserRole, SkinIdRole, NameRole, IsSelectedRole };
    Q_ENUM(Role)

    explicit SkinMenuRows(QObject *parent = nullptr);

    SkinListModel *skins() const { return m_skins; }
    void setSkins(SkinListModel *skins);
    QString selectedSkinId() const { return m_selectedSkinId; }
    void setSelectedSkinId(const QString &id);
    bool showsCreateRow() const { return m_showsCreateRow; }
    void setShowsCreateRow(bool shows);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void skinsChanged();
    void selectedSkinIdChanged();
    void showsCreateRowChanged();

private:
    struct Row
    {
        Kind kind;
        QUuid skinId;
        QString name;
    };

    void rebuild();

    QPointer<SkinListModel> m_skins;
    QString m_selectedSkinId;
    bool m_showsCreateRow = false;
    QList<Row> m_rows;
};
