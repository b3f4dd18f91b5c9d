#pragma once

// Small media files made at test time with the program's own encoders, or with giflib where a
// file must hold what our writer never writes (disposal modes, damaged frames).

#include "GifWriter.h"
#include "ImageFrames.h"
#include "Mp4Encoder.h"
#include "TestFiles.h"

#include <QColor>
#include <QDebug>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QVector>

#include <gif_lib.h>

#include <functional>
#include <vector>

namespace MediaFixtures {

// A frame whose left half is `left` and right half `right`, with a white top row band.
inline QImage splitFrame(int width, int height, QColor left, QColor right)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(right);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, left);
    painter.fillRect(0, 0, width, height / 4, Qt::white);
    return image;
}

// What a test video holds; by default split frames whose right half changes colour.
struct Clip {
    int width;
    int height;
    int frames;
    int rotation = 0; // stored as a display matrix, as phones do
    int framesPerSecond = 30;
    AVRational pixelAspect{1, 1};
    const char *encoder = "libx264";
    std::function<QImage(int index)> picture;
};

inline bool writeClip(const QString &path, const Clip &clip)
{
    Mp4Encoder encoder(path, clip.encoder);
    encoder.setRotation(clip.rotation);
    encoder.setPixelAspect(clip.pixelAspect);
    // A fixture that cannot be made says why, so that a rare failure can be told from a fault.
    const auto failed = [&encoder] {
        qWarning("Could not make the test clip: %s", qPrintable(encoder.errorString()));
        return false;
    };
    if (!encoder.open(clip.width, clip.height, clip.framesPerSecond))
        return failed();
    for (int i = 0; i < clip.frames; ++i) {
        const QImage image = clip.picture
            ? clip.picture(i)
            : splitFrame(clip.width, clip.height, Qt::red, QColor::fromHsv(i * 30 % 360, 255, 255));
        if (!encoder.addImage(image))
            return failed();
    }
    return encoder.finish() || failed();
}

// An MP4 of `frames` frames at 30 fps (H.264 unless another encoder is named); `rotation`
// stores a display matrix.
inline bool writeMp4(const QString &path, int width, int height, int frames, int rotation = 0,
                     const char *encoderName = "libx264")
{
    return writeClip(path, {width, height, frames, rotation, 30, {1, 1}, encoderName, {}});
}

// An MP4 muxer for the file named, or none.
inline MediaHandles::OutputFormat mp4Output(const QByteArray &name)
{
    AVFormatContext *context = nullptr;
    if (avformat_alloc_output_context2(&context, nullptr, "mp4", name.constData()) < 0)
        return {};
    return MediaHandles::OutputFormat(context);
}

// An MP4 holding only a short silent AAC track: a "video" without a video stream.
inline bool writeAudioOnlyMp4(const QString &path)
{
    const QByteArray name = path.toUtf8();
    MediaHandles::OutputFormat format = mp4Output(name);
    if (!format)
        return false;
    AVFormatContext *context = format.get();
    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    MediaHandles::CodecContext encoder(avcodec_alloc_context3(codec));
    encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder->sample_rate = 44100;
    av_channel_layout_default(&encoder->ch_layout, 1);
    encoder->time_base = AVRational{1, 44100};
    encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVStream *stream = avformat_new_stream(context, nullptr);
    if (avcodec_open2(encoder.get(), codec, nullptr) < 0 || !stream
        || avcodec_parameters_from_context(stream->codecpar, encoder.get()) < 0
        || avio_open(&context->pb, name.constData(), AVIO_FLAG_WRITE) < 0
        || avformat_write_header(context, nullptr) < 0)
        return false;
    MediaHandles::Frame frame = MediaHandles::makeFrame();
    frame->nb_samples = encoder->frame_size;
    frame->format = encoder->sample_fmt;
    frame->sample_rate = encoder->sample_rate;
    av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout);
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return false;
    MediaHandles::Packet packet = MediaHandles::makePacket();
    for (int i = 0; i <= 10; ++i) {
        AVFrame *input = nullptr;
        if (i < 10) {
            av_frame_make_writable(frame.get());
            std::fill_n(reinterpret_cast<float *>(frame->data[0]), frame->nb_samples, 0.0f);
            frame->pts = int64_t(i) * frame->nb_samples;
            input = frame.get();
        }
        avcodec_send_frame(encoder.get(), input);
        while (avcodec_receive_packet(encoder.get(), packet.get()) >= 0) {
            av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame(context, packet.get());
        }
    }
    return av_write_trailer(context) >= 0;
}

