/*
 * Validates a video, then makes the skin's square MP4 from it. processVideo checks the input on
 * the thread pool, then picks a path on the main thread by file size: cropToSquare either copies a
 * clip that is already skin-ready or runs one transcoder pass, and compressAndCrop always runs
 * that pass. runPass maps the pass's outcome onto the processor's error codes. Everything a worker
 * reports goes through runInBackground's Post, which drops blocks once the jobs are cancelled. The
 * progress of both paths feeds a SmoothProgressTracker scaled into 0.1 to 0.95. The file also
 * produces and saves thumbnails from the first frame.
 */
#include "VideoProcessor.h"

#include "ColourConversion.h"
#include "MediaFile.h"
#include "SmoothProgressTracker.h"
#include "ThumbnailFile.h"
#include "VideoDecoder.h"
#include "VideoTranscoder.h"

#include "platform/Console.h"
#include "platform/MainThreadPost.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {
using Stage = SmoothProgressTracker::Stage;

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

// The user is told what is wrong in words to act on; the libraries' own go to the console.
DomainError libraryError(const VideoTranscoder::Outcome &outcome)
{
    return {QStringLiteral("FFmpeg"), 0, VideoTranscoder::explanation(outcome.cause)};
}

// A picture too small to cut a square of even sides from: said plainly, before the filters fail
// on it in their own words.
std::optional<DomainError> tooSmall(QSize picture)
{
    // For example, a 1x720 picture has a shortest side of 1, below 2, so the result is "Invalid
    // video file: its picture is only 1 x 720 pixels".
    if (std::min(picture.width(), picture.height()) >= VideoProcessor::MinimumSide)
        return std::nullopt;
    DomainError refusal = VideoProcessor::error(VideoProcessor::ErrorCode::InvalidVideoFile);
    refusal.description += QStringLiteral(": its picture is only %1 x %2 pixels").arg(picture.width()).arg(picture.height());
    return refusal;
}

// The first frame, upright, or why there is none.
std::optional<QImage> firstFrame(const QString &path, QString *error)
{
    // No cancel flag is given, so opening and decoding run to their end.
    VideoDecoder decoder(path);
    if (decoder.open() != VideoDecoder::OpenResult::Opened) {
        *error = decoder.errorString();
        return std::nullopt;
    }
    const AVFrame *frame = decoder.nextFrame();
    // A null frame with no decoder error means the stream ended before it gave any frame.
    if (!frame) {
        *error = decoder.atError() ? decoder.errorString() : QStringLiteral("The video holds no frame");
        return std::nullopt;
    }
    QImage image = decoder.toUprightImage(frame);
    if (image.isNull()) {
        *error = QStringLiteral("Could not convert the first frame");
        return std::nullopt;
    }
    return image;
}

// Only a clip that players show exactly as the crop would make it is copied: square on screen,
// with square pixels, no turn and colours that need no conversion.
bool isSkinReadySquare(const VideoDecoder &decoder)
{
    const QSize shown = decoder.displayedSize();
    const AVRational aspect = decoder.sampleAspectRatio();
    // A turned clip never counts as square. Only an aspect whose numerator equals its denominator
    // counts as square pixels. The displayed sides may differ by at most 9 pixels: 1080x1089
    // passes, 1080x1090 does not.
    return decoder.rotation() == 0 && aspect.num == aspect.den
        && std::abs(shown.width() - shown.height()) < VideoProcessor::SquarenessTolerance
        && ColourConversion::isSkinReady(decoder.parameters());
}

// How the one pass is told: for a large video it stands for the compression, for a small one for
// the crop, each with its own codes and lines.
struct Pass {
    // Only decides whether success also prints the compression line.
    bool compresses;
    VideoProcessor::ErrorCode noVideo;
    VideoProcessor::ErrorCode unusable;
    VideoProcessor::ErrorCode cancelled;
    QString failedLine;
};

// Compression reports both a missing video stream and an unusable input as
// ExportSessionUnavailable; crop keeps the two apart.
const Pass compression{true, VideoProcessor::ErrorCode::ExportSessionUnavailable,
                       VideoProcessor::ErrorCode::ExportSessionUnavailable, VideoProcessor::ErrorCode::ExportCancelled,
                       QStringLiteral("❌ Compression failed: ")};
