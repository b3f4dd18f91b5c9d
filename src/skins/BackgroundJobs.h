#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// Work handed to the global thread pool that its owner can cancel and wait for, so that nothing
// keeps writing into files that are being removed (on quitting, or when the owner goes). Each
// job sees the flag and ends soon after it is set.
class BackgroundJobs
{
public:
    using Job = std::function<void(const std::atomic<bool> &cancelled)>;

    BackgroundJobs();
    // Cancels and waits, like cancelAndWait().
    ~BackgroundJobs();
    BackgroundJobs(const BackgroundJobs &) = delete;
    BackgroundJobs &operator=(const BackgroundJobs &) = delete;

    void start(Job job);
    // Sets the flag that every job sees and returns once none runs any more.
    void cancelAndWait();
    bool isCancelled() const;

private:
    struct State {
        std::atomic<bool> cancelled{false};
        std::mutex mutex;
        std::condition_variable idle;
        int running = 0;
    };
    std::shared_ptr<State> m_state;
};
