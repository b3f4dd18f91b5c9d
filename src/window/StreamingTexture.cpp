#include "StreamingTexture.h"

#include <QtGui/private/qrhi_p.h>

namespace {
// Our pictures are premultiplied 32-bit ARGB, which is BGRA in memory on little-endian machines:
// where the GPU takes that order, they go up as they are.
bool uploadsAsBgra(QRhi *rhi, const QImage &picture)
{
    return QSysInfo::ByteOrder == QSysInfo::LittleEndian
        && picture.format() == QImage::Format_ARGB32_Premultiplied
        && rhi->isTextureFormatSupported(QRhiTexture::BGRA8);
}
} // namespace

StreamingTexture::StreamingTexture() = default;

StreamingTexture::~StreamingTexture() = default;

void StreamingTexture::setPicture(const QImage &picture)
{
    m_pending = picture;
    m_size = picture.size();
}

qint64 StreamingTexture::comparisonKey() const
{
    return qint64(quintptr(this));
}

QRhiTexture *StreamingTexture::rhiTexture() const
{
    return m_texture.get();
}

QSize StreamingTexture::textureSize() const
{
    return m_size;
}

bool StreamingTexture::hasAlphaChannel() const
{
    return true;
}

bool StreamingTexture::hasMipmaps() const
{
    return false;
}

void StreamingTexture::commitTextureOperations(QRhi *rhi, QRhiResourceUpdateBatch *resourceUpdates)
{
    if (m_pending.isNull())
        return;
    QImage picture = std::exchange(m_pending, QImage());
    const QRhiTexture::Format format = uploadsAsBgra(rhi, picture) ? QRhiTexture::BGRA8 : QRhiTexture::RGBA8;
    if (format == QRhiTexture::RGBA8)
        picture.convertTo(QImage::Format_RGBA8888_Premultiplied);
    // The upload reads rows without gaps; decoders pad theirs for their vector code.
    if (picture.bytesPerLine() != picture.width() * 4)
        picture = picture.copy();
    if (!m_texture || m_texture->pixelSize() != picture.size() || m_texture->format() != format) {
        m_texture.reset(rhi->newTexture(format, picture.size()));
        if (!m_texture->create()) {
            m_texture.reset();
            return;
        }
    }
    resourceUpdates->uploadTexture(m_texture.get(), picture);
}
