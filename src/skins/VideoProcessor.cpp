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
std::optional<DomainError> tooSmall(const QString &path, const std::atomic<bool> *cancelled)
{
    VideoDecoder decoder(path, cancelled);
    if (decoder.open() != VideoDecoder::OpenResult::Opened
        || std::min(decoder.width(), decoder.height()) >= VideoProcessor::MinimumSide)
        return std::nullopt;
    DomainError refusal = VideoProcessor::error(VideoProcessor::ErrorCode::InvalidVideoFile);
    refusal.description += QStringLiteral(": its picture is only %1 x %2 pixels").arg(decoder.width()).arg(decoder.height());
    return refusal;
}

// The first frame, upright, or why there is none.
std::optional<QImage> firstFrame(const QString &path, QString *error)
{
    VideoDecoder decoder(path);
    if (decoder.open() != VideoDecoder::OpenResult::Opened) {
        *error = decoder.errorString();
        return std::nullopt;
    }
    const AVFrame *frame = decoder.nextFrame();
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
    return decoder.rotation() == 0 && aspect.num == aspect.den
        && std::abs(shown.width() - shown.height()) < VideoProcessor::SquarenessTolerance
        && ColourConversion::isSkinReady(decoder.parameters());
}

// Copies a file byte for byte over whatever is at `output`.
std::optional<DomainError> copyReplacing(const QString &input, const QString &output)
{
    if (QFileInfo(input).absoluteFilePath() == QFileInfo(output).absoluteFilePath())
        return std::nullopt;
    if (QFileInfo::exists(output) && !QFile::remove(output))
        return fileSystemError(QStringLiteral("Could not remove %1").arg(fileName(output)));
    if (const std::optional<QString> failure = MediaFile::copy(input, output))
        return fileSystemError(*failure);
    return std::nullopt;
}

QString description(VideoProcessor::ErrorCode code)
{
    using Code = VideoProcessor::ErrorCode;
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
} // namespace

DomainError VideoProcessor::error(ErrorCode code)
{
    return {QStringLiteral("VideoProcessor"), int(code), description(code)};
}

VideoProcessor::VideoProcessor(QObject *parent)
    : QObject(parent)
{
}

VideoProcessor::~VideoProcessor()
{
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
        return 0;
    }
    return qint64(info.st_size);
}

void VideoProcessor::processVideo(const QString &input, const QString &output, ProgressHandler progress,
                                  Completion completion)
{
    auto *tracker = new SmoothProgressTracker(std::move(progress), m_tickMilliseconds, this);
    tracker->start();
    tracker->setTarget(0.1, Stage::Validating);

    const auto finish = [this, tracker, completion](const MediaResult &result) {
        tracker->setTarget(0.95, Stage::Finalizing);
        QTimer::singleShot(m_finishDelayMilliseconds, tracker, [tracker, completion, result] {
            tracker->stop();
            tracker->deleteLater();
            completion(result);
        });
    };
    const auto end = [tracker, completion](const MediaResult &result) {
        tracker->stop();
        tracker->deleteLater();
        completion(result);
    };

    runInBackground([this, input, output, tracker, finish, end](const Post &post, const std::atomic<bool> &cancelled) {
        const bool valid = isValidVideo(input, &cancelled);
        const std::optional<DomainError> small = valid ? tooSmall(input, &cancelled) : std::nullopt;
        post([this, valid, small, input, output, tracker, finish, end] {
            if (!valid || small) {
                end(MediaResult::failure(small.value_or(error(ErrorCode::InvalidVideoFile))));
                return;
            }
            if (inputSize(input) <= CompressionThreshold) {
                tracker->setTarget(0.1, Stage::Cropping);
                cropToSquare(input, output, [tracker](double p) { tracker->setTarget(0.1 + 0.85 * p, Stage::Cropping); },
                             finish);
                return;
            }
            Console::printLine(QStringLiteral("📦 Compressing large video: ") + fileName(input));
            tracker->setTarget(0.1, Stage::Compressing);
            // One pass compresses and crops; its first part shows as the compression, the rest as the crop.
            compressAndCrop(input, output, [tracker](double p) {
                const double target = 0.1 + 0.85 * p;
                tracker->setTarget(target, target < 0.65 ? Stage::Compressing : Stage::Cropping);
            }, [finish, end](const MediaResult &result) { result.succeeded() ? finish(result) : end(result); });
        });
    });
}

