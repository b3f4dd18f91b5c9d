#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace HookInstall {
Q_NAMESPACE
QML_NAMED_ELEMENT(HookInstallerError)

// The installer's own failures. Everything else that goes wrong is a file-system error with the
// system's text (see HookInstallerFailure). PermissionDenied names the file or folder that the
// user cannot change; InterpreterNotFound says that Claude Code could not run the hook at all.
enum class Error {
    ScriptNotFoundInBundle,
    ScriptNotExecutable,
    SettingsVerificationFailed,
    PermissionDenied,
    InvalidSettingsJSON,
    InterpreterNotFound,
};
Q_ENUM_NS(Error)

// The case's name as analytics reports it, e.g. "scriptNotFoundInBundle".
QString errorName(Error error);
// A generic one-line description of the case.
QString errorDescription(Error error);
} // namespace HookInstall

using HookInstallerError = HookInstall::Error;
