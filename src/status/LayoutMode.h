#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace Layout {
Q_NAMESPACE
QML_NAMED_ELEMENT(LayoutMode)

// How several sessions are arranged in the floating window. Stored as its raw value text.
enum class Mode { HorizontalBar, VerticalStack, List };
Q_ENUM_NS(Mode)

// Exact match of the raw values ("horizontalBar", "verticalStack", "list").
std::optional<Mode> modeFromRawValue(const QString &text);
QString rawValue(Mode mode);
} // namespace Layout

using LayoutMode = Layout::Mode;
