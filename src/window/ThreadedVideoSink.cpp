#include "ThreadedVideoSink.h"

ThreadedVideoSink::ThreadedVideoSink()
{
    connect(&m_sink, &QVideoSink::videoFrameChanged, this, &ThreadedVideoSink::receive);
}

void ThreadedVideoSink::receive(const QVideoFrame &frame)
{
    // The empty frames of a stop or flush are not handed on: a view keeps its last picture.
    if (frame.isValid() && m_latest->put(frame))
        Q_EMIT frameWaiting();
}
