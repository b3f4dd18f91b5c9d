import QtQuick
import Purrview.Window

// A GIF scaled to fit the view, animating while isPlaying, its corners rounded to `radius`.
// Pressing and dragging on it moves the whole window. Clear when there is no file or the file is
// no GIF.
Item {
    id: root

    property url url
    property bool isPlaying: true
    property real radius: 0
    property bool uncovered: false
    property color outlineColor: "transparent"
    property var drawnOver
    readonly property bool hasPicture: image.hasPicture

    GifAnimationItem {
        id: image
        objectName: "image"
        anchors.fill: parent
        source: root.url
        playing: root.isPlaying
        radius: root.radius
        uncovered: root.uncovered
        outlineColor: root.outlineColor
        drawnOver: root.drawnOver
    }

    WindowDragArea {
        anchors.fill: parent
        enabled: image.source.toString() !== ""
    }
}
