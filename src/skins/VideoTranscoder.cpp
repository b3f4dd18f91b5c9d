/*
 * Re-encodes a video into a centred square by passing every decoded frame through a filter chain
 * and on into an MP4 encoder. cropToSquare builds the chain text from the decoder's rotation, size
 * and pixel aspect through squareCrop, and transcode runs one Transcode pass between two heap
 * trims. Transcode::run opens the decoder, filter and encoder in that order, because the filter
 * needs the open stream and the encoder needs the filter's output size, time base and rate. It
 * then repairs timestamps, reports progress and drains the filter after every push and after
 * closing it. Each failure becomes a Failure kind plus a Cause a user can act on.
 */
#include "VideoTranscoder.h"

#include "Mp4Encoder.h"
#include "VideoDecoder.h"
#include "VideoFilter.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kSquareFramesPerSecond = 30;
// Progress is handed on in steps of this size, so a long video does not flood the main thread.
constexpr double kProgressStep = 0.01;

// Returns the filter steps that undo a rotation of 90, 180 or 270 degrees, each ending in a comma
// so the crop step can follow directly. Any other rotation gives empty text, and the picture is
// used as stored.
QString uprightChain(int rotation)
{
    switch (rotation) {
    case 90:
        return QStringLiteral("transpose=clock,");
    case 180:
        return QStringLiteral("hflip,vflip,");
    case 270:
        return QStringLiteral("transpose=cclock,");
    default:
        return {};
    }
}

bool sideways(const VideoDecoder &decoder)
{
    return decoder.rotation() == 90 || decoder.rotation() == 270;
}

// A quarter turn swaps the sides, so a 1920x1080 stream with rotation 90 comes out as 1080x1920.
QSize uprightSize(const VideoDecoder &decoder)
{
    return sideways(decoder) ? QSize(decoder.height(), decoder.width()) : QSize(decoder.width(), decoder.height());
}

// Turning the picture on its side turns its pixels too.
double uprightPixelAspect(const VideoDecoder &decoder)
{
    const AVRational ratio = decoder.sampleAspectRatio();
    const double aspect = av_q2d(ratio);
    // For example, pixels 4/3 as wide as high become 0.75 once the picture is turned sideways.
    return sideways(decoder) ? 1.0 / aspect : aspect;
}

// Clears the lowest bit to round down to an even number, never going below 2: 1081 gives 1080,
// while 1 and 0 give 2. This keeps the square's side even, as SquareCrop::side promises.
int even(int side)
{
    return std::max(2, side & ~1);
}

VideoTranscoder::Outcome failed(const QString &error, VideoTranscoder::Cause cause)
{
    return {VideoTranscoder::Failure::Failed, error, cause};
}

// Maps the encoder's AVERROR code to a user cause: a full disk or quota gives NoSpace, and a
// permission problem, read-only file system or missing path gives OutputUnwritable. Every other
// code gives Unconvertible.
VideoTranscoder::Cause writingCause(int errorCode)
{
    switch (errorCode) {
    case AVERROR(ENOSPC):
    case AVERROR(EDQUOT):
        return VideoTranscoder::Cause::NoSpace;
    case AVERROR(EACCES):
    case AVERROR(EPERM):
    case AVERROR(EROFS):
    case AVERROR(ENOENT):
    case AVERROR(ENOTDIR):
        return VideoTranscoder::Cause::OutputUnwritable;
    default:
        return VideoTranscoder::Cause::Unconvertible;
    }
}

// A null flag means the caller cannot cancel. Relaxed order is enough because only the flag's own
// value is read.
bool isCancelled(const std::atomic<bool> *cancelled)
{
    return cancelled && cancelled->load(std::memory_order_relaxed);
}

// How long a decoded frame shows, in the stream's time base, so the last one keeps its time.
int64_t frameDuration(const AVFrame *frame, const VideoDecoder &decoder)
{
    // The packet's own duration wins when it is known. Otherwise one frame period at the decoder's
    // rate is rescaled into the time base: at 25 fps and a 1/12800 time base that is 512 ticks.
    // The result is never below 1.
    if (frame->pkt_duration > 0)
        return frame->pkt_duration;
    const AVRational rate = decoder.frameRate();
    return std::max<int64_t>(1, av_rescale_q(1, AVRational{rate.den, rate.num}, decoder.timeBase()));
}

using ChainFor = std::function<QString(const VideoDecoder &)>;

// Holds one pass's filter, encoder and reusable output frame, so failure() can ask whichever stage
// failed for its message. transcode builds a fresh object for each pass, since m_frames and
// m_lastOutputPts are never reset.
class Transcode
{
public:
    Transcode(const VideoTranscoder::Progress &progress, const std::atomic<bool> *cancelled)
        : m_progress(progress)
        , m_cancelled(cancelled)
    {
    }

