import QtQuick
import Purrview.Platform

// The "−" or "+" of a size-step button.
Text {
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    textFormat: Text.PlainText
    color: "white"
    font: Theme.systemFont(10, Font.Bold)
}
