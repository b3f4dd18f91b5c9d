import QtQuick
import Purrview.Platform
import Purrview.Window

// One cat's animation: the player view of the skin's format, showing what `animation` holds for
// that format, filling the item and with its corners rounded to `radius`. Video rounds its own
// pictures; the other formats are clipped through a layer.
Item {
    id: root

    required property CatAnimation animation
    // The skin's animation format: "mp4", "lottie" or "gif".
    required property string format
    property real radius: 0

    Loader {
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
        }
    }

    Component {
        id: lottieView
        RoundedClip {
            radius: root.radius

            LottiePlayerView {
                anchors.fill: parent
                url: root.animation.lottieRenderer.currentURL
            }
        }
    }

    Component {
        id: gifView
        RoundedClip {
            radius: root.radius

            GIFPlayerView {
                anchors.fill: parent
                url: root.animation.gifRenderer.currentURL
                isPlaying: root.animation.gifRenderer.isPlaying
            }
        }
    }
}
