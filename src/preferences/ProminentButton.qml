import QtQuick
import QtQuick.Controls.Basic
import Purrview.Platform

// A filled button in a tint colour with white text, its symbol in front of the text.
Button {
    id: root

    property string symbol
    property color tint: Theme.blue

    highlighted: true
    font: Theme.font("body")
    palette.dark: tint
    palette.brightText: "white"
    icon.source: symbol ? Symbols.source(symbol, "white") : ""
    icon.color: "white"
    icon.width: 14
    icon.height: 14

    // The style's own focus border is of the button's blue, unseen on it.
    FocusRing {
        shown: root.visualFocus
        radius: 0
    }
}
