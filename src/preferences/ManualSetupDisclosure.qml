import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Purrview.Connection
import Purrview.Platform
import Purrview.Preferences

// "Manual Setup (Advanced)": collapsed at first; opened, the steps and the configuration to copy.
ColumnLayout {
    id: root

    required property PreferencesController controller

    spacing: 8

    AbstractButton {
        id: disclosure

        objectName: "disclosureButton"
        Layout.fillWidth: true
        implicitHeight: header.implicitHeight + 4
        onClicked: root.controller.showManualSetup = !root.controller.showManualSetup

        contentItem: Item {}

        FocusRing {
            shown: disclosure.visualFocus
            radius: 4
        }

        RowLayout {
            id: header
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            SymbolIcon {
                name: root.controller.showManualSetup ? "chevron.down" : "chevron.right"
                color: Theme.secondaryText
                size: 10
            }

            SymbolIcon {
                name: "gearshape"
                color: Theme.secondaryText
                size: 13
            }

            Text {
                text: "Manual Setup (Advanced)"
                font: Theme.font("subheadline")
                color: Theme.primaryText
            }
        }
    }

    ColumnLayout {
        objectName: "manualSetupContent"
        Layout.fillWidth: true
        visible: root.controller.showManualSetup
        spacing: 12

        Text {
            Layout.fillWidth: true
            text: "If automatic setup doesn't work, you can manually configure the connection:"
            font: Theme.font("caption")
            color: Theme.secondaryText
            wrapMode: Text.WordWrap
        }

        ManualSetupSteps {}

        CodeBox {
            objectName: "configurationBox"
            Layout.fillWidth: true
            Layout.preferredHeight: 120
            scrollsVertically: false
            code: ManualSetup.configuration
            flag: root.controller.hooksConfigCopied
        }
    }
}
