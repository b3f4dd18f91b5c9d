import QtQuick
import Purrview.Window

// The sessions' cats side by side, scrolling sideways when they do not fit.
SessionLayout {
    id: layout

    property real containerHeight: height
    readonly property real tileSize: containerHeight - 16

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
            const end = Math.max(0, scroller.contentWidth - scroller.width);
            scroller.contentX = Math.max(0, Math.min(end, scroller.contentX - delta));
        }
    }

    Flickable {
        id: scroller
        objectName: "scroller"
        anchors.fill: parent
        visible: layout.count > 0
        clip: true
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: row.width + 16
        contentHeight: height

        Row {
            id: row
            x: 8
            y: Math.max(8, (scroller.height - height) / 2)
            spacing: 8

            Repeater {
                model: layout.instances
                delegate: SessionTileCell {
                    tileSize: layout.tileSize
                    host: layout
                    inView: x + width > scroller.contentX - row.x && x < scroller.contentX - row.x + scroller.width
                }
            }
        }
    }
}
