import QtQuick
import QtQuick.Window
import Purrview.Platform
import Purrview.Status
import Purrview.Window

// The floating window's content: the compact pill or the single cat (both in VideoStatusView),
// or, with several sessions, one of the three session layouts with a toolbar below it that shows
// while the pointer is over the window. Starts the status and session monitoring when it first
// appears.
Item {
    id: root

    readonly property var layoutNames: ["horizontalBar", "verticalStack", "list"]
    readonly property string wantedLayout: layoutNames[PreferencesManager.layoutMode]
    readonly property bool showsMultiCat: !PreferencesManager.isCompactMode && !MultiSessionManager.isSingleSessionMode
    readonly property size contentSize: sizeOf(wantedLayout)

    // The content size of the layout of that name.
    function sizeOf(layout) {
        return MultiCatMetrics.contentSize(layout, PreferencesManager.windowSize, MultiSessionManager.instanceCount);
    }

    implicitWidth: showsMultiCat ? contentSize.width : content.implicitWidth
    implicitHeight: showsMultiCat ? contentSize.height : content.implicitHeight

    MultiCatContent {
        id: services
    }

    Connections {
        target: MultiSessionManager
        function onIsSingleSessionModeChanged() {
            services.syncSingleSession(MultiSessionManager.isSingleSessionMode);
        }
    }

    Component.onCompleted: services.startMonitoring()

    // The panel cuts the window for a smaller layout only once that layout is drawn.
    Binding {
        target: root.Window.window
        property: "drawnContentSize"
        value: root.showsMultiCat && content.item ? Qt.size(content.item.width, content.item.height) : Qt.size(-1, -1)
        when: root.Window.window !== null && root.Window.window.drawnContentSize !== undefined
    }

    Loader {
        id: content
        anchors.horizontalCenter: parent.horizontalCenter
        sourceComponent: root.showsMultiCat ? multiCat : singleCat
    }

    Component {
        id: singleCat
        VideoStatusView {}
    }

    Component {
        id: multiCat

        Item {
            id: view
            objectName: "multiCat"

            property bool isHovering: false
            property real layoutOpacity: 1.0
            // The slot of the layout shown. The other one makes the layout that the setting names
            // when it changes, unseen, and takes over once all of it is drawn and the window has
            // grown to it: shown at once, the new layout would show empty squares until its cats'
            // clips are decoded, and be cut to the old window until the window has grown.
            property Loader shownSlot: slotA
            readonly property Loader nextSlot: shownSlot === slotA ? slotB : slotA
            readonly property string layoutName: shownSlot.layoutName
            readonly property size shownSize: root.sizeOf(layoutName)
            // The size the window takes for the next layout: its content, within the screen.
            readonly property size nextSize: Qt.size(
                Math.min(root.contentSize.width, Screen.desktopAvailableWidth || Infinity),
                Math.min(root.contentSize.height, Screen.desktopAvailableHeight || Infinity))
            // Not while the old layout fades out: at the fade's low point a change shows least.
            readonly property bool nextShowable: nextSlot.layoutName !== "" && nextSlot.item !== null
                                                 && nextSlot.item.ready && root.width >= nextSize.width
                                                 && root.height >= nextSize.height && !fadeOut.running
            // Where the view stands in the window, as far as the window allows: where the panel
            // has a content smaller than the window (the old layout while the window has grown
            // for the next one, or the new layout while the window waits to shrink); without a
            // panel, centred.
            readonly property point place: {
                const window = Window.window;
                const at = window && window.contentOffset !== undefined ? window.contentOffset : Qt.point(content.x, 0);
                return Qt.point(Math.max(0, Math.min(at.x, root.width - width)),
                                Math.max(0, Math.min(at.y, root.height - height)));
            }
            // Never larger than the window: a window capped to the screen scrolls the layout.
            readonly property real frameWidth: root.width > 0 ? Math.min(root.width, shownSize.width) : shownSize.width
            readonly property real frameHeight: root.height > 0 ? Math.min(root.height, shownSize.height)
                                                                : shownSize.height

            function selectLayout(name) {
                PreferencesManager.layoutMode = root.layoutNames.indexOf(name);
            }

            function fadeLayout() {
                fadeOut.restart();
                fadeIn.stop();
                restore.restart();
            }

            function minimize() {
                view.isHovering = false;
                PreferencesManager.isCompactMode = true;
            }

            function componentOf(layout) {
                if (layout === "verticalStack")
                    return verticalStack;
                if (layout === "list")
                    return list;
                return layout === "horizontalBar" ? horizontalBar : null;
            }

            // Makes the wanted layout in the other slot, or drops one made there when the shown
            // layout is wanted again.
            function followSetting() {
                if (root.wantedLayout === layoutName) {
                    nextSlot.layoutName = "";
                    switchLimit.stop();
                    return;
                }
                nextSlot.layoutName = root.wantedLayout;
                switchLimit.restart();
            }

            function showNext() {
                if (nextSlot.layoutName === "")
                    return;
                switchLimit.stop();
                const left = shownSlot;
                shownSlot = nextSlot;
                left.layoutName = "";
            }

            Component.onCompleted: slotA.layoutName = root.wantedLayout

            width: frameWidth
            height: frameHeight
            transform: Translate {
                x: view.place.x - content.x
                y: view.place.y
            }

            Connections {
                target: root
                function onWantedLayoutChanged() {
                    view.fadeLayout();
                    view.followSetting();
                }
            }

            // Later: taking over from inside the evaluation that found the next layout ready
            // would change what that evaluation reads.
            onNextShowableChanged: {
                if (nextShowable)
                    Qt.callLater(showNext);
            }

            // A layout whose cats give no picture, or a window that never gets the room, holds
            // the old layout only this long.
            Timer {
                id: switchLimit
                interval: 2000
                onTriggered: view.showNext()
            }

            NumberAnimation {
                id: fadeOut
                target: view
                property: "layoutOpacity"
                to: 0
                duration: 100
                easing.type: Easing.OutQuad
            }

            Timer {
                id: restore
                interval: 150
                onTriggered: fadeIn.restart()
            }

            NumberAnimation {
                id: fadeIn
                target: view
                property: "layoutOpacity"
                to: 1
                duration: 200
                easing.type: Easing.InQuad
            }

            HoverHandler {
                onHoveredChanged: view.isHovering = hovered
            }

            // The layouts take what the toolbar strip (34 and an inset of 6) leaves. The next
            // layout is made at the size it will have, drawn at no opacity.
            Loader {
                id: slotA
                property string layoutName
                readonly property bool shown: view.shownSlot === slotA
                enabled: shown
                width: shown ? view.width : view.nextSize.width
                height: (shown ? view.height : view.nextSize.height) - 40
                opacity: shown ? PreferencesManager.windowOpacity * view.layoutOpacity : 0
                sourceComponent: view.componentOf(layoutName)

                Binding {
                    target: slotA.item
                    property: "onScreen"
                    value: slotA.shown
                    when: slotA.item !== null
                }
            }

            Loader {
                id: slotB
                property string layoutName
                readonly property bool shown: view.shownSlot === slotB
                enabled: shown
                width: shown ? view.width : view.nextSize.width
                height: (shown ? view.height : view.nextSize.height) - 40
                opacity: shown ? PreferencesManager.windowOpacity * view.layoutOpacity : 0
                sourceComponent: view.componentOf(layoutName)

                Binding {
                    target: slotB.item
                    property: "onScreen"
                    value: slotB.shown
                    when: slotB.item !== null
                }
            }

            Component {
                id: horizontalBar
                HorizontalBarLayoutView {
                    objectName: "horizontal-horizontalBar"
                    instances: MultiSessionManager.orderedInstances
                    containerHeight: root.sizeOf("horizontalBar").height - 40
                    tapAction: sessionId => MultiSessionManager.focusSession(sessionId)
                    closeAction: sessionId => MultiSessionManager.removeSession(sessionId)
                    skinChangeAction: (sessionId, skinId) => services.setSessionSkin(sessionId, skinId)
                    createSkinAction: () => NotificationCenter.post("OpenSkinCreator")
                }
            }

            Component {
                id: verticalStack
                VerticalStackLayoutView {
                    objectName: "vertical-verticalStack"
                    instances: MultiSessionManager.orderedInstances
                    containerWidth: root.sizeOf("verticalStack").width
                    tapAction: sessionId => MultiSessionManager.focusSession(sessionId)
                    closeAction: sessionId => MultiSessionManager.removeSession(sessionId)
                    skinChangeAction: (sessionId, skinId) => services.setSessionSkin(sessionId, skinId)
                    createSkinAction: () => NotificationCenter.post("OpenSkinCreator")
                }
            }

            Component {
                id: list
                ListLayoutView {
                    objectName: "list-list"
                    instances: MultiSessionManager.orderedInstances
                    containerSize: Qt.size(root.sizeOf("list").width, root.sizeOf("list").height - 40)
                    tapAction: sessionId => MultiSessionManager.focusSession(sessionId)
                    closeAction: sessionId => MultiSessionManager.removeSession(sessionId)
                    skinChangeAction: (sessionId, skinId) => services.setSessionSkin(sessionId, skinId)
                }
            }

            Item {
                id: toolbarStrip
                objectName: "toolbarStrip"
                y: parent.height - 40
                width: parent.width
                height: 34
                opacity: view.isHovering ? 1 : 0
                enabled: view.isHovering

                Behavior on opacity {
                    NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
                }

                WindowSizeSteps {
                    id: steps
                    windowSize: PreferencesManager.windowSize
                    onResizeRequested: size => PreferencesManager.windowSize = size
                }

                Rectangle {
                    objectName: "toolbar"
                    anchors.centerIn: parent
                    width: bar.implicitWidth + 12
                    height: bar.implicitHeight + 8
                    radius: 8
                    color: Qt.rgba(0, 0, 0, 0.6)

                    WindowShapePart {
                        radius: 8
                        shown: toolbarStrip.opacity > 0
                    }

                    Row {
                        id: bar
                        anchors.centerIn: parent
                        spacing: 4

                        Repeater {
                            model: MultiCatMetrics.toolbarLayoutModes(view.layoutName,
                                PreferencesManager.snappedEdge === SnapEdge.Left
                                || PreferencesManager.snappedEdge === SnapEdge.Right)

                            ControlBarButton {
                                id: layoutButton
                                required property string modelData
                                readonly property bool selected: modelData === view.layoutName
                                objectName: "layoutButton-" + modelData
                                width: 26
                                height: 22
                                fill: selected ? Qt.rgba(1, 1, 1, 0.9) : Qt.rgba(0, 0, 0, 0.75)
                                helpText: ({
                                    horizontalBar: qsTr("Show cats in a horizontal row"),
                                    verticalStack: qsTr("Show cats stacked vertically"),
                                    list: qsTr("Show cats as a text list")
                                })[modelData]
                                contentItem: Item {
                                    SymbolIcon {
                                        anchors.centerIn: parent
                                        name: ({
                                            horizontalBar: "rectangle.split.3x1",
                                            verticalStack: "rectangle.split.1x2",
                                            list: "list.bullet"
                                        })[layoutButton.modelData]
                                        color: layoutButton.selected ? Theme.blue : "white"
                                        size: 10
                                    }
                                }
                                onClicked: view.selectLayout(modelData)
                            }
                        }

                        ToolbarSeparator {
                            visible: view.layoutName !== "list"
                        }

                        ControlBarButton {
                            objectName: "smallerButton"
                            visible: view.layoutName !== "list"
                            width: 26
                            height: 22
                            helpText: qsTr("Smaller")
                            enabled: steps.canDecrease
                            contentItem: SizeStepLabel { text: "\u2212" }
                            onClicked: steps.decrease(steps.index)
                        }

                        ControlBarButton {
                            objectName: "largerButton"
                            visible: view.layoutName !== "list"
                            width: 26
                            height: 22
                            helpText: qsTr("Larger")
                            enabled: steps.canIncrease
                            contentItem: SizeStepLabel { text: "+" }
                            onClicked: steps.increase(steps.index)
                        }

                        ToolbarSeparator {}

                        ControlBarButton {
                            objectName: "minimizeButton"
                            width: 22
                            height: 22
                            radius: 11
                            helpText: qsTr("Minimize")
                            contentItem: Item {
                                SymbolIcon {
                                    anchors.centerIn: parent
                                    name: "minus.circle.fill"
                                    color: "white"
                                    size: 14
                                }
                            }
                            onClicked: view.minimize()
                        }
                    }
                }
            }
        }
    }
}
