#pragma once

#include <QRgb>

// Each channel of a premultiplied pixel times `factor` / 255, two channels at a time, rounded as
// the raster engine rounds.
inline QRgb scaledPixel(QRgb pixel, int factor)
{
    const auto by = quint32(factor);
    quint32 redBlue = (pixel & 0xff00ff) * by;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    quint32 alphaGreen = ((pixel >> 8) & 0xff00ff) * by;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return alphaGreen | redBlue;
}
