/*
 * Paints a grid of 1-point lines in lineColor over a transparent item, taking the positions on
 * each axis from lineOffsets. The setters repaint only on a real change.
 */
#include "GridPatternView.h"

#include <QPainter>

#include <cmath>

GridPatternView::GridPatternView(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setOpaquePainting(false);
}

void GridPatternView::setGridSize(qreal gridSize)
{
    if (qFuzzyCompare(m_gridSize, gridSize))
        return;
    m_gridSize = gridSize;
    Q_EMIT gridSizeChanged();
    update();
}

void GridPatternView::setLineColor(const QColor &lineColor)
{
    if (m_lineColor == lineColor)
        return;
    m_lineColor = lineColor;
    Q_EMIT lineColorChanged();
    update();
}

QList<qreal> GridPatternView::lineOffsets(qreal length, qreal gridSize)
{
    QList<qreal> offsets;
    // Negated tests also refuse NaN sizes and lengths, and an infinite grid size yields no lines.
    if (!(gridSize > 0) || !std::isfinite(gridSize) || !(length >= 0))
        return offsets;
    // For length 100 and grid size 40 this gives 0, 40 and 80.
    for (qreal offset = 0; offset <= length; offset += gridSize)
        offsets.append(offset);
    return offsets;
}

void GridPatternView::paint(QPainter *painter)
{
    const qreal w = width();
    const qreal h = height();
    painter->setPen(QPen(m_lineColor, 1));
    for (const qreal x : lineOffsets(w, m_gridSize))
        painter->drawLine(QPointF(x, 0), QPointF(x, h));
    for (const qreal y : lineOffsets(h, m_gridSize))
        painter->drawLine(QPointF(0, y), QPointF(w, y));
}
