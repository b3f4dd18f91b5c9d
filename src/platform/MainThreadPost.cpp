#include "MainThreadPost.h"

#include <QCoreApplication>

MainThreadPost::MainThreadPost(QObject *receiver)
    : m_receiver(receiver)
{
}

void MainThreadPost::operator()(std::function<void()> block) const
{
    // Posted to the application object, which outlives every receiver; the guard is read there.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [receiver = m_receiver, block = std::move(block)] {
            if (receiver)
                block();
        },
        Qt::QueuedConnection);
}
