import QtQuick
import QtQuick.Controls.Basic
import Purrview.Platform

// A button of the cat views' control bars: its label on black, outlined in white, with the
// delayed toolbar highlight and a help text; drawn at half opacity while disabled.
AbstractButton {
    id: control

    property real radius: 5
    property string helpText

    padding: 0
    hoverEnabled: true
    opacity: enabled ? 1 : 0.5

    background: Rectangle {
        radius: control.radius
        color: Qt.rgba(0, 0, 0, 0.75)
        border.color: Qt.rgba(1, 1, 1, 0.85)
        border.width: 1
    }

    ToolbarHover {
        z: 1
        radius: control.radius
    }

    HelpTip {
        text: control.helpText
    }
}
