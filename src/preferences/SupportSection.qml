import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Purrview.Platform
import Purrview.Preferences

// The support address to copy, and mail links to it with a subject of the user's choice.
ColumnLayout {
    id: root

    required property PreferencesController controller

    spacing: 12

    Text {
        Layout.alignment: Qt.AlignHCenter
        text: "Help & Support"
        font: Theme.font("headline")
        color: Theme.primaryText
    }

    Rectangle {
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: addressRow.implicitWidth + 24
        implicitHeight: addressRow.implicitHeight + 12
        radius: 6
        color: Qt.rgba(Theme.blue.r, Theme.blue.g, Theme.blue.b, 0.08)

        RowLayout {
            id: addressRow
            anchors.centerIn: parent
            spacing: 8

            TextEdit {
                objectName: "supportAddress"
                text: root.controller.supportAddress
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                font: Theme.systemFont(Theme.font("body").pixelSize, Font.Medium)
                color: Theme.primaryText
            }

            AbstractButton {
                id: copyAddress

                objectName: "copyAddressButton"
                implicitWidth: 16
                implicitHeight: 16
                hoverEnabled: true
                PlainToolTip {
                    visible: parent.hovered
                    text: "Copy email address"
                }
                onClicked: root.controller.emailCopied.copy(root.controller.supportAddress)

                FocusRing {
                    shown: copyAddress.visualFocus
                    radius: 4
                }

                contentItem: SymbolIcon {
                    name: root.controller.emailCopied.copied ? "checkmark.circle.fill" : "doc.on.doc"
                    color: root.controller.emailCopied.copied ? Theme.green : Theme.blue
                    size: 14
                }
            }
        }
    }

    Text {
        Layout.fillWidth: true
        text: "Want to send feedback, report a bug, or request a feature?"
        font: Theme.font("caption")
        color: Theme.secondaryText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }

    ProminentButton {
        objectName: "sendEmailButton"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 280
        text: "Send Email"
        symbol: "envelope.fill"
        onClicked: root.controller.openSupportEmail("Purrview")
    }

    RowLayout {
        Layout.alignment: Qt.AlignHCenter
        spacing: 12

        Repeater {
            model: [
                { label: "🐛 Bug", subject: "Bug Report" },
                { label: "💡 Feature", subject: "Feature Request" },
                { label: "💬 Feedback", subject: "Feedback" }
            ]

            LinkButton {
                required property var modelData

                text: modelData.label
                textStyle: "caption"
                onClicked: root.controller.openSupportEmail(modelData.subject)
            }
        }
    }
}
