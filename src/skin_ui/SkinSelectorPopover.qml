import QtQuick
import QtQuick.Controls.Basic
import Purrview.Platform
import Purrview.Skins
import Purrview.SkinUi

// The compact skin menu that the cat views show in a popover: one row per skin of the library,
// the application's own first, then the custom ones, a check mark on the skin the host names,
// and, when the host offers it, a row that leads to the creation of a custom skin. It only tells
// its host what was clicked: the host selects, closes the popover and opens windows.
//
// As a desktop menu, it also works from the keyboard: the arrow keys move a highlight over the
// rows (from the chosen skin's row), Return or Space acts on the highlighted one.
Item {
    id: root

    // The id of the skin to mark as chosen; empty marks none.
    property string selectedSkinId
    property bool offersCreate: false
    // The row the keyboard highlights; -1 until an arrow key is pressed.
    property int keyboardRow: -1

    signal selectSkin(string skinId)
    signal createSkin()

    function isRow(index) {
        // A row far down the list is made only once it is scrolled near.
        list.positionViewAtIndex(index, ListView.Contain)
        const item = list.itemAtIndex(index)
        return item !== null && item.kind !== SkinMenuRows.Divider
    }

    function selectedRow() {
        for (let index = 0; index < list.count; ++index) {
            if (list.itemAtIndex(index) && list.itemAtIndex(index).isSelected)
                return index
        }
        return -1
    }

    // Moves the highlight `by` rows on, over the dividers and no further than the ends; the first
    // key lands on the chosen skin's row, else on the first or last row.
    function step(by) {
        let index = keyboardRow + by
        if (keyboardRow < 0) {
            const chosen = selectedRow()
            index = chosen >= 0 ? chosen : by > 0 ? 0 : list.count - 1
        }
        while (index >= 0 && index < list.count && !isRow(index))
            index += by
        if (index < 0 || index >= list.count) {
            list.positionViewAtIndex(keyboardRow, ListView.Contain)
            return
        }
        keyboardRow = index
        list.positionViewAtIndex(index, ListView.Contain)
    }

    function activate() {
        const item = keyboardRow >= 0 ? list.itemAtIndex(keyboardRow) : null
        if (!item)
            return
        if (item.kind === SkinMenuRows.Create)
            root.createSkin()
        else
            root.selectSkin(item.skinId)
    }

    // The pointer moving over the list takes the highlight back from the keyboard; rows that
    // scroll under a pointer at rest do not.
    HoverHandler {
        property real lastX: NaN
        property real lastY: NaN

        onPointChanged: {
            if (point.position.x !== lastX || point.position.y !== lastY)
                root.keyboardRow = -1
            lastX = point.position.x
            lastY = point.position.y
        }
    }

    // Each opening starts without a highlight, with the keys going to the list.
    Connections {
        target: root.Window.window
        function onVisibleChanged() {
            root.keyboardRow = -1
            if (root.Window.window.visible)
                list.forceActiveFocus()
        }
    }

    implicitWidth: width
    implicitHeight: list.height + 16

    ListView {
        id: list
        objectName: "skinList"
        y: 8
        width: root.width
        height: Math.min(contentHeight, 400)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        focus: true

        Keys.onUpPressed: root.step(-1)
        Keys.onDownPressed: root.step(1)
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                root.activate()
                event.accepted = true
            }
        }

        ScrollBar.vertical: ScrollBar {
            // Shown whenever the list is longer than its view, so that rows below it are known to be there.
            policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        model: SkinMenuRows {
            skins: SkinManager.availableSkins
            selectedSkinId: root.selectedSkinId
            showsCreateRow: root.offersCreate
        }

        delegate: Loader {
            id: row

            required property int kind
            required property string skinId
            required property string name
            required property bool isSelected
            required property int index

            width: ListView.view.width
            sourceComponent: kind === SkinMenuRows.Divider ? divider
                           : kind === SkinMenuRows.Create ? createRow : skinRow

            Component {
                id: skinRow
                SkinMenuItemButton {
                    objectName: "skinRow"
                    highlighted: root.keyboardRow === row.index
                    onClicked: root.selectSkin(row.skinId)

                    contentItem: Item {
                        implicitHeight: nameText.implicitHeight

                        Text {
                            id: nameText
                            objectName: "skinName"
                            anchors.left: parent.left
                            anchors.right: checkmark.left
                            anchors.rightMargin: 6
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.name
                            textFormat: Text.PlainText
                            // Right-to-left names too start where the list's rows start.
                            horizontalAlignment: Text.AlignLeft
                            elide: Text.ElideRight
                            color: Theme.primaryText
                            font: Theme.systemFont(11)
                        }

                        SymbolIcon {
                            id: checkmark
                            objectName: "checkmark"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            name: "checkmark"
                            color: Theme.blue
                            size: 9
                            visible: row.isSelected
                        }
                    }
                }
            }

            Component {
                id: divider
                Item {
                    implicitHeight: 9

                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        height: 1
                        color: Theme.separator
                    }
                }
            }

            Component {
                id: createRow
                SkinMenuItemButton {
                    objectName: "createRow"
                    highlighted: root.keyboardRow === row.index
                    onClicked: root.createSkin()

                    contentItem: Row {
                        spacing: 4

                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "plus.circle"
                            color: Theme.blue
                            size: 10
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Create Custom Skin")
                            color: Theme.blue
                            font: Theme.systemFont(11)
                        }
                    }
                }
            }
        }
    }
}
