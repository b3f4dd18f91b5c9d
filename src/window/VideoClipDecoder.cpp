/*
 * Decodes a whole clip into pictures of the size VideoClipPlan picks, keeping every stride-th
 * frame until the byte budget is reached, cutting the corners of each and noting its start from
 * the stream's timestamps. The first kept picture goes to the optional callback as soon as it is
 * made. After the last frame, times that do not rise are replaced by evenly spaced ones, and the
 * loop length comes from the end of the last decoded frame.
 */
#include "VideoClipDecoder.h"

#include "RoundedCorners.h"
#include "VideoClipPlan.h"
#include "VideoFrameScaler.h"
#include "skins/VideoDecoder.h"

#include <cmath>

namespace {
// Presentation times that do not rise (a damaged or oddly muxed file) give way to the frame rate.
void evenOutTimes(DecodedVideoClip &clip, double frameMs, int stride)
{
    for (qsizetype i = 1; i < clip.startsMs.size(); ++i) {
        if (clip.startsMs.at(i) <= clip.startsMs.at(i - 1)) {
            for (qsizetype j = 0; j < clip.startsMs.size(); ++j)
                clip.startsMs[j] = std::llround(j * stride * frameMs);
            return;
        }
    }
}
} // namespace

VideoClipDecoder::Result VideoClipDecoder::decode(const QString &path, QSize size, qreal radius,
                                                  const std::atomic_bool &cancelled, qint64 budgetBytes,
                                                  const FirstPicture &firstPicture)
{
    if (size.isEmpty())
        return {nullptr, QStringLiteral("No size to show %1 at").arg(path)};
    VideoDecoder decoder(path, &cancelled);
    if (decoder.open() != VideoDecoder::OpenResult::Opened)
        return {nullptr, cancelled.load() ? QString() : decoder.errorString()};
    // A rotation of 90 or 270 swaps width and height, so the plan sees the upright size.
    const QSize source = decoder.rotation() % 180 ? decoder.displayedSize().transposed() : decoder.displayedSize();
    const double seconds = decoder.duration() * av_q2d(decoder.timeBase());
    const VideoClipPlan plan = VideoClipPlan::make(source, seconds, av_q2d(decoder.frameRate()), size, budgetBytes);
    // The radius is in view pixels: 16 for a 512-wide view becomes 8 on 256-wide pictures, which
    // the view stretches back to 16.
    const qreal shownRadius = radius * plan.size.width() / size.width();
    RoundedCorners corners;
    const double frameMs = 1000.0 / av_q2d(decoder.frameRate());
    const VideoFrameScaler::Display display{decoder.rotation(), decoder.sampleAspectRatio()};
    VideoFrameScaler scaler;
    auto clip = std::make_shared<DecodedVideoClip>();
    int64_t firstTime = AV_NOPTS_VALUE;
    qint64 endMs = 0;
    for (int index = 0; !cancelled.load(std::memory_order_relaxed); ++index) {
        const AVFrame *frame = decoder.nextFrame();
        if (!frame)
            break;
        const int64_t time = frame->best_effort_timestamp;
        if (firstTime == AV_NOPTS_VALUE)
            firstTime = time;
        // Start times count from the first frame's timestamp, in milliseconds; a frame without one
        // takes its index times the frame duration.
        const qint64 startMs = time == AV_NOPTS_VALUE || firstTime == AV_NOPTS_VALUE
            ? std::llround(index * frameMs)
            : av_rescale_q(time - firstTime, decoder.timeBase(), AVRational{1, 1000});
        // Counted for every decoded frame, skipped ones too, so the loop spans the whole clip.
        endMs = std::max(endMs, startMs + std::llround(frameMs));
        // The budget is checked before a picture is added, so the last kept picture may cross it
        // by one picture.
        if (index % plan.stride != 0 || clip->bytes >= budgetBytes)
            continue;
        QImage picture = scaler.scaledToFill(frame, plan.size, display);
        if (picture.isNull())
            return {nullptr, QStringLiteral("Could not convert the pictures of %1").arg(path)};
        corners.cut(picture, shownRadius);
        if (clip->frames.isEmpty() && firstPicture)
            firstPicture(picture);
        clip->bytes += picture.sizeInBytes();
        clip->frames.append(picture);
        clip->startsMs.append(startMs);
    }
    // A cancel hands back no clip and no error, even when pictures were made.
    if (cancelled.load())
        return {};
    if (clip->frames.isEmpty())
        return {nullptr, decoder.atError() ? decoder.errorString() : QStringLiteral("%1 holds no pictures").arg(path)};
    evenOutTimes(*clip, frameMs, plan.stride);
    // At least one past the last start, so the last frame lasts a millisecond or more.
    clip->loopMs = std::max(endMs, clip->startsMs.constLast() + 1);
    return {clip, QString()};
}
