/*
 * Plays a GIF from one of two sources: a GifFrameStream while the cache lacks frames, or the cache
 * alone once it holds every frame. restart picks the source. The stream's callback queues
 * takeStreamFrame onto the item's thread. show records a frame, and schedule registers with the
 * pacer until that frame's duration ends. Each tick calls advance, which takes the next frame from
 * the current source. m_waiting marks a frame owed by the stream, so it is shown as soon as the
 * stream's callback arrives.
 */
#include "GifAnimationItem.h"

#include "GifFrameStream.h"

#include <QFileInfo>

GifAnimationItem::GifAnimationItem(QQuickItem *parent)
    : CatPictureItem(Scaling::Fit, parent)
{
}

GifAnimationItem::~GifAnimationItem()
{
    // Stops ticks reaching a destroyed item; destroying m_stream afterwards joins the decoding
    // thread.
    VideoFramePacer::shared().remove(this);
}

void GifAnimationItem::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    // With no clip path, restart clears the picture and frame count if the new source cannot be
    // played.
    m_clip = {};
    restart(0);
    Q_EMIT sourceChanged();
}

void GifAnimationItem::setPlaying(bool playing)
{
    if (playing == m_playing)
        return;
    m_playing = playing;
    schedule();
    Q_EMIT playingChanged();
}

void GifAnimationItem::showingChanged()
{
    // A new size is a new clip; the animation goes on where it was.
    if (isShown() && pixelSize() != m_clip.size && m_source.isLocalFile())
        restart(std::max(0, m_index));
    schedule();
}

void GifAnimationItem::restart(int firstIndex)
{
    stopStream();
    m_dueMs = -1;
    m_waiting = false;
    if (!m_source.isLocalFile() || !isShown()) {
        // A hidden item that already has a clip keeps its last picture and index.
        if (m_clip.path.isEmpty()) {
            m_index = -1;
            setFrameCount(0);
            showPicture({});
        }
        return;
    }
    const QString path = m_source.toLocalFile();
    m_clip = {path, QFileInfo(path).lastModified(), pixelSize()};
    FrameCache &cache = FrameCache::shared();
    if (cache.isComplete(m_clip)) {
        setFrameCount(cache.frameCount(m_clip));
        // Wraps a resume index, e.g. index 7 of a 5-frame clip shows frame 2.
        const int index = firstIndex % m_frameCount;
        const FrameCache::Frame frame = cache.frame(m_clip, index);
        // A null image means the frame was dropped between the calls, so the code falls through to
        // decoding.
        if (!frame.image.isNull()) {
            show(index, frame);
            return;
        }
    }
    m_stream = std::make_unique<GifFrameStream>(cache, m_clip, firstIndex, [this] {
        // The callback runs on the decoding thread; the queued call moves the work to the item's
        // thread.
        QMetaObject::invokeMethod(this, &GifAnimationItem::takeStreamFrame, Qt::QueuedConnection);
    });
    m_waiting = true;
}

void GifAnimationItem::stopStream()
{
    m_stream.reset();
}

void GifAnimationItem::schedule()
{
    VideoFramePacer &pacer = VideoFramePacer::shared();
    if (!m_playing || !isShown() || m_index < 0) {
        m_dueMs = -1;
        pacer.remove(this);
        return;
    }
    if (m_dueMs < 0 && !m_waiting) {
        // Example: a base of 1000 and a 100 ms frame give a due time of 1100.
        m_dueMs = (m_tickBaseMs >= 0 ? m_tickBaseMs : pacer.now()) + m_durationMs;
        pacer.add(this);
    }
}

void GifAnimationItem::tick(qint64 nowMs)
{
    if (m_dueMs < 0 || nowMs < m_dueMs)
        return;
    // Timed from when this frame was due, the clip keeps its pace on the coarser tick; after a
    // stall it goes on from now rather than racing to catch up.
    m_tickBaseMs = nowMs - m_dueMs < VideoFramePacer::TickMilliseconds ? m_dueMs : nowMs;
    m_dueMs = -1;
    advance();
    // Cleared so that schedule calls outside a tick time from pacer.now().
    m_tickBaseMs = -1;
}

qint64 GifAnimationItem::nextDueMs(qint64) const
{
    return m_dueMs;
}

void GifAnimationItem::advance()
{
    if (m_stream) {
        // Set first: if the queue is empty, the stream's next callback shows the frame.
        m_waiting = true;
        takeStreamFrame();
        return;
    }
    // std::max keeps the modulo away from zero.
    const int next = (m_index + 1) % std::max(1, m_frameCount);
    const FrameCache::Frame frame = FrameCache::shared().frame(m_clip, next);
    if (frame.image.isNull()) {
        // Given way to other clips in the cache: decode again from here.
        restart(next);
        return;
    }
    show(next, frame);
}

void GifAnimationItem::takeStreamFrame()
{
    // Calls queued for a frame that was already shown, or for a stream that is gone, do nothing.
    if (!m_stream || !m_waiting)
        return;
    setFrameCount(m_stream->frameCount());
    if (std::optional<GifFrameStream::Output> output = m_stream->take()) {
        show(output->index, output->frame);
        return;
    }
    // On failure the last shown frame stays; the picture is cleared only when none was shown.
    if (m_stream->hasFailed()) {
        stopStream();
        m_waiting = false;
        if (m_index < 0)
            showPicture({});
    } else if (m_stream->isComplete()) {
        // Every frame is in the cache now: play from there.
        stopStream();
        m_waiting = false;
        advance();
    }
}

void GifAnimationItem::show(int index, const FrameCache::Frame &frame)
{
    m_waiting = false;
    m_durationMs = frame.durationMs;
    showPicture(frame.image);
    // A repeated index, as in a one-frame clip, skips the signal but still reschedules.
    if (index != m_index) {
        m_index = index;
        Q_EMIT currentFrameChanged();
    }
    schedule();
}

void GifAnimationItem::setFrameCount(int count)
{
    if (count == m_frameCount)
        return;
    m_frameCount = count;
    Q_EMIT frameCountChanged();
}
