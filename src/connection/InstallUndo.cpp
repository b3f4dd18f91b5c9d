/*
 * Keeps undo steps and runs them newest first.
 */
#include "InstallUndo.h"

#include <algorithm>

void InstallUndo::add(std::function<void()> step)
{
    m_steps.push_back(std::move(step));
}

void InstallUndo::run()
{
    std::for_each(m_steps.rbegin(), m_steps.rend(), [](const std::function<void()> &step) { step(); });
    // A second run() does nothing.
    m_steps.clear();
}
