import QtQuick
import Purrview.Platform

// The button that opens the skin popover: the current skin's name and a chevron pointing up
// while the popover is open, white on black.
PlainButton {
    id: control

    required property string skinName
    required property bool isOpen

    // The name and the chevron take at most this much room together.
    property real maximumLabelWidth: 90
    property real radius: 6
    property int fontSize: 11
    property int chevronSize: 9

    padding: 8
    hoverEnabled: true
    implicitWidth: label.implicitWidth + leftPadding + rightPadding
    implicitHeight: label.implicitHeight + topPadding + bottomPadding

    background: Rectangle {
        radius: control.radius
        color: Qt.rgba(0, 0, 0, 0.75)
        border.color: Qt.rgba(1, 1, 1, 0.85)
        border.width: 1
    }

    contentItem: Row {
        id: label
        spacing: 4

        Text {
            objectName: "skinName"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, control.maximumLabelWidth - label.spacing - chevron.width)
            text: control.skinName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: "white"
            font: Theme.systemFont(control.fontSize, Font.Medium)
        }

        SymbolIcon {
            id: chevron
            anchors.verticalCenter: parent.verticalCenter
            name: control.isOpen ? "chevron.up" : "chevron.down"
            color: "white"
            size: control.chevronSize
        }
    }

    // Not while the popover is open: the tip would lie over its first row.
    HelpTip {
        hovered: control.hovered && !control.isOpen
        text: qsTr("Select Skin")
    }
}
