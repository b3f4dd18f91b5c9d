#pragma once

#include <QImage>
#include <QPainterPath>

// Cuts rounded corners into pictures, clearing what lies outside the rounded rectangle. The
// outline is made again only when the picture's size or the radius changes, so that a player can
// round every frame it shows.
class RoundedCorners
{
public:
    // Rounds `image` (premultiplied, so that the cleared corners are transparent) in place.
    void cut(QImage &image, qreal radius);

private:
    const QPainterPath &outsideOf(QSize size, qreal radius);

    QSize m_size;
    qreal m_radius = 0;
    QPainterPath m_outside;
};
