#pragma once

#include "HookInstallerError.h"

#include <QString>

#include <optional>

// Why an install or uninstall failed: one of the installer's own cases, or a file-system error
// (folder creation, reading, writing, removing) carrying the system's text.
//
// A settings file that is refused (invalidSettingsJSON) also says why and where, since each
// reason asks the user for something else: fixing the syntax, changing one value, or merging two
// members that share a name.
class HookInstallerFailure
{
public:
    enum class SettingsProblem {
        NotJSON,
        UnexpectedForm,
        RepeatedKey,
    };

    static HookInstallerFailure installerError(HookInstallerError error);
    // `what` names the problem and its place, e.g. "line 3, column 7: missing comma".
    static HookInstallerFailure settingsRefused(SettingsProblem problem, const QString &what);
    static HookInstallerFailure fileSystemError(const QString &description);
    // A file or folder the user cannot change; `advice` says which and what to change.
    static HookInstallerFailure permissionDenied(const QString &advice);

    std::optional<HookInstallerError> error() const { return m_error; }
    std::optional<SettingsProblem> settingsProblem() const { return m_settingsProblem; }
    QString settingsProblemText() const { return m_settingsProblemText; }
    // "file_system_error" or the installer case's name, as analytics reports it.
    QString errorType() const;
    QString localizedDescription() const { return m_description; }

private:
    HookInstallerFailure(std::optional<HookInstallerError> error, const QString &description);

    std::optional<HookInstallerError> m_error;
    std::optional<SettingsProblem> m_settingsProblem;
    QString m_settingsProblemText;
    QString m_description;
};
