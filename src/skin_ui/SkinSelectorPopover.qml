import QtQuick
import QtQuick.Controls.Basic
import Purrview.Platform
import Purrview.Skins
import Purrview.SkinUi

// The compact skin menu that the cat views show in a popover: one row per skin of the library,
// the application's own first, then the custom ones, a check mark on the skin the host names,
// and, when the host offers it, a row that leads to the creation of a custom skin. It only tells
// its host what was clicked: the host selects, closes the popover and opens windows.
Item {
    id: root

    // The id of the skin to mark as chosen; empty marks none.
    property string selectedSkinId
    property bool offersCreate: false

    signal selectSkin(string skinId)
    signal createSkin()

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

            width: ListView.view.width
            sourceComponent: kind === SkinMenuRows.Divider ? divider
                           : kind === SkinMenuRows.Create ? createRow : skinRow

            Component {
                id: skinRow
                SkinMenuItemButton {
                    objectName: "skinRow"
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
