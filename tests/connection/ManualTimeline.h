/*
 * Queued calls are kept unsorted in a vector. advance() repeatedly takes the earliest one due at
 * or before the target, so a call that an action queues within the same span also runs in that
 * advance. A call whose context object has been destroyed is dropped without running.
 */
#pragma once

#include "Timeline.h"

#include <QPointer>

#include <algorithm>
#include <vector>

// A timeline that moves only when the test advances it; delayed calls run in order of their due
// time, each with the clock at that time.
class ManualTimeline final : public Timeline
{
public:
    explicit ManualTimeline(const QDateTime &start = QDateTime(QDate(2026, 12, 14), QTime(9, 30, 5), Qt::UTC))
        : m_start(start)
    {
    }

    QDateTime now() const override { return m_start.addMSecs(m_elapsed); }

    void after(std::chrono::milliseconds delay, QObject *context, std::function<void()> action) override
    {
        // The due time is counted from the clock at queuing. The sequence number keeps queuing
        // order among calls with equal due times.
        m_pending.push_back({m_elapsed + delay.count(), m_sequence++, context, std::move(action)});
    }

    void advance(std::chrono::milliseconds by)
    {
        const qint64 target = m_elapsed + by.count();
        while (true) {
            auto next = std::min_element(m_pending.begin(), m_pending.end(), [](const Call &a, const Call &b) {
                return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
            });
            if (next == m_pending.end() || next->due > target)
                break;
            Call call = std::move(*next);
            m_pending.erase(next);
            // The clock moves to the call's due time before it runs, so now() inside the action
            // returns that time.
            m_elapsed = call.due;
            // QPointer becomes null once the context is destroyed, and the call is then skipped.
            if (call.context)
                call.action();
        }
        // The clock ends at the target even when no call was due in between.
        m_elapsed = target;
    }

private:
    struct Call
    {
        qint64 due;
        int sequence;
        QPointer<QObject> context;
        std::function<void()> action;
    };

    QDateTime m_start;
    qint64 m_elapsed = 0;
    int m_sequence = 0;
    std::vector<Call> m_pending;
};
