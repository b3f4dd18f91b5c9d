import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Purrview.Platform
import Purrview.Preferences
import Purrview.Status

// The statuses applied from status.json since launch, newest first; read-only.
Item {
    id: root

    required property PreferencesController controller

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Text {
            text: "Recent Status Changes"
            font.family: Theme.fontFamily
            font.pixelSize: Theme.font("title2").pixelSize
            font.bold: true
            color: Theme.primaryText
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Text {
                objectName: "emptyHistory"
                anchors.centerIn: parent
                visible: historyList.count === 0
                text: "No status changes yet"
                font: Theme.font("body")
                color: Theme.secondaryText
            }

            Rectangle {
                anchors.fill: parent
                visible: historyList.count > 0
                radius: 6
                color: "white"
                border.color: Theme.separator
            }

            // Always visible: an invisible view would not count its rows.
            ListView {
                id: historyList
                objectName: "historyList"
                anchors.fill: parent
                anchors.margins: 1
                clip: true
                model: StatusManager.statusHistory
                ScrollBar.vertical: ScrollBar {}

                delegate: HistoryRow {
                    required property var timestamp

                    width: ListView.view.width
                    timeText: root.controller.timeText(timestamp)
                    showSeparator: index < ListView.view.count - 1
                }
            }
        }
    }
}
