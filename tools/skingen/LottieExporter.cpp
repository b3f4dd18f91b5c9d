/*
 * Turns an AnimatedScene into Lottie JSON bytes. toJson flattens the node tree depth-first into
 * layers numbered from 1, each carrying its parent's number. It then builds the layer objects in
 * reverse order, so the node drawn last comes first. Each layer's transform is sampled at every
 * frame plus one and thinned by keyframes to the frames that linear interpolation needs, while
 * drawables become shape groups with one path per subpath. write serialises the finished tree by
 * hand so that "ty" leads every object.
 */
#include "LottieExporter.h"

#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace {
double rounded(double value)
{
    // Keeps two decimal places to keep the file small: 12.3456 scales to 1234.56, rounds to 1235
    // and comes back as 12.35.
    return std::round(value * 100) / 100;
}

QJsonArray numbers(std::initializer_list<double> values)
{
    QJsonArray array;
    for (double value : values)
        array.append(rounded(value));
    return array;
}

// A sample with one entry, such as rotation or opacity, is written as a bare number; points are
// written as arrays.
QJsonValue valueOf(const std::vector<double> &sample)
{
    if (sample.size() == 1)
        return rounded(sample.front());
    QJsonArray array;
    for (double value : sample)
        array.append(rounded(value));
    return array;
}

QJsonObject fixed(const QJsonValue &value)
{
    // An unanimated property: "a" is 0 and the value sits directly in "k".
    return {{QStringLiteral("a"), 0}, {QStringLiteral("k"), value}};
}

QJsonArray colour(const QColor &c)
{
    // Channels are fractions from 0 to 1 with alpha pinned at 1, because the colour's own alpha
    // goes into the separate opacity property in group.
    return numbers({c.redF(), c.greenF(), c.blueF(), 1});
}

QJsonObject easing(double value)
{
    // The same handle on both axes: property uses easing(0) as the out handle and easing(1) as the
    // in handle, which gives straight-line timing between keyframes.
    return {{QStringLiteral("x"), QJsonArray{value}}, {QStringLiteral("y"), QJsonArray{value}}};
}

double distance(const std::vector<double> &a, const std::vector<double> &b)
{
    // Returns the largest difference over any single coordinate; b needs at least as many entries
    // as a, and empty vectors give 0.
    double largest = 0;
    for (size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

// Whether every sample strictly between `from` and `to` lies on the straight line between them.
bool isLinear(const std::vector<std::vector<double>> &samples, int from, int to, double tolerance)
{
    for (int m = from + 1; m < to; ++m) {
        // The fraction of the way from `from` to `to`; for example, from 2 and to 6 give 0.25 at m
        // = 3.
        const double f = double(m - from) / (to - from);
        std::vector<double> expected(samples[from].size());
        for (size_t d = 0; d < expected.size(); ++d)
            expected[d] = samples[from][d] + f * (samples[to][d] - samples[from][d]);
        // A single sample off the line by more than tolerance rejects the whole span.
        if (distance(expected, samples[m]) > tolerance)
            return false;
    }
    return true;
}

// A path vertex whose in and out tangents are stored relative to point; zero tangents make
// straight edges.
struct Vertex
{
    QPointF point;
    QPointF in;
    QPointF out;
};
} // namespace

QByteArray LottieExporter::toJson(const AnimatedScene &scene)
{
    std::vector<Layer> layers;
    // Preorder keeps every parent in the list, already numbered, before any of its children.
    for (const SceneNode &node : scene.nodes)
        flatten(node, 0, layers);
    QJsonArray array;
    // Lottie lists the top-most layer first.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        array.append(layer(scene, *it));
    // A square canvas of scene.side pixels, with ip and op spanning frames 0 to frameCount, the
    // loop's length.
    const QJsonObject document{
        {QStringLiteral("v"), QStringLiteral("5.7.4")},
        {QStringLiteral("fr"), scene.fps},
        {QStringLiteral("ip"), 0},
        {QStringLiteral("op"), scene.frameCount},
        {QStringLiteral("w"), scene.side},
        {QStringLiteral("h"), scene.side},
        {QStringLiteral("nm"), scene.name},
        {QStringLiteral("ddd"), 0},
        {QStringLiteral("assets"), QJsonArray()},
        {QStringLiteral("layers"), array},
    };
    QByteArray out;
    // Written by hand rather than with QJsonDocument, because QJsonObject keeps its keys sorted
    // and the order cannot be chosen there.
    write(document, out);
    return out;
}

// Compact JSON with "ty" as the first key of every object: rlottie decides how to read an object
// by its type and ignores what comes before it.
void LottieExporter::write(const QJsonValue &value, QByteArray &out)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        QStringList keys = object.keys();
        // keys() comes back sorted, so every key after "ty" stays in alphabetical order.
        if (keys.removeOne(QStringLiteral("ty")))
            keys.prepend(QStringLiteral("ty"));
        out += '{';
        for (const QString &key : keys) {
            // A comma goes before every key but the first, judged by whether the last byte written
            // is the opening brace.
            if (out.back() != '{')
                out += ',';
            // Keys pass through the scalar branch, which quotes and escapes them as JSON strings.
            write(key, out);
            out += ':';
            write(object.value(key), out);
        }
        out += '}';
    } else if (value.isArray()) {
        out += '[';
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (i > 0)
                out += ',';
            write(array.at(i), out);
        }
        out += ']';
    } else {
        // Scalars as QJsonDocument writes them, without the array around them.
        const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        out += wrapped.mid(1, wrapped.size() - 2);
    }
}

