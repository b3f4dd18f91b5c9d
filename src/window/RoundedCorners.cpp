#include "RoundedCorners.h"

#include <QPainter>

void RoundedCorners::cut(QImage &image, qreal radius)
{
    if (image.isNull() || radius <= 0)
        return;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillPath(outsideOf(image.size(), radius), Qt::transparent);
}

const QPainterPath &RoundedCorners::outsideOf(QSize size, qreal radius)
{
    if (m_size == size && m_radius == radius && !m_outside.isEmpty())
        return m_outside;
    const QRect whole(QPoint(), size);
    QPainterPath outside;
    outside.addRect(whole);
    QPainterPath rounded;
    rounded.addRoundedRect(whole, radius, radius);
    m_size = size;
    m_radius = radius;
    m_outside = outside.subtracted(rounded);
    return m_outside;
}
