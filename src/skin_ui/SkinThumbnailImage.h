#pragma once

#include "skins/Skin.h"

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The picture of one skin cell: the skin's stored thumbnail, or else the first frame of its idle
// animation, then kept as the skin's thumbnail file; both are read or made on the thread pool.
// Drawn filling the item, cut to a rounded rectangle. A frame that arrives after the item is gone
// is still stored, but reaches no view.
class SkinThumbnailImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Skin skin READ skin WRITE setSkin NOTIFY skinChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY hasImageChanged)

public:
    explicit SkinThumbnailImage(QQuickItem *parent = nullptr);

    Skin skin() const { return m_skin; }
    void setSkin(const Skin &skin);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    bool hasImage() const { return !m_image.isNull(); }
    QImage image() const { return m_image; }

    // Run each time the cell comes into view: reads the stored file, or else makes the first
    // frame, on the thread pool.
    Q_INVOKABLE void load();

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void skinChanged();
    void radiusChanged();
    void hasImageChanged();

private:
    void setImage(const QImage &image);

    Skin m_skin;
    qreal m_radius = 12;
    QImage m_image;
};
