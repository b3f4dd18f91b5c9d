import QtQuick
import Purrview.Platform

// A row of the skin popover: its label padded 10 left and right and 6 above and below, clickable
// as one rectangle, on a faint dark rounded background while the pointer is over it or the
// keyboard highlights it. Pressing looks no different, and the highlight moves from row to row
// without a fade.
PlainButton {
    id: control

    property bool highlighted: false

    leftPadding: 10
    rightPadding: 10
    topPadding: 6
    bottomPadding: 6
    hoverEnabled: true

    background: Rectangle {
        objectName: "rowBackground"
        radius: 4
        color: control.hovered || control.highlighted ? Qt.rgba(0, 0, 0, 0.08) : "transparent"
    }
}
