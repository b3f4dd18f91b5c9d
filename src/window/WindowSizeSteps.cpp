/*
 * Maps the stored window size to its position in WindowSizes::steps and emits the neighbouring
 * step as a resize request; the stored size changes only when the view writes it back.
 */
#include "WindowSizeSteps.h"

#include <algorithm>

int WindowSizeSteps::indexOf(double size)
{
    return std::max<int>(0, WindowSizes::steps.indexOf(size));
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
    Q_EMIT resizeRequested(WindowSizes::steps.at(index - 1));
}

void WindowSizeSteps::increase(int index)
{
    if (index >= WindowSizes::steps.size() - 1)
        return;
    Q_EMIT resizeRequested(WindowSizes::steps.at(index + 1));
}
