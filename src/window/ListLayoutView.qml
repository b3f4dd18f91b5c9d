import QtQuick
import Purrview.Window

// The sessions as compact text rows with their status, scrolling up and down.
SessionLayout {
    id: layout

    property size containerSize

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
        contentHeight: column.height + 12

        Column {
            id: column
            x: 8
            y: 8
            width: scroller.width - 16
            spacing: 4

            Repeater {
                model: layout.instances
                delegate: ListInstanceRow {
                    objectName: "listRow"
                    required property string sessionId
                    width: column.width
                    tapAction: () => layout.route(layout.tapAction, sessionId)
                    closeAction: () => layout.route(layout.closeAction, sessionId)
                }
            }
        }
    }
}
