/*
 * Encodes video into an MP4. open() checks the size, creates the container, configures and opens
 * the encoder, adds one stream, opens the file and writes the header. addImage converts a QImage
 * into a reused yuv420p frame through a cached swscale context, and addFrame counts frames and
 * passes them to encode(), which sends each frame and writes every packet that is ready. finish()
 * drains the encoder with a null frame and writes the trailer. m_headerWritten gates every call
 * after open(), and any failure clears it, so later adds and finish() return false.
 */
#include "Mp4Encoder.h"

#include "FfmpegLog.h"
#include "ImageFrames.h"

#include <QThread>

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavutil/display.h>
#include <libavutil/opt.h>
}

namespace {
// One setting for every MP4 the program writes, so imports and generated skins look alike.
constexpr const char *kPreset = "fast";
// CRF value for libx264, passed as a string option; a lower value gives higher quality and larger
// files.
constexpr const char *kQuality = "23";
// x264 on its own runs one and a half threads per core, each with its own pictures: at full HD,
// twelve threads hold about 140 MB more than six for the same CPU time.
constexpr int kMaxEncoderThreads = 6;
} // namespace

Mp4Encoder::Mp4Encoder(const QString &path, const char *encoder)
    : m_path(path)
    , m_encoderName(encoder)
{
    FfmpegLog::quieten();
}

Mp4Encoder::~Mp4Encoder() = default;

void Mp4Encoder::setRotation(int clockwiseDegrees)
{
    m_rotation = clockwiseDegrees;
}

void Mp4Encoder::setTune(const char *tune)
{
    m_tune = tune;
}

void Mp4Encoder::setPixelAspect(AVRational aspect)
{
    m_pixelAspect = aspect;
}

bool Mp4Encoder::open(int width, int height, int framesPerSecond)
{
    // Timestamps count frames: at 30 fps the time base is 1/30, so frame n has pts n.
    return open(width, height, AVRational{1, framesPerSecond}, AVRational{framesPerSecond, 1});
}

bool Mp4Encoder::open(int width, int height, AVRational timeBase, AVRational frameRate)
{
    // yuv420p halves the chroma in both directions, so odd sides are refused; for example 201x200
    // fails here before anything is allocated.
    if (width <= 0 || height <= 0 || width % 2 || height % 2) {
        m_error = QStringLiteral("Video sides must be positive and even, not %1x%2").arg(width).arg(height);
        return false;
    }
    const QByteArray path = m_path.toUtf8();
    AVFormatContext *format = nullptr;
    // The muxer is chosen by the name "mp4", not by the file's extension.
    int result = avformat_alloc_output_context2(&format, nullptr, "mp4", path.constData());
    if (result < 0)
        return fail(QStringLiteral("Could not create the MP4 container"), result);
    // Owned from here on, so any later failure releases it through the handle.
    m_format.reset(format);

    const AVCodec *codec = avcodec_find_encoder_by_name(m_encoderName);
    if (!codec)
        return fail(QStringLiteral("No %1 encoder is available").arg(QLatin1String(m_encoderName)),
                    AVERROR_ENCODER_NOT_FOUND);
    m_codec.reset(avcodec_alloc_context3(codec));
    m_codec->width = width;
    m_codec->height = height;
    m_codec->pix_fmt = AV_PIX_FMT_YUV420P;
    m_codec->time_base = timeBase;
    m_codec->framerate = frameRate;
    m_codec->sample_aspect_ratio = m_pixelAspect;
    // Said in the file, so that players do not guess BT.601 for a small picture.
    m_codec->color_primaries = AVCOL_PRI_BT709;
    m_codec->color_trc = AVCOL_TRC_BT709;
    m_codec->colorspace = AVCOL_SPC_BT709;
    m_codec->color_range = AVCOL_RANGE_MPEG;
    // MP4 wants the codec headers in extradata rather than in the stream, and this flag asks the
    // encoder to put them there.
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
        m_codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (std::strcmp(m_encoderName, "libx264") == 0) {
        av_opt_set(m_codec->priv_data, "preset", kPreset, 0);
        av_opt_set(m_codec->priv_data, "crf", kQuality, 0);
        // The thread count stays between 1 and 6: an ideal count of 16 gives 6, and a count below
        // 1 gives 1.
        m_codec->thread_count = std::min(kMaxEncoderThreads, std::max(1, QThread::idealThreadCount()));
        if (m_tune)
            av_opt_set(m_codec->priv_data, "tune", m_tune, 0);
    } else if (std::strcmp(m_encoderName, "libx265") == 0) {
        // x265's threaded B-frame decisions can hand the muxer a first packet whose timestamps it
        // refuses; frames in input order always write, and its banner stays off the console.
        av_opt_set(m_codec->priv_data, "x265-params", "bframes=0:log-level=error", 0);
    }
    // Opening the encoder fixes its settings. The stream parameters are copied from it afterwards
    // so that they carry its extradata.
    result = avcodec_open2(m_codec.get(), codec, nullptr);
    if (result < 0)
        return fail(QStringLiteral("Could not open the H.264 encoder"), result);

    m_stream = avformat_new_stream(m_format.get(), nullptr);
    if (!m_stream)
        return fail(QStringLiteral("Could not add the video stream"), AVERROR(ENOMEM));
    // The muxer may change the stream's time base when it writes the header, so encode() rescales
    // packets rather than assume they match the codec's.
    m_stream->time_base = timeBase;
    m_stream->avg_frame_rate = frameRate;
    m_stream->sample_aspect_ratio = m_pixelAspect;
    result = avcodec_parameters_from_context(m_stream->codecpar, m_codec.get());
    if (result < 0)
        return fail(QStringLiteral("Could not describe the video stream"), result);
    // A multiple of 360, including 0, adds no side data, and a failed allocation leaves the stream
    // unrotated.
    if (m_rotation % 360) {
        auto *matrix = reinterpret_cast<int32_t *>(
            av_stream_new_side_data(m_stream, AV_PKT_DATA_DISPLAYMATRIX, sizeof(int32_t) * 9));
        if (matrix)
            av_display_rotation_set(matrix, m_rotation);
    }

    // The output context was made without a file. The AVIO handle is opened here and closed in
    // finish().
    result = avio_open(&m_format->pb, path.constData(), AVIO_FLAG_WRITE);
    if (result < 0)
        return fail(QStringLiteral("Could not create %1").arg(m_path), result);
    AVDictionary *options = nullptr;
    // +faststart makes the muxer move the index to the front when the trailer is written, which
    // rewrites the file during finish().
    av_dict_set(&options, "movflags", "+faststart", 0);
    result = avformat_write_header(m_format.get(), &options);
    av_dict_free(&options);
    if (result < 0)
        return fail(QStringLiteral("Could not write the MP4 header"), result);
    // From here on addImage, addFrame and finish() may run. The packet is made once and reused for
    // every receive.
    m_headerWritten = true;
    m_packet = MediaHandles::makePacket();
    return true;
}

