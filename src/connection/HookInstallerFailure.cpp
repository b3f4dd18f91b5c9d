#include "HookInstallerFailure.h"

HookInstallerFailure::HookInstallerFailure(std::optional<HookInstallerError> error, const QString &description)
    : m_error(error)
    , m_description(description)
{
}

HookInstallerFailure HookInstallerFailure::installerError(HookInstallerError error, const QString &detail)
{
    const QString generic = HookInstall::errorDescription(error);
    return HookInstallerFailure(error, detail.isEmpty() ? generic : generic + QLatin1Char(' ') + detail);
}

HookInstallerFailure HookInstallerFailure::fileSystemError(const QString &description)
{
    return HookInstallerFailure(std::nullopt, description);
}

QString HookInstallerFailure::errorType() const
{
    return m_error ? HookInstall::errorName(*m_error) : QStringLiteral("file_system_error");
}
