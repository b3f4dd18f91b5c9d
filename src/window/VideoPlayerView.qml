import QtQuick
import Purrview.Window

// The two players of a VideoPlayerManager in the same frame, the active one on top. Only the
// active layer is drawn: the hidden one already holds its clip's first picture when it is raised.
// White shows until the first clip is on screen.
Item {
    id: root

    required property VideoPlayerManager manager
    property real radius: 0
    property bool uncovered: false
    property color outlineColor: "transparent"
    property var drawnOver

    readonly property int activePlayerIndex: manager ? manager.activePlayerIndex : 0
    // A player takes over only with its clip's first picture at hand.
    readonly property bool hasPicture: manager !== null && manager.currentVideoURL.toString() !== ""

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
            anchors.fill: parent
            radius: root.radius
            uncovered: root.uncovered
            outlineColor: root.outlineColor
            drawnOver: root.drawnOver
            playback: root.manager ? root.manager.playerA : null
        }
    }

    Item {
        objectName: "layerB"
        anchors.fill: parent
        z: root.activePlayerIndex === 0 ? 0 : 1
        visible: z === 1

        VideoFrameItem {
            anchors.fill: parent
            radius: root.radius
            uncovered: root.uncovered
            outlineColor: root.outlineColor
            drawnOver: root.drawnOver
            playback: root.manager ? root.manager.playerB : null
        }
    }
}
