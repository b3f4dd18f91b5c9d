#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>

// Re-encodes a video into an H.264 MP4 on the calling thread (a worker thread): the pictures are
// turned upright first, then cropped to their centred square, at most 1080x1080 and with square pixels.
// Progress goes from 0 to 1 by the timestamps read. Setting the `cancelled` flag from another
// thread stops the work within a frame.
class VideoTranscoder
{
public:
    enum class Failure { None, InputUnusable, NoVideoStream, Failed, Cancelled };
    // What went wrong, in the words a user can act on.
    enum class Cause { None, InputDamaged, NoSpace, OutputUnwritable, Unconvertible };
    struct Outcome {
        Failure failure = Failure::None;
        QString error; // the libraries' own words, for the console
        Cause cause = Cause::None;
    };
    static QString explanation(Cause cause);
    using Progress = std::function<void(double)>;

    // The side of the square, at most 1080 so that it fits within 1920x1080.
    static constexpr int MaxSquareSide = 1080;

    // Where the square lies in an upright picture and how large it comes out.
    struct SquareCrop {
        QRect source; // in stored pixels of the upright picture
        int side;     // the output's side, even
    };

    // Cuts the centred square of the displayed picture, at 30 frames per second.
    static Outcome cropToSquare(const QString &input, const QString &output, const Progress &progress,
                                const std::atomic<bool> *cancelled = nullptr);

    // Where the square lies for an upright picture of `upright` stored pixels, each `pixelAspect`
    // times as wide as high.
    static SquareCrop squareCrop(QSize upright, double pixelAspect = 1.0);

    VideoTranscoder() = delete;
};
