import QtQuick
import QtQuick.Controls.Basic
import Purrview.Platform

// Fixed text in a monospaced face on a grey rounded box, scrolling sideways without a bar when it
// is wider, and a copy button that stays at the box's top trailing corner.
Item {
    id: root

    required property string text
    required property bool copied
    property string textStyle: "caption2"
    property real textInset: 8
    property real buttonInset: 6

    signal copyRequested()

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: Qt.rgba(Theme.secondaryText.r, Theme.secondaryText.g, Theme.secondaryText.b, 0.1)
    }

    Flickable {
        objectName: "codeScroll"
        anchors.fill: parent
        clip: true
        contentWidth: code.implicitWidth + 2 * root.textInset
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds

        Text {
            id: code
            objectName: "code"
            x: root.textInset
            y: root.textInset
            text: root.text
            textFormat: Text.PlainText
            font: Theme.monospacedFont(root.textStyle)
            color: Theme.primaryText
        }
    }

    CopyButton {
        objectName: "copyButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: root.buttonInset
        copied: root.copied
        textStyle: root.textStyle
        onClicked: root.copyRequested()
    }
}
