#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Installation {
Q_NAMESPACE
QML_NAMED_ELEMENT(InstallationStatus)

// The state of the connection to Claude Code, as the installer last determined it. Never stored.
enum class Status { NotInstalled, PartiallyInstalled, Installing, Installed, Error };
Q_ENUM_NS(Status)

// The colour that signals `status`: yellow while partly installed, blue while installing, green
// when installed, else red.
QColor color(Status status);
} // namespace Installation

using InstallationStatus = Installation::Status;
