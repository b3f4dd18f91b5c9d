#include "WindowSizes.h"

#include <cmath>

double WindowSizes::nearestStep(double size)
{
    // NaN or an infinite size gives steps.value(1), 200.
    if (!std::isfinite(size))
        return steps.value(1);
    double nearest = steps.first();
    for (const double step : steps) {
        // Strict < keeps the smaller step on a tie: 250 gives 200.
        if (std::abs(step - size) < std::abs(nearest - size))
            nearest = step;
    }
    return nearest;
}
