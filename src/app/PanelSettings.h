#pragma once

#include "window/FloatingPanel.h"

class MultiSessionManager;
class PreferencesManager;

// Joins the floating panel to the settings store and the sessions: what the content shows, the
// saved place, and what the user's moves and snaps write back. The panel also takes its size again when the
// number of sessions or the single/multi choice changes, so its content is never cropped and it
// never keeps an empty area that blocks clicks.
class PanelSettings
{
public:
    static FloatingPanel::Services services(PreferencesManager &preferences, MultiSessionManager &sessions);
    // The saved top-left, held to the right or bottom edge when the panel was last snapped there.
    static std::optional<PanelGeometry::Placement> savedPlacement(const PreferencesManager &preferences);
    static PanelGeometry::Content content(const PreferencesManager &preferences, const MultiSessionManager &sessions);
    // Connects the panel's placements and snaps to the store, and the settings it shows and the
    // sessions to its size.
    static void connect(FloatingPanel &panel, PreferencesManager &preferences, MultiSessionManager &sessions);

    // A snap stores its edge and, unless the layout is the list, turns the layout to match.
    static void applySnap(PreferencesManager &preferences, Qt::Edge edge);
    // A drag that ended away from every edge forgets the last one.
    static void leaveEdges(PreferencesManager &preferences);
};
