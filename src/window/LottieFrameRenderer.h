#pragma once

#include <QImage>
#include <QSize>

#include <chrono>
#include <functional>
#include <memory>

namespace rlottie {
class Animation;
}

// Draws the frames of one Lottie animation on a thread of its own, one at a time, so that no file,
// however slow to draw, stalls the window or a quit. rlottie cannot be interrupted, so the thread
// is never waited for: a renderer that goes away leaves a frame being drawn to finish and be
// dropped. At the application's exit a frame still being drawn after a short wait ends the process
// at once, before the libraries' own state is torn down under it.
class LottieFrameRenderer
{
public:
    struct Picture
    {
        int frame = -1;
        QImage image;
        // Processor time the drawing took, whatever the wait for a processor.
        std::chrono::microseconds took{0};
    };

    static constexpr std::chrono::milliseconds ExitWait{1000};

    // `drawn` runs on the drawing thread with each finished picture.
    LottieFrameRenderer(std::shared_ptr<rlottie::Animation> animation, std::function<void(Picture)> drawn);
    ~LottieFrameRenderer();
    LottieFrameRenderer(const LottieFrameRenderer &) = delete;
    LottieFrameRenderer &operator=(const LottieFrameRenderer &) = delete;

    // Draws `frame` at `size` pixels, the animation fitted into it; replaces a request not yet begun.
    void request(int frame, QSize size);

private:
    struct Shared;

    static void run(const std::shared_ptr<Shared> &shared);
    static Picture draw(rlottie::Animation &animation, int frame, QSize size);
    static void finishAtExit();

    std::shared_ptr<Shared> m_shared;
};