const Pass crop{false, VideoProcessor::ErrorCode::NoVideoTrack, VideoProcessor::ErrorCode::CropSessionUnavailable,
                VideoProcessor::ErrorCode::CropCancelled, QStringLiteral("❌ Crop failed: ")};

QString description(VideoProcessor::ErrorCode code)
{
    using Code = VideoProcessor::ErrorCode;
    // Every enumerator has a case, so the empty string is reached only by a value outside the
    // enum.
    switch (code) {
    case Code::ExportSessionUnavailable:
    case Code::CropSessionUnavailable:
        return QStringLiteral("Failed to create export session");
    case Code::ExportFailed:
        return QStringLiteral("Export failed");
    case Code::ExportCancelled:
        return QStringLiteral("Export cancelled");
    case Code::UnknownExportStatus:
        return QStringLiteral("Unknown export status");
    case Code::NoVideoTrack:
        return QStringLiteral("No video track found");
    case Code::CompositionTrackUnavailable:
        return QStringLiteral("Failed to create composition track");
    case Code::CropFailed:
        return QStringLiteral("Crop failed");
    case Code::CropCancelled:
        return QStringLiteral("Crop cancelled");
    case Code::UnknownCropStatus:
        return QStringLiteral("Unknown crop status");
    case Code::InvalidVideoFile:
        return QStringLiteral("Invalid video file");
    }
    return {};
}

// Runs the one pass on this worker thread and hands on its outcome as the processor's result,
// through `post` to the main thread; says it on the console in the pass's words.
void runPass(const QString &input, const QString &output, const Pass &pass,
             const std::function<void(std::function<void()>)> &post, const VideoProcessor::FractionHandler &progress,
             const VideoProcessor::Completion &completion, const std::atomic<bool> *cancelled)
{
    // The transcoder reports fractions on this worker thread, and each one is posted to the main
    // thread. Capturing `post` by reference holds because cropToSquare returns before runPass
    // does.
    const VideoTranscoder::Outcome outcome = VideoTranscoder::cropToSquare(
        input, output, [&post, progress](double p) { post([progress, p] { progress(p); }); }, cancelled);
    // Starts as success; each failure case below replaces it.
    MediaResult result = MediaResult::success(output);
    switch (outcome.failure) {
    case VideoTranscoder::Failure::None:
        // The final 1.0 is posted before the completion, so the main thread sees it first.
        post([progress] { progress(1.0); });
        // A compressing pass prints two lines: the compression, then the crop.
        if (pass.compresses)
            Console::printLine(QStringLiteral("✅ Video compressed: %1 → %2").arg(fileName(input), fileName(output)));
        Console::printLine(QStringLiteral("✅ Video cropped to square: ") + fileName(output));
        break;
    case VideoTranscoder::Failure::NoVideoStream:
        result = MediaResult::failure(VideoProcessor::error(pass.noVideo));
        break;
    case VideoTranscoder::Failure::InputUnusable:
        result = MediaResult::failure(VideoProcessor::error(pass.unusable));
        break;
    case VideoTranscoder::Failure::Cancelled:
        result = MediaResult::failure(VideoProcessor::error(pass.cancelled));
        break;
    case VideoTranscoder::Failure::Failed:
        // Only a library failure prints its raw message; the user gets the explanation from
        // libraryError instead.
        Console::printLine(pass.failedLine + outcome.error);
        result = MediaResult::failure(libraryError(outcome));
        break;
    }
    // Posted in every case, so the completion runs once per pass.
    post([completion, result] { completion(result); });
}
} // namespace

DomainError VideoProcessor::error(ErrorCode code)
{
    // The code is the enum's value, e.g. InvalidVideoFile gives 11.
    return {QStringLiteral("VideoProcessor"), int(code), description(code)};
}

VideoProcessor::VideoProcessor(QObject *parent)
    : QObject(parent)
{
}

VideoProcessor::~VideoProcessor()
{
    // Waiting here keeps workers and their posted blocks from reaching `this` after destruction.
    cancel();
}

