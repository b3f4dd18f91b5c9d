import QtQuick
import QtQuick.Controls.Basic
import Purrview.Connection
import Purrview.Platform
import Purrview.Status

// The borderless, always-on-top onboarding window. It can be dragged by its background and
// closed without connecting: its close button, Esc and the window manager's close all end it
// through the controller, so the application learns of every way out in one place.
Window {
    id: root

    required property OnboardingController flow
    property alias applicationIcon: view.applicationIcon

    width: 420
    height: 380
    minimumWidth: 420
    maximumWidth: 420
    minimumHeight: 380
    maximumHeight: 380
    title: "Purrview Setup"
    flags: Qt.Window | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    color: "transparent"

    onVisibleChanged: if (visible) flow.appear()
    onClosing: flow.close()

    Connections {
        target: root.flow

        function onUsageEvent(event, properties) {
            if (AnalyticsManager.isEnabled)
                AnalyticsManager.send(event, properties);
        }

        // Hidden, not closed: this may run inside the window manager's close already.
        function onCloseRequested() {
            root.flow.showManualSetup = false;
            root.hide();
        }
    }

    RoundedWindowShape {
        window: root
        radius: 16
    }

    Shortcut {
        sequences: [StandardKey.Cancel]
        onActivated: root.flow.close()
    }

    ReturnKeyPress {
        window: root
    }

    OnboardingView {
        id: view

        flow: root.flow

        DragHandler {
            target: null
            onActiveChanged: if (active) root.startSystemMove()
        }
    }

    ManualSetupSheet {
        id: sheet

        objectName: "manualSetupSheet"
        transientParent: root
        visible: root.flow.showManualSetup
        configCopied: root.flow.configCopied
        devContainerCopied: root.flow.devContainerCopied
        onDone: root.flow.showManualSetup = false
    }
}
