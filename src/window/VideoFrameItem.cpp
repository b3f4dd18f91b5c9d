#include "VideoFrameItem.h"

#include "PictureNode.h"

#include <QQuickWindow>

#include <cmath>

VideoFrameItem::VideoFrameItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void VideoFrameItem::setPlayback(VideoPlayback *playback)
{
    if (m_playback == playback)
        return;
    disconnect(m_frameConnection);
    m_playback = playback;
    if (playback)
        m_frameConnection = connect(playback, &VideoPlayback::frameChanged, this, &VideoFrameItem::refresh);
    requestShape();
    refresh();
    Q_EMIT playbackChanged();
}

void VideoFrameItem::setRadius(qreal radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    requestShape();
    Q_EMIT radiusChanged();
}

void VideoFrameItem::refresh()
{
    m_pictureStale = true;
    update();
}

void VideoFrameItem::requestShape()
{
    if (!m_playback || !window())
        return;
    const qreal ratio = window()->effectiveDevicePixelRatio();
    const QSize pixels(int(std::lround(width() * ratio)), int(std::lround(height() * ratio)));
    m_playback->requestShape(pixels, m_radius * ratio);
}

void VideoFrameItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        requestShape();
        refresh();
    }
}

void VideoFrameItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        requestShape();
    // A raised layer shows its player's picture in the same frame as it appears.
    if (change == ItemVisibleHasChanged && value.boolValue)
        refresh();
}

QSGNode *VideoFrameItem::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    auto *shown = static_cast<PictureNode *>(node);
    if (!std::exchange(m_pictureStale, false))
        return shown;
    const QImage image = m_playback ? m_playback->frame() : QImage();
    if (image.isNull()) {
        delete shown;
        return nullptr;
    }
    if (!shown)
        shown = new PictureNode(window());
    shown->show(image);
    shown->setRect(boundingRect());
    return shown;
}
