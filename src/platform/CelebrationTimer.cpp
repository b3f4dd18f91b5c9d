/*
 * Starts a one-shot QTimer for a duration given in seconds.
 */
#include "CelebrationTimer.h"

#include <QTimer>

#include <climits>
#include <cmath>

namespace CelebrationTimer {

bool start(QTimer &timer, double seconds)
{
    // Written negated so that NaN, for which every comparison is false, also gives false.
    if (!(seconds > 0))
        return false;
    const double milliseconds = std::round(seconds * 1000.0);
    timer.setSingleShot(true);
    // 0.0004 s rounds to 0 ms and becomes 1 ms. Values of INT_MAX and beyond use INT_MAX.
    timer.start(milliseconds < INT_MAX ? qMax(1, int(milliseconds)) : INT_MAX);
    return true;
}

} // namespace CelebrationTimer
