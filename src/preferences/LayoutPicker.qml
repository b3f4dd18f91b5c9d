import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Purrview.Platform
import Purrview.Status

// A segmented control of the three multi-cat layouts, bound to the stored layout.
Rectangle {
    id: root

    implicitHeight: 26
    radius: 6
    color: Qt.rgba(0, 0, 0, 0.06)

    RowLayout {
        anchors.fill: parent
        anchors.margins: 2
        spacing: 2

        Repeater {
            model: [
                { mode: LayoutMode.HorizontalBar, symbol: "rectangle.split.3x1", label: "Horizontal" },
                { mode: LayoutMode.VerticalStack, symbol: "rectangle.split.1x2", label: "Vertical" },
                { mode: LayoutMode.List, symbol: "list.bullet", label: "List" }
            ]

            AbstractButton {
                id: segment

                required property var modelData

                objectName: "layout" + modelData.label
                Layout.fillWidth: true
                Layout.fillHeight: true
                checked: PreferencesManager.layoutMode === modelData.mode
                onClicked: PreferencesManager.layoutMode = modelData.mode

                FocusRing {
                    shown: segment.visualFocus
                    radius: 5
                    offset: 0
                }

                background: Rectangle {
                    radius: 5
                    color: segment.checked ? "white" : "transparent"
                    border.color: segment.checked ? Theme.separator : "transparent"
                }

                contentItem: Item {
                    Row {
                        anchors.centerIn: parent
                        spacing: 6

                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: segment.modelData.symbol
                            color: Theme.primaryText
                            size: 12
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: segment.modelData.label
                            font: Theme.font("body")
                            color: Theme.primaryText
                        }
                    }
                }
            }
        }
    }
}
