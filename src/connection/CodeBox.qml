import QtQuick
import QtQuick.Controls.Basic
import Purrview.Platform
import Purrview.Connection

// A fixed text to copy, in small monospaced type on a faint rounded box, with its copy button in
// the top-right corner. Scrolls both ways, or sideways only when `scrollsVertically` is false; with
// `wraps`, it breaks its lines at its width instead and is as high as they are, so that nothing of
// the text is out of sight in a box narrower than its longest line.
Item {
    id: root

    required property string code
    required property CopyFlag flag
    property bool scrollsVertically: true
    property bool wraps: false

    implicitHeight: wraps ? code.implicitHeight : scrollsVertically ? 160 : 80

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: Qt.rgba(Theme.secondaryText.r, Theme.secondaryText.g, Theme.secondaryText.b,
                       Theme.secondaryText.a * 0.1)
    }

    Flickable {
        id: scroller

        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: !root.wraps
        flickableDirection: root.scrollsVertically ? Flickable.HorizontalAndVerticalFlick : Flickable.HorizontalFlick
        contentWidth: code.width
        contentHeight: root.scrollsVertically ? code.height : height

        ScrollBar.vertical: ScrollBar {
            policy: root.scrollsVertically ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }
        ScrollBar.horizontal: ScrollBar {
            policy: root.scrollsVertically ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        Text {
            id: code

            objectName: "codeText"
            width: root.wraps ? scroller.width : Math.max(scroller.width, implicitWidth)
            wrapMode: root.wraps ? Text.WrapAnywhere : Text.NoWrap
            padding: 8
            text: root.code
            textFormat: Text.PlainText
            font: Theme.monospacedFont("caption2")
            color: Theme.primaryText
        }
    }

    CopyButton {
        objectName: "copyButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 6
        flag: root.flag
        copyText: root.code
    }
}
