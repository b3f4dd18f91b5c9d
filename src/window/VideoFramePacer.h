#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

// The one clock of the cats: it wakes when the next frame of any playing clip is due, so that each
// frame is shown at its own time, and frames due close together are shown on the same wake-up, so
// that several cats in a window redraw it once. Clients that keep no times of their own move on at
// a steady rate. The timer runs only while a clip plays.
class VideoFramePacer : public QObject
{
    Q_OBJECT

public:
    static constexpr int TickMilliseconds = 33;
    // Frames due within this much of each other are shown together, the later ones that much early.
    static constexpr int GatherMilliseconds = 4;
    static constexpr int LongestWaitMilliseconds = 10000;

    class Client
    {
    public:
        // `nowMs` is the pacer's clock, the same for every client of a tick.
        virtual void tick(qint64 nowMs) = 0;
        // When the client's next frame is due after `nowMs`; below 0 for the steady rate.
        virtual qint64 nextDueMs(qint64 nowMs) const
        {
            Q_UNUSED(nowMs);
            return -1;
        }

    protected:
        ~Client() = default;
    };

    static VideoFramePacer &shared();

    // Adds the client, or takes its new due time when it is added already.
    void add(Client *client);
    void remove(Client *client);
    // Milliseconds on a steady clock.
    qint64 now() const { return m_clock.elapsed(); }
    // Now, moved back to the latest line of a grid of 30 lines a second that all clips share: clips
    // that start from there at different moments still change frames on the same wake-ups, so that
    // a window of cats is drawn once per frame time rather than once per cat.
    qint64 alignedNow() const;
    bool isTicking() const { return m_timer.isActive(); }

private:
    VideoFramePacer();

    void tick();
    void schedule(qint64 nowMs);

    QList<Client *> m_clients;
    QTimer m_timer;
    QElapsedTimer m_clock;
    // When the timer is set to tick, and the next tick of the steady rate, on the clients' clock.
    qint64 m_dueMs = 0;
    qint64 m_steadyDueMs = 0;
};
