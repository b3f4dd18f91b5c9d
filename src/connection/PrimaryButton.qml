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
    scale: hovered ? 1.02 : 1.0

    Behavior on scale {
        NumberAnimation { duration: 150; easing.type: Easing.InOutQuad }
    }

    contentItem: Text {
        text: root.text
        font: Theme.systemFont(16, Font.DemiBold)
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        objectName: "buttonBackground"
        radius: 10
        color: root.hovered ? "#F28B4E" : "#E8743B"

        Behavior on color {
            ColorAnimation { duration: 150; easing.type: Easing.InOutQuad }
        }
    }
}
