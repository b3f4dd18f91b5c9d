import QtQuick
import QtQuick.Layouts
import Purrview.Platform
import Purrview.Preferences
import Purrview.SkinUi

// The four tabs under a centred bar of tab buttons: 0 Skins, 1 Installation, 2 History, 3 About.
Item {
    id: root

    required property PreferencesController controller

    function openSkinCreator() {
        root.controller.selectedTab = PreferencesController.SkinsTab
        skins.openCreator()
    }

    // Selects the tab `step` places on, round the ends; the focus follows when it was on the bar.
    function stepTab(step) {
        const count = tabButtons.count
        const tab = (root.controller.selectedTab + step + count) % count
        if (tabButtons.itemAt(root.controller.selectedTab).activeFocus)
            tabButtons.itemAt(tab).forceActiveFocus(Qt.TabFocusReason)
        root.controller.selectedTab = tab
    }

    Shortcut {
        sequences: ["Ctrl+Tab", "Ctrl+PgDown"]
        onActivated: root.stepTab(1)
    }

    Shortcut {
        sequences: ["Ctrl+Shift+Tab", "Ctrl+Shift+Backtab", "Ctrl+PgUp"]
        onActivated: root.stepTab(-1)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Row {
            objectName: "tabBar"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            spacing: 2

            Repeater {
                id: tabButtons

                model: [
                    { label: "Skins", symbol: "paintbrush" },
                    { label: "Installation", symbol: "arrow.down.circle" },
                    { label: "History", symbol: "clock" },
                    { label: "About", symbol: "info.circle" }
                ]

                PreferencesTabButton {
                    required property var modelData
                    required property int index

                    text: modelData.label
                    symbol: modelData.symbol
                    checked: root.controller.selectedTab === index
                    onClicked: root.controller.selectedTab = index
                    Keys.onLeftPressed: root.stepTab(-1)
                    Keys.onRightPressed: root.stepTab(1)
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.separator
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: root.controller.selectedTab

            SkinSelectionView {
                id: skins
                objectName: "skinsTab"
            }

            InstallationTab {
                objectName: "installationTab"
                controller: root.controller
            }

            HistoryTab {
                objectName: "historyTab"
                controller: root.controller
            }

            AboutTab {
                objectName: "aboutTab"
                controller: root.controller
            }
        }
    }
}
