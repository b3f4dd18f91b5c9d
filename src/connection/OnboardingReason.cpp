/*
 * Maps what an installation check found to the reason the onboarding window opens, and maps that
 * reason to the short code its events carry.
 */
#include "OnboardingReason.h"

namespace Onboarding {
QString reasonCode(Reason reason)
{
    switch (reason) {
    case Reason::NewUser:
        return QStringLiteral("new_user");
    case Reason::OutdatedHooks:
        return QStringLiteral("outdated");
    case Reason::Misconfigured:
        return QStringLiteral("misconfigured");
    case Reason::PreviousError:
        return QStringLiteral("error");
    case Reason::AlreadyConnected:
        return QStringLiteral("already_connected");
    }
    // Reached only for a value outside the enumeration; the code is then empty.
    return {};
}

Reason reasonFor(InstallationStatus status, HookCompatibility compatibility)
{
    switch (status) {
    case InstallationStatus::NotInstalled:
    case InstallationStatus::Installing:
        return Reason::NewUser;
    case InstallationStatus::PartiallyInstalled:
        // A partial install counts as outdated only when the hooks are incompatible. Any other
        // compatibility makes it misconfigured.
        return compatibility == HookCompatibility::Incompatible ? Reason::OutdatedHooks : Reason::Misconfigured;
    case InstallationStatus::Installed:
        return Reason::AlreadyConnected;
    case InstallationStatus::Error:
        return Reason::PreviousError;
    }
    // Reached only for a status outside the enumeration, which is treated as a new user.
    return Reason::NewUser;
}
} // namespace Onboarding
