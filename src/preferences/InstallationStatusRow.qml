import QtQuick
import QtQuick.Layouts
import Purrview.Platform

// The connection's state: its symbol in its colour, its name and the installer's last message.
Rectangle {
    id: root

    required property string symbol
    required property color symbolColor
    required property string statusText
    required property string message

    implicitHeight: row.implicitHeight + 32
    radius: 8
    color: Qt.rgba(Theme.secondaryText.r, Theme.secondaryText.g, Theme.secondaryText.b, 0.1)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8

        SymbolIcon {
            objectName: "statusSymbol"
            name: root.symbol
            color: root.symbolColor
            size: 22
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                objectName: "statusText"
                text: root.statusText
                textFormat: Text.PlainText
                font: Theme.font("headline")
                color: Theme.primaryText
            }

            Text {
                objectName: "statusMessage"
                Layout.fillWidth: true
                text: root.message
                textFormat: Text.PlainText
                font: Theme.font("caption")
                color: Theme.secondaryText
                wrapMode: Text.WordWrap
            }
        }
    }
}
