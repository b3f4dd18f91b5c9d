#include "RoundedEdgeLine.h"

#include "PremultipliedPixel.h"

#include <QPainter>

void RoundedEdgeLine::paint(QPainter &painter, QSizeF size, qreal radius, const QColor &color)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1));
    painter.setBrush(Qt::NoBrush);
    // The line's middle half a point inside the edge.
    painter.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), radius - 0.5, radius - 0.5);
}

void RoundedEdgeLine::drawOn(QImage &picture, QSizeF size, qreal ratio, qreal radius, const QColor &color)
{
    if (picture.isNull() || color.alpha() == 0)
        return;
    picture.convertTo(QImage::Format_ARGB32_Premultiplied);
    for (const LinePixel &pixel : pixelsOf(picture.size(), size, ratio, radius, color)) {
        QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(pixel.y));
        // Source-over, as the raster engine draws the line.
        line[pixel.x] = pixel.premultiplied + scaledPixel(line[pixel.x], 255 - qAlpha(pixel.premultiplied));
    }
}

const QList<RoundedEdgeLine::LinePixel> &RoundedEdgeLine::pixelsOf(QSize pixels, QSizeF size, qreal ratio,
                                                                   qreal radius, const QColor &color)
{
    if (m_pixels == pixels && m_size == size && m_ratio == ratio && m_radius == radius && m_color == color)
        return m_line;
    QImage line(pixels, QImage::Format_ARGB32_Premultiplied);
    line.fill(Qt::transparent);
    {
        QPainter painter(&line);
        painter.scale(ratio, ratio);
        paint(painter, size, radius, color);
    }
    m_line.clear();
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *scan = reinterpret_cast<const QRgb *>(line.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if (qAlpha(scan[x]) > 0)
                m_line.append({x, y, scan[x]});
        }
    }
    m_pixels = pixels;
    m_size = size;
    m_ratio = ratio;
    m_radius = radius;
    m_color = color;
    return m_line;
}