bool Mp4Encoder::addImage(const QImage &image)
{
    if (!m_headerWritten)
        return false;
    // The yuv frame is allocated once, at the video's size, and reused for every image.
    if (!m_yuv) {
        m_yuv = ImageFrames::allocate(m_codec->width, m_codec->height, AV_PIX_FMT_YUV420P);
        if (!m_yuv)
            return fail(QStringLiteral("Could not allocate a frame"), AVERROR(ENOMEM));
    }
    // Transparent pixels come out black, as the frames are drawn over black in QImage::Format_RGB32.
    const MediaHandles::Frame bgra = ImageFrames::fromImage(image);
    if (!bgra)
        return fail(QStringLiteral("Could not allocate a frame"), AVERROR(ENOMEM));
    // sws_getCachedContext returns the given context when the parameters match, and otherwise
    // frees it and builds a new one. release() hands ownership over and reset() takes it back, so
    // an image of a new size rebuilds the context.
    m_scale.reset(sws_getCachedContext(m_scale.release(), bgra->width, bgra->height, AV_PIX_FMT_BGRA,
                                       m_codec->width, m_codec->height, AV_PIX_FMT_YUV420P,
                                       SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!m_scale)
        return fail(QStringLiteral("Could not convert a %1x%2 image").arg(bgra->width).arg(bgra->height),
                    AVERROR(EINVAL));
    const int *bt709 = sws_getCoefficients(SWS_CS_ITU709);
    // Source RGB is full range (1) and the output is limited range (0), matching color_range, with
    // BT.709 coefficients on both sides. Brightness is 0, and contrast and saturation are 1 << 16,
    // which is 1.0 in 16.16 fixed point.
    sws_setColorspaceDetails(m_scale.get(), bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    // The encoder may still hold a reference to the previous frame's buffers; making the frame
    // writable copies them in that case rather than overwrite data still being encoded.
    const int result = av_frame_make_writable(m_yuv.get());
    if (result < 0)
        return fail(QStringLiteral("Could not allocate a frame"), result);
    sws_scale(m_scale.get(), bgra->data, bgra->linesize, 0, bgra->height, m_yuv->data, m_yuv->linesize);
    // pts is the count before this frame, because addFrame increments afterwards: the first image
    // gets 0, the second 1.
    m_yuv->pts = m_frameCount;
    return addFrame(m_yuv.get());
}

bool Mp4Encoder::addFrame(AVFrame *frame)
{
    if (!m_headerWritten)
        return false;
    // Frames passed in directly count too.
    ++m_frameCount;
    return encode(frame);
}

bool Mp4Encoder::finish()
{
    if (!m_headerWritten)
        return false;
    // A null frame puts the encoder into draining, and encode() then writes every delayed packet
    // until AVERROR_EOF.
    if (!encode(nullptr))
        return false;
    // Cleared before the trailer, so a second finish() or a later add returns false without
    // encoding.
    m_headerWritten = false;
    const int result = av_write_trailer(m_format.get());
    if (result < 0)
        return fail(QStringLiteral("Could not finish %1").arg(m_path), result);
    avio_closep(&m_format->pb);
    return true;
}

bool Mp4Encoder::encode(AVFrame *frame)
{
    int result = avcodec_send_frame(m_codec.get(), frame);
    if (result < 0)
        return fail(QStringLiteral("Could not encode a frame"), result);
    // Each packet is rescaled from the codec's time base to the stream's. For example, pts 30 at
    // 1/30 becomes 15360 if the muxer chose 1/15360.
    while ((result = avcodec_receive_packet(m_codec.get(), m_packet.get())) >= 0) {
        av_packet_rescale_ts(m_packet.get(), m_codec->time_base, m_stream->time_base);
        m_packet->stream_index = m_stream->index;
        // The interleaving writer takes over the packet's data and leaves the packet blank, so the
        // same packet can receive the next one.
        result = av_interleaved_write_frame(m_format.get(), m_packet.get());
        if (result < 0)
            return fail(QStringLiteral("Could not write to %1").arg(m_path), result);
    }
    // EAGAIN means the encoder wants more input and EOF means draining is done; both end this call
    // successfully.
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
        return true;
    return fail(QStringLiteral("Could not encode a frame"), result);
}

// Clearing the header flag also stops the encoder from accepting any further frames.
bool Mp4Encoder::fail(const QString &what, int errorCode)
{
    m_error = FfmpegLog::failure(what, errorCode);
    m_errorCode = errorCode;
    m_headerWritten = false;
    return false;
}
