import QtQuick

// The delayed hover highlight of a toolbar button: the button brightens only after the pointer
// has rested on it for 0.1 s, so a pointer passing over the toolbar lights nothing up, and it
// darkens as soon as the pointer leaves. Put it inside the button, last, with the button's
// corner radius: it brightens by laying white over the button.
Item {
    id: root

    property real radius: 0
    property bool isHovered: false
    readonly property alias hovered: hover.hovered

    anchors.fill: parent

    HoverHandler {
        id: hover
        onHoveredChanged: {
            highlightDelay.stop();
            if (hovered)
                highlightDelay.start();
            else
                root.isHovered = false;
        }
    }

    Timer {
        id: highlightDelay
        interval: 100
        onTriggered: root.isHovered = true
    }

    Rectangle {
        objectName: "highlight"
        anchors.fill: parent
        radius: root.radius
        color: "white"
        opacity: root.isHovered ? 0.2 : 0

        Behavior on opacity {
            NumberAnimation {
                duration: root.isHovered ? 150 : 100
                easing.type: Easing.InOutQuad
            }
        }
    }
}
