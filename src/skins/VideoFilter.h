#pragma once

#include "MediaHandles.h"

#include <QString>

class VideoDecoder;

// A libavfilter chain from a decoder's frames, e.g. "transpose=clock,crop=...", followed by the
// colour conversion into a skin video's BT.709 yuv420p frames.
class VideoFilter
{
public:
    // False with errorString() when the chain cannot be built for this decoder's frames.
    bool open(const VideoDecoder &decoder, const QString &chain);

    // Hands a frame in.
    bool push(AVFrame *frame);
    // Ends the stream at `endPts` (the last frame's end, in the decoder's time base), so that a
    // frame rate change keeps the last frame for its whole duration.
    bool close(int64_t endPts);
    // The next filtered frame into `frame`; false when none is ready yet or the stream ended.
    bool pull(AVFrame *frame);

    AVRational timeBase() const;
    AVRational frameRate() const;
    int width() const;
    int height() const;
    QString errorString() const { return m_error; }

private:
    bool fail(const QString &what, int errorCode);

    QString m_error;
    const FilterLibrary *m_library = nullptr;
    MediaHandles::FilterGraph m_graph;
    AVFilterContext *m_source = nullptr;
    AVFilterContext *m_sink = nullptr;
};
