#pragma once

#include <QString>

class SessionInstance;

// What the sessions folder watcher reports. Added and updated are called from inside a scan;
// removed arrives one main-loop turn after the scan that missed the file.
class DirectoryMonitorDelegate
{
public:
    virtual ~DirectoryMonitorDelegate() = default;

    virtual void sessionAdded(const SessionInstance &instance) = 0;
    virtual void sessionUpdated(const SessionInstance &instance) = 0;
    virtual void sessionRemoved(const QString &sessionId) = 0;
};
