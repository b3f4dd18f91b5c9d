#pragma once

#include "HookCompatibility.h"
#include "InstallationStatus.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Onboarding {
Q_NAMESPACE
QML_NAMED_ELEMENT(OnboardingReason)

// Why the onboarding window opens; picks its welcome texts and goes with each of its events.
enum class Reason { NewUser, OutdatedHooks, Misconfigured, PreviousError, AlreadyConnected };
Q_ENUM_NS(Reason)

// The "reason" property of the onboarding events, e.g. "new_user".
QString reasonCode(Reason reason);
// The reason for a window opened after an installation check that found this.
Reason reasonFor(InstallationStatus status, HookCompatibility compatibility);
} // namespace Onboarding

using OnboardingReason = Onboarding::Reason;
