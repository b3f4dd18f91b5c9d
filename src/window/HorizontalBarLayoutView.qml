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
