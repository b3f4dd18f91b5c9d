#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

#include <functional>

// Whether a focus ring's top line shows above `frame`, a control's rectangle in `picture`: in one
// of the `band` rows just above it, at least 80 % of the span that leaves `inset` at either end is
// of the ring's colour.
inline bool focusRingLineAbove(const QImage &picture, const QRectF &frame, int band, int inset,
                               const std::function<bool(const QColor &)> &isRingColour)
{
    for (int y = qRound(frame.top()) - band; y < qRound(frame.top()); ++y) {
        int count = 0;
        for (int x = qRound(frame.left()) + inset; x < qRound(frame.right()) - inset; ++x)
            count += isRingColour(picture.pixelColor(x, y));
        if (count >= (frame.width() - 2 * inset) * 0.8)
            return true;
    }
    return false;
}

// The ring's blue, whatever it is drawn over.
inline bool isRingBlue(const QColor &pixel)
{
    return pixel.blue() > 200 && pixel.red() < 80 && pixel.green() < 170;
}