bool VideoProcessor::isValidVideo(const QString &path, const std::atomic<bool> *cancelled)
{
    VideoDecoder decoder(path, cancelled);
    const VideoDecoder::OpenResult opened = decoder.open();
    if (opened == VideoDecoder::OpenResult::Unreadable || opened == VideoDecoder::OpenResult::NoVideoStream) {
        Console::printLine(QStringLiteral("⚠️ No video track found in file: ") + fileName(path));
        return false;
    }
    if (opened == VideoDecoder::OpenResult::NotPlayable || !decoder.nextFrame()) {
        Console::printLine(QStringLiteral("⚠️ Video is not playable: ") + fileName(path));
        return false;
    }
    return true;
}

void VideoProcessor::compressAndCrop(const QString &input, const QString &output, FractionHandler progress,
                                     Completion completion)
{
    runInBackground([input, output, progress, completion](const Post &post, const std::atomic<bool> &cancelled) {
        const VideoTranscoder::Outcome outcome = VideoTranscoder::cropToSquare(
            input, output, [&post, progress](double p) { post([progress, p] { progress(p); }); }, &cancelled);
        switch (outcome.failure) {
        case VideoTranscoder::Failure::None:
            post([progress] { progress(1.0); });
            Console::printLine(QStringLiteral("✅ Video compressed: %1 → %2").arg(fileName(input), fileName(output)));
            Console::printLine(QStringLiteral("✅ Video cropped to square: ") + fileName(output));
            post([completion, output] { completion(MediaResult::success(output)); });
            return;
        case VideoTranscoder::Failure::InputUnusable:
        case VideoTranscoder::Failure::NoVideoStream:
            post([completion] { completion(MediaResult::failure(error(ErrorCode::ExportSessionUnavailable))); });
            return;
        case VideoTranscoder::Failure::Cancelled:
            post([completion] { completion(MediaResult::failure(error(ErrorCode::ExportCancelled))); });
            return;
        case VideoTranscoder::Failure::Failed:
            Console::printLine(QStringLiteral("❌ Compression failed: ") + outcome.error);
            post([completion, outcome] { completion(MediaResult::failure(libraryError(outcome))); });
            return;
        }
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
        if (opened == VideoDecoder::OpenResult::Unreadable || opened == VideoDecoder::OpenResult::NoVideoStream)
            return complete(MediaResult::failure(error(ErrorCode::NoVideoTrack)));
        if (opened == VideoDecoder::OpenResult::NotPlayable)
            return complete(MediaResult::failure(error(ErrorCode::CropSessionUnavailable)));
        if (isSkinReadySquare(decoder)) {
            Console::printLine(QStringLiteral("✅ Video already square, skipping crop"));
            post([progress] { progress(1.0); });
            const std::optional<DomainError> copyError = copyReplacing(input, output);
            return complete(copyError ? MediaResult::failure(*copyError) : MediaResult::success(output));
        }
        const VideoTranscoder::Outcome outcome = VideoTranscoder::cropToSquare(
            input, output, [&post, progress](double p) { post([progress, p] { progress(p); }); }, &cancelled);
        if (outcome.failure == VideoTranscoder::Failure::None) {
            post([progress] { progress(1.0); });
            Console::printLine(QStringLiteral("✅ Video cropped to square: ") + fileName(output));
            return complete(MediaResult::success(output));
        }
        if (outcome.failure == VideoTranscoder::Failure::Cancelled)
            return complete(MediaResult::failure(error(ErrorCode::CropCancelled)));
        Console::printLine(QStringLiteral("❌ Crop failed: ") + outcome.error);
        complete(MediaResult::failure(libraryError(outcome)));
    });
}

std::optional<QImage> VideoProcessor::generateThumbnail(const QString &videoPath, double seconds)
{
    Q_UNUSED(seconds) // only the first frame is ever asked for
    QString error;
    std::optional<QImage> image = firstFrame(videoPath, &error);
    if (!image)
        Console::printLine(QStringLiteral("❌ Failed to generate thumbnail: ") + error);
    return image;
}

bool VideoProcessor::saveThumbnail(const QImage &image, const QString &path)
{
    return ThumbnailFile::savePng(image, path, {QStringLiteral("❌ Failed to convert image to PNG"),
                                                QStringLiteral("❌ Failed to save thumbnail: "),
                                                QStringLiteral("✅ Thumbnail saved: ")});
}
