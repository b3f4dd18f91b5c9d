/*
 * Implements the scene's building blocks: the layer matrix, factory helpers for drawables and
 * nodes, chained setters, and sampling of a node's transform at a loop phase.
 */
#include "SceneNode.h"

QTransform LayerTransform::matrix() const
{
    // Applied to a point from the last call back: the anchor moves to the origin, then it scales,
    // rotates and moves to position. A node pivoted at (50,50) with rotation 90 keeps (50,50) in
    // place.
    QTransform m;
    m.translate(position.x(), position.y());
    m.rotate(rotation);
    m.scale(scale.x() / 100.0, scale.y() / 100.0);
    m.translate(-anchor.x(), -anchor.y());
    return m;
}

Drawable Drawable::ellipse(QPointF centre, QSizeF size)
{
    Drawable d;
    d.kind = Kind::Ellipse;
    d.rect = QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
    return d;
}

Drawable Drawable::roundedRect(QPointF centre, QSizeF size, double radius)
{
    // Reuses ellipse so the centred-rectangle arithmetic lives in one place.
    Drawable d = ellipse(centre, size);
    d.kind = Kind::RoundedRect;
    d.radius = radius;
    return d;
}

Drawable Drawable::fromPath(const QPainterPath &path)
{
    Drawable d;
    d.path = path;
    d.path.setFillRule(Qt::WindingFill);
    return d;
}

Drawable &Drawable::filled(const QColor &colour)
{
    fill = colour;
    return *this;
}

Drawable &Drawable::stroked(const QColor &colour, double width)
{
    stroke = colour;
    strokeWidth = width;
    return *this;
}

SceneNode SceneNode::pivoted(const QString &name, QPointF pivot)
{
    SceneNode node;
    node.name = name;
    node.base.anchor = pivot;
    node.base.position = pivot;
    return node;
}

LayerTransform SceneNode::transformAt(double phase) const
{
    // motion only overwrites what it animates; every other field keeps base's value.
    LayerTransform t = base;
    if (motion)
        motion(phase, t);
    return t;
}

SceneNode &SceneNode::add(Drawable drawable)
{
    drawables.push_back(std::move(drawable));
    return *this;
}

SceneNode &SceneNode::add(SceneNode child)
{
    children.push_back(std::move(child));
    return *this;
}
