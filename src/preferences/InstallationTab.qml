import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Purrview.Connection
import Purrview.Platform
import Purrview.Preferences

// The connection to Claude Code as the window's own installer last found it, with connect,
// update, disconnect and refresh, the manual setup, the troubleshooting list and the dev-container
// help. Failed or finished actions end in the alert "Installation" or "Uninstall".
Item {
    id: root

    required property PreferencesController controller
    readonly property HookInstaller installer: controller.hookInstaller

    FocusScroller {
        flickable: scroll.contentItem
    }

    ScrollView {
        id: scroll
        objectName: "scroll"
        anchors.fill: parent
        contentWidth: availableWidth
        ScrollBar.vertical.policy: ScrollBar.AlwaysOn

        // The column inset by 16 points on every side.
        Item {
            implicitWidth: scroll.availableWidth
            implicitHeight: column.implicitHeight + 32

            ColumnLayout {
                id: column
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 20

                Text {
                    text: "Claude Code Connection"
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.font("title2").pixelSize
                    font.bold: true
                    color: Theme.primaryText
                }

                HookUpdateBox {
                    objectName: "updateBox"
                    Layout.fillWidth: true
                    visible: root.controller.updateRequired
                    onUpdateRequested: root.controller.updateHooks()
                }

                Divider {}

                InstallationStatusRow {
                    objectName: "statusRow"
                    Layout.fillWidth: true
                    symbol: root.controller.statusSymbol
                    symbolColor: root.controller.statusColor
                    statusText: root.controller.statusText
                    message: root.installer.statusMessage
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12

                    ProminentButton {
                        objectName: "connectButton"
                        Layout.fillWidth: true
                        text: root.controller.connectLabel
                        symbol: "link.circle.fill"
                        padding: 10
                        onClicked: root.controller.connectHooks()
                    }

                    Button {
                        objectName: "disconnectButton"
                        text: "Disconnect"
                        enabled: root.controller.canDisconnect
                        font: Theme.font("body")
                        padding: 10
                        onClicked: root.controller.disconnectHooks()
                    }

                    Button {
                        objectName: "refreshButton"
                        text: "Refresh"
                        font: Theme.font("body")
                        padding: 10
                        onClicked: root.controller.refresh()
                    }
                }

                Divider {}

                ManualSetupDisclosure {
                    objectName: "manualSetup"
                    Layout.fillWidth: true
                    controller: root.controller
                }

                Divider {}

                TroubleshootingList {
                    Layout.fillWidth: true
                    items: root.controller.troubleshootingItems
                }

                Divider {}

                DevContainerHelp {
                    Layout.fillWidth: true
                    controller: root.controller
                }
            }
        }
    }

    PreferencesAlert {
        objectName: "installAlert"
        title: "Installation"
        message: root.controller.alertMessage
        shown: root.controller.showingInstallAlert
        onDismissed: root.controller.showingInstallAlert = false
    }

    PreferencesAlert {
        objectName: "uninstallAlert"
        title: "Uninstall"
        message: root.controller.alertMessage
        shown: root.controller.showingUninstallAlert
        onDismissed: root.controller.showingUninstallAlert = false
    }
}