void LottieExporter::flatten(const SceneNode &node, int parent, std::vector<Layer> &layers)
{
    // Numbering starts at 1 so that 0 can mean "no parent"; the first root gets 1 and its first
    // child gets 2.
    const int index = int(layers.size()) + 1;
    // The stored pointer points into scene.nodes and is only used while toJson runs.
    layers.push_back({&node, index, parent});
    for (const SceneNode &child : node.children)
        flatten(child, index, layers);
}

QJsonObject LottieExporter::layer(const AnimatedScene &scene, const Layer &layer)
{
    const SceneNode &node = *layer.node;
    QJsonObject object{
        {QStringLiteral("ddd"), 0},
        {QStringLiteral("ind"), layer.index},
        {QStringLiteral("ty"), node.drawables.empty() ? 3 : 4},
        {QStringLiteral("nm"), node.name},
        {QStringLiteral("sr"), 1},
        {QStringLiteral("ks"), transform(scene, node)},
        {QStringLiteral("ao"), 0},
        {QStringLiteral("ip"), 0},
        {QStringLiteral("op"), scene.frameCount},
        {QStringLiteral("st"), 0},
        {QStringLiteral("bm"), 0},
    };
    // Root nodes carry no parent key.
    if (layer.parent != 0)
        object.insert(QStringLiteral("parent"), layer.parent);
    if (!node.drawables.empty()) {
        QJsonArray shapes;
        // Within a layer, too, the first shape is drawn on top.
        for (auto it = node.drawables.rbegin(); it != node.drawables.rend(); ++it)
            shapes.append(group(*it));
        object.insert(QStringLiteral("shapes"), shapes);
    }
    return object;
}

QJsonObject LottieExporter::transform(const AnimatedScene &scene, const SceneNode &node)
{
    Samples anchor, position, scale, rotation, opacity;
    // One sample more than the loop has frames: the last keyframe closes the loop.
    for (int frame = 0; frame <= scene.frameCount; ++frame) {
        // phaseOf runs from 0 at frame 0 to 1 at frame frameCount, so with 60 frames, frame 15
        // samples phase 0.25 and 61 samples are taken.
        const LayerTransform t = node.transformAt(scene.phaseOf(frame));
        // Points are stored as two-entry samples and rotation and opacity as one-entry samples, so
        // distance compares like with like.
        anchor.push_back({t.anchor.x(), t.anchor.y()});
        position.push_back({t.position.x(), t.position.y()});
        scale.push_back({t.scale.x(), t.scale.y()});
        rotation.push_back({t.rotation});
        opacity.push_back({t.opacity});
    }
    // No step can exceed this threshold, so only position ever gets hold keyframes.
    constexpr double noJump = 1e9;
    // Each tolerance is in its property's own units (pixels, percent, degrees), and position
    // treats any step over a quarter of the canvas as a jump, which is 128 pixels for a side of
    // 512.
    return {
        {QStringLiteral("a"), property(anchor, 0.01, noJump)},
        {QStringLiteral("p"), property(position, 0.15, scene.side / 4.0)},
        {QStringLiteral("s"), property(scale, 0.1, noJump)},
        {QStringLiteral("r"), property(rotation, 0.1, noJump)},
        {QStringLiteral("o"), property(opacity, 0.5, noJump)},
    };
}

