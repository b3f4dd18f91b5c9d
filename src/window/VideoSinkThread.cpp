/*
 * Builds video sinks on one shared background thread and deletes them there. The thread starts on
 * first use and is quit and joined when its static holder is destroyed at program exit.
 */
#include "VideoSinkThread.h"

#include "ThreadedVideoSink.h"

#include <QObject>
#include <QThread>

namespace {
struct SinkThread {
    SinkThread()
    {
        thread.setObjectName(QStringLiteral("Purrview video sinks"));
        context.moveToThread(&thread);
        thread.start();
    }
    ~SinkThread()
    {
        thread.quit();
        thread.wait();
    }

    QThread thread;
    QObject context;
};

SinkThread &sinkThread()
{
    static SinkThread instance;
    return instance;
}
} // namespace

ThreadedVideoSink *VideoSinkThread::createSink()
{
    ThreadedVideoSink *sink = nullptr;
    // The caller blocks until the sink has been constructed on the sink thread, so the sink
    // belongs to that thread and `sink` is set before return.
    QMetaObject::invokeMethod(&sinkThread().context, [&sink] { sink = new ThreadedVideoSink; },
                              Qt::BlockingQueuedConnection);
    return sink;
}

void VideoSinkThread::dispose(ThreadedVideoSink *sink)
{
    if (sink)
        sink->deleteLater();
}
