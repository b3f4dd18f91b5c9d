#pragma once

#include <QDateTime>
#include <QString>

// At launch, while the hooks are not installed, a status left by an earlier session would show a
// stale cat: the file is set back to idle. A missing file stays missing.
class StatusFileReset
{
public:
    // `~/.purrview/status.json` under the one home folder the watchers use.
    static QString statusFilePath();
    // Rewrites an existing file in place to {"status":"idle","timestamp":...}; false when there was
    // nothing to reset or it could not be written (which start-up ignores).
    static bool resetToIdle(const QString &path = statusFilePath(),
                            const QDateTime &now = QDateTime::currentDateTimeUtc());
};
