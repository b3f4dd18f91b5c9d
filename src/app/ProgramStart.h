#pragma once

#include <functional>

class AppDelegate;

// The program's start, step by step, as users run it: main() is nothing else, and the benchmarks
// that measure the program start it here too, so that what they measure cannot drift from it.
class ProgramStart
{
public:
    struct Steps
    {
        // Once the application object exists, before the launch (a benchmark installs the hooks).
        std::function<void()> beforeLaunch = {};
        // Once the application has launched, before its event loop runs.
        std::function<void(AppDelegate &delegate)> afterLaunch = {};
    };

    // Starts the program and runs it until it quits; the process's exit status.
    static int run(int &argc, char **argv);
    static int run(int &argc, char **argv, const Steps &steps);

    ProgramStart() = delete;
};
