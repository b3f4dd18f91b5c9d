#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <functional>
#include <optional>
#include <vector>

// Where a node sits, as a Lottie layer's transform: move the anchor to the position, rotate
// (degrees, clockwise), scale (percent). Opacity (percent) is the node's own; children do not
// inherit it, as Lottie parenting does not.
struct LayerTransform
{
    QPointF anchor;
    QPointF position;
    double rotation = 0;
    QPointF scale{100, 100};
    double opacity = 100;

    QTransform matrix() const;
};

// One filled and/or stroked shape of a node, in the node's own coordinates.
struct Drawable
{
    enum class Kind { Ellipse, RoundedRect, Path };

    Kind kind = Kind::Path;
    QRectF rect;
    double radius = 0;
    QPainterPath path;
    std::optional<QColor> fill;
    std::optional<QColor> stroke;
    double strokeWidth = 0;

    static Drawable ellipse(QPointF centre, QSizeF size);
    static Drawable roundedRect(QPointF centre, QSizeF size, double radius);
    static Drawable fromPath(const QPainterPath &path);
    Drawable &filled(const QColor &colour);
    Drawable &stroked(const QColor &colour, double width);
};

// Sets the animated parts of a transform for a point of the loop (phase in [0, 1]).
using Motion = std::function<void(double phase, LayerTransform &)>;

// A node of an animated drawing: its shapes are drawn first, then its children in order.
struct SceneNode
{
    QString name;
    LayerTransform base;
    Motion motion;
    std::vector<Drawable> drawables;
    std::vector<SceneNode> children;

    // A node that rotates and scales about `pivot` (anchor and position both there).
    static SceneNode pivoted(const QString &name, QPointF pivot);
    LayerTransform transformAt(double phase) const;
    SceneNode &add(Drawable drawable);
    SceneNode &add(SceneNode child);
};

// A looping animation: its nodes in drawing order, a square canvas and a whole number of frames.
struct AnimatedScene
{
    QString name;
    int side = 512;
    int fps = 30;
    int frameCount = 60;
    std::vector<SceneNode> nodes;

    double phaseOf(int frame) const { return double(frame) / frameCount; }
};
