#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

// The one clock of the video cats: each playing clip moves on to its next frame on the same tick
// of the video rate, so that several cats in a window redraw it once per tick instead of once per
// frame of each clip. The timer runs only while a clip plays.
class VideoFramePacer : public QObject
{
    Q_OBJECT

public:
    static constexpr int TickMilliseconds = 33;

    class Client
    {
    public:
        // `nowMs` is the pacer's clock, the same for every client of a tick.
        virtual void tick(qint64 nowMs) = 0;

    protected:
        ~Client() = default;
    };

    static VideoFramePacer &shared();

    void add(Client *client);
    void remove(Client *client);
    // Milliseconds on a steady clock.
    qint64 now() const { return m_clock.elapsed(); }
    bool isTicking() const { return m_timer.isActive(); }

private:
    VideoFramePacer();

    void tick();

    QList<Client *> m_clients;
    QTimer m_timer;
    QElapsedTimer m_clock;
};
