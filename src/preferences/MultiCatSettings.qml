import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Purrview.Platform
import Purrview.Status
import Purrview.Preferences

// One cat per Claude Code session: the switch, and while it is on the default layout and the
// time after which a silent session is removed.
ColumnLayout {
    id: root

    required property PreferencesController controller

    spacing: 12

    SectionHeading {
        text: "Multi-Cat Display"
    }

    SettingToggle {
        objectName: "multiInstanceToggle"
        text: "Enable multi-instance mode"
        tooltip: "Show separate cats for each Claude Code session"
        value: PreferencesManager.multiInstanceEnabled
        onChangedByUser: on => PreferencesManager.multiInstanceEnabled = on
    }

    ColumnLayout {
        objectName: "layoutSection"
        Layout.fillWidth: true
        visible: PreferencesManager.multiInstanceEnabled
        spacing: 8

        Text {
            text: "Default Layout"
            font: Theme.font("subheadline")
            color: Theme.secondaryText
        }

        LayoutPicker {
            objectName: "layoutPicker"
            Layout.fillWidth: true
        }
    }

    ColumnLayout {
        objectName: "timeoutSection"
        Layout.fillWidth: true
        visible: PreferencesManager.multiInstanceEnabled
        spacing: 4

        RowLayout {
            Layout.fillWidth: true

            Text {
                text: "Stale Session Timeout"
                font: Theme.font("subheadline")
                color: Theme.secondaryText
            }

            Item {
                Layout.fillWidth: true
            }

            Text {
                objectName: "timeoutLabel"
                text: root.controller.staleTimeoutLabel(PreferencesManager.staleSessionTimeout)
                font: Theme.font("caption")
                color: Theme.secondaryText
            }
        }

        Slider {
            id: slider
            objectName: "timeoutSlider"
            Layout.fillWidth: true
            from: 300
            to: 7200
            stepSize: 300
            snapMode: Slider.SnapAlways
            value: root.controller.staleTimeoutSliderValue(PreferencesManager.staleSessionTimeout)
            hoverEnabled: true
            PlainToolTip {
                visible: slider.hovered
                text: "Remove inactive sessions after this time"
                delay: 600
            }
            // Only what the user sets is stored: a stored value outside the range stays as it is.
            onMoved: PreferencesManager.staleSessionTimeout = value
        }
    }

    Text {
        objectName: "timeoutCaption"
        Layout.fillWidth: true
        visible: PreferencesManager.multiInstanceEnabled
        text: "Sessions without updates will be automatically removed after the timeout. This helps clean up orphaned sessions from crashed Claude Code instances."
        font: Theme.font("caption")
        color: Theme.secondaryText
        wrapMode: Text.WordWrap
    }
}
