/*
 * Draws a VideoPlayback's current frame, handing it to a DirectPictureOutput first and falling
 * back to a PictureNode in the scene graph. Every change of player, frame, outline, overlay, size
 * or visibility ends in refresh(), which marks the scene picture stale; updatePaintNode rebuilds
 * the node only then. Size, radius, window and pixel-ratio changes also send the player the shape
 * in device pixels.
 */
#include "VideoFrameItem.h"

#include "PictureNode.h"

#include <QQuickWindow>

#include <cmath>

VideoFrameItem::VideoFrameItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    connect(&m_direct, &DirectPictureOutput::showAgain, this, &VideoFrameItem::refresh);
}

void VideoFrameItem::setPlayback(VideoPlayback *playback)
{
    if (m_playback == playback)
        return;
    // Drops the previous player's frameChanged link first, so its frames no longer refresh this
    // item.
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
    m_direct.setOutline(m_radius, m_outlineColor);
    // The radius is baked into the decoded pictures, so the player needs the new shape, not only a
    // redraw.
    requestShape();
    Q_EMIT radiusChanged();
}

void VideoFrameItem::setUncovered(bool uncovered)
{
    if (uncovered == isUncovered())
        return;
    m_direct.setUncovered(uncovered);
    Q_EMIT uncoveredChanged();
}

void VideoFrameItem::setOutlineColor(const QColor &color)
{
    if (color == m_outlineColor)
        return;
    m_outlineColor = color;
    m_direct.setOutline(m_radius, m_outlineColor);
    refresh();
    Q_EMIT outlineColorChanged();
}

void VideoFrameItem::setDrawnOver(const QImage &picture)
{
    if (picture == m_drawnOver)
        return;
    m_drawnOver = picture;
    m_direct.setDrawnOver(picture);
    refresh();
    Q_EMIT drawnOverChanged();
}

void VideoFrameItem::refresh()
{
    // The scene's picture is stale either way: it shows again when the item is covered.
    m_pictureStale = true;
    const QImage frame = m_playback ? m_playback->frame() : QImage();
    // When the direct output does not take the frame, the scene graph repaints from the stale
    // flag.
    if (!m_direct.show(frame, frame.rect(), boundingRect()))
        update();
}

void VideoFrameItem::requestShape()
{
    // Without a window there is no pixel ratio; ItemSceneChange calls this again once there is
    // one.
    if (!m_playback || !window())
        return;
    const qreal ratio = window()->effectiveDevicePixelRatio();
    // A 100.4 x 50 item at ratio 2 asks for 201 x 100 pixels.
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
    // A raised layer shows its player's picture in the same frame as it appears; a lowered one
    // takes its direct picture away.
    if (change == ItemVisibleHasChanged)
        refresh();
}

QSGNode *VideoFrameItem::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    auto *shown = static_cast<PictureNode *>(node);
    // Reads and clears the flag at once; an unchanged picture keeps the existing node.
    if (!std::exchange(m_pictureStale, false))
        return shown;
    const QImage image = m_playback ? m_playback->frame() : QImage();
    if (image.isNull()) {
        // Returning null removes the node, so nothing is drawn while the player has no frame.
        delete shown;
        return nullptr;
    }
    if (!shown)
        shown = new PictureNode(window());
    shown->show(image);
    shown->setRect(boundingRect());
    return shown;
}
