import QtQuick
import Qt5Compat.GraphicalEffects

// The floating panel's content, with its corners rounded to the panel's radius. Wherever the
// content takes no press, a press drags the window.
Item {
    id: frame

    required property QtObject panel

    WindowDragArea {
        anchors.fill: parent
    }

    Item {
        id: rounded

        anchors.fill: parent
        layer.enabled: true
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: rounded.width
                height: rounded.height
                radius: frame.panel.cornerRadius
            }
        }

        // A hidden panel holds no views, so no player decodes for a window nobody sees.
        Loader {
            anchors.fill: parent
            active: frame.panel.visible
            source: frame.panel.contentSource
        }
    }
}
