import QtQuick
import QtQuick.Controls.Basic
import Purrview.Platform
import Purrview.SkinUi

// One cell of the skins pane: the skin's picture (or a placeholder) and its name. The picture is
// loaded each time the cell comes into view (`shown` turning true). With the keyboard focus it
// shows a ring; Return or Space selects, Delete asks to delete, the menu key or Shift+F10 opens
// the context menu (the grid decides whether the skin has one).
Item {
    id: root

    required property var skin
    required property bool isSelected
    property bool shown: true

    signal selected()
    // `fromKeyboard`: the menu opens at the cell, not at the pointer.
    signal contextMenuRequested(bool fromKeyboard)
    signal deleteRequested()

    implicitWidth: cell.implicitWidth
    implicitHeight: cell.implicitHeight
    Accessible.role: Accessible.Button
    Accessible.name: skin.name

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
            root.selected()
        else if (event.key === Qt.Key_Delete)
            root.deleteRequested()
        else if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && event.modifiers & Qt.ShiftModifier))
            root.contextMenuRequested(true)
        else
            return
        event.accepted = true
    }

    onShownChanged: if (shown) picture.load()
    Component.onCompleted: if (shown) picture.load()

    Column {
        id: cell
        spacing: 8

        Item {
            id: pictureArea
            // The selected look's padding lies outside the picture, which keeps its centre.
            width: root.isSelected ? 136 : 120
            height: width
            anchors.horizontalCenter: parent.horizontalCenter

            Rectangle {
                anchors.centerIn: parent
                width: 120
                height: 120
                radius: 12
                visible: !picture.hasImage
                color: Qt.rgba(Theme.grey.r, Theme.grey.g, Theme.grey.b, 0.2)

                SymbolIcon {
                    anchors.centerIn: parent
                    name: "photo"
                    size: 30
                    color: Theme.grey
                }
            }

            SkinThumbnailImage {
                id: picture
                anchors.centerIn: parent
                width: 120
                height: 120
                radius: 12
                skin: root.skin
            }

            Rectangle {
                anchors.centerIn: parent
                width: 120
                height: 120
                radius: 12
                visible: root.isSelected
                color: "transparent"
                border.color: Theme.blue
                border.width: 3
            }

            // Around the picture, outside the selected outline, so the two are told apart.
            Item {
                anchors.centerIn: parent
                width: 120
                height: 120

                FocusRing {
                    objectName: "cellFocusRing"
                    shown: root.activeFocus
                    radius: 12
                    offset: 3
                }
            }

            Rectangle {
                objectName: "selectedBadge"
                x: pictureArea.width / 2 + 60 - width
                y: pictureArea.height / 2 - 60
                width: 24
                height: 24
                radius: 12
                visible: root.isSelected
                color: Qt.rgba(1, 1, 1, 0.9)

                SymbolIcon {
                    anchors.centerIn: parent
                    name: "checkmark.circle.fill"
                    size: 24
                    color: Theme.blue
                }
            }
        }

        Text {
            objectName: "skinName"
            width: 120
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.skin.name
            textFormat: Text.PlainText
            font: Theme.systemFont(Theme.font("caption").pixelSize, root.isSelected ? Font.Bold : Font.Normal)
            color: root.isSelected ? Theme.blue : Theme.primaryText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    MouseArea {
        id: clickArea
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        hoverEnabled: true
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton)
                root.contextMenuRequested(false)
            else
                root.selected()
        }
    }

    PlainToolTip {
        objectName: "nameToolTip"
        visible: clickArea.containsMouse
        delay: 800
        text: root.skin.name
    }
}
