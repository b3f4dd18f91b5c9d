import QtQuick
import Purrview.Window

// The sessions' cats side by side, scrolling sideways when they do not fit. Only the tiles in
// view and a tile's width around it exist: with hundreds of sessions, making every tile (and its
// players) at start would take seconds and keep costing afterwards.
SessionLayout {
    id: layout

    property real containerHeight: height
    readonly property real tileSize: containerHeight - 16

    ready: tilesShown(scroller)

    EmptyStateView {
        anchors.centerIn: parent
        visible: layout.count === 0
    }

    // Most mice have only the vertical wheel, and a drag moves the window: the wheel scrolls
    // the bar sideways, as it does a vertical layout.
    WheelHandler {
        orientation: Qt.Vertical
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        onWheel: event => {
            const delta = event.pixelDelta.y !== 0 ? event.pixelDelta.y : event.angleDelta.y / 120 * Qt.styleHints.wheelScrollLines * 20;
            const start = scroller.originX - scroller.leftMargin;
            const end = Math.max(start, scroller.originX + scroller.contentWidth + scroller.rightMargin - scroller.width);
            scroller.contentX = Math.max(start, Math.min(end, scroller.contentX - delta));
        }
    }

    SessionScroller {
        id: scroller
        anchors.fill: parent
        visible: layout.count > 0
        orientation: ListView.Horizontal
        flickableDirection: Flickable.HorizontalFlick
        spacing: 8
        leftMargin: 8
        rightMargin: 8
        cacheBuffer: layout.tileSize
        model: layout.instances
        delegate: SessionTileCell {
            y: Math.max(8, (scroller.height - height) / 2)
            tileSize: layout.tileSize
            host: layout
            inView: x + width > scroller.contentX && x < scroller.contentX + scroller.width
        }
    }
}
