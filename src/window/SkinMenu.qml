import QtQuick
import Purrview.Window

// The skin menu inside a cat view's skin popover: the view that SkinMenuSource names, with the
// properties and signals the cat views rely on. It only tells its host what was clicked.
Loader {
    id: root

    // The id of the skin to mark as chosen; empty marks none.
    property string selectedSkinId
    property bool offersCreate: false

    signal selectSkin(string skinId)
    signal createSkin()

    source: SkinMenuSource.source
    onLoaded: {
        item.selectedSkinId = Qt.binding(() => root.selectedSkinId);
        item.offersCreate = Qt.binding(() => root.offersCreate);
        item.selectSkin.connect(root.selectSkin);
        item.createSkin.connect(root.createSkin);
    }
}
