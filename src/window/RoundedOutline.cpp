#include "RoundedOutline.h"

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
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(m_color, 1));
    painter->setBrush(Qt::NoBrush);
    // Within the item: the line's middle half a point inside its edge.
    painter->drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), m_radius - 0.5, m_radius - 0.5);
}
