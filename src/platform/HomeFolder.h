#pragma once

#include <QString>

// The one home folder for ~/.purrview and ~/.claude, so that the watchers and the installer agree.
class HomeFolder
{
public:
    // HOME when it is set, as Claude Code itself uses it, else the account's home folder.
    static QString path();
    // Sets HOME to path() when it is unset or empty, so that every library agrees with us.
    static void exportIfUnset();
};
