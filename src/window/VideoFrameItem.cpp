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
    void setPicture(std::unique_ptr<QSGTexture> texture)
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

void VideoFrameItem::show(const QVideoFrame &frame)
{
    m_frame = frame;
    m_pictureStale = true;
    update();
}

void VideoFrameItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        m_pictureStale = true;
        update();
    }
}

QSize VideoFrameItem::pixelSize() const
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    return (size() * ratio).toSize();
}

QSGNode *VideoFrameItem::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    auto *picture = static_cast<PictureNode *>(node);
    if (!std::exchange(m_pictureStale, false))
        return picture;
    const QImage image = m_scaler.scaledToFill(m_frame, pixelSize());
    if (image.isNull()) {
        delete picture;
        return nullptr;
    }
    if (!picture) {
        picture = new PictureNode;
        picture->setFiltering(QSGTexture::Linear);
    }
    picture->setPicture(std::unique_ptr<QSGTexture>(window()->createTextureFromImage(image)));
    picture->setRect(boundingRect());
    return picture;
}
