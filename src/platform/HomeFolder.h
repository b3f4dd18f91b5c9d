#pragma once

#include <QString>

// The one home folder for ~/.purrview and ~/.claude, so that the watchers and the installer agree.
class HomeFolder
{
public:
    // HOME when it is set, as Claude Code itself uses it, else the account's home folder.
    static QString path();
};
