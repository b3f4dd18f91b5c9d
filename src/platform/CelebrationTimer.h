#pragma once

class QTimer;

// The time a "completed" status is shown before it falls back to idle.
namespace CelebrationTimer {
// Starts `timer` single-shot for `seconds`, rounded to milliseconds and clamped to what a QTimer
// holds (1 ms to about 24.8 days). Zero, negative or NaN seconds start nothing: gives false.
bool start(QTimer &timer, double seconds);
} // namespace CelebrationTimer
