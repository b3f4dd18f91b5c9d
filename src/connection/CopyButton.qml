import QtQuick
import QtQuick.Controls.Basic
import Purrview.Platform
import Purrview.Connection

// A bordered copy button: puts `copyText` on the clipboard and reads "Copied!" while `flag` is set.
// The flag belongs to the presenting view, so its state outlives this button.
Button {
    id: root

    required property CopyFlag flag
    required property string copyText

    padding: 4
    leftPadding: 8
    rightPadding: 8
    onClicked: flag.copy(copyText)

    FocusRing {
        shown: root.visualFocus
        radius: 5
    }

    background: Rectangle {
        radius: 5
        color: root.down ? "#e0e0e0" : "#f6f6f6"
        border.width: 1
        border.color: Theme.separator
    }

    contentItem: Row {
        spacing: 4

        SymbolIcon {
            objectName: "copySymbol"
            anchors.verticalCenter: parent.verticalCenter
            name: root.flag.copied ? "checkmark" : "doc.on.doc"
            size: 10
            color: Theme.primaryText
        }

        Text {
            objectName: "copyLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: root.flag.copied ? "Copied!" : "Copy"
            font: Theme.font("caption2")
            color: Theme.primaryText
        }
    }
}
