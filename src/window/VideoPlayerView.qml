import QtQuick
import Purrview.Window

// The two players of a VideoPlayerManager in the same frame, the active one on top. Only the
// active layer is drawn: the hidden one keeps receiving its frames, so it shows its clip at once
// when it is raised, and drawing video that is covered anyway would cost for every frame.
// White shows until the first clip is on screen.
Item {
    id: root

    required property VideoPlayerManager manager
    property real radius: 0

    readonly property int activePlayerIndex: manager ? manager.activePlayerIndex : 0

    Rectangle {
        anchors.fill: parent
        color: "white"
        visible: !root.manager || root.manager.currentVideoURL.toString() === ""
    }

    Item {
        objectName: "layerA"
        anchors.fill: parent
        z: root.activePlayerIndex === 0 ? 1 : 0
        visible: z === 1

        VideoFrameItem {
            id: outputA
            anchors.fill: parent
            radius: root.radius
        }
    }

    Item {
        objectName: "layerB"
        anchors.fill: parent
        z: root.activePlayerIndex === 0 ? 0 : 1
        visible: z === 1

        VideoFrameItem {
            id: outputB
            anchors.fill: parent
            radius: root.radius
        }
    }

    Component.onCompleted: manager.attachView(outputA.videoSink, outputB.videoSink)
    Component.onDestruction: {
        if (manager)
            manager.detachView();
    }
}
