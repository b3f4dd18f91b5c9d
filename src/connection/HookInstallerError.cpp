/*
 * Maps each installer error case to two texts: a camel-case name that analytics reports and a
 * one-line description that HookInstallerFailure::installerError uses as the failure's text. The
 * InterpreterNotFound description comes from HookInterpreter, so its advice is kept in one place.
 */
#include "HookInstallerError.h"

#include "HookInterpreter.h"

namespace HookInstall {
QString errorName(Error error)
{
    switch (error) {
    case Error::ScriptNotFoundInBundle:
        return QStringLiteral("scriptNotFoundInBundle");
    case Error::ScriptNotExecutable:
        return QStringLiteral("scriptNotExecutable");
    case Error::SettingsVerificationFailed:
        return QStringLiteral("settingsVerificationFailed");
    case Error::PermissionDenied:
        return QStringLiteral("permissionDenied");
    case Error::InvalidSettingsJSON:
        return QStringLiteral("invalidSettingsJSON");
    case Error::InterpreterNotFound:
        return QStringLiteral("interpreterNotFound");
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer; it gives
    // an empty name.
    return {};
}

QString errorDescription(Error error)
{
    switch (error) {
    case Error::ScriptNotFoundInBundle:
        return QStringLiteral("The hook script status_writer.py is missing from the application's files.");
    case Error::ScriptNotExecutable:
        return QStringLiteral("The installed hook script could not be made executable.");
    case Error::SettingsVerificationFailed:
        return QStringLiteral("The hook entries were not found in Claude Code's settings after writing them.");
    case Error::PermissionDenied:
        return QStringLiteral("Permission denied: check that you can change ~/.claude and what it holds.");
    case Error::InvalidSettingsJSON:
        return QStringLiteral("Claude Code's settings.json is not in the expected form; it was left unchanged.");
    case Error::InterpreterNotFound:
        // Unlike the fixed texts above, this one names the interpreter and how to install it.
        return HookInterpreter::missingAdvice();
    }
    return {};
}
} // namespace HookInstall
