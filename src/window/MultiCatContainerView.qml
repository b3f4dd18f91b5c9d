import QtQuick
import QtQuick.Window
import QtQuick.Controls.Basic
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
    // The layout shown. A change to a larger one waits until the window has grown to it (or, should
    // it never get that room, a moment): drawn at once, its first frames would show it cut to the old
    // window, and the window's new part empty.
    property string layoutName: wantedLayout
    readonly property bool showsMultiCat: !PreferencesManager.isCompactMode && !MultiSessionManager.isSingleSessionMode
    readonly property size contentSize: MultiCatMetrics.contentSize(wantedLayout, PreferencesManager.windowSize,
                                                                    MultiSessionManager.instanceCount)

    function followLayout() {
        if (layoutName === wantedLayout)
            return;
        if (width >= contentSize.width && height >= Math.min(contentSize.height, Screen.desktopAvailableHeight)) {
            growLimit.stop();
            layoutName = wantedLayout;
        } else if (!growLimit.running) {
            growLimit.start();
        }
    }

    onWantedLayoutChanged: followLayout()
    onWidthChanged: followLayout()
    onHeightChanged: followLayout()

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

    Component.onCompleted: {
        // From here on the shown layout follows the wanted one through followLayout only.
        layoutName = wantedLayout;
        services.startMonitoring();
    }

    Timer {
        id: growLimit
        interval: 500
        onTriggered: root.layoutName = root.wantedLayout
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
            property string shownLayout
            // Never larger than the window: a window capped to the screen scrolls the layout.
            readonly property real frameWidth: root.width > 0 ? Math.min(root.width, root.contentSize.width)
                                                               : root.contentSize.width
            readonly property real frameHeight: root.height > 0 ? Math.min(root.height, root.contentSize.height)
                                                                : root.contentSize.height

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

            Component.onCompleted: shownLayout = root.layoutName

            width: frameWidth
            height: frameHeight

            Connections {
                target: root
                function onLayoutNameChanged() {
                    if (root.layoutName === view.shownLayout)
                        return;
                    view.shownLayout = root.layoutName;
                    view.fadeLayout();
                }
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

            // The layouts take what the toolbar strip (34 and an inset of 6) leaves.
            Loader {
                id: layoutLoader
                objectName: "layoutLoader"
                width: parent.width
                height: parent.height - 40
                opacity: PreferencesManager.windowOpacity * view.layoutOpacity
                sourceComponent: {
                    if (root.layoutName === "verticalStack")
                        return verticalStack;
                    if (root.layoutName === "list")
                        return list;
                    return horizontalBar;
                }
            }

            Component {
                id: horizontalBar
                HorizontalBarLayoutView {
                    objectName: "horizontal-" + root.layoutName
                    instances: MultiSessionManager.orderedInstances
                    containerHeight: root.contentSize.height - 40
                    tapAction: sessionId => MultiSessionManager.focusSession(sessionId)
                    closeAction: sessionId => MultiSessionManager.removeSession(sessionId)
                    skinChangeAction: (sessionId, skinId) => services.setSessionSkin(sessionId, skinId)
                    createSkinAction: () => NotificationCenter.post("OpenSkinCreator")
                }
            }

            Component {
                id: verticalStack
                VerticalStackLayoutView {
                    objectName: "vertical-" + root.layoutName
                    instances: MultiSessionManager.orderedInstances
                    containerWidth: root.contentSize.width
                    tapAction: sessionId => MultiSessionManager.focusSession(sessionId)
                    closeAction: sessionId => MultiSessionManager.removeSession(sessionId)
                    skinChangeAction: (sessionId, skinId) => services.setSessionSkin(sessionId, skinId)
                    createSkinAction: () => NotificationCenter.post("OpenSkinCreator")
                }
            }

            Component {
                id: list
                ListLayoutView {
                    objectName: "list-" + root.layoutName
                    instances: MultiSessionManager.orderedInstances
                    containerSize: Qt.size(root.contentSize.width, root.contentSize.height - 40)
                    tapAction: sessionId => MultiSessionManager.focusSession(sessionId)
                    closeAction: sessionId => MultiSessionManager.removeSession(sessionId)
                    skinChangeAction: (sessionId, skinId) => services.setSessionSkin(sessionId, skinId)
                }
            }

            Item {
                id: toolbarStrip
                objectName: "toolbarStrip"
                y: layoutLoader.height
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
                            model: MultiCatMetrics.toolbarLayoutModes(root.layoutName,
                                PreferencesManager.snappedEdge === SnapEdge.Left
                                || PreferencesManager.snappedEdge === SnapEdge.Right)

                            ControlBarButton {
                                id: layoutButton
                                required property string modelData
                                readonly property bool selected: modelData === root.layoutName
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
                            visible: root.layoutName !== "list"
                        }

                        ControlBarButton {
                            objectName: "smallerButton"
                            visible: root.layoutName !== "list"
                            width: 26
                            height: 22
                            helpText: qsTr("Smaller")
                            enabled: steps.canDecrease
                            contentItem: SizeStepLabel { text: "\u2212" }
                            onClicked: steps.decrease(steps.index)
                        }

                        ControlBarButton {
                            objectName: "largerButton"
                            visible: root.layoutName !== "list"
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
