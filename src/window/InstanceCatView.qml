import QtQuick
import Purrview.Platform
import Purrview.Status
import Purrview.Window

// One session's cat in the multi-cat layouts: the animation of its status in its own skin (or the
// current one), with a skin button and a remove button over it while hovered. A tile scrolled
// out of view pauses its animation and lets its video player go: many sessions would otherwise
// each hold two decoders and their frames. It loads its clip again when it is back.
// A new tile shows from its cat's first picture on: shown at once, it would be an empty square
// until its clip is decoded.
Item {
    id: root

    // How long a tile waits for its cat's first picture before it shows without one (a clip that
    // cannot be read never gives one).
    readonly property int pictureWaitMs: 1500

    property string sessionId
    property int status: ClaudeStatus.Idle
    property string selectedSkinId
    property string displayName
    property string cwd
    property real size: 100
    property bool showTitle: false
    property bool showCwd: false
    property bool showStatus: false
    // Optional actions: a missing one hides its control (tap excepted) and does nothing.
    property var tapAction: null
    property var closeAction: null
    property var skinChangeAction: null
    property var createSkinAction: null
    // Set by the layout: false while the tile is scrolled fully out of view.
    property bool inView: true
    // Set by the layout: false while the tile is made unseen, under a layout still shown; it is
    // then no part of the window.
    property bool onScreen: true

    // A picture of what the layout draws over the cat (its caption), at the cat's pixel size: the
    // cat's pictures go to the screen directly, with it laid in, while nothing else covers the cat.
    // Undefined while the layout does not know it.
    property var drawnOver

    property bool isHovering: false
    property bool showingSkinSelector: false
    // The players are fed once every field is set, not for each field on the way.
    property bool appeared: false
    // Set once the cat shows its first picture, or once the tile has waited long enough for one.
    property bool pictureShown: false

    readonly property alias tileSkin: skin
    readonly property alias square: square
    readonly property alias animation: animation
    readonly property string folderName: cwd.replace(/\/+$/, "").split("/").pop()
    readonly property bool labelsShown: showTitle && MultiCatMetrics.tileHasLabels(size)

    // A tile out of view loads nothing: it takes its status's clip when it comes into view.
    function updateAnimation() {
        if (appeared && inView)
            animation.show(skin.animationFor(root.status));
    }

    opacity: pictureShown ? 1 : 0
    implicitWidth: Math.max(size, labels.implicitWidth)
    implicitHeight: size + (labelsShown ? MultiCatMetrics.tileGap(size) + labels.implicitHeight : 0)

    TileSkin {
        id: skin
        selectedSkinId: root.selectedSkinId
        onSkinChanged: root.updateAnimation()
    }

    CatAnimation {
        id: animation
    }

    onStatusChanged: updateAnimation()
    onInViewChanged: {
        if (!inView) {
            animation.stop(animation.format);
            animation.releaseVideo();
            return;
        }
        updateAnimation();
        animation.resume(animation.format);
    }
    // A layout places and sizes its tiles after making them: a tile that loaded at once would
    // load even when it ends up out of view.
    Timer {
        running: true
        interval: 0
        onTriggered: {
            root.appeared = true;
            root.updateAnimation();
        }
    }
    Component.onDestruction: animation.stop(animation.format)

    Timer {
        interval: root.pictureWaitMs
        running: root.appeared && root.inView && !root.pictureShown
        onTriggered: root.pictureShown = true
    }

    HoverHandler {
        onHoveredChanged: root.isHovering = hovered
    }

    Item {
        id: square
        objectName: "square"
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.size
        height: root.size
        readonly property color outlineColor: Qt.rgba(1, 1, 1, 0.15)

        WindowShapePart {
            radius: MultiCatMetrics.tileCornerRadius(root.size)
            shown: root.pictureShown && root.onScreen
        }

        CatAnimationView {
            objectName: "catAnimation"
            anchors.fill: parent
            visible: root.inView
            radius: MultiCatMetrics.tileCornerRadius(root.size)
            uncovered: root.drawnOver !== undefined && controls.opacity === 0 && !root.showingSkinSelector
            outlineColor: square.outlineColor
            drawnOver: root.drawnOver
            animation: animation
            format: animation.format
            onHasPictureChanged: {
                if (hasPicture)
                    root.pictureShown = true;
            }
        }

        RoundedOutline {
            anchors.fill: parent
            radius: MultiCatMetrics.tileCornerRadius(root.size)
            color: square.outlineColor
        }
    }

    Column {
        id: labels
        objectName: "labels"
        visible: root.labelsShown
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.size + MultiCatMetrics.tileGap(root.size)
        spacing: 2

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, root.size)
            text: root.displayName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: skin.accentColor
            font: Theme.systemFont(MultiCatMetrics.nameFontSize(root.size), Font.Medium)
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.showCwd && root.folderName !== ""
            text: root.folderName
            textFormat: Text.PlainText
            maximumLineCount: 1
            color: Qt.rgba(0.4, 0.4, 0.4, 1)
            font: Theme.systemFont(MultiCatMetrics.folderFontSize(root.size), Font.Normal)
        }
    }

    // Takes the taps of the whole tile; a drag moves the window and is never a tap.
    WindowDragArea {
        anchors.fill: parent
        onTapped: {
            if (root.tapAction)
                root.tapAction();
        }
    }

    Item {
        id: controls
        objectName: "controls"
        x: 4
        y: 4
        width: root.size - 8
        height: Math.max(skinButton.height, removeButton.height)
        readonly property bool shown: root.isHovering || root.showingSkinSelector
        opacity: shown ? 1 : 0
        enabled: shown

        Behavior on opacity {
            NumberAnimation { duration: 150; easing.type: Easing.InOutQuad }
        }

        SkinButton {
            id: skinButton
            objectName: "skinButton"
            visible: root.skinChangeAction !== null && MultiCatMetrics.tileHasSkinButton(root.size)
            leftPadding: 6
            rightPadding: 6
            topPadding: 5
            bottomPadding: 5
            radius: 5
            fontSize: 9
            chevronSize: 7
            maximumLabelWidth: 70
            skinName: skin.skin.name
            isOpen: root.showingSkinSelector
            onClicked: root.showingSkinSelector = !root.showingSkinSelector
        }

        PlainButton {
            id: removeButton
            objectName: "removeButton"
            readonly property real symbolSize: MultiCatMetrics.removeSymbolSize(root.size)
            visible: root.closeAction !== null
            anchors.right: parent.right
            width: symbolSize
            height: symbolSize
            hoverEnabled: true
            contentItem: SymbolIcon {
                name: "xmark.circle.fill"
                // The cross in white on a disc of black at 0.6.
                color: "white"
                secondaryColor: Qt.rgba(0, 0, 0, 0.6)
                size: removeButton.symbolSize
            }
            onClicked: root.closeAction()

            HelpTip {
                hovered: removeButton.hovered
                text: qsTr("Remove session")
            }
        }
    }

    // Made when it opens and dropped when it closes: a window with its skin list for every tile
    // would cost memory for a menu that is seldom open.
    Loader {
        active: root.showingSkinSelector
        sourceComponent: PopoverWindow {
            objectName: "skinPopover"
            anchor: skinButton
            onDismissed: root.showingSkinSelector = false

            SkinMenu {
                width: 180
                selectedSkinId: root.selectedSkinId
                offersCreate: root.createSkinAction !== null
                onSelectSkin: skinId => {
                    root.skinChangeAction(skinId);
                    root.showingSkinSelector = false;
                }
                onCreateSkin: {
                    root.showingSkinSelector = false;
                    root.createSkinAction();
                }
            }
        }
        // Opened once made, so that it is placed below the button as any popover is.
        onLoaded: item.open = true
    }
}
