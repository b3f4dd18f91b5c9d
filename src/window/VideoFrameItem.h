#pragma once

#include "DirectPictureOutput.h"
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
    // Whether nothing is drawn over the item: its frames then go to the screen directly.
    Q_PROPERTY(bool uncovered READ isUncovered WRITE setUncovered NOTIFY uncoveredChanged)
    // The line along the rounded edge that is drawn over the item, laid into frames that go directly.
    Q_PROPERTY(QColor outlineColor READ outlineColor WRITE setOutlineColor NOTIFY outlineColorChanged)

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

Q_SIGNALS:
    void playbackChanged();
    void radiusChanged();
    void uncoveredChanged();
    void outlineColorChanged();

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
    bool m_pictureStale = false;
    DirectPictureOutput m_direct{*this};
};
