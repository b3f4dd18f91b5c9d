import QtQuick
import QtQuick.Controls.Basic
import Purrview.Platform

// Text only, in the link colour, with an optional symbol in front.
AbstractButton {
    id: root

    property string symbol
    property string textStyle: "body"

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    hoverEnabled: true

    contentItem: Item {}

    FocusRing {
        shown: root.visualFocus
        radius: 3
    }

    Row {
        id: row
        spacing: 4

        SymbolIcon {
            visible: root.symbol !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: root.symbol
            color: Theme.blue
            size: Theme.font(root.textStyle).pixelSize
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font: Theme.font(root.textStyle)
            color: Theme.blue
            opacity: root.pressed ? 0.6 : 1
        }
    }
}
