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

    readonly property int count: instances ? (instances.count !== undefined ? instances.count : instances.length) : 0

    function route(action, sessionId, skinId) {
        if (action)
            action(sessionId, skinId);
    }
}
