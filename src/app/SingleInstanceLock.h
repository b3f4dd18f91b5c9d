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

    enum class Outcome {
        Taken,
        // Another running copy holds it: the only case that means one runs.
        HeldElsewhere,
        // The file cannot be opened or locked (a folder in its place, no permission): says
        // nothing about other copies; failure() tells why.
        Unusable,
    };

    // Taken when this process holds the lock now.
    Outcome tryLock();
    // What went wrong with the last Unusable outcome, naming the file.
    QString failure() const { return m_failure; }

private:
    Outcome fail(const QString &what);

    QString m_path;
    QString m_failure;
    int m_descriptor = -1;
    bool m_locked = false;
};
