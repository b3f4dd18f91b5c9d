/*
 * Paints a scene into a transparent square image with QPainter, scaling the scene's own side to
 * the requested size. Nodes are drawn depth-first: each node's matrix is composed onto its
 * parent's, its drawables are painted, then its children on top.
 */
#include "ScenePainter.h"

#include <QPainter>

QImage ScenePainter::render(const AnimatedScene &scene, int frame, int side)
{
    return renderAt(scene, scene.phaseOf(frame), side);
}

QImage ScenePainter::renderAt(const AnimatedScene &scene, double phase, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Rendering a 512 scene at 96 pixels scales it by 0.1875.
    painter.scale(double(side) / scene.side, double(side) / scene.side);
    for (const SceneNode &node : scene.nodes)
        paintNode(painter, node, phase);
    return image;
}

void ScenePainter::paintNode(QPainter &painter, const SceneNode &node, double phase)
{
    const LayerTransform t = node.transformAt(phase);
    painter.save();
    painter.setTransform(t.matrix(), true);
    // Opacity applies to the node's own drawables only. The previous value is restored before the
    // children are painted, so they do not inherit it, as in the Lottie export.
    const double inherited = painter.opacity();
    painter.setOpacity(t.opacity / 100.0);
    for (const Drawable &drawable : node.drawables)
        paintDrawable(painter, drawable);
    painter.setOpacity(inherited);
    for (const SceneNode &child : node.children)
        paintNode(painter, child, phase);
    painter.restore();
}

void ScenePainter::paintDrawable(QPainter &painter, const Drawable &drawable)
{
    QPainterPath path;
    switch (drawable.kind) {
    case Drawable::Kind::Ellipse:
        path.addEllipse(drawable.rect);
        break;
    case Drawable::Kind::RoundedRect:
        path.addRoundedRect(drawable.rect, drawable.radius, drawable.radius);
        break;
    case Drawable::Kind::Path:
        path = drawable.path;
        break;
    }
    // The fill goes first so the stroke lies on top, the same stacking as the exported group.
    if (drawable.fill)
        painter.fillPath(path, *drawable.fill);
    if (drawable.stroke) {
        QPen pen(*drawable.stroke, drawable.strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.strokePath(path, pen);
    }
}
