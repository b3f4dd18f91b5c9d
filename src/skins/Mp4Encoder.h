#pragma once

#include "MediaHandles.h"

#include "platform/SmallPages.h"

#include <QImage>
#include <QString>

// Writes H.264 video (libx264, yuv420p, tagged BT.709 in limited range) into an MP4 file whose moov atom comes first
// (+faststart), without audio. Feed it QImages at a fixed frame rate, or decoded frames with
// their own timestamps. One thread at a time.
//
//     Mp4Encoder encoder(path);
//     if (!encoder.open(200, 200, 30)) ... encoder.errorString()
//     for (const QImage &frame : frames) encoder.addImage(frame);
//     encoder.finish();
class Mp4Encoder
{
public:
    // `encoder` names another libavcodec encoder for the MP4, e.g. "libx265" (used by tests to
    // make videos in other codecs); its own defaults apply apart from yuv420p.
    explicit Mp4Encoder(const QString &path, const char *encoder = "libx264");
    ~Mp4Encoder();
    Mp4Encoder(const Mp4Encoder &) = delete;
    Mp4Encoder &operator=(const Mp4Encoder &) = delete;

    // Stores a display matrix that tells players to turn the picture by this many degrees
    // clockwise (as phones do); call before open().
    void setRotation(int clockwiseDegrees);
    // An x264 tuning such as "fastdecode" (cheaper to play back); call before open().
    void setTune(const char *tune);
    // Stores pixels this much wider than high (as some cameras do); call before open().
    void setPixelAspect(AVRational aspect);

    // Frames at a constant rate: timestamps count frames. Sides must be positive and even.
    bool open(int width, int height, int framesPerSecond);
    // Frames with timestamps in `timeBase`, nominally at `frameRate`.
    bool open(int width, int height, AVRational timeBase, AVRational frameRate);

    // Scales the image to the video's size when it differs; its timestamp is the frame count.
    bool addImage(const QImage &image);
    // A yuv420p frame of the video's size whose pts is in the time base given to open().
    bool addFrame(AVFrame *frame);
    // Drains the encoder and writes the index; the file is complete only after this.
    bool finish();

    QString errorString() const { return m_error; }
    // FFmpeg's code of the last failure (an AVERROR), 0 when none.
    int errorCode() const { return m_errorCode; }

private:
    bool fail(const QString &what, int errorCode);
    bool encode(AVFrame *frame);

    // The encoder's pictures take only the pages written.
    SmallPages m_smallPages;
    QString m_path;
    const char *m_encoderName;
    QString m_error;
    int m_errorCode = 0;
    int m_rotation = 0;
    const char *m_tune = nullptr;
    AVRational m_pixelAspect{1, 1};
    int64_t m_frameCount = 0;
    bool m_headerWritten = false;
    MediaHandles::OutputFormat m_format;
    MediaHandles::CodecContext m_codec;
    AVStream *m_stream = nullptr;
    MediaHandles::Packet m_packet;
    MediaHandles::Frame m_yuv;
    MediaHandles::Scale m_scale;
};
