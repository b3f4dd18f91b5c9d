import QtQuick

// What the three multi-cat layouts share: the sessions and the actions they route. An action that
// is not set does nothing.
Item {
    id: layout

    // The sessions in display order (a SessionListModel or any model with its roles).
    required property var instances
    property var tapAction: null
    property var closeAction: null
    property var skinChangeAction: null
    property var createSkinAction: null
    // False while the layout is made unseen, under the one shown, to take its place once ready.
    property bool onScreen: true
    // Whether all it shows is drawn: every tile in view shows its cat. The window content waits
    // for it before it shows the layout in place of another.
    property bool ready: true

    readonly property int count: instances ? (instances.count !== undefined ? instances.count : instances.length) : 0

    function route(action, sessionId, skinId) {
        if (action)
            action(sessionId, skinId);
    }

    // Whether `scroller` has made its tiles and each one in view shows its cat.
    function tilesShown(scroller) {
        if (count === 0)
            return true;
        const cells = scroller.contentItem.children;
        let made = false;
        for (let index = 0; index < cells.length; ++index) {
            const tile = cells[index].tile;
            if (!tile)
                continue;
            made = true;
            if (tile.inView && !tile.pictureShown)
                return false;
        }
        return made;
    }
}
