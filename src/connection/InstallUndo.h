#pragma once

#include <functional>
#include <vector>

// What one install changed, as steps that take it back, so that a failed install leaves the
// user's files as it found them instead of a script without entries (which later checks would
// take for a half-done installation).
class InstallUndo
{
public:
    void add(std::function<void()> step);
    // Runs the steps, the last added first, and forgets them.
    void run();

private:
    std::vector<std::function<void()>> m_steps;
};
