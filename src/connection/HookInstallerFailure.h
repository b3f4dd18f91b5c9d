#pragma once

#include "HookInstallerError.h"

#include <QString>

#include <optional>

// Why an install or uninstall failed: one of the installer's own cases, or a file-system error
// (folder creation, reading, writing, removing) carrying the system's text.
class HookInstallerFailure
{
public:
    static HookInstallerFailure installerError(HookInstallerError error, const QString &detail = {});
    static HookInstallerFailure fileSystemError(const QString &description);

    std::optional<HookInstallerError> error() const { return m_error; }
    // "file_system_error" or the installer case's name, as analytics reports it.
    QString errorType() const;
    QString localizedDescription() const { return m_description; }

private:
    HookInstallerFailure(std::optional<HookInstallerError> error, const QString &description);

    std::optional<HookInstallerError> m_error;
    QString m_description;
};
