#pragma once

#include "skins/MediaHandles.h"

#include <QImage>
#include <QSize>

// Turns decoded video frames into upright pictures of the size they are shown at, cropped to fill
// it as players fill a view, in one pass of libswscale: the pixels' aspect and the stream's
// rotation count as the picture is displayed, and its colour matrix and range are honoured.
// libswscale reads and writes whole vector registers past the end of a row, so it only ever
// writes into pictures that FFmpeg allocated with its own alignment and padding.
// Keeps its scaler between frames of the same shape.
class VideoFrameScaler
{
public:
    // How a stream asks its pictures to be shown.
    struct Display {
        // Degrees (0, 90, 180 or 270) by which the picture is turned clockwise.
        int rotation = 0;
        AVRational pixelAspect{1, 1};
    };

    // An opaque RGBA picture of `size` (premultiplied, so that corners can be cut); null when the
    // frame cannot be converted or the picture cannot be allocated.
    QImage scaledToFill(const AVFrame *frame, QSize size, Display display);
    QImage scaledToFill(const AVFrame *frame, QSize size) { return scaledToFill(frame, size, Display()); }

private:
    MediaHandles::Scale m_context;
};
