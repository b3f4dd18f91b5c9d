/*
 * Cuts rounded corners by scaling each pixel the outline touches by how much of it the rounded
 * rectangle covers. edgeOf finds those pixels by painting into an opaque picture once, then keeps
 * them for the last size and radius, so each later cut of that shape only walks the list.
 */
#include "RoundedCorners.h"

#include "PremultipliedPixel.h"

#include <QPainter>
#include <QPainterPath>

void RoundedCorners::cut(QImage &image, qreal radius)
{
    // A null picture or a radius of zero or less is left as it was, not even converted.
    if (image.isNull() || radius <= 0)
        return;
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    for (const EdgePixel &pixel : edgeOf(image.size(), radius)) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(pixel.y));
        line[pixel.x] = scaledPixel(line[pixel.x], pixel.coverage);
    }
}

const QList<RoundedCorners::EdgePixel> &RoundedCorners::edgeOf(QSize size, qreal radius)
{
    if (m_size == size && m_radius == radius)
        return m_edge;
    // Cleared as a painter clears the outside of the outline from an opaque picture: what stays
    // of each pixel is how much of it the rectangle covers.
    QImage inside(size, QImage::Format_ARGB32_Premultiplied);
    // Opaque black, so after clearing each pixel's alpha is exactly its coverage.
    inside.fill(Qt::black);
    {
        const QRect whole(QPoint(), size);
        QPainterPath outside;
        outside.addRect(whole);
        QPainterPath rounded;
        rounded.addRoundedRect(whole, radius, radius);
        QPainter painter(&inside);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillPath(outside.subtracted(rounded), Qt::transparent);
    }
    m_edge.clear();
    for (int y = 0; y < size.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(inside.constScanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // Pixels wholly inside stay at 255 and are skipped; those wholly outside are listed
            // with coverage 0, so cut clears them to transparent.
            if (qAlpha(line[x]) < 255)
                m_edge.append({x, y, qAlpha(line[x])});
        }
    }
    m_size = size;
    m_radius = radius;
    return m_edge;
}
