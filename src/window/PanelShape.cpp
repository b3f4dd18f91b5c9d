/*
 * Each PanelShape is a child of its window and recomputes the union of its registered parts' drawn
 * regions after each animation step. It signals only when that union differs, and of() finds it
 * among the window's direct children.
 */
#include "PanelShape.h"

#include "WindowShapePart.h"

#include <QQuickWindow>

PanelShape::PanelShape(QQuickWindow *window)
    : QObject(window)
    , m_window(window)
{
    connect(window, &QQuickWindow::afterAnimating, this, &PanelShape::update);
}

PanelShape *PanelShape::of(QQuickWindow *window)
{
    return window ? window->findChild<PanelShape *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void PanelShape::setActive(bool active)
{
    // Activating recomputes at once; deactivating keeps the last region but stops the updates.
    m_active = active;
    update();
}

void PanelShape::addPart(WindowShapePart *part)
{
    if (!m_parts.contains(part))
        m_parts.append(part);
    // Asks for a frame, so that the next afterAnimating recomputes the region with this part.
    m_window->update();
}

void PanelShape::removePart(WindowShapePart *part)
{
    m_parts.removeAll(part);
    m_window->update();
}

void PanelShape::update()
{
    if (!m_active)
        return;
    const QRegion region = computeRegion();
    if (region == m_region)
        return;
    m_region = region;
    Q_EMIT regionChanged();
}

QRegion PanelShape::computeRegion() const
{
    QRegion region;
    // A part deleted without removePart becomes a null QPointer and is skipped.
    for (const QPointer<WindowShapePart> &part : m_parts) {
        if (part)
            region += part->drawnRegion();
    }
    return region;
}
