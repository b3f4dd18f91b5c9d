#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace Claude {
Q_NAMESPACE
QML_NAMED_ELEMENT(ClaudeStatus)

// The state of one Claude Code session. Stored and decoded as its raw value text.
enum class Status { Idle, Working, NeedsInput, Completed };
Q_ENUM_NS(Status)

// Exact match of the raw values: case and spaces count.
std::optional<Status> statusFromRawValue(const QString &text);
QString rawValue(Status status);
} // namespace Claude

using ClaudeStatus = Claude::Status;
