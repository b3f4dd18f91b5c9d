import QtQuick
import QtQuick.Layouts
import Purrview.Platform
import Purrview.Status

// One applied status: its dot, its text, the tool that came with it and the time.
Item {
    id: root

    required property int index
    required property var status
    required property var tool
    required property string timeText
    property bool showSeparator: true

    implicitHeight: row.implicitHeight + 16

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 8

        Rectangle {
            objectName: "statusDot"
            implicitWidth: 10
            implicitHeight: 10
            radius: 5
            color: StatusStyle.color(root.status)
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                objectName: "statusText"
                Layout.fillWidth: true
                text: StatusStyle.text(root.status)
                textFormat: Text.PlainText
                font: Theme.font("headline")
                color: Theme.primaryText
            }

            Text {
                objectName: "toolText"
                Layout.fillWidth: true
                visible: root.tool !== undefined
                text: "Tool: " + (root.tool ?? "")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.font("caption")
                color: Theme.secondaryText
            }
        }

        Text {
            objectName: "timeText"
            text: root.timeText
            textFormat: Text.PlainText
            font: Theme.font("caption")
            color: Theme.secondaryText
        }
    }

    Rectangle {
        visible: root.showSeparator
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 30
        height: 1
        color: Theme.separator
    }
}