QJsonObject LottieExporter::property(const Samples &samples, double tolerance, double jump)
{
    const std::vector<int> kept = keyframes(samples, tolerance, jump);
    // A single kept frame only happens in the constant case, and the property is then written
    // unanimated with the first sample.
    if (kept.size() == 1)
        return fixed(valueOf(samples.front()));
    QJsonArray frames;
    for (size_t k = 0; k < kept.size(); ++k) {
        const int t = kept[k];
        QJsonObject frame{{QStringLiteral("t"), t}, {QStringLiteral("s"), valueOf(samples[t])}};
        // The last keyframe has no outgoing segment, so it gets neither a hold nor easing.
        if (k + 1 < kept.size()) {
            // A hold is safe here because keyframes always keeps the frame right after a jump, so
            // the value holds for exactly one frame.
            if (distance(samples[t], samples[t + 1]) > jump) {
                frame.insert(QStringLiteral("h"), 1);
            } else {
                // Linear timing here matches the straight-line test that keyframes used to drop
                // the frames in between.
                frame.insert(QStringLiteral("o"), easing(0));
                frame.insert(QStringLiteral("i"), easing(1));
            }
        }
        frames.append(frame);
    }
    // "a" set to 1 marks the property as animated with a keyframe list in "k".
    return {{QStringLiteral("a"), 1}, {QStringLiteral("k"), frames}};
}

// The frames to keep so that linear interpolation between them stays within `tolerance` of every
// sample. A step larger than `jump` (a piece wrapping round out of sight) becomes a hold keyframe,
// so that a player drawing between frames never shows it crossing the picture.
std::vector<int> LottieExporter::keyframes(const Samples &samples, double tolerance, double jump)
{
    // A property counts as constant only if every sample stays within a tenth of tolerance of the
    // first; for rotation that means within 0.01 degrees.
    const int last = int(samples.size()) - 1;
    bool constant = true;
    for (int i = 1; i <= last; ++i)
        constant = constant && distance(samples[i], samples[0]) <= tolerance / 10;
    if (constant)
        return {0};
    std::vector<int> kept{0};
    int from = 0;
    while (from < last) {
        // On a jump step, from + 1 becomes a keyframe of its own, and property then marks from as
        // a hold.
        if (distance(samples[from], samples[from + 1]) > jump) {
            kept.push_back(++from);
            continue;
        }
        int to = from + 1;
        // Each try grows the span by one frame, but only while the next step is not a jump and
        // every inner sample still lies on the line. For samples 0, 1, 2, 3, 5 with tolerance 0.1,
        // frame 1 would need to be 1.25 on the line to 5, so the span stops at 3 and the result is
        // {0, 3, 4}.
        while (to < last && distance(samples[to], samples[to + 1]) <= jump && isLinear(samples, from, to + 1, tolerance))
            ++to;
        // Each span ends where the next one starts, and the loop finishes once `last` has been
        // kept.
        kept.push_back(to);
        from = to;
    }
    return kept;
}

