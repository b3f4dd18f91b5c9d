#include "WindowSizeSteps.h"

#include "platform/NotificationCenter.h"

#include <algorithm>
#include <cmath>

int WindowSizeSteps::indexOf(double size)
{
    return std::max<int>(0, sizes.indexOf(size));
}

double WindowSizeSteps::nearestStep(double size)
{
    if (!std::isfinite(size))
        return sizes.value(1);
    double nearest = sizes.first();
    for (const double step : sizes) {
        if (std::abs(step - size) < std::abs(nearest - size))
            nearest = step;
    }
    return nearest;
}

void WindowSizeSteps::setWindowSize(double size)
{
    if (size == m_windowSize)
        return;
    m_windowSize = size;
    Q_EMIT windowSizeChanged();
}

void WindowSizeSteps::decrease(int index)
{
    if (index < 1)
        return;
    stepTo(index - 1);
}

void WindowSizeSteps::increase(int index)
{
    if (index >= sizes.size() - 1)
        return;
    stepTo(index + 1);
}

void WindowSizeSteps::stepTo(int index)
{
    Q_EMIT resizeRequested(sizes.at(index));
    NotificationCenter::shared().post(NotificationCenter::WindowSizeChanged);
}
