#pragma once

#include "Skin.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The library's list of skins as views show it, one row per skin in library order.
class SkinListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The skin list belongs to SkinManager")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        SkinRole = Qt::UserRole,
        IdRole,
        NameRole,
        TypeRole,
        AuthorRole,
        AnimationFormatRole,
        ThumbnailPathRole,
        AccentColorHexRole,
    };
    Q_ENUM(Role)

    explicit SkinListModel(QObject *parent = nullptr);

    const QList<Skin> &skins() const { return m_skins; }
    void setSkins(const QList<Skin> &skins);
    void append(const Skin &skin);
    // Removes every row with that id.
    void removeAll(const QUuid &id);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<Skin> m_skins;
};
