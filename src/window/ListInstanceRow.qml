import QtQuick
import Purrview.Platform
import Purrview.Status
import Purrview.Window

// One session as a line of the list layout: status dot, name, status text, and a close button
// while hovered.
Item {
    id: row

    required property int status
    required property string displayName
    property var tapAction: null
    property var closeAction: null
    property bool isHovering: false
    // False while the row is made unseen, under a layout still shown: no part of the window then.
    property bool onScreen: true

    implicitHeight: content.implicitHeight + 12

    WindowShapePart {
        radius: 6
        shown: row.onScreen
    }

    Rectangle {
        objectName: "background"
        anchors.fill: parent
        radius: 6
        color: Qt.rgba(0, 0, 0, row.isHovering ? 0.6 : 0.5)
        border.color: Qt.rgba(1, 1, 1, 0.2)
        border.width: 1

        Behavior on color {
            ColorAnimation { duration: 100; easing.type: Easing.InOutQuad }
        }
    }

    HoverHandler {
        onHoveredChanged: row.isHovering = hovered
    }

    // Clicks anywhere outside the close button; a drag moves the window and is never a tap.
    WindowDragArea {
        anchors.fill: parent
        onTapped: {
            if (row.tapAction)
                row.tapAction();
        }
    }

    Item {
        id: content
        x: 10
        y: 6
        width: row.width - 20
        implicitHeight: Math.max(name.implicitHeight, statusText.implicitHeight, 12)
        height: implicitHeight

        Rectangle {
            id: dot
            objectName: "statusDot"
            anchors.verticalCenter: parent.verticalCenter
            width: 8
            height: 8
            radius: 4
            color: StatusStyle.color(row.status)
        }

        Text {
            id: name
            objectName: "name"
            anchors.verticalCenter: parent.verticalCenter
            x: dot.width + 8
            width: Math.min(implicitWidth, statusText.x - x - 8)
            text: row.displayName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: "white"
            font: Theme.systemFont(12, Font.Medium)
        }

        Text {
            id: statusText
            objectName: "statusText"
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: closeButton.visible ? closeButton.left : parent.right
            anchors.rightMargin: closeButton.visible ? 8 : 0
            text: StatusStyle.text(row.status)
            textFormat: Text.PlainText
            color: StatusStyle.color(row.status)
            font: Theme.systemFont(10, Font.DemiBold)
        }

        PlainButton {
            id: closeButton
            objectName: "closeButton"
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            visible: row.isHovering && row.closeAction !== null
            width: 16
            height: 16
            // A disc of white at 0.6 with its cross in black, large enough to see and to hit: cut out
            // of a 12-point disc, the cross was a faint 4 pixels.
            contentItem: SymbolIcon {
                name: "xmark.circle.fill"
                color: "black"
                secondaryColor: Qt.rgba(1, 1, 1, 0.6)
                size: 16
            }
            onClicked: row.closeAction()
        }
    }
}
