import QtQuick
import QtQuick.Controls.Basic

// A tool tip that shows its text as it is: names come from users and files, and rich text would
// draw their markup and fetch the images it names.
ToolTip {
    id: root

    contentItem: Text {
        objectName: "toolTipText"
        text: root.text
        textFormat: Text.PlainText
        font: root.font
        color: root.palette.toolTipText
        wrapMode: Text.Wrap
    }
}
