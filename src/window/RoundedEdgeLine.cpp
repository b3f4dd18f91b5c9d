/*
 * One routine draws the edge line, both for the painted item and for pictures. drawOn keeps the
 * line's visible pixels as a SparsePicture for the last pixel size, item size, ratio, radius and
 * colour, and lays them over each picture.
 */
#include "RoundedEdgeLine.h"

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
    // A fully transparent colour would add nothing.
    if (picture.isNull() || color.alpha() == 0)
        return;
    picture.convertTo(QImage::Format_ARGB32_Premultiplied);
    pixelsOf(picture.size(), size, ratio, radius, color).drawOn(picture);
}

const SparsePicture &RoundedEdgeLine::pixelsOf(QSize pixels, QSizeF size, qreal ratio, qreal radius,
                                               const QColor &color)
{
    if (m_pixels == pixels && m_size == size && m_ratio == ratio && m_radius == radius && m_color == color)
        return m_line;
    QImage line(pixels, QImage::Format_ARGB32_Premultiplied);
    line.fill(Qt::transparent);
    {
        QPainter painter(&line);
        // Scaled so paint works in points: at ratio 2 a 100-point-wide item is drawn 200 pixels
        // wide.
        painter.scale(ratio, ratio);
        paint(painter, size, radius, color);
    }
    m_line = SparsePicture(line);
    m_pixels = pixels;
    m_size = size;
    m_ratio = ratio;
    m_radius = radius;
    m_color = color;
    return m_line;
}
