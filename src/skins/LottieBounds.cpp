/*
 * Checks a Lottie animation's JSON against fixed limits and returns the first reason to refuse it,
 * or none. Timing and canvas come from top-level fields. Drawing cost walks the layers, entering
 * each precomposition asset through its refId, and sums layers, masks and shapes per frame. The
 * Walk holds the precompositions by id, the cost measured for each one (reused when another layer
 * refers to it) and the ids now being entered, whose reappearance marks a cycle.
 */
#include "LottieBounds.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {
// Layers and shapes one composition draws per frame.
struct Drawn {
    double layers = 0;
    double shapes = 0;
    // Precompositions inside precompositions, below this one.
    int nesting = 0;
};

struct Walk {
    QHash<QString, QJsonArray> precomps;
    QHash<QString, Drawn> measured;
    QSet<QString> entered;
    std::optional<QString> refusal;
};

Drawn compositionCost(Walk &walk, const QJsonArray &layers, int depth);

QString number(double value)
{
    return QString::number(value, 'f', 0);
}

// The largest value an animatable property takes, fixed or in any keyframe.
double largestValue(const QJsonValue &property)
{
    // Recurses into arrays and into an object's k, s and e members, so a fixed value and every
    // keyframe's start and end all count. Negative or non-numeric values give 0, and
    // {"k":[{"s":[3]},{"s":[7]}]} gives 7.
    if (property.isDouble())
        return property.toDouble();
    if (property.isArray()) {
        double largest = 0;
        for (const QJsonValue &element : property.toArray())
            largest = std::max(largest, largestValue(element));
        return largest;
    }
    if (!property.isObject())
        return 0;
    const QJsonObject object = property.toObject();
    double largest = 0;
    for (const char *key : {"k", "s", "e"})
        largest = std::max(largest, largestValue(object.value(QLatin1String(key))));
    return largest;
}

// A repeater repeats everything listed before it in its group.
double shapesCost(const QJsonArray &shapes)
{
    double cost = 0;
    for (const QJsonValue &value : shapes) {
        const QJsonObject shape = value.toObject();
        const QString type = shape.value(QLatin1String("ty")).toString();
        if (type == QLatin1String("gr"))
            cost += shapesCost(shape.value(QLatin1String("it")).toArray());
        else if (type == QLatin1String("rp"))
            cost *= std::max(1.0, std::ceil(largestValue(shape.value(QLatin1String("c")))));
        else
            cost += 1;
        // Capped after each shape, so nested repeaters cannot drive the product to infinity.
        cost = std::min(cost, LottieBounds::MaxShapes + 1);
    }
    return cost;
}

Drawn precompCost(Walk &walk, const QString &id, int depth)
{
    // A precomposition used by several layers is walked once, but its cost is added for each use.
    if (const auto known = walk.measured.constFind(id); known != walk.measured.constEnd())
        return *known;
    // An id already on the current chain means it contains itself; returning zero cost lets the
    // walk unwind with the refusal set.
    if (walk.entered.contains(id)) {
        walk.refusal = QStringLiteral("A part of the animation contains itself");
        return {};
    }
    walk.entered.insert(id);
    const Drawn drawn = compositionCost(walk, walk.precomps.value(id), depth + 1);
    walk.entered.remove(id);
    walk.measured.insert(id, drawn);
    return drawn;
}

Drawn layerCost(Walk &walk, const QJsonObject &layer, int depth)
{
    // Every layer counts 1, and each of its masks counts as a shape.
    Drawn drawn{1, double(layer.value(QLatin1String("masksProperties")).toArray().size())};
    // A type 4 layer adds its shapes. A type 0 layer whose refId names a known asset adds that
    // asset's cost and one level of nesting.
    if (layer.value(QLatin1String("ty")).toInt(-1) == 4)
        drawn.shapes += shapesCost(layer.value(QLatin1String("shapes")).toArray());
    const QString reference = layer.value(QLatin1String("refId")).toString();
    if (layer.value(QLatin1String("ty")).toInt(-1) == 0 && walk.precomps.contains(reference)) {
        const Drawn inner = precompCost(walk, reference, depth);
        drawn.layers += inner.layers;
        drawn.shapes += inner.shapes;
        drawn.nesting = inner.nesting + 1;
    }
    return drawn;
}

