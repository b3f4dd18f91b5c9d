#pragma once

#include "DirectPictureOutput.h"
#include "VideoPlayback.h"

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Shows the frames of a video player as one texture of the item's own pixel size. The player's
// pictures come decoded at that size with the corners already cut to `radius`, so drawing a frame
// is showing a picture: no scaling, and no layer or mask pass per cat on every frame. Tells the
// player the shape it shows it at.
class VideoFrameItem : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(VideoPlayback *playback READ playback WRITE setPlayback NOTIFY playbackChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    // Whether nothing is drawn over the item: its frames then go to the screen directly.
    Q_PROPERTY(bool uncovered READ isUncovered WRITE setUncovered NOTIFY uncoveredChanged)
    // The line along the rounded edge that is drawn over the item, laid into frames that go directly.
    Q_PROPERTY(QColor outlineColor READ outlineColor WRITE setOutlineColor NOTIFY outlineColorChanged)
    // What else the view draws over the item, as a picture of the item's pixel size, laid into
    // pictures that go directly; null for nothing.
    Q_PROPERTY(QImage drawnOver READ drawnOver WRITE setDrawnOver RESET resetDrawnOver NOTIFY drawnOverChanged)

public:
    explicit VideoFrameItem(QQuickItem *parent = nullptr);

    VideoPlayback *playback() const { return m_playback; }
    void setPlayback(VideoPlayback *playback);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    bool isUncovered() const { return m_direct.isUncovered(); }
    void setUncovered(bool uncovered);
    QColor outlineColor() const { return m_outlineColor; }
    void setOutlineColor(const QColor &color);
    QImage drawnOver() const { return m_drawnOver; }
    void setDrawnOver(const QImage &picture);
    void resetDrawnOver() { setDrawnOver(QImage()); }

Q_SIGNALS:
    void playbackChanged();
    void radiusChanged();
    void uncoveredChanged();
    void outlineColorChanged();
    void drawnOverChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void refresh();
    void requestShape();

    QPointer<VideoPlayback> m_playback;
    QMetaObject::Connection m_frameConnection;
    qreal m_radius = 0;
    QColor m_outlineColor = Qt::transparent;
    QImage m_drawnOver;
    bool m_pictureStale = false;
    DirectPictureOutput m_direct{*this};
};
