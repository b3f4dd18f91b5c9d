/*
 * Copies pixels between QImage and frames that FFmpeg allocates itself. Only width * 4 bytes per
 * row are copied, because FFmpeg's linesize can include padding past the visible row.
 */
#include "ImageFrames.h"

#include <cstring>

namespace ImageFrames {

MediaHandles::Frame allocate(int width, int height, AVPixelFormat format)
{
    MediaHandles::Frame frame = MediaHandles::makeFrame();
    if (!frame)
        return {};
    frame->format = format;
    frame->width = width;
    frame->height = height;
    // Alignment 0: the largest the CPU's vector code uses, with the padding FFmpeg expects.
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return {};
    return frame;
}

MediaHandles::Frame fromImage(const QImage &image)
{
    // Converted to RGB32 so every pixel is four bytes with alpha 0xFF.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    MediaHandles::Frame frame = allocate(rgb.width(), rgb.height(), AV_PIX_FMT_BGRA);
    if (!frame)
        return {};
    const size_t rowBytes = size_t(rgb.width()) * 4;
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(frame->data[0] + qsizetype(y) * frame->linesize[0], rgb.constScanLine(y), rowBytes);
    return frame;
}

QImage toImage(const AVFrame *bgra)
{
    // Expects a frame of four bytes per pixel; a null image (out of memory) gives an empty result.
    QImage image(bgra->width, bgra->height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const size_t rowBytes = size_t(bgra->width) * 4;
    for (int y = 0; y < bgra->height; ++y)
        std::memcpy(image.scanLine(y), bgra->data[0] + qsizetype(y) * bgra->linesize[0], rowBytes);
    return image;
}

} // namespace ImageFrames
