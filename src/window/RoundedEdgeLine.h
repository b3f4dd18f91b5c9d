#pragma once

#include "SparsePicture.h"

#include <QColor>
#include <QImage>

class QPainter;

// The thin line along a cat's rounded edge: drawn by a painter, or laid into a picture over the
// pixels it touches alone, found again only when its size, radius or colour changes. Both give
// the same pixels, so a cat looks the same whichever way it reaches the screen.
class RoundedEdgeLine
{
public:
    // Paints the line along the edge of a `size` item, in the item's coordinates.
    static void paint(QPainter &painter, QSizeF size, qreal radius, const QColor &color);

    // Lays the line over `picture`, which shows a `size` item at `ratio` device pixels a point.
    void drawOn(QImage &picture, QSizeF size, qreal ratio, qreal radius, const QColor &color);

private:
    const SparsePicture &pixelsOf(QSize pixels, QSizeF size, qreal ratio, qreal radius, const QColor &color);

    QSize m_pixels;
    QSizeF m_size;
    qreal m_ratio = 0;
    qreal m_radius = 0;
    QColor m_color;
    SparsePicture m_line;
};
