#pragma once

#include "window/FloatingPanel.h"

class MultiSessionManager;
class PreferencesManager;

// Joins the floating panel to the settings store and the sessions: what the content shows, the
// saved place, and what a move or a snap writes back. The panel also takes its size again when the
// number of sessions or the single/multi choice changes, so its content is never cropped and it
// never keeps an empty area that blocks clicks.
class PanelSettings
{
public:
    static FloatingPanel::Services services(PreferencesManager &preferences, MultiSessionManager &sessions);
    static std::optional<QPoint> savedPosition(const PreferencesManager &preferences);
    static PanelGeometry::Content content(const PreferencesManager &preferences, const MultiSessionManager &sessions);
    // Connects the panel's moves and snaps to the store, and the settings it shows and the
    // sessions to its size.
    static void connect(FloatingPanel &panel, PreferencesManager &preferences, MultiSessionManager &sessions);

    // A snap stores its edge and, unless the layout is the list, turns the layout to match.
    static void applySnap(PreferencesManager &preferences, Qt::Edge edge);
    // A drag that ended away from every edge forgets the last one.
    static void leaveEdges(PreferencesManager &preferences);
};