// How a clip's pictures are stored and tagged; unspecified tags stay out of the file.
struct ColourTags {
    AVColorSpace space;
    AVColorPrimaries primaries;
    AVColorTransferCharacteristic transfer;
    AVColorRange range;
    AVPixelFormat format = AV_PIX_FMT_YUV420P;
};

// An H.264 clip of `frames` pictures of one colour, converted to YUV with the tags' matrix and
// range (BT.601 where the matrix is unspecified), as a camera would write it.
inline bool writeColourClip(const QString &path, QSize size, QColor colour, const ColourTags &tags, int frames = 3)
{
    const QByteArray name = path.toUtf8();
    MediaHandles::OutputFormat format = mp4Output(name);
    if (!format)
        return false;
    AVFormatContext *context = format.get();
    const AVCodec *codec = avcodec_find_encoder_by_name("libx264");
    MediaHandles::CodecContext encoder(avcodec_alloc_context3(codec));
    encoder->width = size.width();
    encoder->height = size.height();
    encoder->pix_fmt = tags.format;
    encoder->time_base = AVRational{1, 30};
    encoder->framerate = AVRational{30, 1};
    encoder->colorspace = tags.space;
    encoder->color_primaries = tags.primaries;
    encoder->color_trc = tags.transfer;
    encoder->color_range = tags.range;
    encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVStream *stream = avformat_new_stream(context, nullptr);
    if (!stream || avcodec_open2(encoder.get(), codec, nullptr) < 0
        || avcodec_parameters_from_context(stream->codecpar, encoder.get()) < 0
        || avio_open(&context->pb, name.constData(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(context, nullptr) < 0)
        return false;
    stream->time_base = encoder->time_base;

    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    const MediaHandles::Frame bgra = ImageFrames::fromImage(image);
    MediaHandles::Frame frame = ImageFrames::allocate(size.width(), size.height(), tags.format);
    MediaHandles::Scale scale(sws_getContext(size.width(), size.height(), AV_PIX_FMT_BGRA, size.width(), size.height(),
                                             tags.format, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!bgra || !frame || !scale)
        return false;
    const int space = tags.space == AVCOL_SPC_UNSPECIFIED ? SWS_CS_ITU601 : int(tags.space);
    sws_setColorspaceDetails(scale.get(), sws_getCoefficients(SWS_CS_DEFAULT), 1, sws_getCoefficients(space),
                             tags.range == AVCOL_RANGE_JPEG ? 1 : 0, 0, 1 << 16, 1 << 16);
    sws_scale(scale.get(), bgra->data, bgra->linesize, 0, size.height(), frame->data, frame->linesize);
    frame->colorspace = tags.space;
    frame->color_primaries = tags.primaries;
    frame->color_trc = tags.transfer;
    frame->color_range = tags.range;
    MediaHandles::Packet packet = MediaHandles::makePacket();
    for (int i = 0; i <= frames; ++i) {
        if (i < frames)
            frame->pts = i;
        if (avcodec_send_frame(encoder.get(), i < frames ? frame.get() : nullptr) < 0)
            return false;
        while (avcodec_receive_packet(encoder.get(), packet.get()) >= 0) {
            av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(context, packet.get()) < 0)
                return false;
        }
    }
    return av_write_trailer(context) >= 0;
}

// Appends a "free" box so that the MP4 file is exactly `size` bytes long and still plays.
inline bool padMp4(const QString &path, qint64 size)
{
    QFile file(path);
    const qint64 padding = size - file.size();
    if (padding < 8 || !file.open(QIODevice::Append))
        return false;
    const quint32 boxSize = quint32(padding);
    const char header[8] = {char(boxSize >> 24), char(boxSize >> 16), char(boxSize >> 8), char(boxSize),
                            'f', 'r', 'e', 'e'};
    return file.write(header, 8) == 8 && file.write(QByteArray(padding - 8, '\0')) == padding - 8;
}

// A GIF of `frames` solid frames in different colours, each with its delay (none: no control block).
inline bool writeGif(const QString &path, int width, int height, const QVector<int> &delays)
{
    GifWriter writer(path);
    if (!writer.open(width, height, GifWriter::InfiniteLoop))
        return false;
    for (int i = 0; i < delays.size(); ++i) {
        QImage frame = splitFrame(width, height, QColor::fromHsv(i * 60 % 360, 255, 255), Qt::blue);
        if (!writer.addFrame(frame, delays[i]))
            return false;
    }
    return writer.finish();
}

struct RawGifFrame {
    int left, top, width, height;
    std::vector<GifPixelType> pixels; // width * height indices
    int disposal = DISPOSAL_UNSPECIFIED;
    int delay = -1;                   // -1: no graphic control block
    int transparent = NO_TRANSPARENT_COLOR;
};

// A GIF written with giflib directly; palette: 0 black, 1 red, 2 green, 3 blue.
inline bool writeRawGif(const QString &path, int width, int height, const std::vector<RawGifFrame> &frames,
                        bool loop = true)
{
    int error = 0;
    GifFileType *gif = EGifOpenFileName(path.toUtf8().constData(), false, &error);
    if (!gif)
        return false;
    const GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    ColorMapObject *map = GifMakeMapObject(4, colours);
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) != GIF_ERROR;
    if (ok && loop) {
        const unsigned char count[] = {1, 0, 0};
        ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_ERROR
            && EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") != GIF_ERROR
            && EGifPutExtensionBlock(gif, 3, count) != GIF_ERROR && EGifPutExtensionTrailer(gif) != GIF_ERROR;
    }
    for (const RawGifFrame &frame : frames) {
        if (!ok)
            break;
        if (frame.delay >= 0) {
            GraphicsControlBlock control{};
            control.DisposalMode = frame.disposal;
            control.DelayTime = frame.delay;
            control.TransparentColor = frame.transparent;
            GifByteType extension[4];
            const size_t length = EGifGCBToExtension(&control, extension);
            ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) != GIF_ERROR;
        }
        std::vector<GifPixelType> pixels = frame.pixels;
        ok = ok && EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, false, nullptr) != GIF_ERROR
            && EGifPutLine(gif, pixels.data(), int(pixels.size())) != GIF_ERROR;
    }
    GifFreeMapObject(map);
    return EGifCloseFile(gif, &error) != GIF_ERROR && ok;
}

