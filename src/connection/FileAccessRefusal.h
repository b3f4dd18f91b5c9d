#pragma once

#include "HookInstallerFailure.h"

#include <QString>

// Why the installer cannot change (or read) a file or folder of the user's, said in the user's
// words: what is read-only or belongs to someone else, and the command that changes it.
class FileAccessRefusal
{
public:
    // `error` is the errno of the refused access; `reading` says whether reading was refused.
    static HookInstallerFailure forPath(const QString &path, int error, bool reading = false);
    // The path as the user knows it: "~/.claude" for a path in the home folder.
    static QString shownPath(const QString &path);
};
