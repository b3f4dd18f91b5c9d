#pragma once

#include <QMutex>
#include <QVideoFrame>

// One waiting frame, shared between the thread that receives frames and the main thread: a new
// frame replaces the one still waiting.
class LatestVideoFrame
{
public:
    // True when no frame was waiting, so the taker must be told.
    bool put(const QVideoFrame &frame);
    // The waiting frame, or an invalid frame when none waits.
    QVideoFrame take();

private:
    QMutex m_mutex;
    QVideoFrame m_frame;
};
