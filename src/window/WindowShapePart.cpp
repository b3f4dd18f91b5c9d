/*
 * A QML item that hands its parent's scene rectangle, with rounded corners and trimmed by each
 * clipping ancestor, as a region to the PanelShape of the window it is in. It joins that shape
 * when it enters a window and leaves it on a scene change or on destruction. drawnRegion rebuilds
 * the rounded region only when the unclipped outline, the clipped pixels or the radius differ from
 * the cached values.
 */
#include "WindowShapePart.h"

#include "PanelShape.h"
#include "platform/RoundedWindowShape.h"

#include <QQuickWindow>

WindowShapePart::WindowShapePart(QQuickItem *parent)
    : QQuickItem(parent)
{
}

WindowShapePart::~WindowShapePart()
{
    // Removes this part from the joined window's shape before the item goes away.
    join(nullptr);
}

void WindowShapePart::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    Q_EMIT radiusChanged();
}

void WindowShapePart::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
}

QRegion WindowShapePart::drawnRegion() const
{
    const QQuickItem *area = parentItem();
    if (!area || !m_shown || !isVisible())
        return {};
    QRectF drawn = area->mapRectToScene(QRectF(0, 0, area->width(), area->height()));
    // Each clipping ancestor narrows the rectangle, so a part inside a scrolled clip counts only
    // where it can be seen.
    for (const QQuickItem *ancestor = area->parentItem(); ancestor; ancestor = ancestor->parentItem()) {
        if (ancestor->clip())
            drawn &= ancestor->mapRectToScene(QRectF(0, 0, ancestor->width(), ancestor->height()));
    }
    const QRect pixels = drawn.toAlignedRect();
    if (pixels.isEmpty())
        return {};
    // Cut from the unclipped outline, so that a part scrolled half out keeps only its inner corners.
    const QRect whole = area->mapRectToScene(QRectF(0, 0, area->width(), area->height())).toAlignedRect();
    if (whole != m_drawn.whole || pixels != m_drawn.pixels || m_radius != m_drawn.radius) {
        m_drawn = {whole, pixels, m_radius,
                   RoundedWindowShape::region(whole.size(), qRound(m_radius)).translated(whole.topLeft())
                       & QRegion(pixels)};
    }
    return m_drawn.region;
}

void WindowShapePart::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        join(value.window);
}

void WindowShapePart::join(QQuickWindow *window)
{
    if (window == m_joined)
        return;
    if (PanelShape *shape = PanelShape::of(m_joined))
        shape->removePart(this);
    m_joined = window;
    if (PanelShape *shape = PanelShape::of(m_joined))
        shape->addPart(this);
}
