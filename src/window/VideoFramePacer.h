#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

// Hands the players' frames to their views together on one shared tick of the video rate, so
// that several cats in a window redraw it once per tick instead of once per frame of each
// player. A view shows one frame per tick. Up to two wait for it: the tick and the frames run on
// clocks of the same rate, so a frame often arrives just before the tick that would have shown
// its predecessor, and keeping only the newest would drop that one. The first frame of a new clip
// goes at once, so a switch is not delayed.
class VideoFramePacer : public QObject
{
    Q_OBJECT

public:
    static constexpr int TickMilliseconds = 33;

    static VideoFramePacer &shared();

    static constexpr int WaitingFramesPerView = 2;

    // Shows `frame` in `view` at a coming tick, after the frames already waiting for it; the
    // oldest of them is dropped when `WaitingFramesPerView` are waiting.
    void submit(QVideoSink *view, const QVideoFrame &frame);
    // Shows `frame` in `view` now; the frames still waiting for the view are dropped.
    void deliverNow(QVideoSink *view, const QVideoFrame &frame);

    bool hasPendingFrames() const { return !m_pending.isEmpty(); }

private:
    VideoFramePacer();

    void tick();

    struct Pending
    {
        QPointer<QVideoSink> view;
        QList<QVideoFrame> frames;
    };

    QHash<QVideoSink *, Pending> m_pending;
    QTimer m_timer;
};
