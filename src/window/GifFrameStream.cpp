/*
 * The constructor starts a thread that runs decoding passes in a loop. Each pass reads frames in
 * order, reuses cached scaled frames or scales and inserts new ones, and from firstIndex on pushes
 * them into a bounded queue. push blocks until take frees a slot. The stream ends when a pass
 * fails or when, after a pass, the cache holds every frame. The destructor sets m_stop and wakes a
 * blocked push so the thread can exit before join.
 */
#include "GifFrameStream.h"

#include "skins/GifReader.h"

GifFrameStream::GifFrameStream(FrameCache &cache, const FrameCache::Clip &clip, int firstIndex,
                               std::function<void()> frameWaiting)
    : m_cache(cache)
    , m_clip(clip)
    , m_frameWaiting(std::move(frameWaiting))
    , m_thread(&GifFrameStream::run, this, firstIndex)
{
}

GifFrameStream::~GifFrameStream()
{
    {
        // Set under the mutex so that push's wait cannot miss the wake-up.
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_taken.notify_all();
    m_thread.join();
}

int GifFrameStream::durationMs(std::optional<int> delayCentiseconds)
{
    const int delay = delayCentiseconds.value_or(0);
    // Example: a delay of 0, 1 or none gives 100 ms; a delay of 5 gives 50 ms.
    return delay <= 1 ? 100 : delay * 10;
}

std::optional<GifFrameStream::Output> GifFrameStream::take()
{
    std::optional<Output> output;
    {
        const std::lock_guard lock(m_mutex);
        if (m_queue.empty())
            return std::nullopt;
        output = std::move(m_queue.front());
        m_queue.pop_front();
    }
    m_taken.notify_all();
    return output;
}

bool GifFrameStream::isComplete() const
{
    const std::lock_guard lock(m_mutex);
    // Ending is not enough: frames still queued must be taken first.
    return m_ended && !m_failed && m_queue.empty();
}

void GifFrameStream::run(int firstIndex)
{
    // Each pass decodes the file from its start, as its frames build on each other.
    while (!m_stop) {
        if (!decodePass(firstIndex)) {
            finish(true);
            return;
        }
        // Later passes show from frame 0, which makes the clip loop.
        firstIndex = 0;
        // If frames keep being dropped from the cache, the passes go on until the stream is
        // destroyed.
        if (m_cache.isComplete(m_clip)) {
            finish(false);
            return;
        }
    }
}

bool GifFrameStream::decodePass(int firstIndex)
{
    GifReader reader(m_clip.path);
    if (!reader.open() || reader.frameCount() == 0)
        return false;
    m_frameCount = reader.frameCount();
    int decoded = 0;
    for (int index = 0; index < reader.frameCount() && !m_stop; ++index) {
        const std::optional<GifReader::Frame> frame = reader.readFrame();
        if (!frame)
            break;
        ++decoded;
        // Frames before the first one wanted are only kept, not shown.
        FrameCache::Frame shown = frameOf(index, frame->image, frame->delayCentiseconds);
        // push fails only when stopping; returning true lets run's loop see m_stop and exit.
        if (index >= firstIndex && !push({index, std::move(shown)}))
            return true;
    }
    // A pass that stops early still succeeds if at least one frame decoded.
    return decoded > 0;
}

FrameCache::Frame GifFrameStream::frameOf(int index, const QImage &canvas, std::optional<int> delay)
{
    FrameCache::Frame frame = m_cache.frame(m_clip, index);
    if (!frame.image.isNull())
        return frame;
    // Example: a 400x300 canvas fitted into 200x200 gives 200x150; expandedTo keeps at least 1x1.
    const QSize fitted = canvas.size().scaled(m_clip.size, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    frame = {canvas.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                 .convertToFormat(QImage::Format_ARGB32_Premultiplied),
             durationMs(delay)};
    // The cache may refuse the frame, but it is still returned for showing.
    m_cache.insert(m_clip, index, m_frameCount, frame);
    return frame;
}

bool GifFrameStream::push(Output output)
{
    {
        std::unique_lock lock(m_mutex);
        m_taken.wait(lock, [this] { return m_stop || m_queue.size() < QueueLength; });
        if (m_stop)
            return false;
        m_queue.push_back(std::move(output));
    }
    m_frameWaiting();
    return true;
}

void GifFrameStream::finish(bool failed)
{
    {
        const std::lock_guard lock(m_mutex);
        m_failed = failed;
        m_ended = true;
    }
    // The player is told even on failure, so that it can stop waiting.
    m_frameWaiting();
}
