#pragma once

#include "MediaHandles.h"
#include "MediaInput.h"

#include <QImage>
#include <QSize>
#include <QString>

// Decodes the first video stream of an MP4 or QuickTime file, frame by frame, opened through
// MediaInput (so other containers and files that are not regular files are refused), and refuses
// pictures larger than 8K. Setting `cancelled` ends opening and decoding soon. One thread at a time.
class VideoDecoder
{
public:
    enum class OpenResult { Opened, Unreadable, NoVideoStream, NotPlayable };

    explicit VideoDecoder(const QString &path, const std::atomic<bool> *cancelled = nullptr);

    OpenResult open();
    QString errorString() const { return m_error; }

    // The stored size of the pictures, before the display matrix turns them.
    int width() const { return m_codec->width; }
    int height() const { return m_codec->height; }
    AVPixelFormat pixelFormat() const { return m_codec->pix_fmt; }
    // The stream as the file describes it: its colours among the rest.
    const AVCodecParameters &parameters() const { return *m_stream->codecpar; }
    AVRational sampleAspectRatio() const;
    // The stored size with the pixels' aspect applied, as players show it (before turning).
    QSize displayedSize() const;
    AVRational timeBase() const { return m_stream->time_base; }
    AVRational frameRate() const;
    // Degrees (0, 90, 180 or 270) by which players turn the pictures clockwise.
    int rotation() const { return m_rotation; }
    // The stream's start and length in its time base, for progress.
    int64_t startTime() const;
    int64_t duration() const;

    // The next decoded frame, owned by the decoder until the next call; null at the end or on
    // an error (see atError()).
    AVFrame *nextFrame();
    bool atError() const { return m_error.size() > 0; }

    // The frame as an upright RGB image, turned as the display matrix says.
    QImage toUprightImage(const AVFrame *frame);

private:
    bool fail(const QString &what, int errorCode);

    QString m_path;
    QString m_error;
    MediaInput m_input;
    AVFormatContext *m_format = nullptr;
    MediaHandles::CodecContext m_codec;
    AVStream *m_stream = nullptr;
    MediaHandles::Packet m_packet;
    MediaHandles::Frame m_frame;
    MediaHandles::Scale m_scale;
    int m_rotation = 0;
    bool m_draining = false;
};
