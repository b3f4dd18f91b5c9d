import QtQuick
import Purrview.Window

// A Lottie animation playing in a loop, filling the view with its aspect ratio kept and its
// corners rounded to `radius`. Clear when there is no file or the file cannot be played.
Item {
    id: root

    property url url
    property real radius: 0
    property bool uncovered: false
    property color outlineColor: "transparent"
    property var drawnOver
    readonly property bool hasPicture: image.hasPicture

    LottieAnimationItem {
        id: image
        anchors.fill: parent
        source: root.url
        radius: root.radius
        uncovered: root.uncovered
        outlineColor: root.outlineColor
        drawnOver: root.drawnOver
    }
}