void VideoProcessor::cancel()
{
    m_jobs.cancelAndWait();
}

void VideoProcessor::setTimings(int tickMilliseconds, int finishDelayMilliseconds)
{
    m_tickMilliseconds = tickMilliseconds;
    m_finishDelayMilliseconds = finishDelayMilliseconds;
}

void VideoProcessor::runInBackground(std::function<void(const Post &post, const std::atomic<bool> &cancelled)> work)
{
    const MainThreadPost toMain(this);
    m_jobs.start([this, toMain, work = std::move(work)](const std::atomic<bool> &cancelled) {
        // `this` is touched only in the blocks, on the main thread, once `toMain` saw it alive.
        const Post post = [this, &toMain](std::function<void()> block) {
            toMain([this, block = std::move(block)] {
                // Checked when the block runs on the main thread, so blocks queued before a cancel
                // are dropped as well.
                if (!m_jobs.isCancelled())
                    block();
            });
        };
        work(post, cancelled);
    });
}

qint64 VideoProcessor::inputSize(const QString &input) const
{
    struct stat info {};
    if (::stat(QFile::encodeName(input).constData(), &info) != 0) {
        Console::printLine(QStringLiteral("⚠️ Error checking file size: ") + QString::fromLocal8Bit(std::strerror(errno)));
        // A size that cannot be read counts as 0, which is below the threshold, so such a file
        // takes the crop path.
        return 0;
    }
    return qint64(info.st_size);
}

void VideoProcessor::processVideo(const QString &input, const QString &output, ProgressHandler progress,
                                  Completion completion)
{
    // The tracker is a child of this processor. finish or end deletes it later, and if the
    // processor dies first, Qt deletes it with its parent.
    auto *tracker = new SmoothProgressTracker(std::move(progress), m_tickMilliseconds, this);
    tracker->start();
    tracker->setTarget(0.1, Stage::Validating);

    // Raises the bar to 0.95 and waits m_finishDelayMilliseconds before completing. The timer uses
    // the tracker as its context, so it does not fire if the tracker is gone.
    const auto finish = [this, tracker, completion](const MediaResult &result) {
        tracker->setTarget(0.95, Stage::Finalizing);
        QTimer::singleShot(m_finishDelayMilliseconds, tracker, [tracker, completion, result] {
            tracker->stop();
            tracker->deleteLater();
            completion(result);
        });
    };
    // For failures: stops at once, without a Finalizing stage.
    const auto end = [tracker, completion](const MediaResult &result) {
        tracker->stop();
        tracker->deleteLater();
        completion(result);
    };

    runInBackground([this, input, output, tracker, finish, end](const Post &post, const std::atomic<bool> &cancelled) {
        QSize picture;
        const bool valid = isValidVideo(input, &cancelled, &picture);
        // The size is looked at only for a valid video, since `picture` stays empty otherwise.
        const std::optional<DomainError> small = valid ? tooSmall(picture) : std::nullopt;
        post([this, valid, small, input, output, tracker, finish, end] {
            if (!valid || small) {
                // The size refusal's own message is preferred over the general one.
                end(MediaResult::failure(small.value_or(error(ErrorCode::InvalidVideoFile))));
                return;
            }
            // The threshold is 5242880 bytes: a file of exactly that size is cropped, and one byte
            // more is compressed.
            if (inputSize(input) <= CompressionThreshold) {
                tracker->setTarget(0.1, Stage::Cropping);
                // The pass's fraction fills 0.1 to 0.95, e.g. 0.5 gives 0.525. Every crop result,
                // failure included, goes through finish.
                cropToSquare(input, output, [tracker](double p) { tracker->setTarget(0.1 + 0.85 * p, Stage::Cropping); },
                             finish);
                return;
            }
            Console::printLine(QStringLiteral("📦 Compressing large video: ") + fileName(input));
            tracker->setTarget(0.1, Stage::Compressing);
            // One pass compresses and crops; its first part shows as the compression, the rest as the crop.
            compressAndCrop(input, output, [tracker](double p) {
                const double target = 0.1 + 0.85 * p;
                // The stage switches near p = 0.647; for example p = 0.6 gives 0.61 (Compressing)
                // and p = 0.7 gives 0.695 (Cropping).
                tracker->setTarget(target, target < 0.65 ? Stage::Compressing : Stage::Cropping);
            }, [finish, end](const MediaResult &result) { result.succeeded() ? finish(result) : end(result); });
        });
    });
}

