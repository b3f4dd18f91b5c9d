import QtQuick
import Purrview.Platform
import Purrview.Skins
import Purrview.Status
import Purrview.Window

// The floating window's content in compact mode: a 180 x 56 pill with a small animation of the
// current status, the status's label on its colour and, while hovered, the Expand button that
// leaves compact mode. A tap ends a celebration. The pill has players of its own.
Item {
    id: root
    objectName: "compactStatusView"

    // Compact mode as the host keeps it; Expand clears it here and in the settings store.
    required property bool isCompactMode
    property bool isHovering: false

    function updateVideo() {
        animation.show(SkinManager.stateAnimation(StatusManager.currentStatus));
    }

    function expand() {
        root.isHovering = false;
        root.isCompactMode = false;
        PreferencesManager.isCompactMode = false;
    }

    implicitWidth: 180
    implicitHeight: 56
    opacity: PreferencesManager.windowOpacity
    // One group, so that the window opacity fades the pill as a whole; opaque, it needs no layer,
    // which would be drawn again for every frame of the cat.
    layer.enabled: opacity < 1

    CatAnimation {
        id: animation
    }

    Connections {
        target: StatusManager
        function onCurrentStatusChanged() { root.updateVideo(); }
    }

    Connections {
        target: SkinManager
        function onCurrentSkinChanged() { root.updateVideo(); }
    }

    Component.onCompleted: {
        StatusManager.startMonitoring();
        root.updateVideo();
    }

    HoverHandler {
        onHoveredChanged: root.isHovering = hovered
    }

    // The status colour lies on black, not on the desktop: the white label reads as well on a
    // light desktop (where half a yellow over white would leave it at about 1.3:1) as on a dark one.
    WindowShapePart {
        radius: 12
    }

    Rectangle {
        objectName: "statusBase"
        anchors.fill: parent
        radius: 12
        color: "black"
    }

    Rectangle {
        objectName: "statusBackground"
        anchors.fill: parent
        // Within the pill's rounded outline: square corners would show where the desktop composites.
        radius: 12
        color: StatusStyle.color(StatusManager.currentStatus)
        opacity: 0.5
    }

    Item {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 8
        anchors.bottomMargin: 8

        CatAnimationView {
            id: thumbnail
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            radius: 8
            animation: animation
            format: animation.format
        }

        Text {
            objectName: "statusLabel"
            anchors.left: thumbnail.right
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: StatusStyle.text(StatusManager.currentStatus)
            textFormat: Text.PlainText
            color: "white"
            font: Theme.systemFont(11, Font.DemiBold)
        }
    }

    // Above the animation, below the button: a GIF's own drag area must not take the tap.
    WindowDragArea {
        anchors.fill: parent
        onTapped: {
            if (StatusManager.currentStatus === ClaudeStatus.Completed)
                StatusManager.dismissCelebration();
        }
    }

    PlainButton {
        id: expandButton
        objectName: "expandButton"
        hoverEnabled: true
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        opacity: root.isHovering ? 1 : 0
        enabled: root.isHovering
        onClicked: root.expand()

        background: Rectangle {
            radius: width / 2
            color: Qt.rgba(0, 0, 0, 0.5)
        }

        contentItem: Item {
            SymbolIcon {
                anchors.centerIn: parent
                name: "arrow.up.left.and.arrow.down.right"
                color: "white"
                size: 12
            }
        }

        HelpTip {
            hovered: expandButton.hovered
            text: qsTr("Expand")
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.color: Qt.rgba(1, 1, 1, 0.2)
        border.width: 1
    }
}
