import QtQuick
import Purrview.Platform
import Purrview.Connection

// The pill that tells whether we are connected to Claude Code: a dot in the status colour with a
// ring pulsing out of it every 1.5 s while the pill is shown, and a short label.
Rectangle {
    id: root

    required property int status

    readonly property color statusColor: status === OnboardingController.Connected ? Theme.green
                                         : status === OnboardingController.Connecting ? Theme.yellow : Theme.red
    readonly property string label: status === OnboardingController.Connected ? "Connected"
                                    : status === OnboardingController.Connecting ? "Connecting" : "Not Connected"

    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 12
    radius: 12
    color: Qt.rgba(1, 1, 1, 0.08)

    Row {
        id: row

        anchors.centerIn: parent
        spacing: 6

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 8
            height: 8

            Rectangle {
                objectName: "pillDot"
                anchors.fill: parent
                radius: 4
                color: root.statusColor
            }

            Rectangle {
                id: ring

                objectName: "pillRing"
                anchors.fill: parent
                radius: 4
                color: "transparent"
                border.width: 2
                border.color: Qt.rgba(root.statusColor.r, root.statusColor.g, root.statusColor.b, 0.4)
                scale: 1.0
                opacity: 0.6

                // Grows to twice the dot while it fades out, then starts again from the dot.
                ParallelAnimation {
                    running: root.visible
                    loops: Animation.Infinite

                    NumberAnimation {
                        target: ring
                        property: "scale"
                        from: 1.0
                        to: 2.0
                        duration: 1500
                        easing.type: Easing.InOutQuad
                    }
                    NumberAnimation {
                        target: ring
                        property: "opacity"
                        from: 0.6
                        to: 0
                        duration: 1500
                        easing.type: Easing.InOutQuad
                    }
                }
            }
        }

        Text {
            objectName: "pillLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            font: Theme.systemFont(11, Font.Medium)
            color: Qt.rgba(1, 1, 1, 0.6)
        }
    }
}
