import QtQuick
import Purrview.Platform

// A button of the cat views' control bars: its label on black, outlined in white, with the
// delayed toolbar highlight and a help text; drawn at half opacity while disabled.
PlainButton {
    id: control

    property real radius: 5
    property string helpText
    property color fill: Qt.rgba(0, 0, 0, 0.75)

    padding: 0
    hoverEnabled: true
    opacity: enabled ? 1 : 0.5

    background: Rectangle {
        radius: control.radius
        color: control.fill
        border.color: Qt.rgba(1, 1, 1, 0.85)
        border.width: 1
    }

    ToolbarHover {
        z: 1
        radius: control.radius
    }

    HelpTip {
        hovered: control.hovered
        text: control.helpText
    }
}
