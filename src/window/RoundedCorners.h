#pragma once

#include <QImage>
#include <QList>

// Cuts rounded corners into pictures, clearing what lies outside the rounded rectangle. The
// pixels the outline touches, with how much of each it covers, are found again only when the
// picture's size or the radius changes; each picture then costs a pass over those pixels alone,
// so that a player can round every frame it shows without a painter and its threads.
class RoundedCorners
{
public:
    // Rounds `image` in place, as premultiplied ARGB, so that the cleared corners are transparent.
    void cut(QImage &image, qreal radius);

private:
    struct EdgePixel
    {
        int x = 0;
        int y = 0;
        // How much of the pixel lies inside the rounded rectangle, 0 to 255.
        int coverage = 0;
    };

    const QList<EdgePixel> &edgeOf(QSize size, qreal radius);

    QSize m_size;
    qreal m_radius = 0;
    QList<EdgePixel> m_edge;
};
