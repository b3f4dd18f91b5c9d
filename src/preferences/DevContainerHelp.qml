import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Purrview.Connection
import Purrview.Platform
import Purrview.Preferences

// For Claude Code inside a VS Code dev container: the two folders to mount, the snippet to copy
// and the longer instructions.
ColumnLayout {
    id: root

    required property PreferencesController controller

    spacing: 12

    RowLayout {
        spacing: 8

        SymbolIcon {
            name: "cube"
            color: Theme.blue
            size: 14
        }

        Text {
            text: "Dev Containers"
            font: Theme.font("headline")
            color: Theme.primaryText
        }
    }

    Text {
        Layout.fillWidth: true
        text: "Using Claude Code inside VS Code dev containers? You'll need to mount directories so the app can see status updates."
        font: Theme.font("caption")
        color: Theme.secondaryText
        wrapMode: Text.WordWrap
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8

        Text {
            text: "Add to .devcontainer/devcontainer.json:"
            font.family: Theme.fontFamily
            font.pixelSize: Theme.font("caption").pixelSize
            font.bold: true
            color: Theme.primaryText
        }

        CodeBox {
            objectName: "mountsBox"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(100, implicitHeight)
            scrollsVertically: false
            wraps: true
            code: ManualSetup.devContainerMounts
            flag: root.controller.devContainerCodeCopied
        }
    }

    LinkButton {
        objectName: "instructionsButton"
        text: "View Full Instructions"
        onClicked: root.controller.openInstructions()
    }
}
