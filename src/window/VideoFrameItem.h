#pragma once

#include "VideoPlayback.h"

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

public:
    explicit VideoFrameItem(QQuickItem *parent = nullptr);

    VideoPlayback *playback() const { return m_playback; }
    void setPlayback(VideoPlayback *playback);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);

Q_SIGNALS:
    void playbackChanged();
    void radiusChanged();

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
    bool m_pictureStale = false;
};
