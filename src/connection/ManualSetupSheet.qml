import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Purrview.Platform
import Purrview.Connection

// The hook configuration and the dev-container mounts to copy by hand, with the steps to follow.
// A window of its own, since it is larger than the onboarding window that presents it. The copy
// flags belong to the presenter, so "Copied!" survives closing and reopening the sheet.
Window {
    id: root

    required property CopyFlag configCopied
    required property CopyFlag devContainerCopied

    signal done()

    width: 500
    height: 480
    minimumWidth: 500
    maximumWidth: 500
    minimumHeight: 480
    maximumHeight: 480
    title: "Manual Setup"
    flags: Qt.Dialog | Qt.WindowStaysOnTopHint
    modality: Qt.WindowModal
    color: "white"

    onClosing: root.done()

    Shortcut {
        sequences: [StandardKey.Cancel]
        onActivated: root.done()
    }

    ReturnKeyPress {
        window: root
    }

    FocusScroller {
        flickable: scroll.contentItem
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16

            Text {
                text: "Manual Setup"
                font: Theme.font("headline")
                color: Theme.primaryText
            }
            Item { Layout.fillWidth: true }
            Button {
                id: doneButton

                objectName: "doneButton"
                text: "Done"
                padding: 4
                leftPadding: 12
                rightPadding: 12
                onClicked: root.done()

                FocusRing {
                    shown: doneButton.visualFocus
                    radius: 5
                }

                contentItem: Text {
                    text: doneButton.text
                    font: Theme.font("body")
                    color: "white"
                }
                background: Rectangle {
                    radius: 5
                    color: doneButton.down ? Qt.darker(Theme.blue, 1.2) : Theme.blue
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.separator
        }

        ScrollView {
            id: scroll

            objectName: "sheetScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            ScrollBar.vertical.policy: ScrollBar.AlwaysOn
            contentWidth: availableWidth

            ColumnLayout {
                x: 16
                width: scroll.availableWidth - 32
                spacing: 20

                Item { Layout.preferredHeight: 16 - 20 }
                Text {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: "If automatic setup doesn't work, follow these steps:"
                    font: Theme.font("subheadline")
                    color: Theme.secondaryText
                }
                ManualSetupSteps {}
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    Text {
                        text: "Hook Configuration"
                        font: Theme.systemFont(Theme.font("caption").pixelSize, Font.Medium)
                        color: Theme.primaryText
                    }
                    CodeBox {
                        objectName: "configurationBox"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 160
                        code: ManualSetup.configuration
                        flag: root.configCopied
                    }
                }
                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 1
                    color: Theme.separator
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    Text {
                        text: "Using Dev Containers?"
                        font: Theme.systemFont(Theme.font("caption").pixelSize, Font.Medium)
                        color: Theme.primaryText
                    }
                    Text {
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        text: "Mount these directories in your devcontainer.json:"
                        font: Theme.font("caption")
                        color: Theme.secondaryText
                    }
                    CodeBox {
                        objectName: "mountsBox"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 80
                        scrollsVertically: false
                        code: ManualSetup.devContainerMounts
                        flag: root.devContainerCopied
                    }
                }
                Item { Layout.preferredHeight: 16 - 20 }
            }
        }
    }
}
