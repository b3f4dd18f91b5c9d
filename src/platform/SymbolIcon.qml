import QtQuick
import QtQuick.Window
import Purrview.Platform

// A system symbol ("chevron.up", "cat") of `size` points in `color`; two-tone symbols draw their
// shape in `secondaryColor`.
Image {
    id: root

    required property string name
    property color color: Theme.primaryText
    property color secondaryColor: "transparent"
    property real size: 13

    width: size
    height: size
    fillMode: Image.PreserveAspectFit
    smooth: true
    sourceSize: Qt.size(Math.ceil(size * Screen.devicePixelRatio), Math.ceil(size * Screen.devicePixelRatio))
    source: secondaryColor.a > 0 ? Symbols.source(name, color, secondaryColor) : Symbols.source(name, color)
}
