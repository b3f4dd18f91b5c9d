import QtQuick
import QtQuick.Window
import Purrview.Platform
import Purrview.Status
import Purrview.Preferences

// The preferences window: 500 x 400 points, titled, closable and minimisable, not resizable.
// PreferencesWindowHost makes it once and keeps it when it is closed.
Window {
    id: root

    required property PreferencesController controller

    function openSkinCreator() {
        view.openSkinCreator()
    }

    title: "Purrview Preferences"
    width: 500
    height: 400
    minimumWidth: 500
    maximumWidth: 500
    minimumHeight: 400
    maximumHeight: 400
    flags: Qt.Window | Qt.CustomizeWindowHint | Qt.WindowTitleHint | Qt.WindowSystemMenuHint
           | Qt.WindowMinimizeButtonHint | Qt.WindowCloseButtonHint

    // Closed, it leaves no control focused, so that a tab chosen while it is away is chosen cleanly
    // and Tab starts again from the top.
    onVisibleChanged: if (!visible) view.forceActiveFocus()

    // Esc closes the window as its close button would; an open alert takes Esc for itself first.
    Shortcut {
        sequences: [StandardKey.Cancel]
        onActivated: root.close()
    }

    ReturnKeyPress {
        window: root
    }

    PreferencesView {
        id: view
        anchors.fill: parent
        controller: root.controller
    }

    Connections {
        target: root.controller
        function onTabViewed(name) {
            AnalyticsManager.trackPreferencesOpened(name)
        }
    }
}
