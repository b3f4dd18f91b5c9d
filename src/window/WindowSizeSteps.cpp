#include "WindowSizeSteps.h"

#include "platform/NotificationCenter.h"

#include <algorithm>

int WindowSizeSteps::indexOf(double size)
{
    return std::max<int>(0, sizes.indexOf(size));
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
