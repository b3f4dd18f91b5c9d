import QtQuick
import QtQuick.Controls.Basic
import Purrview.Platform

// "Copy" with its symbol, or "Copied!" with a check mark while the copy is being confirmed.
Button {
    id: root

    required property bool copied
    property string textStyle: "caption2"

    text: copied ? "Copied!" : "Copy"
    font: Theme.font(textStyle)
    padding: 4
    leftPadding: 8
    rightPadding: 8
    icon.source: Symbols.source(copied ? "checkmark" : "doc.on.doc", Theme.primaryText)
    icon.width: 10
    icon.height: 10
    icon.color: Theme.primaryText
    spacing: 4

    background: Rectangle {
        radius: 5
        color: root.down ? "#dcdcdc" : "#f6f6f6"
        border.color: Theme.separator
    }
}
