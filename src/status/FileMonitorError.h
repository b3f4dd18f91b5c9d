#pragma once

#include <QString>

// Why the status file watcher could not be made.
struct FileMonitorError
{
    enum class Kind { CannotOpenFile, FileNotFound };

    Kind kind;
    QString path;
    QString reason; // the system's text, for CannotOpenFile

    QString description() const;
};
