/*
 * Counts running jobs under a mutex in a State shared with each pool task, so the count and the
 * flag stay alive even if a task finishes after the owner is gone. cancelAndWait sets the flag and
 * then sleeps until the count falls to zero.
 */
#include "BackgroundJobs.h"

#include <QThreadPool>

BackgroundJobs::BackgroundJobs()
    : m_state(std::make_shared<State>())
{
}

BackgroundJobs::~BackgroundJobs()
{
    cancelAndWait();
}

void BackgroundJobs::start(Job job)
{
    {
        const std::lock_guard lock(m_state->mutex);
        ++m_state->running;
    }
    QThreadPool::globalInstance()->start([state = m_state, job = std::move(job)] {
        // A job started after cancelling is still counted, but it is skipped.
        if (!state->cancelled)
            job(state->cancelled);
        const std::lock_guard lock(state->mutex);
        if (--state->running == 0)
            state->idle.notify_all();
    });
}

void BackgroundJobs::cancelAndWait()
{
    m_state->cancelled = true;
    std::unique_lock lock(m_state->mutex);
    m_state->idle.wait(lock, [this] { return m_state->running == 0; });
}

bool BackgroundJobs::isCancelled() const
{
    return m_state->cancelled;
}
