#pragma once

#include <QString>

// One running Purrview per user: a kernel lock (flock) on "purrview.lock" in the user's runtime
// folder, held while the application runs. The kernel drops it when the process ends however it
// ends, so only a running copy counts: what a crash, a reboot or another machine sharing the
// home left in the file never keeps the application from starting.
class SingleInstanceLock
{
public:
    // The lock at `path`; the default is "purrview.lock" in the runtime folder.
    explicit SingleInstanceLock(QString path = defaultPath());
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock &) = delete;
    SingleInstanceLock &operator=(const SingleInstanceLock &) = delete;

    static QString defaultPath();

    // True when this process holds the lock now.
    bool tryLock();

private:
    QString m_path;
    int m_descriptor = -1;
    bool m_locked = false;
};
