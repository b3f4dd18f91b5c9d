#pragma once

#include <QDateTime>
#include <QObject>

#include <chrono>
#include <functional>

// Time as the onboarding flow and the copy buttons see it: the current date and calls delayed on
// the main thread. Tests hand in a timeline they advance by hand, so no test waits for real time.
class Timeline
{
public:
    virtual ~Timeline() = default;

    virtual QDateTime now() const = 0;
    // Runs `action` once after `delay` unless `context` is gone by then; never cancelled otherwise.
    virtual void after(std::chrono::milliseconds delay, QObject *context, std::function<void()> action) = 0;

    // The wall clock and the event loop's timers.
    static Timeline &realTime();
};
