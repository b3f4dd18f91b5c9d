/*
 * Looks the interpreter's name up on the PATH, and words the advice shown when it is not found.
 */
#include "HookInterpreter.h"

#include <QStandardPaths>

bool HookInterpreter::isAvailable()
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

QString HookInterpreter::missingAdvice()
{
    return QStringLiteral("%1 was not found on your PATH, so Claude Code cannot run the hook. "
                          "Install Python 3 (for example: sudo apt install python3).")
        .arg(name);
}