bool VideoProcessor::isValidVideo(const QString &path, const std::atomic<bool> *cancelled, QSize *picture)
{
    VideoDecoder decoder(path, cancelled);
    const VideoDecoder::OpenResult opened = decoder.open();
    // An unreadable file and one with no video stream are both reported as having no video track.
    if (opened == VideoDecoder::OpenResult::Unreadable || opened == VideoDecoder::OpenResult::NoVideoStream) {
        Console::printLine(QStringLiteral("⚠️ No video track found in file: ") + fileName(path));
        return false;
    }
    // A null first frame fails the check, whether the stream ended or decoding failed.
    if (opened == VideoDecoder::OpenResult::NotPlayable || !decoder.nextFrame()) {
        Console::printLine(QStringLiteral("⚠️ Video is not playable: ") + fileName(path));
        return false;
    }
    // The stored size, before turning and before the pixels' aspect is applied.
    if (picture)
        *picture = QSize(decoder.width(), decoder.height());
    return true;
}

void VideoProcessor::compressAndCrop(const QString &input, const QString &output, FractionHandler progress,
                                     Completion completion)
{
    runInBackground([input, output, progress, completion](const Post &post, const std::atomic<bool> &cancelled) {
        // No squareness check is made here, so a large file is always re-encoded.
        runPass(input, output, compression, post, progress, completion, &cancelled);
    });
}

void VideoProcessor::cropToSquare(const QString &input, const QString &output, FractionHandler progress,
                                  Completion completion)
{
    runInBackground([input, output, progress, completion](const Post &post, const std::atomic<bool> &cancelled) {
        const auto complete = [&post, completion](const MediaResult &result) {
            post([completion, result] { completion(result); });
        };
        VideoDecoder decoder(input, &cancelled);
        const VideoDecoder::OpenResult opened = decoder.open();
        // The same opening results are mapped onto crop's codes, the same way runPass maps the
        // transcoder's failures.
        if (opened == VideoDecoder::OpenResult::Unreadable || opened == VideoDecoder::OpenResult::NoVideoStream)
            return complete(MediaResult::failure(error(crop.noVideo)));
        if (opened == VideoDecoder::OpenResult::NotPlayable)
            return complete(MediaResult::failure(error(crop.unusable)));
        // The decoder is used only for this check; runPass hands the transcoder the path, which
        // opens the file again.
        if (isSkinReadySquare(decoder)) {
            Console::printLine(QStringLiteral("✅ Video already square, skipping crop"));
            // Full progress is reported before the copy, and the completion comes after it.
            post([progress] { progress(1.0); });
            const std::optional<QString> copyError = MediaFile::copyReplacing(input, output);
            return complete(copyError ? MediaResult::failure(fileSystemError(*copyError)) : MediaResult::success(output));
        }
        runPass(input, output, crop, post, progress, completion, &cancelled);
    });
}

std::optional<QImage> VideoProcessor::generateThumbnail(const QString &videoPath, double seconds)
{
    Q_UNUSED(seconds) // only the first frame is ever asked for
    QString error;
    // `error` is filled only when no image comes back.
    std::optional<QImage> image = firstFrame(videoPath, &error);
    if (!image)
        Console::printLine(QStringLiteral("❌ Failed to generate thumbnail: ") + error);
    return image;
}

bool VideoProcessor::saveThumbnail(const QImage &image, const QString &path)
{
    // The console lines for a failed conversion, a failed save and a saved thumbnail.
    return ThumbnailFile::savePng(image, path, {QStringLiteral("❌ Failed to convert image to PNG"),
                                                QStringLiteral("❌ Failed to save thumbnail: "),
                                                QStringLiteral("✅ Thumbnail saved: ")});
}
