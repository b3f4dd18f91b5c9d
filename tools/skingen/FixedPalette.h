#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QVector>

// One colour table for every frame of a GIF: the colours that the sample frames use most, so that
// the GIF writer keeps them exactly instead of quantising each frame on its own (which shifts
// white fur to grey from one frame to the next).
class FixedPalette
{
public:
    explicit FixedPalette(const QList<QImage> &samples);

    // The image with every pixel replaced by the nearest colour of the table.
    QImage map(const QImage &image);

private:
    QRgb nearest(QRgb colour);

    QVector<QRgb> m_colours;
    QHash<QRgb, QRgb> m_cache;
};
