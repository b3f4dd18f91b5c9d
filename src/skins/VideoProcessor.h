#pragma once

#include "BackgroundJobs.h"
#include "MediaResult.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// Turns a video chosen for a skin state into the skin's square MP4: validates it, then crops the
// centred square at 30 fps, at most 1080x1080; a file over 5 MB is always re-encoded, which
// compresses it in the same pass, one decode and one encode. Decoding and encoding run on the
// global thread pool; every handler is called on the main thread, in order.
// Also makes the thumbnail of an MP4 skin.
class VideoProcessor : public QObject
{
    Q_OBJECT

public:
    using ProgressHandler = std::function<void(double progress, const QString &stage)>;
    using FractionHandler = std::function<void(double fraction)>;
    using Completion = std::function<void(const MediaResult &result)>;

    static constexpr qint64 CompressionThreshold = 5 * 1024 * 1024;
    static constexpr int SquarenessTolerance = 10;
    // The smallest side of a picture that a square of even sides can be cut from.
    static constexpr int MinimumSide = 2;

    // The processor's own errors in the "VideoProcessor" domain; the values are their codes.
    enum class ErrorCode {
        ExportSessionUnavailable = 1,
        ExportFailed,
        ExportCancelled,
        UnknownExportStatus,
        NoVideoTrack,
        CompositionTrackUnavailable,
        CropSessionUnavailable,
        CropFailed,
        CropCancelled,
        UnknownCropStatus,
        InvalidVideoFile,
    };
    static DomainError error(ErrorCode code);

    explicit VideoProcessor(QObject *parent = nullptr);
    // Cancels what still runs, like cancel().
    ~VideoProcessor() override;

    // Shorter pauses for tests: the tracker's tick and the pause before the completion.
    void setTimings(int tickMilliseconds, int finishDelayMilliseconds);

    // Called on the main thread; returns at once. `progress` starts with (0.0, "Validating
    // video...") and ends with 1.0; `completion` follows once, with the output path or the error.
    void processVideo(const QString &input, const QString &output, ProgressHandler progress, Completion completion);

    // Whether the file is an MP4 or QuickTime video whose first picture decodes. Any thread.
    // `picture`, when given, gets the stored size of its pictures from the same opening.
    static bool isValidVideo(const QString &path, const std::atomic<bool> *cancelled = nullptr,
                             QSize *picture = nullptr);
    void cropToSquare(const QString &input, const QString &output, FractionHandler progress, Completion completion);

    // The frame at `seconds` (every caller asks for the first), upright, at the video's pixel size.
    static std::optional<QImage> generateThumbnail(const QString &videoPath, double seconds = 0);
    // Writes the image as PNG, replacing a file that is there.
    static bool saveThumbnail(const QImage &image, const QString &path);

    // Stops the work within a frame and waits for it. Nothing is reported afterwards: the
    // processor is of no further use.
    void cancel();

private:
    // Runs `work` on the thread pool; what it posts runs on the main thread while this processor
    // lives and is not cancelled.
    using Post = std::function<void(std::function<void()>)>;
    void runInBackground(std::function<void(const Post &post, const std::atomic<bool> &cancelled)> work);
    qint64 inputSize(const QString &input) const;
    // A large video's one pass: re-encoded into the square, never copied as it is.
    void compressAndCrop(const QString &input, const QString &output, FractionHandler progress, Completion completion);

    int m_tickMilliseconds = 100;
    int m_finishDelayMilliseconds = 200;
    BackgroundJobs m_jobs;
};
