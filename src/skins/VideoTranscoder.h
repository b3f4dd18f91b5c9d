#pragma once

#include <QSize>
#include <QString>

#include <functional>

// Re-encodes a video into an H.264 MP4 on the calling thread (a worker thread): the pictures are
// turned upright first, then scaled or cropped. Progress goes from 0 to 1 by the timestamps read.
class VideoTranscoder
{
public:
    enum class Failure { None, InputUnusable, NoVideoStream, Failed };
    struct Outcome {
        Failure failure = Failure::None;
        QString error;
    };
    using Progress = std::function<void(double)>;

    // Fits the video within 1920x1080 (1080x1920 when it stands upright), never enlarging it.
    static Outcome fitWithinFullHD(const QString &input, const QString &output, const Progress &progress);
    // Cuts the centred square, sides rounded down to even, at 30 frames per second.
    static Outcome cropToSquare(const QString &input, const QString &output, const Progress &progress);

    // The output size of each operation for an upright picture of `size`.
    static QSize fittedSize(QSize upright);
    static int squareSide(QSize upright);

    VideoTranscoder() = delete;
};
