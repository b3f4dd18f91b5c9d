/*
 * Decodes the frames of a video file's best video stream with FFmpeg and turns them into upright
 * BGRA images. open must return Opened before any other call: it picks the stream, discards all
 * others, caps the picture size, opens the decoder with a thread count suited to that size and
 * reads the display rotation. nextFrame then pulls frames one at a time, feeding packets on demand
 * and draining at the end, and toUprightImage converts each frame with its colour details and
 * turns it by the rotation. Failures leave their message in m_error.
 */
#include "VideoDecoder.h"

#include "ColourConversion.h"
#include "FfmpegLog.h"
#include "ImageFrames.h"

#include <QTransform>

extern "C" {
#include <libavutil/display.h>
}

#include <algorithm>
#include <cmath>

namespace {
// Without a display matrix, or when its angle is not a number, the picture is taken as upright.
int rotationOf(const AVStream *stream)
{
    const auto *matrix = reinterpret_cast<const int32_t *>(
        av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
    if (!matrix)
        return 0;
    // av_display_rotation_get gives counterclockwise degrees, hence the negation.
    const double clockwise = -av_display_rotation_get(matrix);
    if (std::isnan(clockwise))
        return 0;
    // Rounds to a quarter turn and folds negatives into 0..270: a clockwise angle of -90 gives
    // quarter -1, then (-1 + 4) % 4 = 3, so 270.
    const int quarter = int(std::lround(clockwise / 90.0)) % 4;
    return (quarter + 4) % 4 * 90;
}

// Two decoder threads keep ahead of the encoder for a full-HD picture, which takes most of the
// cores; more threads only hold more pictures. Each thread holds pictures of its own, so their
// number is also bounded by a pixel budget: an 8K clip decodes on one thread, within the memory
// of a 4K one.
constexpr qint64 kFullHdPixels = 1920LL * 1080;
constexpr qint64 kThreadPixelBudget = 4LL * 3840 * 2160;
// Beyond 8K the decoder alone would need more memory than an import may take.
constexpr qint64 kMaxPicturePixels = 8192LL * 4320;

int threadsFor(int width, int height)
{
    // Pixels are clamped to at least 1 so that a zero size cannot divide by zero.
    const qint64 pixels = std::max<qint64>(qint64(width) * height, 1);
    // Examples: full HD gives min(2, 4) = 2 threads; 3840x2160 gives min(8, 4) = 4; 7680x4320
    // gives min(32, 1) = 1; 640x480 gives 0 from integer division, raised to 1.
    return int(std::max<qint64>(1, std::min(2 * pixels / kFullHdPixels, kThreadPixelBudget / pixels)));
}
} // namespace

VideoDecoder::VideoDecoder(const QString &path, const std::atomic<bool> *cancelled)
    : m_path(path)
    , m_input(path, cancelled)
{
}

VideoDecoder::OpenResult VideoDecoder::open()
{
    if (!m_input.open()) {
        m_error = m_input.errorString();
        return OpenResult::Unreadable;
    }
    m_format = m_input.format();
    const AVCodec *codec = nullptr;
    int result = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    // A file without any video stream gets its own result, distinct from a stream that cannot be
    // decoded.
    if (result == AVERROR_STREAM_NOT_FOUND) {
        fail(QStringLiteral("No video stream"), result);
        return OpenResult::NoVideoStream;
    }
    if (result < 0 || !codec) {
        fail(QStringLiteral("No decoder for the video stream"), result < 0 ? result : AVERROR_DECODER_NOT_FOUND);
        return OpenResult::NotPlayable;
    }
    m_stream = m_format->streams[result];
    // Discarding every other stream keeps the demuxer from passing their data on; nextFrame still
    // checks each packet's stream index.
    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
        if (int(i) != m_stream->index)
            m_format->streams[i]->discard = AVDISCARD_ALL;
    }
    const AVCodecParameters *parameters = m_stream->codecpar;
    // Checked before the decoder is allocated, with a 64-bit product so large sizes cannot
    // overflow int.
    if (qint64(parameters->width) * parameters->height > kMaxPicturePixels) {
        fail(QStringLiteral("Pictures of %1x%2 are larger than 8K").arg(parameters->width).arg(parameters->height),
             AVERROR_PATCHWELCOME);
        return OpenResult::NotPlayable;
    }
    m_codec.reset(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(m_codec.get(), parameters);
    m_codec->thread_count = threadsFor(parameters->width, parameters->height);
    // max_pixels makes the decoder itself refuse pictures beyond the same limit, even when frames
    // come out larger than the stream parameters said.
    m_codec->max_pixels = kMaxPicturePixels;
    result = avcodec_open2(m_codec.get(), codec, nullptr);
    // An opened decoder that reports no picture size also fails; AVERROR_INVALIDDATA stands in for
    // the code when avcodec_open2 itself succeeded.
    if (result < 0 || m_codec->width <= 0 || m_codec->height <= 0) {
        fail(QStringLiteral("Could not open the video decoder"), result < 0 ? result : AVERROR_INVALIDDATA);
        return OpenResult::NotPlayable;
    }
    m_rotation = rotationOf(m_stream);
    m_packet = MediaHandles::makePacket();
    m_frame = MediaHandles::makeFrame();
    return OpenResult::Opened;
}

AVRational VideoDecoder::sampleAspectRatio() const
{
    // The container's pixel aspect first, as players take it.
    const AVRational ratio = av_guess_sample_aspect_ratio(m_format, m_stream, nullptr);
    // An unknown or invalid ratio falls back to square pixels.
    return ratio.num > 0 && ratio.den > 0 ? ratio : AVRational{1, 1};
}

QSize VideoDecoder::displayedSize() const
{
    // Example: a 720x576 picture with 16:15 pixels is shown as 768x576.
    return QSize(int(std::lround(width() * av_q2d(sampleAspectRatio()))), height());
}

AVRational VideoDecoder::frameRate() const
{
    const AVRational rate = av_guess_frame_rate(m_format, m_stream, nullptr);
    // An unknown rate is taken as 30 frames per second.
    return rate.num > 0 && rate.den > 0 ? rate : AVRational{30, 1};
}

int64_t VideoDecoder::startTime() const
{
    return m_stream->start_time == AV_NOPTS_VALUE ? 0 : m_stream->start_time;
}

int64_t VideoDecoder::duration() const
{
    // The stream's own duration, in its time base, comes first; the container's is in AV_TIME_BASE
    // units and is rescaled; 0 when neither is known.
    if (m_stream->duration > 0)
        return m_stream->duration;
    if (m_format->duration > 0)
        return av_rescale_q(m_format->duration, AVRational{1, AV_TIME_BASE}, m_stream->time_base);
    return 0;
}

AVFrame *VideoDecoder::nextFrame()
{
    for (;;) {
        // The frame from the previous call is released here, so a returned frame stays valid only
        // until the next call.
        av_frame_unref(m_frame.get());
        int result = avcodec_receive_frame(m_codec.get(), m_frame.get());
        if (result >= 0)
            return m_frame.get();
        if (result == AVERROR_EOF)
            return nullptr;
        if (result == AVERROR_INVALIDDATA)
            continue; // a damaged picture is skipped, as players do
        // Any other error ends decoding; EAGAIN means the decoder needs another packet.
        if (result != AVERROR(EAGAIN)) {
            fail(QStringLiteral("Could not decode %1").arg(m_path), result);
            return nullptr;
        }
        // After draining has begun, EAGAIN means nothing more will come.
        if (m_draining)
            return nullptr;
        // Cancellation is checked only before reading a packet, so frames the decoder already
        // holds are still handed out first.
        if (m_input.isCancelled()) {
            fail(QStringLiteral("Cancelled"), AVERROR_EXIT);
            return nullptr;
        }
        result = av_read_frame(m_format, m_packet.get());
        if (result < 0) {
            // The end, or a file cut short: it ends where its data ends, as players show it.
            m_draining = true;
            // A null packet puts the decoder into draining mode; the loop then receives what it
            // still holds until AVERROR_EOF.
            avcodec_send_packet(m_codec.get(), nullptr);
            continue;
        }
        // A packet of another stream leaves result at av_read_frame's non-negative value and is
        // only released.
        if (m_packet->stream_index == m_stream->index)
            result = avcodec_send_packet(m_codec.get(), m_packet.get());
        av_packet_unref(m_packet.get());
        // A damaged packet is skipped like a damaged picture.
        if (result < 0 && result != AVERROR_INVALIDDATA) {
            fail(QStringLiteral("Could not decode %1").arg(m_path), result);
            return nullptr;
        }
    }
}

QImage VideoDecoder::toUprightImage(const AVFrame *frame)
{
    // sws_getCachedContext reuses the context when the parameters match, else frees it and makes a
    // new one, so ownership passes through release; only the pixel format changes, not the size.
    m_scale.reset(sws_getCachedContext(m_scale.release(), frame->width, frame->height,
                                       AVPixelFormat(frame->format), frame->width, frame->height,
                                       AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr, nullptr));
    const MediaHandles::Frame bgra = ImageFrames::allocate(frame->width, frame->height, AV_PIX_FMT_BGRA);
    if (!m_scale || !bgra)
        return {};
    // The picture's own matrix and range; what it leaves unsaid is taken as players take it.
    const AVColorSpace space = ColourConversion::matrix(frame->colorspace, frame->width, frame->height);
    const auto format = AVPixelFormat(frame->format);
    // Full range when the frame says so or its pixel format is one of the JPEG-range YUV formats.
    const bool fullRange = frame->color_range == AVCOL_RANGE_JPEG || format == AV_PIX_FMT_YUVJ420P
        || format == AV_PIX_FMT_YUVJ422P || format == AV_PIX_FMT_YUVJ444P;
    // Brightness 0 and contrast and saturation of 1 << 16, which is 1.0 in 16.16 fixed point,
    // leave the picture as it is; the output range is full.
    sws_setColorspaceDetails(m_scale.get(), sws_getCoefficients(int(space)), fullRange ? 1 : 0,
                             sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
    sws_scale(m_scale.get(), frame->data, frame->linesize, 0, frame->height, bgra->data, bgra->linesize);
    const QImage image = ImageFrames::toImage(bgra.get());
    if (m_rotation == 0 || image.isNull())
        return image;
    // Qt's y axis points down, so a positive angle turns the image clockwise, matching the
    // clockwise angle from rotationOf.
    return image.transformed(QTransform().rotate(m_rotation));
}

bool VideoDecoder::fail(const QString &what, int errorCode)
{
    // Each failure replaces the message of an earlier one.
    m_error = FfmpegLog::failure(what, errorCode);
    return false;
}
