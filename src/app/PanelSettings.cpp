/*
 * Ties the floating panel to the preferences and sessions. It builds the panel's services and
 * content from them, restores the saved placement, and writes the panel's moves and snaps back.
 * The content is computed afresh on each call, and the connections call updateSize whenever one of
 * its inputs changes.
 */
#include "PanelSettings.h"

#include "status/MultiSessionManager.h"
#include "status/PreferencesManager.h"

#include <QObject>
#include <cmath>

namespace {

// List, and any value the switch does not name, map to the List geometry mode.
PanelGeometry::Mode layoutDisplayMode(LayoutMode layout)
{
    switch (layout) {
    case LayoutMode::HorizontalBar:
        return PanelGeometry::Mode::HorizontalBar;
    case LayoutMode::VerticalStack:
        return PanelGeometry::Mode::VerticalStack;
    case LayoutMode::List:
        break;
    }
    return PanelGeometry::Mode::List;
}

// Right is the fallback, also for any value outside the four named edges.
SnapEdge snapEdgeOf(Qt::Edge edge)
{
    switch (edge) {
    case Qt::TopEdge:
        return SnapEdge::Top;
    case Qt::BottomEdge:
        return SnapEdge::Bottom;
    case Qt::LeftEdge:
        return SnapEdge::Left;
    case Qt::RightEdge:
        break;
    }
    return SnapEdge::Right;
}

} // namespace

FloatingPanel::Services PanelSettings::services(PreferencesManager &preferences, MultiSessionManager &sessions)
{
    FloatingPanel::Services services = FloatingPanel::defaultServices();
    // References are captured, so the preferences and sessions must outlive the panel's services.
    services.content = [&preferences, &sessions] { return content(preferences, sessions); };
    return services;
}

std::optional<PanelGeometry::Placement> PanelSettings::savedPlacement(const PreferencesManager &preferences)
{
    const std::optional<QPointF> saved = preferences.savedWindowPosition();
    if (!saved)
        return std::nullopt;
    const std::optional<SnapEdge> edge = preferences.snappedEdge();
    // Only right and bottom snaps hold the panel to those edges; a top, left or absent edge gives
    // false, false. For example, a saved (1800.4,40) with a Right snap gives {(1800,40), true,
    // false}.
    return PanelGeometry::Placement{saved->toPoint(), edge == SnapEdge::Right, edge == SnapEdge::Bottom};
}

PanelGeometry::Content PanelSettings::content(const PreferencesManager &preferences,
                                              const MultiSessionManager &sessions)
{
    PanelGeometry::Content content;
    // Rounded to the nearest whole number, halves away from zero: 47.5 gives 48.
    content.windowSize = int(std::lround(preferences.windowSize()));
    content.sessionCount = sessions.instanceCount();
    // Compact takes precedence over single-session mode, which takes precedence over the layout
    // setting.
    if (preferences.isCompactMode())
        content.mode = PanelGeometry::Mode::Compact;
    else if (sessions.isSingleSessionMode())
        content.mode = PanelGeometry::Mode::Single;
    else
        content.mode = layoutDisplayMode(preferences.layoutMode());
    return content;
}

void PanelSettings::connect(FloatingPanel &panel, PreferencesManager &preferences, MultiSessionManager &sessions)
{
    // The panel is the context of every connection, so all of them end when it is deleted.
    QObject::connect(&panel, &FloatingPanel::placed, &panel,
                     [&preferences](QPoint position) { preferences.saveWindowPosition(position); });
    QObject::connect(&panel, &FloatingPanel::snapped, &panel,
                     [&preferences](Qt::Edge edge) { applySnap(preferences, edge); });
    QObject::connect(&panel, &FloatingPanel::leftEdges, &panel, [&preferences] { leaveEdges(preferences); });
    // Each input read by content() triggers updateSize.
    QObject::connect(&preferences, &PreferencesManager::isCompactModeChanged, &panel, &FloatingPanel::updateSize);
    QObject::connect(&preferences, &PreferencesManager::layoutModeChanged, &panel, &FloatingPanel::updateSize);
    QObject::connect(&preferences, &PreferencesManager::windowSizeChanged, &panel, &FloatingPanel::updateSize);
    QObject::connect(&sessions, &MultiSessionManager::instancesChanged, &panel, &FloatingPanel::updateSize);
    QObject::connect(&sessions, &MultiSessionManager::isSingleSessionModeChanged, &panel,
                     &FloatingPanel::updateSize);
}

void PanelSettings::applySnap(PreferencesManager &preferences, Qt::Edge edge)
{
    // The edge is stored even in list layout.
    preferences.setSnappedEdge(snapEdgeOf(edge));
    if (preferences.layoutMode() == LayoutMode::List)
        return;
    // For example, a left-edge snap in horizontal bar layout switches to vertical stack, and a top
    // snap in vertical stack switches to horizontal bar.
    const bool alongTopOrBottom = edge == Qt::TopEdge || edge == Qt::BottomEdge;
    const LayoutMode matching = alongTopOrBottom ? LayoutMode::HorizontalBar : LayoutMode::VerticalStack;
    if (preferences.layoutMode() != matching)
        preferences.setLayoutMode(matching);
}

void PanelSettings::leaveEdges(PreferencesManager &preferences)
{
    // Cleared only when an edge is set, so a drag that was not snapped writes nothing.
    if (preferences.snappedEdge())
        preferences.setSnappedEdge(std::nullopt);
}
