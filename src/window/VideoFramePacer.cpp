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
    Pending &pending = m_pending[view];
    // Frames left by a view that is gone are not for a new one at its address.
    if (!pending.view)
        pending.frames.clear();
    pending.view = view;
    if (pending.frames.size() == WaitingFramesPerView)
        pending.frames.removeFirst();
    pending.frames.append(frame);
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
    // Showing a frame emits signals: collect the frames first, so that no handler runs while the
    // waiting ones are walked.
    QList<std::pair<QPointer<QVideoSink>, QVideoFrame>> due;
    for (auto entry = m_pending.begin(); entry != m_pending.end();) {
        due.append({entry->view, entry->frames.takeFirst()});
        entry = entry->frames.isEmpty() || !entry->view ? m_pending.erase(entry) : std::next(entry);
    }
    for (const auto &[view, frame] : due) {
        if (view)
            view->setVideoFrame(frame);
    }
    // Players that stopped leave nothing to hand over: no tick runs for nothing.
    if (m_pending.isEmpty())
        m_timer.stop();
}
