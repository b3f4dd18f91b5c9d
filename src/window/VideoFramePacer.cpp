#include "VideoFramePacer.h"

VideoFramePacer::VideoFramePacer()
{
    m_clock.start();
    m_timer.setInterval(TickMilliseconds);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &VideoFramePacer::tick);
}

VideoFramePacer &VideoFramePacer::shared()
{
    static VideoFramePacer pacer;
    return pacer;
}

void VideoFramePacer::add(Client *client)
{
    if (m_clients.contains(client))
        return;
    m_clients.append(client);
    if (!m_timer.isActive())
        m_timer.start();
}

void VideoFramePacer::remove(Client *client)
{
    m_clients.removeOne(client);
    if (m_clients.isEmpty())
        m_timer.stop();
}

void VideoFramePacer::tick()
{
    const qint64 nowMs = now();
    // A client may remove itself, or another, while it shows its frame.
    const QList<Client *> clients = m_clients;
    for (Client *client : clients) {
        if (m_clients.contains(client))
            client->tick(nowMs);
    }
}
