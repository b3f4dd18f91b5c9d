import QtQuick
import Purrview.Platform

// The keyboard focus ring around the item it is put in: a blue line with a white one outside it,
// so that it shows on light, dark and blue backgrounds alike. It stands a little off the item,
// so that it never covers a filled button of the same blue.
Item {
    id: root

    // Shown while true; controls pass their visualFocus, which is set by keyboard focus only.
    property bool shown: false
    property real radius: 6
    property real offset: 2

    anchors.fill: parent
    anchors.margins: -offset - 3
    visible: shown
    z: 100

    Rectangle {
        anchors.fill: parent
        radius: root.radius + root.offset + 3
        color: "transparent"
        border.width: 1
        border.color: "white"
    }

    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        anchors.margins: 1
        radius: root.radius + root.offset + 2
        color: "transparent"
        border.width: 2
        border.color: Theme.blue
    }
}
