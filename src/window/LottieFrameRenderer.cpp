/*
 * Each renderer owns a detached thread that waits on shared state for the latest frame request.
 * The thread draws that frame with rlottie into a transparent image, measures the thread's
 * processor time and hands the picture to the callback. The state is held by shared pointer, so
 * the thread keeps it alive after the renderer is gone; destruction only sets stop and wakes the
 * thread. A post routine, registered once, waits at application exit for drawings in progress and
 * ends the process if one outlasts ExitWait.
 */
#include "LottieFrameRenderer.h"

#include "platform/Console.h"

#include <QCoreApplication>

#include <rlottie.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

#include <time.h>

namespace {
// Plain atomics: they outlive every static that exit tears down, so a drawing thread may still
// touch them then.
std::atomic<int> g_drawing{0};
// Set by finishAtExit; each thread checks it after taking a request, so no new drawing starts
// while exit waits.
std::atomic<bool> g_closing{false};
std::once_flag g_exitRoutine;

// The drawing thread's own processor time: a busy machine that keeps the thread waiting makes a
// frame late, not costly, and must not count against the file.
std::chrono::nanoseconds threadCpuTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}
} // namespace

struct LottieFrameRenderer::Shared
{
    std::shared_ptr<rlottie::Animation> animation;
    std::function<void(Picture)> drawn;
    std::mutex mutex;
    std::condition_variable wake;
    std::optional<std::pair<int, QSize>> request;
    bool stop = false;
};

LottieFrameRenderer::LottieFrameRenderer(std::shared_ptr<rlottie::Animation> animation,
                                         std::function<void(Picture)> drawn)
    : m_shared(std::make_shared<Shared>())
{
    std::call_once(g_exitRoutine, [] { qAddPostRoutine(&LottieFrameRenderer::finishAtExit); });
    m_shared->animation = std::move(animation);
    m_shared->drawn = std::move(drawn);
    // The thread holds its own copy of m_shared, so the animation and callback outlive this object
    // while a frame is drawn.
    std::thread(&LottieFrameRenderer::run, m_shared).detach();
}

LottieFrameRenderer::~LottieFrameRenderer()
{
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->stop = true;
    }
    m_shared->wake.notify_all();
}

void LottieFrameRenderer::request(int frame, QSize size)
{
    {
        const std::lock_guard lock(m_shared->mutex);
        // Only the latest request is kept. Requests for frames 5 and then 6, made before the
        // thread wakes, draw only frame 6.
        m_shared->request = {frame, size};
    }
    m_shared->wake.notify_all();
}

void LottieFrameRenderer::run(const std::shared_ptr<Shared> &shared)
{
    for (;;) {
        std::pair<int, QSize> request;
        {
            std::unique_lock lock(shared->mutex);
            shared->wake.wait(lock, [&shared] { return shared->stop || shared->request; });
            if (shared->stop)
                return;
            request = *std::exchange(shared->request, std::nullopt);
            // Counted before g_closing is read, so a thread either sees closing and backs out or
            // is counted by finishAtExit's wait.
            ++g_drawing;
        }
        if (g_closing) {
            --g_drawing;
            return;
        }
        Picture picture = draw(*shared->animation, request.first, request.second);
        --g_drawing;
        {
            const std::lock_guard lock(shared->mutex);
            // A renderer destroyed during the drawing leaves stop set, and the finished picture is
            // dropped instead of delivered.
            if (shared->stop)
                return;
        }
        // Called outside the lock: a callback that calls request would otherwise block on the
        // non-recursive mutex this thread holds.
        shared->drawn(std::move(picture));
    }
}

LottieFrameRenderer::Picture LottieFrameRenderer::draw(rlottie::Animation &animation, int frame, QSize size)
{
    const auto started = threadCpuTime();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The surface writes straight into the image's pixels, one row per bytesPerLine stride.
    rlottie::Surface surface(reinterpret_cast<uint32_t *>(image.bits()), size_t(size.width()), size_t(size.height()),
                             size_t(image.bytesPerLine()));
    animation.renderSync(size_t(frame), surface);
    // Only this thread's processor time counts, so a wait for a processor does not make a frame
    // look costly.
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(threadCpuTime() - started);
    return {frame, std::move(image), took};
}

void LottieFrameRenderer::finishAtExit()
{
    g_closing = true;
    const auto deadline = std::chrono::steady_clock::now() + ExitWait;
    // Polls every 5 ms until no drawing remains or the deadline passes.
    while (g_drawing > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (g_drawing == 0)
        return;
    Console::printLine(QStringLiteral("⚠️ A Lottie frame is still being drawn; quitting without waiting for it"));
    std::fflush(nullptr);
    // _Exit skips static destructors and exit routines, so a drawing thread still running never
    // meets torn-down state. Output is flushed first because _Exit does not flush streams.
    std::_Exit(EXIT_SUCCESS);
}
