#pragma once

#include "MediaHandles.h"

#include <QImage>

// Moves pictures between QImage and FFmpeg frames. FFmpeg's scaler reads and writes whole
// vector registers, past the end of a row and of the last row, so it only ever works on frames
// that FFmpeg allocated with its own alignment and padding; QImage rows are copied in and out.
namespace ImageFrames {

// A frame of its own buffers, aligned and padded as FFmpeg's code needs; null when out of memory.
MediaHandles::Frame allocate(int width, int height, AVPixelFormat format);
// A BGRA frame holding the image's pixels (converted to QImage::Format_RGB32 first).
MediaHandles::Frame fromImage(const QImage &image);
// A QImage::Format_RGB32 copy of a BGRA frame.
QImage toImage(const AVFrame *bgra);

} // namespace ImageFrames
