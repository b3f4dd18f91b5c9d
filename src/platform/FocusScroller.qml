import QtQuick

// Keeps the keyboard's focus in sight: when a control inside `flickable` takes the focus from the
// keyboard, the flickable scrolls just far enough to show it whole, its focus ring included.
// Focus taken by a click scrolls nothing, so that the control never moves away under the pointer.
// A plain item (a grid's cell, a drop zone) tells no reason: only the keyboard focuses it.
QtObject {
    id: root

    required property Flickable flickable
    property real margin: 8

    readonly property Item focused: flickable ? flickable.Window.activeFocusItem : null

    function inside(item) {
        for (let parent = item; parent; parent = parent.parent) {
            if (parent === flickable.contentItem)
                return true;
        }
        return false;
    }

    function fromKeyboard(item) {
        return item.focusReason === undefined || item.focusReason === Qt.TabFocusReason || item.focusReason === Qt.BacktabFocusReason
            || item.focusReason === Qt.ShortcutFocusReason;
    }

    function reveal(item) {
        const area = item.mapToItem(flickable.contentItem, 0, 0, item.width, item.height);
        const lowest = Math.max(0, flickable.contentHeight - flickable.height);
        if (area.y - margin < flickable.contentY)
            flickable.contentY = Math.max(0, area.y - margin);
        else if (area.y + area.height + margin > flickable.contentY + flickable.height)
            flickable.contentY = Math.min(lowest, area.y + area.height + margin - flickable.height);
    }

    onFocusedChanged: {
        if (focused && inside(focused) && fromKeyboard(focused))
            reveal(focused);
    }
}
