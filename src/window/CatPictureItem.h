#pragma once

#include "DirectPictureOutput.h"
#include "RoundedCorners.h"

#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Shows one picture of a cat's animation at a time, fitted into or filling the item, with its
// corners rounded to `radius`. The rounding is cut into the picture itself, so it shows under
// every scene graph, the software one included, without a shader or an offscreen layer.
class CatPictureItem : public QQuickItem
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    // Whether a picture is shown: views wait for a new cat's first one before they show it.
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY hasPictureChanged)
    // Whether nothing is drawn over the item: its pictures then go to the screen directly.
    Q_PROPERTY(bool uncovered READ isUncovered WRITE setUncovered NOTIFY uncoveredChanged)
    // The line along the rounded edge that is drawn over the item, laid into pictures that go
    // directly.
    Q_PROPERTY(QColor outlineColor READ outlineColor WRITE setOutlineColor NOTIFY outlineColorChanged)
    // What else the view draws over the item, as a picture of the item's pixel size, laid into
    // pictures that go directly; null for nothing.
    Q_PROPERTY(QImage drawnOver READ drawnOver WRITE setDrawnOver RESET resetDrawnOver NOTIFY drawnOverChanged)

public:
    enum class Scaling { Fit, Fill };

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    bool isUncovered() const { return m_direct.isUncovered(); }
    void setUncovered(bool uncovered);
    QColor outlineColor() const { return m_outlineColor; }
    void setOutlineColor(const QColor &color);
    QImage drawnOver() const { return m_drawnOver; }
    void setDrawnOver(const QImage &picture);
    void resetDrawnOver() { setDrawnOver(QImage()); }

    // The picture as it is drawn: cropped (when filling), rounded; null when nothing is shown.
    QImage shownPicture() const;
    bool hasPicture() const { return !m_picture.isNull(); }

Q_SIGNALS:
    void radiusChanged();
    void hasPictureChanged();
    void uncoveredChanged();
    void outlineColorChanged();
    void drawnOverChanged();

protected:
    CatPictureItem(Scaling scaling, QQuickItem *parent);

    // `picture` at about the item's pixel size; a null picture clears the item.
    void showPicture(const QImage &picture);
    // The item's size in device pixels.
    QSize pixelSize() const;
    // In a visible window, visible itself and of some size: only then are frames worth making.
    bool isShown() const;
    // Runs when the item may have been shown or hidden, or changed its pixel size.
    virtual void showingChanged() {}

    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void present();
    // The part of the picture shown, in its pixels: all of it, or its centre when filling.
    QRect visibleArea() const;
    // Where the picture shows, in the item.
    QRectF shownRect() const;
    // The corners' radius in the picture's pixels.
    qreal cornerRadius() const;
    QImage shaped(RoundedCorners &corners) const;

    const Scaling m_scaling;
    QMetaObject::Connection m_windowShown;
    qreal m_radius = 0;
    QImage m_picture;
    QImage m_shown;
    bool m_shownChanged = false;
    RoundedCorners m_corners;
    QColor m_outlineColor = Qt::transparent;
    QImage m_drawnOver;
    DirectPictureOutput m_direct{*this};
};
