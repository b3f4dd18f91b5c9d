import QtQuick
import Purrview.Window

// The sessions as compact text rows with their status, scrolling up and down. Only the rows in
// view and a few around them exist.
SessionLayout {
    id: layout

    property size containerSize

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
        bottomMargin: 4
        cacheBuffer: 100
        model: layout.instances
        delegate: ListInstanceRow {
            objectName: "listRow"
            required property string sessionId
            x: 8
            width: scroller.width - 16
            onScreen: layout.onScreen
            tapAction: () => layout.route(layout.tapAction, sessionId)
            closeAction: () => layout.route(layout.closeAction, sessionId)
        }
    }
}
