/*
 * `create` opens a non-blocking inotify descriptor with one watch, and the object owns that
 * descriptor. A socket notifier calls `drain` when the descriptor is readable. `drain` reads until
 * nothing is left, records any IN_IGNORED event in `m_gone`, and then emits `changed` once.
 */
#include "InotifyWatch.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

std::unique_ptr<InotifyWatch> InotifyWatch::create(const QString &path, quint32 mask, QString *error)
{
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // The watch descriptor that is returned is not kept, because the object holds one watch and
    // closes it with its descriptor.
    if (fd < 0 || ::inotify_add_watch(fd, QFile::encodeName(path).constData(), mask) < 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<InotifyWatch>(new InotifyWatch(fd));
}

InotifyWatch::InotifyWatch(int fd)
    : m_fd(fd)
    , m_notifier(new QSocketNotifier(fd, QSocketNotifier::Read, this))
{
    connect(m_notifier, &QSocketNotifier::activated, this, &InotifyWatch::drain);
}

InotifyWatch::~InotifyWatch()
{
    m_notifier->setEnabled(false);
    ::close(m_fd);
}

void InotifyWatch::drain()
{
    alignas(inotify_event) char buffer[4096];
    ssize_t length = 0;
    // The descriptor is non-blocking, so the loop ends when read fails once the queue is empty,
    // instead of waiting.
    while ((length = ::read(m_fd, buffer, sizeof buffer)) > 0) {
        for (ssize_t offset = 0; offset < length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + offset);
            m_gone = m_gone || (event->mask & IN_IGNORED);
            // Each record is the fixed header followed by `len` bytes of name, so the next record
            // starts after both.
            offset += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    Q_EMIT changed();
}
