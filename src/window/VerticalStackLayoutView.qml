import QtQuick
import Purrview.Window

// The sessions' cats in a column, scrolling up and down when they do not fit.
SessionLayout {
    id: layout

    property real containerWidth: width
    readonly property real tileSize: containerWidth - 16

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
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: column.height + 16

        Column {
            id: column
            x: Math.max(8, (scroller.width - width) / 2)
            y: 8
            spacing: 4

            Repeater {
                model: layout.instances
                delegate: SessionTileCell {
                    tileSize: layout.tileSize
                    host: layout
                    inView: y + height > scroller.contentY - column.y && y < scroller.contentY - column.y + scroller.height
                }
            }
        }
    }
}
