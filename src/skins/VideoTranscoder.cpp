#include "VideoTranscoder.h"

#include "Mp4Encoder.h"
#include "VideoDecoder.h"
#include "VideoFilter.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kSquareFramesPerSecond = 30;
// Progress is handed on in steps of this size, so a long video does not flood the main thread.
constexpr double kProgressStep = 0.01;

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

QSize uprightSize(const VideoDecoder &decoder)
{
    const bool sideways = decoder.rotation() == 90 || decoder.rotation() == 270;
    return sideways ? QSize(decoder.height(), decoder.width()) : QSize(decoder.width(), decoder.height());
}

int even(int side)
{
    return std::max(2, side & ~1);
}

VideoTranscoder::Outcome failed(const QString &error)
{
    return {VideoTranscoder::Failure::Failed, error};
}

using ChainFor = std::function<QString(const VideoDecoder &)>;

VideoTranscoder::Outcome transcode(const QString &input, const QString &output, const ChainFor &chainFor,
                                   const VideoTranscoder::Progress &progress)
{
    VideoDecoder decoder(input);
    switch (decoder.open()) {
    case VideoDecoder::OpenResult::Opened:
        break;
    case VideoDecoder::OpenResult::NoVideoStream:
        return {VideoTranscoder::Failure::NoVideoStream, decoder.errorString()};
    default:
        return {VideoTranscoder::Failure::InputUnusable, decoder.errorString()};
    }
    VideoFilter filter;
    if (!filter.open(decoder, chainFor(decoder)))
        return failed(filter.errorString());
    AVRational rate = filter.frameRate();
    if (rate.num <= 0 || rate.den <= 0)
        rate = decoder.frameRate();
    Mp4Encoder encoder(output);
    if (!encoder.open(filter.width(), filter.height(), filter.timeBase(), rate))
        return failed(encoder.errorString());

    MediaHandles::Frame filtered = MediaHandles::makeFrame();
    int64_t lastOutputPts = AV_NOPTS_VALUE;
    int frames = 0;
    const auto encodeFiltered = [&]() -> bool {
        while (filter.pull(filtered.get())) {
            filtered->pict_type = AV_PICTURE_TYPE_NONE;
            if (lastOutputPts != AV_NOPTS_VALUE && filtered->pts <= lastOutputPts)
                filtered->pts = lastOutputPts + 1;
            lastOutputPts = filtered->pts;
            const bool added = encoder.addFrame(filtered.get());
            av_frame_unref(filtered.get());
            if (!added)
                return false;
            ++frames;
        }
        return filter.errorString().isEmpty();
    };

    const int64_t start = decoder.startTime();
    const int64_t duration = decoder.duration();
    int64_t lastInputPts = AV_NOPTS_VALUE;
    double reported = 0;
    while (AVFrame *frame = decoder.nextFrame()) {
        frame->pts = frame->best_effort_timestamp;
        if (frame->pts == AV_NOPTS_VALUE || (lastInputPts != AV_NOPTS_VALUE && frame->pts <= lastInputPts))
            frame->pts = lastInputPts == AV_NOPTS_VALUE ? 0 : lastInputPts + 1;
        lastInputPts = frame->pts;
        if (duration > 0) {
            const double done = std::clamp(double(frame->pts - start) / double(duration), 0.0, 1.0);
            if (done - reported >= kProgressStep) {
                reported = done;
                progress(done);
            }
        }
        if (!filter.push(frame) || !encodeFiltered())
            return failed(encoder.errorString().isEmpty() ? filter.errorString() : encoder.errorString());
    }
    if (decoder.atError())
        return failed(decoder.errorString());
    if (!filter.push(nullptr) || !encodeFiltered())
        return failed(encoder.errorString().isEmpty() ? filter.errorString() : encoder.errorString());
    if (frames == 0)
        return failed(QStringLiteral("The video holds no frame that can be decoded"));
    if (!encoder.finish())
        return failed(encoder.errorString());
    return {};
}
} // namespace

QSize VideoTranscoder::fittedSize(QSize upright)
{
    const QSize box = upright.width() >= upright.height() ? QSize(1920, 1080) : QSize(1080, 1920);
    if (upright.width() <= box.width() && upright.height() <= box.height())
        return QSize(even(upright.width()), even(upright.height()));
    const double factor = std::min(double(box.width()) / upright.width(), double(box.height()) / upright.height());
    return QSize(even(int(std::floor(upright.width() * factor))), even(int(std::floor(upright.height() * factor))));
}

int VideoTranscoder::squareSide(QSize upright)
{
    return even(std::min(upright.width(), upright.height()));
}

VideoTranscoder::Outcome VideoTranscoder::fitWithinFullHD(const QString &input, const QString &output,
                                                          const Progress &progress)
{
    return transcode(input, output, [](const VideoDecoder &decoder) {
        const QSize size = fittedSize(uprightSize(decoder));
        return uprightChain(decoder.rotation())
            + QStringLiteral("scale=%1:%2,setsar=1").arg(size.width()).arg(size.height());
    }, progress);
}

VideoTranscoder::Outcome VideoTranscoder::cropToSquare(const QString &input, const QString &output,
                                                       const Progress &progress)
{
    return transcode(input, output, [](const VideoDecoder &decoder) {
        const QSize upright = uprightSize(decoder);
        const int side = squareSide(upright);
        return uprightChain(decoder.rotation())
            + QStringLiteral("crop=%1:%1:%2:%3,setsar=1,fps=%4")
                  .arg(side).arg((upright.width() - side) / 2).arg((upright.height() - side) / 2)
                  .arg(kSquareFramesPerSecond);
    }, progress);
}
