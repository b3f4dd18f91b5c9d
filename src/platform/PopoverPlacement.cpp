/*
 * `place` centres the window below the anchor, moves it above when it overflows below and fits
 * above, then clamps it into the screen. `below` turns the item into a global rectangle and uses
 * its screen's available area.
 */
#include "PopoverPlacement.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

#include <algorithm>

QPointF PopoverPlacement::place(const QRectF &anchor, const QSizeF &size, const QRectF &screen, qreal gap)
{
    qreal x = anchor.center().x() - size.width() / 2;
    qreal y = anchor.bottom() + gap;
    // With the anchor bottom at 1000, a gap of 4, a height of 200 and the screen bottom at 1080,
    // 1204 overflows, so the window flips if the anchor top minus 204 stays on screen.
    if (y + size.height() > screen.bottom() && anchor.top() - gap - size.height() >= screen.top())
        y = anchor.top() - gap - size.height();
    // A popover larger than the screen keeps its top-left corner on it.
    x = std::max(screen.left(), std::min(x, screen.right() - size.width()));
    y = std::max(screen.top(), std::min(y, screen.bottom() - size.height()));
    return {x, y};
}

QPointF PopoverPlacement::below(QQuickItem *anchor, const QSizeF &size, qreal gap) const
{
    // A point at the origin when there is nothing to place against.
    if (!anchor || !anchor->window())
        return {};
    const QRectF global(anchor->mapToGlobal(QPointF()), anchor->size());
    const QScreen *screen = anchor->window()->screen();
    // Without a screen, the anchor itself bounds the placement.
    return place(global, size, screen ? QRectF(screen->availableGeometry()) : global, gap);
}
