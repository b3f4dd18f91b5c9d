/*
 * Builds failures in four ways. Installer errors get their fixed description, and refused settings
 * get a text built from the problem and its place. File-system errors carry the given text with no
 * error case. errorType then reports the case's name, or "file_system_error" when there is none.
 */
#include "HookInstallerFailure.h"

HookInstallerFailure::HookInstallerFailure(std::optional<HookInstallerError> error, const QString &description)
    : m_error(error)
    , m_description(description)
{
}

HookInstallerFailure HookInstallerFailure::installerError(HookInstallerError error)
{
    return HookInstallerFailure(error, HookInstall::errorDescription(error));
}

HookInstallerFailure HookInstallerFailure::settingsRefused(SettingsProblem problem, const QString &what)
{
    QString description;
    // The problem picks the template and `what` fills its %1, so RepeatedKey with "hooks" gives
    // "...names a key twice (hooks); it was left unchanged."
    switch (problem) {
    case SettingsProblem::NotJSON:
        description = QStringLiteral("Claude Code's settings.json is not valid JSON (%1)");
        break;
    case SettingsProblem::UnexpectedForm:
        description = QStringLiteral("Claude Code's settings.json is not in the expected form (%1)");
        break;
    case SettingsProblem::RepeatedKey:
        description = QStringLiteral("Claude Code's settings.json names a key twice (%1)");
        break;
    }
    HookInstallerFailure failure(HookInstallerError::InvalidSettingsJSON,
                                 description.arg(what) + QStringLiteral("; it was left unchanged."));
    // Kept apart from the description so that the onboarding window can word each problem itself.
    failure.m_settingsProblem = problem;
    failure.m_settingsProblemText = what;
    return failure;
}

HookInstallerFailure HookInstallerFailure::fileSystemError(const QString &description)
{
    return HookInstallerFailure(std::nullopt, description);
}

HookInstallerFailure HookInstallerFailure::permissionDenied(const QString &advice)
{
    return HookInstallerFailure(HookInstallerError::PermissionDenied, advice);
}

QString HookInstallerFailure::errorType() const
{
    return m_error ? HookInstall::errorName(*m_error) : QStringLiteral("file_system_error");
}
