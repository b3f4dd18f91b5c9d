import QtQuick

// The floating panel's content. Wherever the content takes no press, a press drags the window.
// Each content rounds its own corners to the panel's radius (and the window's shape does where
// nothing composites), so the window is not drawn through a mask on every frame of the cat.
Item {
    id: frame

    required property QtObject panel

    WindowDragArea {
        anchors.fill: parent
    }

    // A hidden panel holds no views, so no player decodes for a window nobody sees.
    Loader {
        anchors.fill: parent
        active: frame.panel.visible
        source: frame.panel.contentSource
    }
}
