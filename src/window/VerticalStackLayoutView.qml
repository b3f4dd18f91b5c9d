import QtQuick
import Purrview.Window

// The sessions' cats in a column, scrolling up and down when they do not fit. Only the tiles in
// view and a tile's height around it exist, as in the bar.
SessionLayout {
    id: layout

    property real containerWidth: width
    readonly property real tileSize: containerWidth - 16

    ready: tilesShown(scroller)

    EmptyStateView {
        anchors.centerIn: parent
        visible: layout.count === 0
    }

    SessionScroller {
        id: scroller
        anchors.fill: parent
        visible: layout.count > 0
        flickableDirection: Flickable.VerticalFlick
        spacing: 4
        topMargin: 8
        bottomMargin: 8
        cacheBuffer: layout.tileSize
        model: layout.instances
        delegate: SessionTileCell {
            x: Math.max(8, (scroller.width - width) / 2)
            tileSize: layout.tileSize
            host: layout
            inView: y + height > scroller.contentY && y < scroller.contentY + scroller.height
        }
    }
}
