import QtQuick
import QtQuick.Window
import Purrview.Window

// The skin menu inside a cat view's skin popover: the view that SkinMenuSource names, with the
// properties and signals the cat views rely on. It only tells its host what was clicked. It lives
// in a PopoverWindow.
Loader {
    id: root

    // The id of the skin to mark as chosen; empty marks none.
    property string selectedSkinId
    property bool offersCreate: false

    signal selectSkin(string skinId)
    signal createSkin()

    // Made when its popover first opens, and kept: a cat that is only looked at need not load the
    // menu and the controls it uses at start-up.
    active: false
    source: SkinMenuSource.source

    Connections {
        target: root.Window.window
        enabled: !root.active
        function onOpening() {
            root.active = true;
        }
    }

    onLoaded: {
        item.selectedSkinId = Qt.binding(() => root.selectedSkinId);
        item.offersCreate = Qt.binding(() => root.offersCreate);
        item.selectSkin.connect(root.selectSkin);
        item.createSkin.connect(root.createSkin);
    }
}
