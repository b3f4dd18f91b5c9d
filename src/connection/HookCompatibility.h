#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Hook {
Q_NAMESPACE
QML_NAMED_ELEMENT(HookCompatibility)

// Whether the installed hook entries and script are of the current kind.
enum class Compatibility { Compatible, Incompatible, NotInstalled };
Q_ENUM_NS(Compatibility)
} // namespace Hook

using HookCompatibility = Hook::Compatibility;
