#include "VideoFramePacer.h"

#include <cmath>
#include <limits>

VideoFramePacer::VideoFramePacer()
{
    m_clock.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &VideoFramePacer::tick);
}

VideoFramePacer &VideoFramePacer::shared()
{
    static VideoFramePacer pacer;
    return pacer;
}

qint64 VideoFramePacer::alignedNow() const
{
    constexpr double LinesPerSecond = 30;
    return qint64(std::floor(double(now()) * LinesPerSecond / 1000.0) * 1000.0 / LinesPerSecond);
}

void VideoFramePacer::add(Client *client)
{
    const qint64 nowMs = now() + GatherMilliseconds;
    if (!m_timer.isActive())
        m_steadyDueMs = nowMs + TickMilliseconds;
    if (!m_clients.contains(client))
        m_clients.append(client);
    schedule(nowMs);
}

void VideoFramePacer::remove(Client *client)
{
    m_clients.removeOne(client);
    if (m_clients.isEmpty())
        m_timer.stop();
}

void VideoFramePacer::tick()
{
    // The timer counts whole milliseconds: one that wakes a little early still serves what was due.
    const qint64 nowMs = std::max(now() + GatherMilliseconds, m_dueMs);
    if (nowMs >= m_steadyDueMs)
        m_steadyDueMs = std::max(m_steadyDueMs + TickMilliseconds, nowMs + 1);
    // A client may remove itself, or another, while it shows its frame.
    const QList<Client *> clients = m_clients;
    for (Client *client : clients) {
        if (m_clients.contains(client))
            client->tick(nowMs);
    }
    if (!m_clients.isEmpty())
        schedule(nowMs);
}

void VideoFramePacer::schedule(qint64 nowMs)
{
    qint64 due = std::numeric_limits<qint64>::max();
    for (const Client *client : std::as_const(m_clients)) {
        const qint64 clientDue = client->nextDueMs(nowMs);
        due = std::min(due, clientDue < 0 ? m_steadyDueMs : clientDue);
    }
    // A client with nothing to show for a long while is still asked again now and then.
    const qint64 wait = std::clamp<qint64>(due - GatherMilliseconds - now(), 0, LongestWaitMilliseconds);
    m_dueMs = std::min(due, now() + GatherMilliseconds + wait);
    m_timer.start(int(wait));
}
