import QtQuick
import Purrview.Platform

// What a layout shows when there is no session.
Column {
    objectName: "emptyState"
    padding: 20
    spacing: 12

    SymbolIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        name: "cat"
        color: Qt.rgba(1, 1, 1, 0.4)
        size: 40
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("No Active Sessions")
        color: Qt.rgba(1, 1, 1, 0.6)
        font: Theme.systemFont(14, Font.Medium)
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("Start a Claude Code session\nto see your cat")
        color: Qt.rgba(1, 1, 1, 0.4)
        font: Theme.systemFont(11, Font.Normal)
    }
}