// A Lottie document of one red solid layer of width x height, 30 frames long.
inline QByteArray lottie(int width, int height)
{
    return QStringLiteral(R"({"v":"5.7.4","fr":30,"ip":0,"op":30,"w":%1,"h":%2,"layers":[)"
                          R"({"ty":1,"ind":1,"sc":"#ff0000","sw":%1,"sh":%2,"ip":0,"op":30,"st":0,"ks":{)"
                          R"("o":{"a":0,"k":100},"r":{"a":0,"k":0},"p":{"a":0,"k":[%3,%4,0]},)"
                          R"("a":{"a":0,"k":[%3,%4,0]},"s":{"a":0,"k":[100,100,100]}}}]})")
        .arg(width).arg(height).arg(width / 2).arg(height / 2).toUtf8();
}

// A width x height animation of one shape layer: a blue rectangle covering it. Each shape's
// "ty" comes first, as animation tools write it and as rlottie's parser needs it.
inline QByteArray lottieShape(int width, int height)
{
    return QStringLiteral(R"({"v":"5.7.4","fr":30,"ip":0,"op":30,"w":%1,"h":%2,"layers":[)"
                          R"({"ty":4,"ind":1,"ip":0,"op":30,"st":0,"ks":{)"
                          R"("o":{"a":0,"k":100},"r":{"a":0,"k":0},"p":{"a":0,"k":[0,0,0]},)"
                          R"("a":{"a":0,"k":[0,0,0]},"s":{"a":0,"k":[100,100,100]}},"shapes":[)"
                          R"({"ty":"rc","d":1,"s":{"a":0,"k":[%1,%2]},"p":{"a":0,"k":[%3,%4]},"r":{"a":0,"k":0}},)"
                          R"({"ty":"fl","c":{"a":0,"k":[0,0,1,1]},"o":{"a":0,"k":100},"r":1}]}]})")
        .arg(width).arg(height).arg(width / 2).arg(height / 2).toUtf8();
}

// The same animation with an image layer whose picture is the asset of `folder` and `name`
// ("u" and "p"); `embedded` sets "e".
inline QByteArray lottieWithImage(const QString &folder, const QString &name, bool embedded = false)
{
    QByteArray document = lottie(100, 100);
    const QByteArray asset = QStringLiteral(R"("assets":[{"id":"image_0","w":10,"h":10,"u":"%1","p":"%2","e":%3}],)")
                                 .arg(folder, name).arg(embedded ? 1 : 0).toUtf8();
    const QByteArray layer = R"({"ty":2,"ind":2,"refId":"image_0","ip":0,"op":30,"st":0,"ks":{)"
                             R"("o":{"a":0,"k":100},"r":{"a":0,"k":0},"p":{"a":0,"k":[5,5,0]},)"
                             R"("a":{"a":0,"k":[5,5,0]},"s":{"a":0,"k":[100,100,100]}}},)";
    document.replace("\"layers\":[", asset + "\"layers\":[" + layer);
    return document;
}

} // namespace MediaFixtures
