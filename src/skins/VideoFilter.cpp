/*
 * Builds a libavfilter graph for a decoder's frames and runs them through it: a buffer source
 * described from the decoder, then the caller's chain and the colour conversion that
 * ColourConversion::chain gives for the stream, then a buffer sink. open() must succeed before any
 * other call, because push, close, pull and the getters use the library, source and sink that it
 * sets. Frames go in through push(), the end goes in through close(), and pull() is called until
 * it returns false. Every failure stores its message through fail(), which returns false so that
 * callers can return its result directly.
 */
#include "VideoFilter.h"

#include "ColourConversion.h"
#include "FfmpegLog.h"
#include "VideoDecoder.h"

bool VideoFilter::open(const VideoDecoder &decoder, const QString &chain)
{
    m_library = FilterLibrary::load();
    if (!m_library) {
        m_error = FilterLibrary::loadError();
        return false;
    }
    m_graph.reset(m_library->graphAlloc());
    if (!m_graph)
        return fail(QStringLiteral("Could not create a filter graph"), AVERROR(ENOMEM));
    // On the pass's own thread: the encoder's threads take the cores, and a slice thread per core
    // (the graph's default) would only be woken for each frame.
    m_graph->nb_threads = 1;
    const AVRational timeBase = decoder.timeBase();
    const AVRational aspect = decoder.sampleAspectRatio();
    // The source has to be told what the frames really are. For example, a 1920x1080 stream with
    // time base 1/30000 and square pixels gives
    // "video_size=1920x1080:pix_fmt=…:time_base=1/30000:pixel_aspect=1/1", where the pixel format
    // goes in as its enum's integer value.
    const QByteArray arguments = QStringLiteral("video_size=%1x%2:pix_fmt=%3:time_base=%4/%5:pixel_aspect=%6/%7")
                                     .arg(decoder.width()).arg(decoder.height()).arg(int(decoder.pixelFormat()))
                                     .arg(timeBase.num).arg(timeBase.den).arg(aspect.num).arg(aspect.den)
                                     .toLatin1();
    int result = m_library->graphCreateFilter(&m_source, m_library->filterByName("buffer"), "in",
                                              arguments.constData(), nullptr, m_graph.get());
    if (result < 0)
        return fail(QStringLiteral("Could not create the filter input"), result);
    result = m_library->graphCreateFilter(&m_sink, m_library->filterByName("buffersink"), "out", nullptr, nullptr,
                                          m_graph.get());
    if (result < 0)
        return fail(QStringLiteral("Could not create the filter output"), result);

    MediaHandles::FilterInOut outputs(m_library->inOutAlloc());
    MediaHandles::FilterInOut inputs(m_library->inOutAlloc());
    if (!outputs || !inputs)
        return fail(QStringLiteral("Could not create the filter chain"), AVERROR(ENOMEM));
    outputs->name = av_strdup("in");
    outputs->filter_ctx = m_source;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = m_sink;
    // The lists are handed over as raw pointers because parsing may change them; both are freed
    // straight after, whether parsing worked or not.
    AVFilterInOut *outputList = outputs.release();
    AVFilterInOut *inputList = inputs.release();
    // The caller's chain and the conversion are joined with a comma, so the conversion runs on the
    // chain's output.
    const QByteArray description = (chain + QLatin1Char(',') + ColourConversion::chain(decoder.parameters())).toLatin1();
    result = m_library->graphParse(m_graph.get(), description.constData(), &inputList, &outputList, nullptr);
    m_library->inOutFree(&inputList);
    m_library->inOutFree(&outputList);
    if (result < 0)
        return fail(QStringLiteral("Could not build the filter chain \"%1\"").arg(chain), result);
    // Configuring links the filters and settles their formats; only after it do the sink's time
    // base, frame rate and size hold.
    result = m_library->graphConfig(m_graph.get(), nullptr);
    if (result < 0)
        return fail(QStringLiteral("Could not configure the filter chain"), result);
    return true;
}

bool VideoFilter::push(AVFrame *frame)
{
    // KEEP_REF makes the source take its own reference, so the frame stays the caller's and can
    // still be used after the call.
    const int result = m_library->sourceAddFrame(m_source, frame, AV_BUFFERSRC_FLAG_KEEP_REF);
    return result >= 0 || fail(QStringLiteral("Could not filter a frame"), result);
}

bool VideoFilter::close(int64_t endPts)
{
    const int result = m_library->sourceClose(m_source, endPts, 0);
    return result >= 0 || fail(QStringLiteral("Could not end the filter input"), result);
}

bool VideoFilter::pull(AVFrame *frame)
{
    const int result = m_library->sinkGetFrame(m_sink, frame);
    if (result >= 0)
        return true;
    // EAGAIN (more input is needed) and end of stream are normal endings and set no error, so a
    // caller tells them apart from a failure by errorString().
    if (result != AVERROR(EAGAIN) && result != AVERROR_EOF)
        fail(QStringLiteral("Could not filter a frame"), result);
    return false;
}

AVRational VideoFilter::timeBase() const
{
    return m_library->sinkTimeBase(m_sink);
}

AVRational VideoFilter::frameRate() const
{
    return m_library->sinkFrameRate(m_sink);
}

int VideoFilter::width() const
{
    return m_library->sinkWidth(m_sink);
}

int VideoFilter::height() const
{
    return m_library->sinkHeight(m_sink);
}

bool VideoFilter::fail(const QString &what, int errorCode)
{
    m_error = FfmpegLog::failure(what, errorCode);
    return false;
}
