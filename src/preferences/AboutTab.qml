import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Purrview.Platform
import Purrview.Preferences

// The application and its version, help and support by e-mail, the general settings, the
// website and the ownership line. Support, website and ownership show only when the build names
// them.
Item {
    id: root

    required property PreferencesController controller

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
                    Layout.alignment: Qt.AlignHCenter
                    text: "Purrview"
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.font("title").pixelSize
                    font.bold: true
                    color: Theme.primaryText
                }

                Text {
                    objectName: "versionText"
                    Layout.alignment: Qt.AlignHCenter
                    text: root.controller.versionText
                    font: Theme.font("subheadline")
                    color: Theme.secondaryText
                }

                Text {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    text: "A companion app for Claude Code that provides real-time visual status updates through an always-on-top floating window."
                    font: Theme.font("body")
                    color: Theme.secondaryText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }

                Divider {
                    visible: support.visible
                }

                SupportSection {
                    id: support
                    objectName: "supportSection"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.fillWidth: true
                    visible: root.controller.supportAddress !== ""
                    controller: root.controller
                }

                Divider {}

                PrivacySettings {
                    objectName: "privacySettings"
                    Layout.fillWidth: true
                }

                Divider {}

                LaunchSettings {
                    objectName: "launchSettings"
                    Layout.fillWidth: true
                    controller: root.controller
                }

                Divider {}

                MultiCatSettings {
                    objectName: "multiCatSettings"
                    Layout.fillWidth: true
                    controller: root.controller
                }

                Divider {
                    visible: website.visible
                }

                LinkButton {
                    id: website
                    objectName: "websiteButton"
                    Layout.alignment: Qt.AlignHCenter
                    visible: root.controller.websiteAddress !== ""
                    text: "Visit Website"
                    symbol: "globe"
                    onClicked: root.controller.openWebsite()
                }

                Divider {}

                ColumnLayout {
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 4

                    Text {
                        Layout.alignment: Qt.AlignHCenter
                        text: "Built with ❤️ for the Claude Code community"
                        font: Theme.font("caption")
                        color: Theme.secondaryText
                    }

                    Text {
                        objectName: "copyrightText"
                        Layout.alignment: Qt.AlignHCenter
                        visible: text !== ""
                        text: root.controller.copyrightNotice
                        textFormat: Text.PlainText
                        font: Theme.font("caption2")
                        color: Theme.secondaryText
                    }
                }
            }
        }
    }
}
