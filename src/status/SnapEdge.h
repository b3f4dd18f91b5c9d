#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace Snap {
Q_NAMESPACE
QML_NAMED_ELEMENT(SnapEdge)

// The screen edge the floating window was last snapped to. Stored as its raw value text.
enum class Edge { Top, Bottom, Left, Right };
Q_ENUM_NS(Edge)

// Exact match of the raw values ("top", "bottom", "left", "right").
std::optional<Edge> edgeFromRawValue(const QString &text);
QString rawValue(Edge edge);
} // namespace Snap

using SnapEdge = Snap::Edge;
