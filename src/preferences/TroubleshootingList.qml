import QtQuick
import QtQuick.Layouts
import Purrview.Platform

// Symptoms of a broken connection and what to do about each, on a light orange box.
Rectangle {
    id: root

    required property var items

    implicitHeight: column.implicitHeight + 32
    radius: 8
    color: Qt.rgba(Theme.orange.r, Theme.orange.g, Theme.orange.b, 0.05)

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        RowLayout {
            spacing: 8

            SymbolIcon {
                name: "wrench.and.screwdriver"
                color: Theme.orange
                size: 14
            }

            Text {
                text: "Troubleshooting"
                font: Theme.font("headline")
                color: Theme.primaryText
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 10

            Repeater {
                model: root.items

                TroubleshootingRow {
                    required property var modelData

                    Layout.fillWidth: true
                    issue: modelData.issue
                    solution: modelData.solution
                }
            }
        }
    }
}
