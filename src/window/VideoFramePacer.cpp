#include "VideoFramePacer.h"

VideoFramePacer::VideoFramePacer()
{
    m_timer.setInterval(TickMilliseconds);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &VideoFramePacer::tick);
}

VideoFramePacer &VideoFramePacer::shared()
{
    static VideoFramePacer pacer;
    return pacer;
}

void VideoFramePacer::submit(QVideoSink *view, const QVideoFrame &frame)
{
    m_pending.insert(view, Pending{view, frame});
    if (!m_timer.isActive())
        m_timer.start();
}

void VideoFramePacer::deliverNow(QVideoSink *view, const QVideoFrame &frame)
{
    m_pending.remove(view);
    view->setVideoFrame(frame);
}

void VideoFramePacer::tick()
{
    const QHash<QVideoSink *, Pending> pending = std::exchange(m_pending, {});
    for (const Pending &entry : pending) {
        if (entry.view)
            entry.view->setVideoFrame(entry.frame);
    }
    // Players that stopped leave nothing to hand over: no tick runs for nothing.
    if (m_pending.isEmpty())
        m_timer.stop();
}
