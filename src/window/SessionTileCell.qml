import QtQuick
import QtQuick.Window
import Purrview.Platform
import Purrview.Window

// A tile of the horizontal and vertical layouts: the session's cat with its name over the bottom
// edge in its skin's accent colour. The layout routes the tile's actions to the session. A picture
// of the name goes with the cat, so that the cat's pictures can go to the screen directly.
Item {
    id: cell

    required property string sessionId
    required property int status
    required property string skinIdText
    required property string displayName
    required property string cwd
    required property real tileSize
    property var host
    property bool inView: true

    readonly property alias tile: tile
    // Counts the pictures of the caption asked for: only the last one asked is taken.
    property int captionAsked: 0

    // The caption as a picture over the cat, for the cat's pictures that go to the screen
    // directly; undefined while it changes, until its new picture is made.
    function captionChanged() {
        tile.drawnOver = undefined;
        captionGrab.restart();
    }

    function grabCaption() {
        const asked = ++captionAsked;
        const ratio = Screen.devicePixelRatio;
        captionLayer.grabToImage(result => {
            if (asked === cell.captionAsked)
                tile.drawnOver = result.image;
        }, Qt.size(Math.round(captionLayer.width * ratio), Math.round(captionLayer.height * ratio)));
    }

    onTileSizeChanged: captionChanged()
    Screen.onDevicePixelRatioChanged: captionChanged()
    Component.onCompleted: captionChanged()

    Timer {
        id: captionGrab
        interval: 0
        onTriggered: cell.grabCaption()
    }

    width: tileSize
    height: tileSize

    InstanceCatView {
        id: tile
        objectName: "instanceCatView"
        // Out of view nothing of it is drawn: with many sessions, a tile's frame and caption
        // would otherwise be drawn, unseen, on every frame.
        visible: cell.inView
        sessionId: cell.sessionId
        status: cell.status
        selectedSkinId: cell.skinIdText
        displayName: cell.displayName
        cwd: cell.cwd
        size: cell.tileSize
        inView: cell.inView
        onScreen: cell.host ? cell.host.onScreen : true
        tapAction: () => cell.host.route(cell.host.tapAction, cell.sessionId)
        closeAction: () => cell.host.route(cell.host.closeAction, cell.sessionId)
        skinChangeAction: skinId => cell.host.route(cell.host.skinChangeAction, cell.sessionId, skinId)
        createSkinAction: cell.host.createSkinAction ? () => cell.host.createSkinAction() : null
    }

    // What lies over the cat, in the cat's square: its picture lies over the cat's pictures.
    Item {
        id: captionLayer
        x: tile.x + tile.square.x
        y: tile.y + tile.square.y
        width: tile.square.width
        height: tile.square.height

        // The caption's halo: the name is the only way to tell sessions apart, and in the skin's
        // accent colour straight over the cat it would vanish in a cat of that colour.
        Rectangle {
            objectName: "captionHalo"
            visible: caption.visible && caption.text !== ""
            anchors.centerIn: caption
            width: Math.min(caption.contentWidth, caption.width) + 10
            height: caption.contentHeight + 2
            radius: height / 2
            color: MultiCatMetrics.captionHalo(caption.color)
            opacity: 0.85
        }

        Text {
            id: caption
            objectName: "caption"
            // With its tile: a name over an empty place would be half a tile.
            visible: cell.inView && tile.pictureShown
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 6
            width: cell.tileSize - 12
            horizontalAlignment: Text.AlignHCenter
            text: cell.displayName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: tile.tileSkin.accentColor
            font: Theme.systemFont(MultiCatMetrics.captionFontSize(cell.tileSize), Font.Medium)
            onTextChanged: cell.captionChanged()
            onColorChanged: cell.captionChanged()
            onFontChanged: cell.captionChanged()
            onVisibleChanged: cell.captionChanged()
        }
    }
}
