import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Purrview.Platform

// Shown while the installed hooks are of an older kind: what is wrong and the button that fixes it.
Rectangle {
    id: root

    signal updateRequested()

    implicitHeight: column.implicitHeight + 32
    radius: 8
    color: Qt.rgba(Theme.orange.r, Theme.orange.g, Theme.orange.b, 0.1)

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        RowLayout {
            spacing: 12

            SymbolIcon {
                name: "exclamationmark.triangle.fill"
                color: Theme.orange
                size: 18
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4

                Text {
                    text: "Hook Update Required"
                    font: Theme.font("headline")
                    color: Theme.primaryText
                }

                Text {
                    Layout.fillWidth: true
                    text: "Your hooks need updating to fix a bug that caused false 'Needs Input' notifications after 60 seconds of inactivity."
                    font: Theme.font("caption")
                    color: Theme.secondaryText
                    wrapMode: Text.WordWrap
                }
            }
        }

        ProminentButton {
            objectName: "updateButton"
            Layout.fillWidth: true
            text: "Update Hooks Now"
            symbol: "arrow.clockwise.circle.fill"
            tint: Theme.orange
            onClicked: root.updateRequested()
        }
    }
}
