#pragma once

#include "FrameCache.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// Decodes a GIF on a thread of its own, in a loop for as long as it lives (whatever loop count
// the file asks for), and hands its frames, fitted into the clip's size, to one player through a
// queue of two: decoding keeps pace with playing and holds one canvas and two frames. Frames go
// into the shared frame cache too; once the cache holds them all, the stream ends and the player
// shows them from there.
class GifFrameStream
{
public:
    struct Output
    {
        int index = 0;
        FrameCache::Frame frame;
    };

    // `frameWaiting` runs on the decoding thread when a frame is queued, or the stream ends.
    GifFrameStream(FrameCache &cache, const FrameCache::Clip &clip, int firstIndex,
                   std::function<void()> frameWaiting);
    // Stops the decoding and waits for its thread.
    ~GifFrameStream();
    GifFrameStream(const GifFrameStream &) = delete;
    GifFrameStream &operator=(const GifFrameStream &) = delete;

    std::optional<Output> take();
    // The file cannot be shown: it is no GIF, too large, or has no frame that decodes.
    bool hasFailed() const { return m_failed; }
    // Every frame is in the cache and all of them have been taken.
    bool isComplete() const;
    // The number of frames, 0 until the file has been opened.
    int frameCount() const { return m_frameCount; }

    // How long a frame of `delayCentiseconds` is shown: delays too short for any player to keep,
    // or absent, show for a tenth of a second, as browsers do.
    static int durationMs(std::optional<int> delayCentiseconds);

private:
    static constexpr size_t QueueLength = 2;

    void run(int firstIndex);
    bool decodePass(int firstIndex);
    FrameCache::Frame frameOf(int index, const QImage &canvas, std::optional<int> delay);
    bool push(Output output);
    void finish(bool failed);

    FrameCache &m_cache;
    const FrameCache::Clip m_clip;
    const std::function<void()> m_frameWaiting;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_ended{false};
    std::atomic<int> m_frameCount{0};
    mutable std::mutex m_mutex;
    std::condition_variable m_taken;
    std::deque<Output> m_queue;
    std::thread m_thread;
};
