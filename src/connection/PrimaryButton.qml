import QtQuick
import QtQuick.Controls.Basic
import Purrview.Platform

// The onboarding window's one prominent button: full width, 48 high, orange, a little lighter
// and larger while the pointer is over it.
Button {
    id: root

    implicitHeight: 48
    padding: 0
    hoverEnabled: true
    // Grown while hovered by 2 % in whole pixels rather than through a scale transform: the
    // software scene graph draws a scaled rounded rectangle with dark seams near its ends.
    property real grow: hovered ? 1 : 0

    Behavior on grow {
        NumberAnimation { duration: 150; easing.type: Easing.InOutQuad }
    }

    // Clear of the background, also grown under the pointer.
    FocusRing {
        shown: root.visualFocus
        radius: 10
        offset: 6
    }

    contentItem: Text {
        text: root.text
        font: Theme.systemFont(16, Font.DemiBold)
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Item {
        implicitHeight: 48

        Rectangle {
            objectName: "buttonBackground"
            anchors.fill: parent
            anchors.leftMargin: -Math.round(root.width * 0.01 * root.grow)
            anchors.rightMargin: anchors.leftMargin
            anchors.topMargin: -Math.round(root.height * 0.01 * root.grow)
            anchors.bottomMargin: anchors.topMargin
            radius: 10
            color: root.hovered ? "#F28B4E" : "#E8743B"

            Behavior on color {
                ColorAnimation { duration: 150; easing.type: Easing.InOutQuad }
            }
        }
    }
}
