#include "VideoFrameItem.h"

#include <QQuickWindow>
#include <QSGSimpleTextureNode>
#include <QSGTexture>

#include <memory>

namespace {
// Owns the texture it shows: a new one replaces the old with every frame.
class PictureNode : public QSGSimpleTextureNode
{
public:
    void show(std::unique_ptr<QSGTexture> texture)
    {
        setTexture(texture.get());
        m_texture = std::move(texture);
    }

private:
    std::unique_ptr<QSGTexture> m_texture;
};
} // namespace

VideoFrameItem::VideoFrameItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    connect(&m_sink, &QVideoSink::videoFrameChanged, this, &VideoFrameItem::show);
}

void VideoFrameItem::setRadius(qreal radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    refresh();
    Q_EMIT radiusChanged();
}

void VideoFrameItem::show(const QVideoFrame &frame)
{
    m_frame = frame;
    refresh();
}

void VideoFrameItem::refresh()
{
    m_pictureStale = true;
    update();
}

void VideoFrameItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        refresh();
}

qreal VideoFrameItem::pixelRatio() const
{
    return window() ? window()->effectiveDevicePixelRatio() : 1.0;
}

QImage VideoFrameItem::picture()
{
    const qreal ratio = pixelRatio();
    QImage image = m_scaler.scaledToFill(m_frame, (size() * ratio).toSize());
    if (image.isNull() || m_radius <= 0)
        return image;
    // The scaler's pictures are opaque, so their bytes are already premultiplied.
    image.reinterpretAsFormat(QImage::Format_RGBA8888_Premultiplied);
    m_corners.cut(image, m_radius * ratio);
    return image;
}

QSGNode *VideoFrameItem::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    auto *shown = static_cast<PictureNode *>(node);
    if (!std::exchange(m_pictureStale, false))
        return shown;
    const QImage image = picture();
    if (image.isNull()) {
        delete shown;
        return nullptr;
    }
    if (!shown) {
        shown = new PictureNode;
        shown->setFiltering(QSGTexture::Linear);
    }
    shown->show(std::unique_ptr<QSGTexture>(window()->createTextureFromImage(image)));
    shown->setRect(boundingRect());
    return shown;
}