QJsonObject LottieExporter::group(const Drawable &drawable)
{
    QJsonArray items;
    switch (drawable.kind) {
    case Drawable::Kind::Ellipse:
    case Drawable::Kind::RoundedRect: {
        // Ellipse and rounded rectangle share the centre and size taken from rect.
        const bool ellipse = drawable.kind == Drawable::Kind::Ellipse;
        QJsonObject shape{
            {QStringLiteral("ty"), ellipse ? QStringLiteral("el") : QStringLiteral("rc")},
            {QStringLiteral("d"), 1},
            {QStringLiteral("p"), fixed(numbers({drawable.rect.center().x(), drawable.rect.center().y()}))},
            {QStringLiteral("s"), fixed(numbers({drawable.rect.width(), drawable.rect.height()}))},
        };
        if (!ellipse)
            shape.insert(QStringLiteral("r"), fixed(rounded(drawable.radius)));
        items.append(shape);
        break;
    }
    case Drawable::Kind::Path:
        // A path can give several sh items, one per subpath, and the stroke and fill that follow
        // paint all of them together.
        for (const QJsonValue &shape : pathShapes(drawable.path))
            items.append(shape);
        break;
    }
    // Items listed earlier are drawn on top: the stroke goes before the fill.
    if (drawable.stroke) {
        // Line cap and join 2 are round, matching the pen in ScenePainter.
        items.append(QJsonObject{
            {QStringLiteral("ty"), QStringLiteral("st")},
            {QStringLiteral("c"), fixed(colour(*drawable.stroke))},
            {QStringLiteral("o"), fixed(rounded(drawable.stroke->alphaF() * 100))},
            {QStringLiteral("w"), fixed(rounded(drawable.strokeWidth))},
            {QStringLiteral("lc"), 2},
            {QStringLiteral("lj"), 2},
        });
    }
    if (drawable.fill) {
        items.append(QJsonObject{
            {QStringLiteral("ty"), QStringLiteral("fl")},
            {QStringLiteral("c"), fixed(colour(*drawable.fill))},
            {QStringLiteral("o"), fixed(rounded(drawable.fill->alphaF() * 100))},
            {QStringLiteral("r"), 1},
        });
    }
    // The group ends with an identity transform, so shapes stay in the node's coordinates and all
    // motion comes from the layer's ks.
    items.append(QJsonObject{
        {QStringLiteral("ty"), QStringLiteral("tr")},
        {QStringLiteral("p"), fixed(numbers({0, 0}))},
        {QStringLiteral("a"), fixed(numbers({0, 0}))},
        {QStringLiteral("s"), fixed(numbers({100, 100}))},
        {QStringLiteral("r"), fixed(0)},
        {QStringLiteral("o"), fixed(100)},
    });
    return {{QStringLiteral("ty"), QStringLiteral("gr")}, {QStringLiteral("it"), items}};
}

// One Lottie path per subpath, with tangents relative to their vertices.
QJsonArray LottieExporter::pathShapes(const QPainterPath &path)
{
    std::vector<std::vector<Vertex>> subpaths;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF point(e.x, e.y);
        // A moveTo starts a new subpath, and a lineTo appends a vertex with zero tangents.
        if (e.isMoveTo()) {
            subpaths.push_back({{point, {}, {}}});
        } else if (e.isLineTo()) {
            subpaths.back().push_back({point, {}, {}});
        } else if (e.isCurveTo()) {
            // Qt stores a cubic as three elements: this curveTo holds the first control point and
            // the next two hold the second control point and the end point, hence i += 2.
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            Vertex &previous = subpaths.back().back();
            // The first control point becomes the previous vertex's out tangent: a vertex at
            // (10,10) with a control point at (14,10) gives (4,0).
            previous.out = point - previous.point;
            const QPointF endPoint(end.x, end.y);
            // The second control point becomes the end vertex's in tangent, measured from the end
            // point.
            subpaths.back().push_back({endPoint, QPointF(c2.x, c2.y) - endPoint, {}});
            i += 2;
        }
    }
    QJsonArray shapes;
    for (std::vector<Vertex> &vertices : subpaths) {
        // A subpath of more than two vertices that ends on its start point is closed. The
        // duplicate end vertex is dropped and its in tangent moves to the first vertex, so the
        // closing segment keeps its curve.
        const bool closed = vertices.size() > 2 && vertices.back().point == vertices.front().point;
        if (closed) {
            vertices.front().in = vertices.back().in;
            vertices.pop_back();
        }
        QJsonArray v, in, out;
        for (const Vertex &vertex : vertices) {
            v.append(numbers({vertex.point.x(), vertex.point.y()}));
            in.append(numbers({vertex.in.x(), vertex.in.y()}));
            out.append(numbers({vertex.out.x(), vertex.out.y()}));
        }
        const QJsonObject geometry{{QStringLiteral("c"), closed}, {QStringLiteral("v"), v}, {QStringLiteral("i"), in},
                                   {QStringLiteral("o"), out}};
        shapes.append(QJsonObject{{QStringLiteral("ty"), QStringLiteral("sh")}, {QStringLiteral("d"), 1},
                                  {QStringLiteral("ks"), fixed(geometry)}});
    }
    return shapes;
}
