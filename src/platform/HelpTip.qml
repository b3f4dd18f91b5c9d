import QtQuick
import QtQuick.Window
import Purrview.Platform

// The help text of a control, in a window of its own so that the small floating window does not
// cut it off. Put it inside the control and bind `hovered` to the control's: it shows below the
// control after the pointer has rested on it, and goes as soon as the pointer leaves.
Item {
    id: root

    property string text
    property bool hovered: false
    property bool shown: false

    anchors.fill: parent

    onHoveredChanged: {
        root.shown = false;
        if (root.hovered)
            delay.restart();
        else
            delay.stop();
    }

    Timer {
        id: delay
        interval: 700
        onTriggered: root.shown = root.text !== "" && root.enabled && root.visible
    }

    Window {
        id: tip
        flags: Qt.ToolTip | Qt.FramelessWindowHint | Qt.WindowDoesNotAcceptFocus | Qt.NoDropShadowWindowHint
        color: "transparent"
        width: label.implicitWidth + 12
        height: label.implicitHeight + 6
        visible: root.shown

        onVisibleChanged: {
            if (!visible)
                return;
            const position = PopoverPlacement.below(root, Qt.size(tip.width, tip.height), 4);
            tip.x = position.x;
            tip.y = position.y;
        }

        RoundedWindowShape {
            window: tip
            radius: 4
        }

        Rectangle {
            anchors.fill: parent
            radius: 4
            color: "#F2F2F2"
            border.color: Theme.separator
            border.width: 1
        }

        Text {
            id: label
            objectName: "helpText"
            anchors.centerIn: parent
            text: root.text
            textFormat: Text.PlainText
            color: Theme.primaryText
            font: Theme.systemFont(11)
        }
    }
}
