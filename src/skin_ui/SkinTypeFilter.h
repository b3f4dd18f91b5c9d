#pragma once

#include <QSortFilterProxyModel>
#include <QtQml/qqmlregistration.h>

// The rows of the skin list of one type ("bundled" or "custom"), in the library's order.
class SkinTypeFilter : public QSortFilterProxyModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString skinType READ skinType WRITE setSkinType NOTIFY skinTypeChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit SkinTypeFilter(QObject *parent = nullptr);

    QString skinType() const { return m_skinType; }
    void setSkinType(const QString &skinType);
    int count() const { return rowCount(); }

Q_SIGNALS:
    void skinTypeChanged();
    void countChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_skinType;
};
