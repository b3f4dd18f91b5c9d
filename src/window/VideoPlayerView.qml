import QtQuick
import Purrview.Window
import QtMultimedia

// The two players of a VideoPlayerManager stacked in the same frame, the active one on top.
// Each layer is opaque white, so the hidden player never shows through before its clip is ready.
Item {
    id: root

    required property VideoPlayerManager manager

    Rectangle {
        objectName: "layerA"
        anchors.fill: parent
        color: "white"
        z: root.manager && root.manager.activePlayerIndex === 0 ? 1 : 0

        VideoOutput {
            id: outputA
            anchors.fill: parent
            fillMode: VideoOutput.PreserveAspectCrop
        }
    }

    Rectangle {
        objectName: "layerB"
        anchors.fill: parent
        color: "white"
        z: root.manager && root.manager.activePlayerIndex === 0 ? 0 : 1

        VideoOutput {
            id: outputB
            anchors.fill: parent
            fillMode: VideoOutput.PreserveAspectCrop
        }
    }

    Component.onCompleted: manager.attachView(outputA.videoSink, outputB.videoSink)
    Component.onDestruction: {
        if (manager)
            manager.detachView();
    }
}
