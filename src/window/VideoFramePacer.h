#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

// Hands the players' frames to their views together on one shared tick of the video rate, so
// that several cats in a window redraw it once per tick instead of once per frame of each
// player. Only the newest frame of a view waits; the first frame of a new clip goes at once, so a
// switch is not delayed.
class VideoFramePacer : public QObject
{
    Q_OBJECT

public:
    static constexpr int TickMilliseconds = 33;

    static VideoFramePacer &shared();

    // Shows `frame` in `view` at the next tick, replacing a frame still waiting for it.
    void submit(QVideoSink *view, const QVideoFrame &frame);
    // Shows `frame` in `view` now; a frame still waiting for the view is dropped.
    void deliverNow(QVideoSink *view, const QVideoFrame &frame);

    bool hasPendingFrames() const { return !m_pending.isEmpty(); }

private:
    VideoFramePacer();

    void tick();

    struct Pending
    {
        QPointer<QVideoSink> view;
        QVideoFrame frame;
    };

    QHash<QVideoSink *, Pending> m_pending;
    QTimer m_timer;
};
