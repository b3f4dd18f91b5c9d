#include "VideoSinkThread.h"

#include <QObject>
#include <QThread>
#include <QVideoSink>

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

QVideoSink *VideoSinkThread::createSink()
{
    QVideoSink *sink = nullptr;
    QMetaObject::invokeMethod(&sinkThread().context, [&sink] { sink = new QVideoSink; }, Qt::BlockingQueuedConnection);
    return sink;
}

void VideoSinkThread::dispose(QVideoSink *sink)
{
    if (sink)
        sink->deleteLater();
}
