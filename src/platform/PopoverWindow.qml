import QtQuick
import QtQuick.Window
import Purrview.Platform

// A popover in a small frameless window of its own, so that it can reach beyond the small
// floating window. It opens centred below `anchor` (above it when the screen has no room below)
// and stays wholly on the anchor's screen. The host owns the open state: it binds `open` and
// clears it on `dismissed` (a press outside the popover, Escape, or another window taking the
// focus). A press on the anchor itself is left to the anchor, which usually toggles the state.
Window {
    id: root

    required property Item anchor
    property bool open: false
    default property alias content: frame.data
    // Space between the anchor and the popover.
    property real gap: 4

    signal dismissed()
    // Just before each showing: content made now is measured for the placement.
    signal opening()

    flags: Qt.Popup | Qt.FramelessWindowHint | Qt.NoDropShadowWindowHint
    color: "transparent"
    width: frame.childrenRect.width
    height: frame.childrenRect.height
    visible: false

    function place() {
        const position = PopoverPlacement.below(root.anchor, Qt.size(root.width, root.height), root.gap);
        root.x = position.x;
        root.y = position.y;
    }

    onOpenChanged: {
        if (root.open) {
            root.opening();
            root.place();
        }
        root.visible = root.open;
    }
    onWidthChanged: if (root.visible) root.place()
    onHeightChanged: if (root.visible) root.place()

    RoundedWindowShape {
        window: root
        radius: 8
    }

    PopupDismissal {
        window: root
        anchor: root.anchor
        onDismissed: root.dismissed()
    }

    SystemPalette {
        id: palette
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: palette.window
        border.color: Theme.separator
        border.width: 1
    }

    Item {
        id: frame
        anchors.fill: parent
    }
}
