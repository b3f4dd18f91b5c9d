#pragma once

#include <QStringList>

class SessionInstance;

// What the sessions folder watcher reports. Added and updated are called from inside a scan;
// the removals of a scan arrive together one main-loop turn after it.
class DirectoryMonitorDelegate
{
public:
    virtual ~DirectoryMonitorDelegate() = default;

    virtual void sessionAdded(const SessionInstance &instance) = 0;
    virtual void sessionUpdated(const SessionInstance &instance) = 0;
    virtual void sessionsRemoved(const QStringList &sessionIds) = 0;
};
