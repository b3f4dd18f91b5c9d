import QtQuick
import Purrview.Platform
import Purrview.Skins
import Purrview.Status
import Purrview.Window

// The floating window's content while it shows one cat: the current skin's animation of the
// current status in a square of the window size. Hovering shows the skin button with the skin
// popover and a control bar with the size steps and Minimize; a tap ends a celebration. In
// compact mode it shows the compact pill instead. Each of the two branches has its own players
// and view state, dropped when the other branch takes over.
Item {
    id: root

    implicitWidth: content.implicitWidth
    implicitHeight: content.implicitHeight

    Loader {
        id: content
        sourceComponent: PreferencesManager.isCompactMode ? compact : fullSize
    }

    Component {
        id: compact
        CompactVideoStatusView {
            isCompactMode: PreferencesManager.isCompactMode
        }
    }

    Component {
        id: fullSize

        Item {
            id: view
            objectName: "fullSize"

            readonly property real size: PreferencesManager.windowSize
            property bool isHovering: false
            property bool showingSkinSelector: false

            function updateAnimation() {
                animation.show(SkinManager.stateAnimation(StatusManager.currentStatus));
            }

            function minimize() {
                view.isHovering = false;
                PreferencesManager.isCompactMode = true;
            }

            implicitWidth: size
            implicitHeight: size + 40
            opacity: PreferencesManager.windowOpacity

            CatAnimation {
                id: animation
            }

            Connections {
                target: StatusManager
                function onCurrentStatusChanged() { view.updateAnimation(); }
            }

            Connections {
                target: SkinManager
                function onCurrentSkinChanged() { view.updateAnimation(); }
            }

            Component.onCompleted: {
                StatusManager.startMonitoring();
                view.updateAnimation();
            }
            Component.onDestruction: animation.stop(animation.format)

            HoverHandler {
                onHoveredChanged: view.isHovering = hovered
            }

            Item {
                id: catArea
                objectName: "catArea"
                width: view.size
                height: view.size

                WindowShapePart {
                    radius: 20
                }

                CatAnimationView {
                    anchors.fill: parent
                    radius: 20
                    animation: animation
                    format: animation.format
                    // Only the outline, laid into the pictures, while the hover overlay is gone.
                    uncovered: overlay.opacity === 0
                    outlineColor: outline.color
                }

                RoundedOutline {
                    id: outline
                    anchors.fill: parent
                    radius: 20
                    color: Qt.rgba(1, 1, 1, 0.1)
                }
            }

            // Above the animation, below the controls: a GIF's own drag area must not take the tap.
            WindowDragArea {
                anchors.fill: parent
                onTapped: {
                    if (StatusManager.currentStatus === ClaudeStatus.Completed)
                        StatusManager.dismissCelebration();
                }
            }

            Item {
                id: overlay
                objectName: "hoverOverlay"
                width: view.size
                height: view.size
                readonly property bool shown: view.isHovering || view.showingSkinSelector
                opacity: shown ? 1 : 0
                enabled: shown

                Behavior on opacity {
                    NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
                }

                SkinButton {
                    id: skinButton
                    x: 8
                    y: 8
                    skinName: SkinManager.currentSkin.name
                    isOpen: view.showingSkinSelector
                    onClicked: view.showingSkinSelector = !view.showingSkinSelector
                }
            }

            Item {
                id: controlBarFrame
                objectName: "controlBarFrame"
                y: view.size
                width: view.size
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
                    objectName: "controlBar"
                    anchors.centerIn: parent
                    width: bar.implicitWidth + 12
                    height: bar.implicitHeight + 8
                    radius: 8
                    color: Qt.rgba(0, 0, 0, 0.6)

                    WindowShapePart {
                        radius: 8
                        shown: controlBarFrame.opacity > 0
                    }

                    Row {
                        id: bar
                        anchors.centerIn: parent
                        spacing: 4

                        ControlBarButton {
                            objectName: "smallerButton"
                            width: 26
                            height: 22
                            helpText: qsTr("Smaller")
                            enabled: steps.canDecrease
                            contentItem: SizeStepLabel { text: "\u2212" }
                            onClicked: steps.decrease(steps.index)
                        }

                        ControlBarButton {
                            objectName: "largerButton"
                            width: 26
                            height: 22
                            helpText: qsTr("Larger")
                            enabled: steps.canIncrease
                            contentItem: SizeStepLabel { text: "+" }
                            onClicked: steps.increase(steps.index)
                        }

                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 1
                            height: 16
                            color: Qt.rgba(1, 1, 1, 0.3)
                        }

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

            PopoverWindow {
                objectName: "skinPopover"
                anchor: skinButton
                open: view.showingSkinSelector
                onDismissed: view.showingSkinSelector = false

                SkinMenu {
                    width: 190
                    selectedSkinId: SkinManager.currentSkin.id
                    offersCreate: true
                    onSelectSkin: skinId => {
                        SkinManager.selectSkin(skinId);
                        view.showingSkinSelector = false;
                    }
                    onCreateSkin: {
                        view.showingSkinSelector = false;
                        NotificationCenter.post("OpenSkinCreator");
                    }
                }
            }
        }
    }
}
