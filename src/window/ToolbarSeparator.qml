import QtQuick

// The thin divider between groups of toolbar buttons.
Rectangle {
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    width: 1
    height: 16
    color: Qt.rgba(1, 1, 1, 0.3)
}
