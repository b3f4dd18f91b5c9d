#include "VideoFrameScaler.h"

#include <QVideoFrameFormat>

extern "C" {
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <array>

namespace {
struct SourceFormat {
    AVPixelFormat format = AV_PIX_FMT_NONE;
    // YV12 and IMC formats store V before U.
    bool swapChroma = false;
};

SourceFormat sourceFormat(QVideoFrameFormat::PixelFormat format)
{
    switch (format) {
    case QVideoFrameFormat::Format_YUV420P: return {AV_PIX_FMT_YUV420P};
    case QVideoFrameFormat::Format_YV12: return {AV_PIX_FMT_YUV420P, true};
    case QVideoFrameFormat::Format_YUV422P: return {AV_PIX_FMT_YUV422P};
    case QVideoFrameFormat::Format_NV12: return {AV_PIX_FMT_NV12};
    case QVideoFrameFormat::Format_NV21: return {AV_PIX_FMT_NV21};
    case QVideoFrameFormat::Format_UYVY: return {AV_PIX_FMT_UYVY422};
    case QVideoFrameFormat::Format_YUYV: return {AV_PIX_FMT_YUYV422};
    case QVideoFrameFormat::Format_P010: return {AV_PIX_FMT_P010LE};
    case QVideoFrameFormat::Format_Y8: return {AV_PIX_FMT_GRAY8};
    case QVideoFrameFormat::Format_ARGB8888:
    case QVideoFrameFormat::Format_ARGB8888_Premultiplied: return {AV_PIX_FMT_ARGB};
    case QVideoFrameFormat::Format_XRGB8888: return {AV_PIX_FMT_0RGB};
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRA8888_Premultiplied: return {AV_PIX_FMT_BGRA};
    case QVideoFrameFormat::Format_BGRX8888: return {AV_PIX_FMT_BGR0};
    case QVideoFrameFormat::Format_RGBA8888: return {AV_PIX_FMT_RGBA};
    case QVideoFrameFormat::Format_RGBX8888: return {AV_PIX_FMT_RGB0};
    default: return {};
    }
}

// The centred part of a width x height frame with the aspect of `size`, on even coordinates so
// that subsampled chroma planes crop along with luma.
QRect fillCrop(int width, int height, QSize size)
{
    const double aspect = double(size.width()) / size.height();
    int cropWidth = width;
    int cropHeight = height;
    if (double(width) / height > aspect)
        cropWidth = std::max(2, int(height * aspect) & ~1);
    else
        cropHeight = std::max(2, int(width / aspect) & ~1);
    return QRect(((width - cropWidth) / 2) & ~1, ((height - cropHeight) / 2) & ~1, cropWidth, cropHeight);
}

int stepOfPlane(const AVPixFmtDescriptor *descriptor, int plane)
{
    for (int component = 0; component < descriptor->nb_components; ++component) {
        if (descriptor->comp[component].plane == plane)
            return descriptor->comp[component].step;
    }
    return 1;
}

bool isChromaPlane(const AVPixFmtDescriptor *descriptor, int plane)
{
    return !(descriptor->flags & AV_PIX_FMT_FLAG_RGB) && (plane == 1 || plane == 2);
}

void setColourSpace(SwsContext *context, const QVideoFrameFormat &format)
{
    const int matrix = format.colorSpace() == QVideoFrameFormat::ColorSpace_BT709 ? SWS_CS_ITU709
                                                                                   : SWS_CS_ITU601;
    const int fullRange = format.colorRange() == QVideoFrameFormat::ColorRange_Full ? 1 : 0;
    const int *coefficients = sws_getCoefficients(matrix);
    sws_setColorspaceDetails(context, coefficients, fullRange, sws_getCoefficients(SWS_CS_DEFAULT), 1, 0,
                             1 << 16, 1 << 16);
}
} // namespace

VideoFrameScaler::~VideoFrameScaler()
{
    sws_freeContext(m_context);
}

QImage VideoFrameScaler::scaledToFill(const QVideoFrame &frame, QSize size)
{
    if (!frame.isValid() || size.isEmpty())
        return {};
    QVideoFrame mapped = frame;
    if (!mapped.map(QVideoFrame::ReadOnly))
        return {};
    QImage image = convert(mapped, size);
    mapped.unmap();
    return image;
}

QImage VideoFrameScaler::convert(QVideoFrame &frame, QSize size)
{
    const SourceFormat source = sourceFormat(frame.pixelFormat());
    const AVPixFmtDescriptor *descriptor = av_pix_fmt_desc_get(source.format);
    if (!descriptor)
        return {};
    const QRect crop = fillCrop(frame.width(), frame.height(), size);
    m_context = sws_getCachedContext(m_context, crop.width(), crop.height(), source.format, size.width(),
                                     size.height(), AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_context)
        return {};
    setColourSpace(m_context, frame.surfaceFormat());

    std::array<const uint8_t *, 4> planes{};
    std::array<int, 4> strides{};
    for (int plane = 0; plane < std::min(frame.planeCount(), 4); ++plane) {
        const int shiftX = isChromaPlane(descriptor, plane) ? descriptor->log2_chroma_w : 0;
        const int shiftY = isChromaPlane(descriptor, plane) ? descriptor->log2_chroma_h : 0;
        strides[plane] = frame.bytesPerLine(plane);
        planes[plane] = frame.bits(plane) + qsizetype(crop.y() >> shiftY) * strides[plane]
            + qsizetype(crop.x() >> shiftX) * stepOfPlane(descriptor, plane);
    }
    if (source.swapChroma) {
        std::swap(planes[1], planes[2]);
        std::swap(strides[1], strides[2]);
    }

    QImage image(size, QImage::Format_RGBX8888);
    uint8_t *destination[4] = {image.bits(), nullptr, nullptr, nullptr};
    const int destinationStrides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    sws_scale(m_context, planes.data(), strides.data(), 0, crop.height(), destination, destinationStrides);
    return image;
}
