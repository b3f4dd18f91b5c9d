/*
 * Keeps only the newest frame under a mutex; take empties the slot, so the next put reports it.
 */
#include "LatestVideoFrame.h"

#include <QMutexLocker>

bool LatestVideoFrame::put(const QVideoFrame &frame)
{
    QMutexLocker lock(&m_mutex);
    const bool wasEmpty = !m_frame.isValid();
    m_frame = frame;
    return wasEmpty;
}

QVideoFrame LatestVideoFrame::take()
{
    QMutexLocker lock(&m_mutex);
    return std::exchange(m_frame, QVideoFrame());
}