    VideoTranscoder::Outcome run(const QString &input, const QString &output, const ChainFor &chainFor)
    {
        VideoDecoder decoder(input, m_cancelled);
        // Only a missing video stream is told apart. Every other open result counts as an unusable
        // input, and neither case carries a Cause.
        switch (decoder.open()) {
        case VideoDecoder::OpenResult::Opened:
            break;
        case VideoDecoder::OpenResult::NoVideoStream:
            return {VideoTranscoder::Failure::NoVideoStream, decoder.errorString()};
        default:
            return {VideoTranscoder::Failure::InputUnusable, decoder.errorString()};
        }
        if (!m_filter.open(decoder, chainFor(decoder)))
            return failed(m_filter.errorString(), VideoTranscoder::Cause::Unconvertible);
        // The decoder's own rate is used instead whenever the filter reports a rate that is not a
        // positive fraction.
        AVRational rate = m_filter.frameRate();
        if (rate.num <= 0 || rate.den <= 0)
            rate = decoder.frameRate();
        m_encoder = std::make_unique<Mp4Encoder>(output);
        if (!m_encoder->open(m_filter.width(), m_filter.height(), m_filter.timeBase(), rate))
            return encoderFailure();
        m_filtered = MediaHandles::makeFrame();

        // Progress is the frame's timestamp past the start, divided by the duration and clamped to
        // 0..1: with start 0, duration 10000 and pts 2500 it is 0.25. A duration that is not
        // positive reports nothing.
        const int64_t start = decoder.startTime();
        const int64_t duration = decoder.duration();
        int64_t lastPts = AV_NOPTS_VALUE;
        int64_t end = 0;
        double reported = 0;
        while (AVFrame *frame = decoder.nextFrame()) {
            if (isCancelled(m_cancelled))
                return {VideoTranscoder::Failure::Cancelled, QStringLiteral("Cancelled")};
            // Timestamps are repaired before filtering. A missing one becomes 0, or the last one
            // plus 1. One that is not above the previous is raised to the last plus 1, so 100,
            // 100, 90 become 100, 101, 102.
            frame->pts = frame->best_effort_timestamp;
            if (frame->pts == AV_NOPTS_VALUE || (lastPts != AV_NOPTS_VALUE && frame->pts <= lastPts))
                frame->pts = lastPts == AV_NOPTS_VALUE ? 0 : lastPts + 1;
            lastPts = frame->pts;
            // end is where the latest frame stops showing, so closing the filter at that time
            // keeps the last frame's duration.
            end = frame->pts + frameDuration(frame, decoder);
            if (duration > 0) {
                const double done = std::clamp(double(frame->pts - start) / double(duration), 0.0, 1.0);
                // Only a rise of at least one step is passed on, so a pass makes at most about a
                // hundred progress calls.
                if (done - reported >= kProgressStep) {
                    reported = done;
                    m_progress(done);
                }
            }
            // Each pushed frame is drained at once, so filtered frames do not pile up inside the
            // filter.
            if (!m_filter.push(frame) || !encodeFiltered())
                return failure();
        }
        // A null frame ends the loop both at the end of the stream and on a read error; atError
        // tells the two apart.
        if (decoder.atError())
            return failed(decoder.errorString(), VideoTranscoder::Cause::InputDamaged);
        // Closing the filter at end flushes whatever it still holds, and those frames are encoded
        // and counted before the zero-frame check.
        if (!m_filter.close(end) || !encodeFiltered())
            return failure();
        // Input that yielded no frame at all ends here as InputDamaged, and the encoder is never
        // finished.
        if (m_frames == 0)
            return failed(QStringLiteral("The video holds no frame that can be decoded"),
                          VideoTranscoder::Cause::InputDamaged);
        if (!m_encoder->finish())
            return encoderFailure();
        return {};
    }

private:
    bool encodeFiltered()
    {
        // Clearing the picture type leaves the choice of frame kinds to the encoder instead of
        // copying the decoder's. Output timestamps are then forced strictly upward. The method
        // returns false as soon as the encoder fails; after draining, it returns true only if the
        // filter has no error.
        while (m_filter.pull(m_filtered.get())) {
            m_filtered->pict_type = AV_PICTURE_TYPE_NONE;
            if (m_lastOutputPts != AV_NOPTS_VALUE && m_filtered->pts <= m_lastOutputPts)
                m_filtered->pts = m_lastOutputPts + 1;
            m_lastOutputPts = m_filtered->pts;
            const bool added = m_encoder->addFrame(m_filtered.get());
            // The frame is unreferenced whether or not adding it worked, so the one frame can be
            // reused for every pull.
            av_frame_unref(m_filtered.get());
            if (!added)
                return false;
            ++m_frames;
        }
        return m_filter.errorString().isEmpty();
    }

