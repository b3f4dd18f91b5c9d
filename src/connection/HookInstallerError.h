#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace HookInstall {
Q_NAMESPACE
QML_NAMED_ELEMENT(HookInstallerError)

// The installer's own failures. Everything else that goes wrong is a file-system error with the
// system's text (see HookInstallerFailure). The installer never produces PermissionDenied itself;
// it is there for the views that map every case to their own text.
enum class Error {
    ScriptNotFoundInBundle,
    ScriptNotExecutable,
    SettingsVerificationFailed,
    PermissionDenied,
    InvalidSettingsJSON,
};
Q_ENUM_NS(Error)

// The case's name as analytics reports it, e.g. "scriptNotFoundInBundle".
QString errorName(Error error);
// A generic one-line description of the case.
QString errorDescription(Error error);
} // namespace HookInstall

using HookInstallerError = HookInstall::Error;
