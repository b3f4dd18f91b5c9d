#pragma once

#include <QString>

// The program that Claude Code runs the hook script with: the hook command starts with its name,
// and Claude Code's shell looks that name up on the PATH. Ours stands in for Claude Code's: both
// come from the user's login session.
class HookInterpreter
{
public:
    static inline const QString name = QStringLiteral("python3");

    // Whether the name is found as an executable on the PATH.
    static bool isAvailable();
    // What is missing and how to get it, in one line.
    static QString missingAdvice();
};
