#include "DirectPictureOutput.h"

#include "PictureWindow.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

DirectPictureOutput::DirectPictureOutput(QQuickItem &item)
    : m_item(item)
{
}

DirectPictureOutput::~DirectPictureOutput()
{
    removeWindow();
}

void DirectPictureOutput::setUncovered(bool uncovered)
{
    if (m_uncovered == uncovered)
        return;
    m_uncovered = uncovered;
    Q_EMIT showAgain();
}

void DirectPictureOutput::setOutline(qreal radius, const QColor &color)
{
    m_outlineRadius = radius;
    m_outlineColor = color;
}

void DirectPictureOutput::setDrawnOver(const QImage &picture)
{
    m_drawnOver = SparsePicture(picture);
}

bool DirectPictureOutput::show(const QImage &picture, const QRect &area, const QRectF &rect, qreal cornerRadius)
{
    // Once shown, the item's place is found again only when its scene changes (place()).
    const bool placed = bool(m_placing);
    if (picture.isNull() || !canShow(area.size(), rect) || (!placed && !isShownWhole())) {
        handBack();
        return false;
    }
    if (!placed) {
        m_sceneRect = m_item.mapRectToScene(rect).toAlignedRect();
        m_placing = connect(m_item.window(), &QQuickWindow::afterAnimating, this, &DirectPictureOutput::place);
    }
    ensureWindow();
    QImage canvas = m_window->canvas(area.size());
    if (canvas.isNull()) {
        handBack();
        return false;
    }
    const QImage source = picture.convertedTo(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < area.height(); ++y)
        std::copy_n(source.constScanLine(area.top() + y) + std::ptrdiff_t(area.left()) * 4, area.width() * 4,
                    canvas.scanLine(y));
    m_corners.cut(canvas, cornerRadius);
    m_line.drawOn(canvas, m_item.size(), m_item.window()->effectiveDevicePixelRatio(), m_outlineRadius,
                  m_outlineColor);
    m_drawnOver.drawOn(canvas);
    disconnect(m_handingBack);
    m_window->present(m_sceneRect);
    return true;
}

bool DirectPictureOutput::canShow(QSize pixels, const QRectF &rect) const
{
    const QQuickWindow *window = m_item.window();
    if (!m_uncovered || !window || !window->isVisible() || !m_item.isVisible())
        return false;
    // Only a picture filling the item at the size it shows: the scene scales or places the others.
    const QSizeF shown = rect.size() * window->effectiveDevicePixelRatio();
    const bool fills = rect == m_item.boundingRect() && std::abs(shown.width() - pixels.width()) < 1
        && std::abs(shown.height() - pixels.height()) < 1;
    const bool drawnOverFits = m_drawnOver.size().isEmpty() || m_drawnOver.size() == pixels;
    return fills && drawnOverFits && PictureWindow::isAvailable();
}

bool DirectPictureOutput::isShownWhole() const
{
    // A native window is neither faded nor cut: only an item that the scene shows opaque and
    // whole, not scrolled partly out of a view, goes directly.
    const QRectF inScene = m_item.mapRectToScene(m_item.boundingRect());
    qreal opacity = 1;
    for (const QQuickItem *item = &m_item; item; item = item->parentItem()) {
        opacity *= item->opacity();
        if (item != &m_item && item->clip() && !item->mapRectToScene(item->boundingRect()).contains(inScene))
            return false;
    }
    return qFuzzyCompare(opacity, 1.0);
}

void DirectPictureOutput::ensureWindow()
{
    if (m_window && m_window->parent() != m_item.window())
        removeWindow();
    if (!m_window)
        m_window = new PictureWindow(m_item.window());
}

void DirectPictureOutput::place()
{
    if (!m_window || !m_window->isVisible())
        return;
    // Where a view moves, fades or scrolls the item, the window follows or makes way for the scene.
    if (!isShownWhole()) {
        // Asked again whether it is shown whole, the item makes way for the scene.
        disconnect(m_placing);
        Q_EMIT showAgain();
        return;
    }
    m_sceneRect = m_item.mapRectToScene(m_item.boundingRect()).toAlignedRect();
    m_window->setGeometry(m_sceneRect);
}

void DirectPictureOutput::handBack()
{
    disconnect(m_placing);
    if (!m_window || !m_window->isVisible() || m_handingBack)
        return;
    QQuickWindow *window = m_item.window();
    if (!window || !window->isVisible() || !m_item.isVisible() || window != m_window->parent()) {
        m_window->hide();
        return;
    }
    // Hidden once the scene has drawn the picture beneath, before that frame goes to the screen:
    // neither an old picture in between, nor the direct one over a frame that fades the item.
    m_handingBack = connect(window, &QQuickWindow::afterRendering, this, [this] {
        disconnect(m_handingBack);
        if (m_window)
            m_window->hide();
    });
    m_item.update();
}

void DirectPictureOutput::removeWindow()
{
    disconnect(m_placing);
    disconnect(m_handingBack);
    delete m_window.data();
}
