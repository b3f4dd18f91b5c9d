/*
 * Maps each of the four snap edges to a lowercase text and back, so an edge can be stored as text.
 */
#include "SnapEdge.h"

namespace Snap {
std::optional<Edge> edgeFromRawValue(const QString &text)
{
    // The reverse lookup tries every edge through rawValue, so the two can't disagree. Matching is
    // exact: "Top" gives nothing.
    for (Edge edge : {Edge::Top, Edge::Bottom, Edge::Left, Edge::Right}) {
        if (text == rawValue(edge))
            return edge;
    }
    return std::nullopt;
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
    // Reached only for a value outside the four listed edges.
    return {};
}
} // namespace Snap
