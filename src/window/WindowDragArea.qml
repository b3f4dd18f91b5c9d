import QtQuick

// Pressing and dragging inside this area moves its whole window; the press goes no further.
// Works on an inactive window: the first press already starts the drag.
MouseArea {
    id: area

    // Where, inside the window, the pointer was pressed.
    property point grabOffset

    acceptedButtons: Qt.LeftButton

    onPressed: mouse => {
        const pointer = area.mapToGlobal(mouse.x, mouse.y);
        area.grabOffset = Qt.point(pointer.x - Window.window.x, pointer.y - Window.window.y);
    }
    onPositionChanged: mouse => {
        const pointer = area.mapToGlobal(mouse.x, mouse.y);
        Window.window.x = pointer.x - area.grabOffset.x;
        Window.window.y = pointer.y - area.grabOffset.y;
    }
}
