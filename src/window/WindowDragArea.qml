import QtQuick

// Pressing and dragging inside this area moves its whole window; the press goes no further.
// Works on an inactive window: the first press already starts the drag. A press released without
// having travelled the system's drag distance is a tap; the end of a drag never is.
MouseArea {
    id: area

    // Where, inside the window, the pointer was pressed.
    property point grabOffset
    property point pressPoint
    property bool dragged: false

    signal tapped()

    acceptedButtons: Qt.LeftButton

    onPressed: mouse => {
        const pointer = area.mapToGlobal(mouse.x, mouse.y);
        area.pressPoint = pointer;
        area.dragged = false;
        area.grabOffset = Qt.point(pointer.x - Window.window.x, pointer.y - Window.window.y);
    }
    onPositionChanged: mouse => {
        const pointer = area.mapToGlobal(mouse.x, mouse.y);
        if (Math.abs(pointer.x - area.pressPoint.x) >= Qt.styleHints.startDragDistance
                || Math.abs(pointer.y - area.pressPoint.y) >= Qt.styleHints.startDragDistance)
            area.dragged = true;
        Window.window.x = pointer.x - area.grabOffset.x;
        Window.window.y = pointer.y - area.grabOffset.y;
    }
    onReleased: {
        if (!area.dragged)
            area.tapped();
    }
}
