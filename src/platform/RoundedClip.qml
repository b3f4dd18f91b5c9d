import QtQuick
import Qt5Compat.GraphicalEffects

// Clips its children to a rounded rectangle with smooth corners. For content that is no solid
// fill (video, animations), which a clipping Rectangle cannot round.
Item {
    id: root

    property real radius: 0
    default property alias content: container.data

    Item {
        id: container
        anchors.fill: parent
        layer.enabled: true
        layer.smooth: true
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: container.width
                height: container.height
                radius: root.radius
            }
        }
    }
}
