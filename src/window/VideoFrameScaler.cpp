#include "VideoFrameScaler.h"

#include "skins/ColourConversion.h"
#include "skins/ImageFrames.h"

#include <QRect>
#include <QTransform>

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <array>

namespace {
// Beyond this a picture is no cat view but a failed setting; FFmpeg would refuse it anyway.
constexpr qint64 kMaxPicturePixels = 8192LL * 8192;
// Native-endian ARGB, QImage's own 32-bit format: the raster engine blends it onto the window
// in one fast pass, where other orders go through its general (and threaded) span code.
constexpr AVPixelFormat kPictureFormat = AV_PIX_FMT_RGB32;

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

// The "J" formats are full-range YUV under an old name the scaler warns about.
AVPixelFormat withoutFullRangeAlias(AVPixelFormat format, bool &fullRange)
{
    switch (format) {
    case AV_PIX_FMT_YUVJ420P: fullRange = true; return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P: fullRange = true; return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P: fullRange = true; return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P: fullRange = true; return AV_PIX_FMT_YUV440P;
    default: return format;
    }
}

int matrixOf(AVColorSpace space)
{
    switch (space) {
    case AVCOL_SPC_BT709: return SWS_CS_ITU709;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL: return SWS_CS_BT2020;
    case AVCOL_SPC_SMPTE240M: return SWS_CS_SMPTE240M;
    case AVCOL_SPC_FCC: return SWS_CS_FCC;
    default: return SWS_CS_ITU601;
    }
}

// The centred part of a stored width x height picture that, displayed with its pixel aspect,
// has the aspect of `target`; on even coordinates so that subsampled chroma crops along with luma.
QRect fillCrop(int width, int height, double pixelAspect, QSize target)
{
    const double aspect = double(target.width()) / target.height();
    int cropWidth = width;
    int cropHeight = height;
    if (width * pixelAspect / height > aspect)
        cropWidth = std::clamp(int(height * aspect / pixelAspect) & ~1, std::min(width, 2), width);
    else
        cropHeight = std::clamp(int(width * pixelAspect / aspect) & ~1, std::min(height, 2), height);
    return QRect(((width - cropWidth) / 2) & ~1, ((height - cropHeight) / 2) & ~1, cropWidth, cropHeight);
}

// Wraps a frame's RGBA plane without copying it; the picture frees the frame when it goes.
QImage imageOf(MediaHandles::Frame frame)
{
    AVFrame *owned = frame.release();
    return QImage(
        owned->data[0], owned->width, owned->height, owned->linesize[0], QImage::Format_ARGB32_Premultiplied,
        [](void *info) {
            auto *done = static_cast<AVFrame *>(info);
            av_frame_free(&done);
        },
        owned);
}
} // namespace

QImage VideoFrameScaler::scaledToFill(const AVFrame *frame, QSize size, Display display)
{
    if (!frame || frame->width <= 0 || frame->height <= 0 || size.isEmpty()
        || qint64(size.width()) * size.height() > kMaxPicturePixels)
        return {};
    bool fullRange = frame->color_range == AVCOL_RANGE_JPEG;
    const AVPixelFormat format = withoutFullRangeAlias(AVPixelFormat(frame->format), fullRange);
    const AVPixFmtDescriptor *descriptor = av_pix_fmt_desc_get(format);
    if (!descriptor || (descriptor->flags & (AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_BITSTREAM)))
        return {};
    const bool turned = display.rotation == 90 || display.rotation == 270;
    const QSize target = turned ? size.transposed() : size;
    const double pixelAspect = display.pixelAspect.num > 0 && display.pixelAspect.den > 0
        ? av_q2d(display.pixelAspect) : 1.0;
    const QRect crop = fillCrop(frame->width, frame->height, pixelAspect, target);
    m_context.reset(sws_getCachedContext(m_context.release(), crop.width(), crop.height(), format, target.width(),
                                         target.height(), kPictureFormat, SWS_BILINEAR, nullptr, nullptr,
                                         nullptr));
    MediaHandles::Frame picture = ImageFrames::allocate(target.width(), target.height(), kPictureFormat);
    if (!m_context || !picture)
        return {};
    // Untagged pictures are read as players read them: BT.709 from 720 rows up, else BT.601.
    const AVColorSpace space = ColourConversion::matrix(frame->colorspace, frame->width, frame->height);
    sws_setColorspaceDetails(m_context.get(), sws_getCoefficients(matrixOf(space)), fullRange ? 1 : 0,
                             sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);

    std::array<const uint8_t *, 4> planes{};
    std::array<int, 4> strides{};
    for (int plane = 0; plane < 4 && frame->data[plane]; ++plane) {
        const int shiftX = isChromaPlane(descriptor, plane) ? descriptor->log2_chroma_w : 0;
        const int shiftY = isChromaPlane(descriptor, plane) ? descriptor->log2_chroma_h : 0;
        strides[plane] = frame->linesize[plane];
        planes[plane] = frame->data[plane] + qsizetype(crop.y() >> shiftY) * strides[plane]
            + qsizetype(crop.x() >> shiftX) * stepOfPlane(descriptor, plane);
    }
    if (sws_scale(m_context.get(), planes.data(), strides.data(), 0, crop.height(), picture->data,
                  picture->linesize) != target.height())
        return {};
    const QImage upright = imageOf(std::move(picture));
    return display.rotation == 0 ? upright : upright.transformed(QTransform().rotate(display.rotation));
}
