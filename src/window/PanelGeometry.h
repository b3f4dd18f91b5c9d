#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

// The floating panel's decisions, free of any window: its size and corner radius per display
// mode, where it opens, which screen edge a drag ends near, and where a snap puts it. Coordinates
// are Qt's: origin top-left, y grows downwards; the panel is placed by its top-left corner.
class PanelGeometry
{
public:
    // What the window shows, in the order the content chooses it.
    enum class Mode { Compact, Single, HorizontalBar, VerticalStack, List };

    struct Content
    {
        Mode mode = Mode::Single;
        int windowSize = 200;
        int sessionCount = 0;
    };

    // One screen: its whole area and the part that panels and docks leave free.
    struct Screen
    {
        QRect full;
        QRect available;
    };

    // Where the user put the panel: its top-left, and whether they left it against the right or the
    // bottom edge of its screen's free area, which it then grows away from and shrinks back to.
    struct Placement
    {
        QPoint topLeft;
        bool againstRight = false;
        bool againstBottom = false;
    };

    static constexpr int DefaultSide = 200;
    static constexpr int DefaultMargin = 20;
    static constexpr double DragThreshold = 5;
    static constexpr int SnapThreshold = 30;

    // The size of `content`; the multi-cat sizes are limited to `bounds` (the free area of the
    // panel's screen) when given, and their layouts scroll inside.
    static QSize size(const Content &content, std::optional<QSize> bounds = std::nullopt);
    static int cornerRadius(Mode mode);
    // The saved placement when a panel of `size` placed there shows on some screen (brought whole
    // onto it), else 20 points in from the top-right corner of the first (primary) screen's free
    // area, else (0, 0).
    static Placement initialPlacement(const std::optional<Placement> &saved, QSize size,
                                      const QList<Screen> &screens);
    // The frame of a panel of `size` placed by `placement`, wholly inside `area` where it fits.
    static QRect placedFrame(const Placement &placement, QSize size, const QRect &area);
    // How a snap to `edge` that put the panel at `topLeft` places it.
    static Placement snappedPlacement(Qt::Edge edge, QPoint topLeft);

    // The screen that holds most of `frame`, else the first (primary) one; none without screens.
    static std::optional<Screen> screenOf(const QRect &frame, const QList<Screen> &screens);

    // Whether a drag from `start` to `end` moved far enough to look for an edge.
    static bool movedBeyondDragThreshold(QPoint start, QPoint end);

    // The nearest edge of the screen's free area when it is strictly within the snap threshold.
    // Ties go to top, then bottom, left, right; a negative distance (past the edge) is nearest.
    static std::optional<Qt::Edge> snapEdge(const QRect &frame, const Screen &screen);

    // The top-left nearest to `frame`'s that puts all of it inside `area`; where it is larger than
    // the area, the left or top bound wins.
    static QPoint keptInside(const QRect &frame, const QRect &area);

    // The top-left that puts a panel of `size` flush with `edge`, kept within the free area
    // along the edge; where the panel is larger than the room, the left or bottom bound wins.
    static QPoint snapTarget(Qt::Edge edge, QPoint position, QSize size, const Screen &screen);
};
