/*
 * A QML item that paints the edge line at its own size, repainting only when the radius or colour
 * changes.
 */
#include "RoundedOutline.h"

#include "RoundedEdgeLine.h"

#include <QPainter>

RoundedOutline::RoundedOutline(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void RoundedOutline::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    update();
    Q_EMIT radiusChanged();
}

void RoundedOutline::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    Q_EMIT colorChanged();
}

void RoundedOutline::paint(QPainter *painter)
{
    // The same routine that lays the line into frames, so both lines match.
    RoundedEdgeLine::paint(*painter, size(), m_radius, m_color);
}
