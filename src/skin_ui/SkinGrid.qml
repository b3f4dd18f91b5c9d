import QtQuick
import Purrview.Platform
import Purrview.SkinUi

// One section of the skins pane: its heading and an adaptive grid of skin cells, as many columns
// of at least 120 points as the width allows, 20 points apart.
Column {
    id: root

    required property string title
    required property var model
    required property string currentSkinId
    // The visible band of the pane, in this section's coordinates; cells load their picture
    // when they enter it.
    property real viewTop: 0
    property real viewBottom: height
    property bool paneShown: true
    property real horizontalPadding: 16

    signal skinSelected(string id)
    signal contextMenuRequested(var skin)

    spacing: 12

    Text {
        x: root.horizontalPadding
        text: root.title
        font: Theme.font("headline")
        color: Theme.primaryText
    }

    Grid {
        id: grid

        readonly property real available: root.width - 2 * root.horizontalPadding
        readonly property int columnCount: Math.max(1, Math.floor((available + columnSpacing) / (120 + columnSpacing)))
        readonly property real columnWidth: (available - (columnCount - 1) * columnSpacing) / columnCount

        x: root.horizontalPadding
        columns: columnCount
        columnSpacing: 20
        rowSpacing: 20
        verticalItemAlignment: Grid.AlignVCenter

        Repeater {
            model: root.model

            Item {
                id: slot
                objectName: "skinCell"

                required property var skin
                required property string skinId

                readonly property real contentTop: grid.y + y

                width: grid.columnWidth
                height: thumbnail.implicitHeight

                SkinThumbnailView {
                    id: thumbnail
                    anchors.horizontalCenter: parent.horizontalCenter
                    skin: slot.skin
                    isSelected: slot.skinId === root.currentSkinId
                    shown: root.paneShown && slot.contentTop + slot.height > root.viewTop && slot.contentTop < root.viewBottom
                    onSelected: root.skinSelected(slot.skinId)
                    onContextMenuRequested: root.contextMenuRequested(slot.skin)
                }
            }
        }
    }
}
