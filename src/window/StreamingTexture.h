#pragma once

#include <QImage>
#include <QSGTexture>

#include <memory>

// A texture that keeps one GPU texture and uploads each new picture into it, so an animation
// that shows a new picture on every frame does not make and free a texture on every frame.
// Lives on the render thread; for the hardware-accelerated scene graph only.
class StreamingTexture : public QSGTexture
{
public:
    StreamingTexture();
    ~StreamingTexture() override;

    // The next picture to show; it is uploaded when the scene graph next draws this texture.
    void setPicture(const QImage &picture);

    qint64 comparisonKey() const override;
    QRhiTexture *rhiTexture() const override;
    QSize textureSize() const override;
    bool hasAlphaChannel() const override;
    bool hasMipmaps() const override;
    void commitTextureOperations(QRhi *rhi, QRhiResourceUpdateBatch *resourceUpdates) override;

private:
    std::unique_ptr<QRhiTexture> m_texture;
    QImage m_pending;
    QSize m_size;
};
