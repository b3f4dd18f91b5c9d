/*
 * Converts snap edges to and from the text they are stored as.
 */
#include "SnapEdge.h"

#include "platform/RawValue.h"

namespace Snap {
std::optional<Edge> edgeFromRawValue(const QString &text)
{
    return caseFromRawValue(text, {Edge::Top, Edge::Bottom, Edge::Left, Edge::Right});
}

QString rawValue(Edge edge)
{
    switch (edge) {
    case Edge::Top:
        return QStringLiteral("top");
    case Edge::Bottom:
        return QStringLiteral("bottom");
    case Edge::Left:
        return QStringLiteral("left");
    case Edge::Right:
        return QStringLiteral("right");
    }
    // Reached only for a value outside the four enumerators, such as one cast from an integer; it
    // gives an empty text.
    return {};
}
} // namespace Snap
