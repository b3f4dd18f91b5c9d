import QtQuick
import Purrview.Window

// One cat's animation: the player view of the skin's format, showing what `animation` holds for
// that format, filling the item and with its corners rounded to `radius`. Each player rounds its
// own pictures, so that they show under the software scene graph too.
Item {
    id: root

    required property CatAnimation animation
    // The skin's animation format: "mp4", "lottie" or "gif".
    required property string format
    property real radius: 0
    // Whether nothing is drawn over the view: its pictures then go to the screen directly.
    property bool uncovered: false
    // The line along the rounded edge that is drawn over the view, for pictures that go directly.
    property color outlineColor: "transparent"
    // A picture of what else is drawn over the view, at its pixel size, for pictures that go
    // directly; undefined for nothing.
    property var drawnOver
    // Whether the player view shows a picture of the animation.
    readonly property bool hasPicture: player.item !== null && player.item.hasPicture

    Loader {
        id: player
        anchors.fill: parent
        sourceComponent: {
            if (root.format === "mp4" && root.animation.videoPlayer)
                return videoView;
            if (root.format === "lottie")
                return lottieView;
            if (root.format === "gif")
                return gifView;
            return null;
        }
    }

    Component {
        id: videoView
        VideoPlayerView {
            manager: root.animation.videoPlayer
            radius: root.radius
            uncovered: root.uncovered
            outlineColor: root.outlineColor
            drawnOver: root.drawnOver
        }
    }

    Component {
        id: lottieView
        LottiePlayerView {
            url: root.animation.lottieRenderer.currentURL
            radius: root.radius
            uncovered: root.uncovered
            outlineColor: root.outlineColor
            drawnOver: root.drawnOver
        }
    }

    Component {
        id: gifView
        GIFPlayerView {
            url: root.animation.gifRenderer.currentURL
            isPlaying: root.animation.gifRenderer.isPlaying
            radius: root.radius
            uncovered: root.uncovered
            outlineColor: root.outlineColor
            drawnOver: root.drawnOver
        }
    }
}
