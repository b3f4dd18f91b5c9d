/*
 * Keeps a window's mask in step with its size, the radius and whether a compositor runs. The
 * constructor reads the compositing state and follows its changes, and every setter and every
 * resize ends in apply(). apply() clears the mask while composited and otherwise sets the rounded
 * region.
 */
#include "RoundedWindowShape.h"

#include "DesktopCompositing.h"

#include <algorithm>

RoundedWindowShape::RoundedWindowShape(QObject *parent)
    : QObject(parent)
    , m_composited(DesktopCompositing::shared().isActive())
{
    connect(&DesktopCompositing::shared(), &DesktopCompositing::activeChanged, this, [this] {
        m_composited = DesktopCompositing::shared().isActive();
        apply();
    });
}

QRegion RoundedWindowShape::region(QSize size, int radius)
{
    const QRect whole(QPoint(0, 0), size);
    // The radius is capped at half the shorter side. For 100×60 and radius 40, r is 30, so the
    // short ends become full semicircles.
    const int r = std::min({radius, size.width() / 2, size.height() / 2});
    if (r <= 0)
        return QRegion(whole);
    const int d = 2 * r;
    // Two crossing rectangles cover all but the corner squares. For 100×60 and r 10 they span x
    // 10–89 and y 10–49, and 20×20 ellipses at x 0 or 80 and y 0 or 40 fill the corners round.
    QRegion shape(whole.adjusted(r, 0, -r, 0));
    shape += whole.adjusted(0, r, 0, -r);
    for (const QPoint corner : {whole.topLeft(), QPoint(whole.right() - d + 1, 0), QPoint(0, whole.bottom() - d + 1),
                                QPoint(whole.right() - d + 1, whole.bottom() - d + 1)})
        shape += QRegion(QRect(corner, QSize(d, d)), QRegion::Ellipse);
    return shape;
}

void RoundedWindowShape::setWindow(QWindow *window)
{
    if (window == m_window)
        return;
    if (m_window)
        m_window->disconnect(this);
    m_window = window;
    if (m_window) {
        connect(m_window, &QWindow::widthChanged, this, &RoundedWindowShape::apply);
        connect(m_window, &QWindow::heightChanged, this, &RoundedWindowShape::apply);
    }
    apply();
    Q_EMIT windowChanged();
}

void RoundedWindowShape::setRadius(int radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    apply();
    Q_EMIT radiusChanged();
}

void RoundedWindowShape::apply()
{
    if (m_window)
        m_window->setMask(m_composited ? QRegion() : region(m_window->size(), m_radius));
}
