/*
 * Works out the floating panel's geometry without state, in integer screen coordinates. Size and
 * corner radius depend only on the content's mode. The placement functions clamp a frame into an
 * area through keptInside and pick the screen by largest overlap in screenOf. snapEdge and
 * snapTarget turn the end of a drag into a position flush with the nearest free-area edge.
 */
#include "PanelGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int ToolbarHeight = 40;
constexpr int ListRowHeight = 38;
constexpr int ListMinimumWidth = 250;

// These give the exclusive right and bottom (x + width), unlike QRect::right(), so a frame at maxX
// - width ends exactly at the area's edge.
int maxX(const QRect &rect)
{
    return rect.x() + rect.width();
}

int maxY(const QRect &rect)
{
    return rect.y() + rect.height();
}

} // namespace

QSize PanelGeometry::size(const Content &content, std::optional<QSize> bounds)
{
    const int s = content.windowSize;
    // Zero sessions are sized as one.
    const int n = std::max(content.sessionCount, 1);
    QSize multi;
    switch (content.mode) {
    case Mode::Compact:
        // Compact and Single ignore bounds; only the multi-cat sizes are limited. HorizontalBar at
        // s = 100 with 3 sessions is 340 × 156, and bounds of 300 × 500 cut it to 300 × 156.
        return {180, 56};
    case Mode::Single:
        return {s, s + ToolbarHeight};
    case Mode::HorizontalBar:
        multi = {(s + 8) * n + 16, s + 16 + ToolbarHeight};
        break;
    case Mode::VerticalStack:
        multi = {s + 16, n * (s + 4) + 12 + ToolbarHeight};
        break;
    case Mode::List:
        multi = {std::max(ListMinimumWidth, s), ListRowHeight * n + ToolbarHeight};
        break;
    }
    return bounds ? multi.boundedTo(*bounds) : multi;
}

int PanelGeometry::cornerRadius(Mode mode)
{
    switch (mode) {
    case Mode::Compact:
        return 12;
    case Mode::Single:
        return 20;
    default:
        return 16;
    }
}

PanelGeometry::Placement PanelGeometry::initialPlacement(const std::optional<Placement> &saved, QSize size,
                                                         const QList<Screen> &screens)
{
    if (saved) {
        const QRect frame(saved->topLeft, size);
        // A saved frame counts as shown when it overlaps any screen's full area, even by one
        // pixel. screenOf cannot be empty here, because some screen intersects the frame.
        const bool shown = std::any_of(screens.begin(), screens.end(),
                                       [&frame](const Screen &screen) { return screen.full.intersects(frame); });
        // A panel that hangs off its screen is brought back whole, so that it can be grabbed.
        if (shown)
            return {keptInside(frame, screenOf(frame, screens)->full), saved->againstRight, saved->againstBottom};
    }
    if (screens.isEmpty())
        return {};
    const QRect &free = screens.first().available;
    // 20 in from the top-right of the first screen's free area, with both edge flags false. A free
    // area at (0, 25) that is 1920 wide, with a panel 200 wide, gives (1700, 45).
    return {{maxX(free) - size.width() - DefaultMargin, free.y() + DefaultMargin}};
}

QRect PanelGeometry::placedFrame(const Placement &placement, QSize size, const QRect &area)
{
    QRect frame(placement.topLeft, size);
    // The flags override the saved coordinate, so a panel that grows extends left or up from the
    // edge. With an area edge at 1920 and a width of 340, the left is 1580.
    if (placement.againstRight)
        frame.moveLeft(maxX(area) - size.width());
    if (placement.againstBottom)
        frame.moveTop(maxY(area) - size.height());
    // Clamped after pinning, so a panel larger than the area ends with its left or top edge
    // inside.
    frame.moveTopLeft(keptInside(frame, area));
    return frame;
}

PanelGeometry::Placement PanelGeometry::snappedPlacement(Qt::Edge edge, QPoint topLeft)
{
    return {topLeft, edge == Qt::RightEdge, edge == Qt::BottomEdge};
}

std::optional<PanelGeometry::Screen> PanelGeometry::screenOf(const QRect &frame, const QList<Screen> &screens)
{
    if (screens.isEmpty())
        return std::nullopt;
    const Screen *best = &screens.first();
    // The comparison is strict and starts from 0, so a frame that overlaps no screen keeps the
    // first, and a tie keeps the earlier screen.
    qint64 bestArea = 0;
    for (const Screen &screen : screens) {
        const QRect shared = screen.full.intersected(frame);
        // Multiplied in 64 bits so that large rectangles cannot overflow int.
        const qint64 area = qint64(shared.width()) * shared.height();
        if (area > bestArea) {
            bestArea = area;
            best = &screen;
        }
    }
    return *best;
}

bool PanelGeometry::movedBeyondDragThreshold(QPoint start, QPoint end)
{
    const QPoint delta = end - start;
    // Euclidean distance, strictly more than 5 points.
    return std::hypot(double(delta.x()), double(delta.y())) > DragThreshold;
}

std::optional<Qt::Edge> PanelGeometry::snapEdge(const QRect &frame, const Screen &screen)
{
    const QRect &free = screen.available;
    // Each distance is positive while the frame is inside the edge and negative once it passes it.
    const std::pair<Qt::Edge, int> distances[] = {
        {Qt::TopEdge, frame.y() - free.y()},
        {Qt::BottomEdge, maxY(free) - maxY(frame)},
        {Qt::LeftEdge, frame.x() - free.x()},
        {Qt::RightEdge, maxX(free) - maxX(frame)},
    };
    // min_element keeps the first of equal distances, so ties go in the order above.
    const auto nearest = std::min_element(std::begin(distances), std::end(distances),
                                          [](const auto &a, const auto &b) { return a.second < b.second; });
    // Strictly under 30: a frame exactly 30 away does not snap.
    if (nearest->second < SnapThreshold)
        return nearest->first;
    return std::nullopt;
}

QPoint PanelGeometry::keptInside(const QRect &frame, const QRect &area)
{
    // min runs before max, so where the frame is wider than the area the left bound wins. With the
    // area at x 0 and 100 wide, a frame 150 wide at x 20 gives min(20, -50) = -50, then max(0,
    // -50) = 0.
    return {std::max(area.x(), std::min(frame.x(), maxX(area) - frame.width())),
            std::max(area.y(), std::min(frame.y(), maxY(area) - frame.height()))};
}

QPoint PanelGeometry::snapTarget(Qt::Edge edge, QPoint position, QSize size, const Screen &screen)
{
    const QRect &free = screen.available;
    const int clampedX = std::max(free.x(), std::min(position.x(), maxX(free) - size.width()));
    // For y, max runs before min, so a panel taller than the room is flush with the bottom; x
    // keeps the left bound winning.
    const int clampedY = std::min(maxY(free) - size.height(), std::max(position.y(), free.y()));
    switch (edge) {
    case Qt::TopEdge:
        return {clampedX, free.y()};
    case Qt::BottomEdge:
        return {clampedX, maxY(free) - size.height()};
    case Qt::LeftEdge:
        return {free.x(), clampedY};
    case Qt::RightEdge:
        return {maxX(free) - size.width(), clampedY};
    }
    // Reached only for an edge value outside the four cases, and the position is left as given.
    return position;
}
