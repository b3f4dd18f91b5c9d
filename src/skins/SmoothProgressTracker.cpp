/*
 * Drives a progress report on a timer. start resets everything and begins ticking, setTarget moves
 * the goal and the stage, each tick moves the current value part of the way to the target, and
 * stop jumps to 1.0. Every change reaches the handler through report, together with the stage's
 * text.
 */
#include "SmoothProgressTracker.h"

#include <algorithm>

namespace {
constexpr double kEasing = 0.15;
constexpr double kMinimumStep = 0.005;
} // namespace

QString SmoothProgressTracker::text(Stage stage)
{
    switch (stage) {
    case Stage::Validating:
        return QStringLiteral("Validating video...");
    case Stage::Compressing:
        return QStringLiteral("Compressing video...");
    case Stage::Cropping:
        return QStringLiteral("Cropping to square...");
    case Stage::Finalizing:
        return QStringLiteral("Finalizing...");
    }
    return {};
}

SmoothProgressTracker::SmoothProgressTracker(ProgressHandler handler, int tickMilliseconds, QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
    m_timer.setInterval(tickMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &SmoothProgressTracker::tick);
}

void SmoothProgressTracker::start()
{
    m_current = 0;
    m_target = 0;
    m_stage = Stage::Validating;
    report();
    m_timer.start();
}

void SmoothProgressTracker::setTarget(double target, Stage stage)
{
    m_target = target;
    // A target change within the same stage is not reported now; the next tick shows it.
    if (stage == m_stage)
        return;
    m_stage = stage;
    report();
}

void SmoothProgressTracker::tick()
{
    // A target at or below the current value leaves it where it is, so lowering the target never
    // pulls the shown progress back.
    if (m_target <= m_current)
        return;
    // Example: current 0.2 and target 0.6 give a step of max(0.06, 0.005) = 0.06, so 0.26; with a
    // gap of 0.01 the step is 0.005, and min stops exactly on the target.
    const double step = std::max((m_target - m_current) * kEasing, kMinimumStep);
    m_current = std::min(m_target, m_current + step);
    report();
}

void SmoothProgressTracker::stop()
{
    m_timer.stop();
    m_current = 1.0;
    report();
}

void SmoothProgressTracker::report()
{
    m_handler(m_current, text(m_stage));
}
