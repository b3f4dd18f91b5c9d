#pragma once

#include <QString>

// Why the sessions folder watcher could not be created.
struct DirectoryMonitorError
{
    enum class Kind {
        CannotCreateDirectory, // the folder is missing and could not be made
        CannotOpenDirectory,   // the folder could not be watched for changes
    };

    Kind kind = Kind::CannotOpenDirectory;
    QString description;
};
