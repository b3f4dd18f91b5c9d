import QtQuick
import QtQuick.Controls.Basic
import Purrview.Platform

// One tab of the preferences window's bar: a symbol above its label, highlighted while selected.
// Only the selected tab is a Tab stop: the bar is one stop, its arrows move between the tabs.
AbstractButton {
    id: root

    required property string symbol

    // A focused tab stays a stop until it loses the focus: an item cannot leave the chain while
    // it holds it.
    focusPolicy: checked || activeFocus ? Qt.StrongFocus : Qt.ClickFocus

    implicitWidth: Math.max(72, column.implicitWidth + 16)
    implicitHeight: column.implicitHeight + 10

    background: Rectangle {
        radius: 6
        color: root.checked ? Qt.rgba(0, 0, 0, 0.08) : root.hovered ? Qt.rgba(0, 0, 0, 0.04) : "transparent"
    }

    FocusRing {
        shown: root.visualFocus
        offset: 0
    }

    contentItem: Item {
        Column {
            id: column
            anchors.centerIn: parent
            spacing: 2

            SymbolIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: root.symbol
                size: 18
                color: root.checked ? Theme.blue : Theme.secondaryText
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.text
                font: Theme.font("caption")
                color: root.checked ? Theme.blue : Theme.primaryText
            }
        }
    }
}
