#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// One running Purrview per user: a lock file in the user's runtime folder, held while the
// application runs. A lock left by a copy that died is taken over.
class SingleInstanceLock
{
public:
    // The lock at `path`; the default is "purrview.lock" in the runtime folder.
    explicit SingleInstanceLock(QString path = defaultPath());

    static QString defaultPath();

    // True when this process holds the lock now.
    bool tryLock();

private:
    std::unique_ptr<QLockFile> m_lock;
};
