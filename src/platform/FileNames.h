#pragma once

#include <QString>

// Names that come from files anyone can write (session ids, a skin's state files).
class FileNames
{
public:
    // True for a name that stays inside its folder: not empty, not "." or "..", no "/" and no NUL.
    static bool isPlain(const QString &name);
};
