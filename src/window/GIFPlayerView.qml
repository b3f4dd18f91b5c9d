import QtQuick

// A GIF scaled to fit the view, animating while isPlaying. Pressing and dragging on it moves the
// whole window. Clear when there is no file or the file is no image.
Item {
    id: root

    property url url
    property bool isPlaying: true

    AnimatedImage {
        id: image
        objectName: "image"
        anchors.fill: parent
        source: root.url
        playing: root.isPlaying
        fillMode: Image.PreserveAspectFit
        smooth: true
    }

    WindowDragArea {
        anchors.fill: parent
        enabled: image.source.toString() !== ""
    }
}
