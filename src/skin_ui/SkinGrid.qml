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
    // `cell` is where the keyboard opened the menu; null when the pointer did.
    signal contextMenuRequested(var skin, Item cell)
    signal deleteRequested(var skin)
    // The arrow keys went past the first or last row, in `column`.
    signal leftAbove(int column)
    signal leftBelow(int column)

    // Tab stops at one cell of the grid, the arrow keys move between the cells: the last cell
    // the keyboard was on, else the selected skin's, else the first.
    property int keyboardIndex: -1
    readonly property int count: cells.count
    readonly property int tabStop: keyboardIndex >= 0 && keyboardIndex < count ? keyboardIndex
                                 : Math.max(0, selectedIndex())

    function selectedIndex() {
        for (let index = 0; index < cells.count; ++index) {
            if (cells.itemAt(index) && cells.itemAt(index).skinId === currentSkinId)
                return index
        }
        return -1
    }

    // Gives the keyboard focus to the cell at `index`, kept within the grid.
    function focusCell(index) {
        const cell = cells.itemAt(Math.max(0, Math.min(index, count - 1)))
        if (cell)
            cell.takeFocus()
    }

    function focusColumn(column, fromBottom) {
        const columns = grid.columnCount
        const lastRowStart = Math.floor((count - 1) / columns) * columns
        focusCell(fromBottom ? Math.min(lastRowStart + column, count - 1) : Math.min(column, count - 1))
    }

    function move(index, step) {
        const target = index + step
        const columns = grid.columnCount
        if (target < 0 && step === -columns)
            leftAbove(index % columns)
        else if (target >= count && step === columns && Math.floor(index / columns) === Math.floor((count - 1) / columns))
            leftBelow(index % columns)
        else if (target >= 0 && target < count)
            focusCell(target)
    }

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
            id: cells
            model: root.model

            Item {
                id: slot
                objectName: "skinCell"

                required property var skin
                required property string skinId
                required property int index

                readonly property real contentTop: grid.y + y

                function takeFocus() {
                    thumbnail.forceActiveFocus(Qt.TabFocusReason)
                }

                width: grid.columnWidth
                height: thumbnail.implicitHeight

                SkinThumbnailView {
                    id: thumbnail
                    anchors.horizontalCenter: parent.horizontalCenter
                    skin: slot.skin
                    isSelected: slot.skinId === root.currentSkinId
                    shown: root.paneShown && slot.contentTop + slot.height > root.viewTop && slot.contentTop < root.viewBottom
                    // A focused cell stays a stop while it holds the focus, its index shifting
                    // as cells before it go.
                    activeFocusOnTab: slot.index === root.tabStop || activeFocus
                    onActiveFocusChanged: if (activeFocus) root.keyboardIndex = slot.index
                    onSelected: root.skinSelected(slot.skinId)
                    onContextMenuRequested: fromKeyboard => root.contextMenuRequested(slot.skin, fromKeyboard ? thumbnail : null)
                    onDeleteRequested: root.deleteRequested(slot.skin)
                    Keys.onLeftPressed: root.move(slot.index, -1)
                    Keys.onRightPressed: root.move(slot.index, 1)
                    Keys.onUpPressed: root.move(slot.index, -grid.columnCount)
                    Keys.onDownPressed: root.move(slot.index, grid.columnCount)
                }
            }
        }
    }
}
