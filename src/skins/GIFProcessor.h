#pragma once

#include "MediaResult.h"

#include "platform/MainThreadPost.h"

#include <QString>

#include <atomic>
#include <functional>

// Turns a GIF chosen for a skin state into the skin's square GIF: a GIF whose first frame is
// square within 9 pixels is copied as it is; any other has every frame cut to the centred
// square, keeping each frame's delay and the loop count.
class GIFProcessor
{
public:
    using ProgressHandler = std::function<void(const QString &text, double fraction)>;
    using Completion = std::function<void(const MediaResult &result)>;

    // Canvas pixels times frames: what decoding the whole animation costs. A few tiny frames on a
    // huge canvas would otherwise cost gigabytes to play; an ordinary cat GIF needs a fraction.
    static constexpr qint64 DecodeBudgetPixels = 500'000'000;

    // Works on the calling thread (a worker) and returns when done. Every progress report and
    // the one completion are handed to the main thread through `post` (made there before the
    // work started), in order, and dropped once its receiver is gone. The error is a
    // GIFProcessingError or a file error. Setting `cancelled` stops the work within a frame.
    static void processGIF(const QString &source, const QString &destination, ProgressHandler progress,
                           Completion completion, const MainThreadPost &post,
                           const std::atomic<bool> *cancelled = nullptr);

    GIFProcessor() = delete;
};
