#pragma once

#include "LatestVideoFrame.h"

#include <QObject>
#include <QVideoSink>

#include <memory>

// A player's video sink on the video sink thread (see VideoSinkThread), handing its frames to the
// main thread newest first: one frame waits at a time, and a newer one replaces it. A busy main
// thread (starting up, compiling shaders) thus keeps no backlog of decoded pictures, each of which
// would hold one of the decoder's buffers.
class ThreadedVideoSink : public QObject
{
    Q_OBJECT

public:
    // Made on the video sink thread.
    ThreadedVideoSink();

    QVideoSink *sink() { return &m_sink; }
    // The waiting frame; shared, so that a hand-over still queued outlives this sink.
    std::shared_ptr<LatestVideoFrame> latest() const { return m_latest; }

Q_SIGNALS:
    // A frame started waiting in latest(); emitted on the video sink thread.
    void frameWaiting();

private:
    void receive(const QVideoFrame &frame);

    QVideoSink m_sink;
    std::shared_ptr<LatestVideoFrame> m_latest = std::make_shared<LatestVideoFrame>();
};
