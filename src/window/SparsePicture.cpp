/*
 * Keeps the pixels of a picture with any alpha and blends them, source-over, into premultiplied
 * pictures.
 */
#include "SparsePicture.h"

#include "PremultipliedPixel.h"

SparsePicture::SparsePicture(const QImage &picture)
    : m_size(picture.size())
{
    const QImage premultiplied = picture.convertedTo(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < premultiplied.height(); ++y) {
        const auto *scan = reinterpret_cast<const QRgb *>(premultiplied.constScanLine(y));
        for (int x = 0; x < premultiplied.width(); ++x) {
            // A fully transparent pixel would leave the target as it is.
            if (qAlpha(scan[x]) > 0)
                m_pixels.append({x, y, scan[x]});
        }
    }
}

void SparsePicture::drawOn(QImage &picture) const
{
    for (const Pixel &pixel : m_pixels) {
        if (pixel.x >= picture.width() || pixel.y >= picture.height())
            continue;
        QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(pixel.y));
        // The source plus the target scaled by one minus the source's alpha: a source of alpha 255
        // scales the target by 0 and replaces it.
        line[pixel.x] = pixel.premultiplied + scaledPixel(line[pixel.x], 255 - qAlpha(pixel.premultiplied));
    }
}