    VideoTranscoder::Outcome failure() const
    {
        // The encoder's message decides whose failure this is. With no encoder message, the filter
        // failed and the video counts as Unconvertible; otherwise the cause comes from the
        // encoder's error code.
        return m_encoder->errorString().isEmpty()
            ? failed(m_filter.errorString(), VideoTranscoder::Cause::Unconvertible)
            : encoderFailure();
    }

    VideoTranscoder::Outcome encoderFailure() const
    {
        return failed(m_encoder->errorString(), writingCause(m_encoder->errorCode()));
    }

    // Kept as a reference: the caller's Progress has to outlive the pass, which holds here because
    // transcode runs it within its own call.
    const VideoTranscoder::Progress &m_progress;
    const std::atomic<bool> *m_cancelled;
    VideoFilter m_filter;
    std::unique_ptr<Mp4Encoder> m_encoder;
    MediaHandles::Frame m_filtered;
    int64_t m_lastOutputPts = AV_NOPTS_VALUE;
    int m_frames = 0;
};

// One pass, start to end, on top of no more memory than the program uses: what it freed before
// is handed back first, and what the pass freed into its threads' heaps afterwards, so that the
// next pass or import does not stack on top of this one's high-water mark.
VideoTranscoder::Outcome transcode(const QString &input, const QString &output, const ChainFor &chainFor,
                                   const VideoTranscoder::Progress &progress, const std::atomic<bool> *cancelled)
{
    malloc_trim(0);
    const VideoTranscoder::Outcome outcome = Transcode(progress, cancelled).run(input, output, chainFor);
    malloc_trim(0);
    return outcome;
}
} // namespace

QString VideoTranscoder::explanation(Cause cause)
{
    switch (cause) {
    case Cause::InputDamaged:
        return QStringLiteral("Part of this video cannot be read: the file may be damaged.");
    case Cause::NoSpace:
        return QStringLiteral("There is not enough free disk space to save this video.");
    case Cause::OutputUnwritable:
        return QStringLiteral("The skin's folder cannot be written to.");
    case Cause::Unconvertible:
        return QStringLiteral("This video's pictures cannot be turned into a skin.");
    case Cause::None:
        break;
    }
    return {};
}

// shown is the square's side in displayed units, the smaller of displayed width and height. For
// 1920x1080 with square pixels, the crop is 1080x1080 at (420, 0) with side 1080. For 1440x1080 at
// aspect 4/3, shown is min(1920, 1080) = 1080, so cropWidth = lround(1080 / (4/3)) = 810 and
// cropHeight is 1080. The side is 1080, so the 810x1080 region is later scaled to a square.
VideoTranscoder::SquareCrop VideoTranscoder::squareCrop(QSize upright, double pixelAspect)
{
    const int width = upright.width();
    const int height = upright.height();
    // The square's side in rows of the displayed picture, and its width in stored columns.
    const double shown = std::min(width * pixelAspect, double(height));
    int cropWidth = std::min(width, int(std::lround(shown / pixelAspect)));
    int cropHeight = std::min(height, int(std::lround(shown)));
    // The 1e-9 absorbs a rounding error just below a whole number, so a product meant to be 1080
    // does not floor to 1079 and then become 1078. The side is capped at MaxSquareSide.
    const int side = std::min(MaxSquareSide, even(int(std::floor(shown + 1e-9))));
    if (cropWidth == cropHeight) {
        // Square pixels: cut to even sides, so that no scaling is needed unless the square is too large.
        cropWidth = cropHeight = even(cropWidth);
    }
    // The offsets are integer halves, so an odd leftover puts the extra pixel at the right or
    // bottom: a 1921-wide picture with a 1080 crop starts at x 420.
    return {QRect((width - cropWidth) / 2, (height - cropHeight) / 2, cropWidth, cropHeight), side};
}

VideoTranscoder::Outcome VideoTranscoder::cropToSquare(const QString &input, const QString &output,
                                                       const Progress &progress, const std::atomic<bool> *cancelled)
{
    // The chain is built only after the decoder is open, because it needs the stream's rotation,
    // size and pixel aspect. For a 1920x1080 stream with rotation 90 it reads
    // transpose=clock,crop=1080:1080:0:420,setsar=1,fps=30.
    return transcode(input, output, [](const VideoDecoder &decoder) {
        const SquareCrop crop = squareCrop(uprightSize(decoder), uprightPixelAspect(decoder));
        QString chain = uprightChain(decoder.rotation())
            + QStringLiteral("crop=%1:%2:%3:%4")
                  .arg(crop.source.width()).arg(crop.source.height()).arg(crop.source.x()).arg(crop.source.y());
        // Scaling is added only when the crop is not already side by side, as with non-square
        // pixels or a square larger than 1080. setsar=1 then marks the output's pixels as square.
        if (crop.source.size() != QSize(crop.side, crop.side))
            chain += QStringLiteral(",scale=%1:%1").arg(crop.side);
        return chain + QStringLiteral(",setsar=1,fps=%1").arg(kSquareFramesPerSecond);
    }, progress, cancelled);
}