Drawn compositionCost(Walk &walk, const QJsonArray &layers, int depth)
{
    // Past MaxNesting, the returned nesting is depth itself, already above the limit, so
    // drawingRefusal refuses it once the walk unwinds.
    Drawn drawn;
    // Deeper than the limit is refused anyway; no need to walk (and stack) any further.
    if (depth > LottieBounds::MaxNesting)
        return {0, 0, depth};
    for (const QJsonValue &layer : layers) {
        const Drawn cost = layerCost(walk, layer.toObject(), depth);
        drawn.nesting = std::max(drawn.nesting, cost.nesting);
        // Capped just past the limits: a refused count need not be exact, only never overflow.
        drawn.layers = std::min(drawn.layers + cost.layers, LottieBounds::MaxLayers + 1);
        drawn.shapes = std::min(drawn.shapes + cost.shapes, LottieBounds::MaxShapes + 1);
        // Once a cycle is found, the rest is not walked.
        if (walk.refusal)
            break;
    }
    return drawn;
}

std::optional<QString> drawingRefusal(const QJsonObject &document)
{
    Walk walk;
    // Only assets with a layers array are precompositions; a layer referring to any other id adds
    // no inner cost.
    for (const QJsonValue &value : document.value(QLatin1String("assets")).toArray()) {
        const QJsonObject asset = value.toObject();
        if (asset.contains(QLatin1String("layers")))
            walk.precomps.insert(asset.value(QLatin1String("id")).toString(), asset.value(QLatin1String("layers")).toArray());
    }
    const Drawn drawn = compositionCost(walk, document.value(QLatin1String("layers")).toArray(), 0);
    // Refusals are checked in order: cycle, nesting, layers, shapes.
    if (walk.refusal)
        return walk.refusal;
    if (drawn.nesting > LottieBounds::MaxNesting)
        return QStringLiteral("The animation nests its parts more than %1 deep").arg(LottieBounds::MaxNesting);
    if (drawn.layers > LottieBounds::MaxLayers)
        return QStringLiteral("The animation has more than %1 layers").arg(number(LottieBounds::MaxLayers));
    if (drawn.shapes > LottieBounds::MaxShapes)
        return QStringLiteral("The animation draws more than %1 shapes in one frame").arg(number(LottieBounds::MaxShapes));
    return std::nullopt;
}

std::optional<QString> timingRefusal(const QJsonObject &document)
{
    const double rate = document.value(QLatin1String("fr")).toDouble();
    // A missing or non-numeric fr reads as 0 and is refused.
    if (!(rate > 0))
        return QStringLiteral("The animation has no frame rate");
    if (rate > LottieBounds::MaxFrameRate)
        return QStringLiteral("The animation plays faster than %1 frames a second").arg(number(LottieBounds::MaxFrameRate));
    // Frames run from ip to op: ip 0 and op 90 at fr 30 give 90 frames and 3 seconds.
    const double frames = document.value(QLatin1String("op")).toDouble() - document.value(QLatin1String("ip")).toDouble();
    if (!(frames >= 1))
        return QStringLiteral("The animation has no frames");
    if (frames > LottieBounds::MaxFrames)
        return QStringLiteral("The animation has more than %1 frames").arg(number(LottieBounds::MaxFrames));
    if (frames / rate > LottieBounds::MaxSeconds)
        return QStringLiteral("The animation is longer than %1 minutes").arg(number(LottieBounds::MaxSeconds / 60));
    return std::nullopt;
}

std::optional<QString> canvasRefusal(const QJsonObject &document)
{
    const double width = document.value(QLatin1String("w")).toDouble();
    const double height = document.value(QLatin1String("h")).toDouble();
    if (!(width >= 1 && height >= 1))
        return QStringLiteral("The animation has no size");
    if (width > LottieBounds::MaxSide || height > LottieBounds::MaxSide)
        return QStringLiteral("The animation is larger than %1 x %1").arg(number(LottieBounds::MaxSide));
    return std::nullopt;
}
} // namespace

std::optional<QString> LottieBounds::refusal(const QJsonObject &document)
{
    // Timing and canvas are checked first; the layer walk runs only when both pass.
    if (std::optional<QString> refusal = timingRefusal(document))
        return refusal;
    if (std::optional<QString> refusal = canvasRefusal(document))
        return refusal;
    return drawingRefusal(document);
}
