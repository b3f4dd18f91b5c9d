/*
 * Loops a decoded clip against the shared pacer's clock: m_originMs is the pacer time of position
 * 0, so the position is now minus origin while playing and m_pausedAtMs while paused. setPlaying
 * registers the object with the pacer, which then calls tick and nextDueMs.
 */
#include "VideoPlayback.h"

VideoPlayback::VideoPlayback(QObject *parent)
    : QObject(parent)
{
}

VideoPlayback::~VideoPlayback()
{
    VideoFramePacer::shared().remove(this);
}

void VideoPlayback::play()
{
    if (m_playing || !m_clip)
        return;
    // With alignedNow 1000 after a pause at 250, the origin is 750, so at pacer time 1010 the
    // position is 260.
    m_originMs = VideoFramePacer::shared().alignedNow() - m_pausedAtMs;
    setPlaying(true);
}

void VideoPlayback::pause()
{
    if (!m_playing)
        return;
    // Read before setPlaying(false), after which position() stops reading the clock.
    m_pausedAtMs = position();
    setPlaying(false);
    // Holds the frame due now, which the clip goes on from.
    show(m_clip->frameAt(m_pausedAtMs));
}

void VideoPlayback::start(const QUrl &source, std::shared_ptr<const DecodedVideoClip> clip)
{
    stop();
    m_clip = std::move(clip);
    m_source = source;
    m_pausedAtMs = 0;
    show(0);
    Q_EMIT sourceChanged();
    play();
}

void VideoPlayback::replaceClip(std::shared_ptr<const DecodedVideoClip> clip)
{
    if (!m_clip)
        return;
    const qint64 at = position();
    m_clip = std::move(clip);
    // Makes show() take the new clip's picture even when the index is unchanged.
    m_frameIndex = -1;
    show(m_clip->frameAt(at));
    // Its frames may start at other times.
    if (m_playing)
        VideoFramePacer::shared().add(this);
}

void VideoPlayback::stop()
{
    setPlaying(false);
    m_pausedAtMs = 0;
    m_clip.reset();
    m_frameIndex = -1;
    if (!m_frame.isNull()) {
        m_frame = QImage();
        Q_EMIT frameChanged();
    }
    if (!m_source.isEmpty()) {
        m_source.clear();
        Q_EMIT sourceChanged();
    }
}

void VideoPlayback::requestShape(QSize pixels, qreal radius)
{
    if (!pixels.isEmpty())
        Q_EMIT shapeRequested(pixels, radius);
}

qint64 VideoPlayback::position() const
{
    return m_playing ? VideoFramePacer::shared().now() - m_originMs : m_pausedAtMs;
}

void VideoPlayback::tick(qint64 nowMs)
{
    show(m_clip->frameAt(nowMs - m_originMs));
}

qint64 VideoPlayback::nextDueMs(qint64 nowMs) const
{
    // Adding the origin turns the clip's own time into the pacer's clock.
    return m_originMs + m_clip->nextStartAfter(nowMs - m_originMs);
}

void VideoPlayback::show(int index)
{
    if (index == m_frameIndex)
        return;
    m_frameIndex = index;
    m_frame = m_clip->frames.at(index);
    Q_EMIT frameChanged();
}

void VideoPlayback::setPlaying(bool playing)
{
    if (playing == m_playing)
        return;
    m_playing = playing;
    if (playing)
        VideoFramePacer::shared().add(this);
    else
        VideoFramePacer::shared().remove(this);
    Q_EMIT playingChanged();
}
