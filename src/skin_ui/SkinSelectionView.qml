import QtQuick
import QtQuick.Controls.Basic
import Purrview.Platform
import Purrview.Skins
import Purrview.SkinUi

// The Skins tab: the application's own skins and the user's custom skins in two grids, the
// "Create Custom Skin" button and the deletion of custom skins. Everything it changes goes
// through the skin library.
//
// openCreator() opens the custom skin creator (or raises the one already open); the
// "OpenSkinCreator" answer calls it after selecting this tab.
Item {
    id: root

    readonly property bool showingCustomCreator: creatorWindow !== null
    property var creatorWindow: null
    readonly property real padding: 16

    function openCreator() {
        if (creatorWindow) {
            creatorWindow.raise()
            creatorWindow.requestActivate()
            return
        }
        creatorWindow = creatorComponent.createObject(root, { transientParent: root.Window.window })
        creatorWindow.show()
        creatorWindow.requestActivate()
    }

    implicitWidth: 500
    implicitHeight: 400

    SkinSelectionController {
        id: controller
    }

    SkinTypeFilter {
        id: defaultSkins
        sourceModel: SkinManager.availableSkins
        skinType: "bundled"
    }

    SkinTypeFilter {
        id: customSkins
        sourceModel: SkinManager.availableSkins
        skinType: "custom"
    }

    Flickable {
        id: flickable
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height + 2 * root.padding
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollBar.vertical: ScrollBar {
            policy: flickable.contentHeight > flickable.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }

        Column {
            id: content
            y: root.padding
            width: flickable.width
            spacing: 20

            Column {
                x: root.padding
                width: parent.width - 2 * root.padding
                spacing: 8

                Text {
                    text: "Skins"
                    font: Theme.systemFont(Theme.font("title2").pixelSize, Font.Bold)
                    color: Theme.primaryText
                }

                Text {
                    width: parent.width
                    text: "Choose a skin to customize your Purrview experience"
                    font: Theme.font("caption")
                    color: Theme.secondaryText
                    wrapMode: Text.Wrap
                }
            }

            AbstractButton {
                id: createButton
                objectName: "createCustomSkinButton"
                x: root.padding
                width: parent.width - 2 * root.padding
                implicitHeight: createLabel.implicitHeight + 2 * root.padding
                onClicked: root.openCreator()

                background: Rectangle {
                    radius: 10
                    color: createButton.down ? Qt.darker(Theme.blue, 1.15) : Theme.blue
                }

                contentItem: Item {
                    Row {
                        id: createLabel
                        anchors.centerIn: parent
                        spacing: 8

                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "plus.circle.fill"
                            size: 15
                            color: "white"
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Create Custom Skin"
                            font: Theme.font("body")
                            color: "white"
                        }
                    }
                }
            }

            SkinGrid {
                id: defaultSection
                objectName: "defaultSection"
                width: parent.width
                visible: defaultSkins.count > 0
                title: "Default Skins"
                model: defaultSkins
                currentSkinId: SkinManager.currentSkin.id
                horizontalPadding: root.padding
                paneShown: root.visible
                viewTop: flickable.contentY - content.y - y
                viewBottom: viewTop + flickable.height
                onSkinSelected: id => controller.select(id)
            }

            SkinGrid {
                id: customSection
                objectName: "customSection"
                width: parent.width
                visible: customSkins.count > 0
                title: "Custom Skins"
                model: customSkins
                currentSkinId: SkinManager.currentSkin.id
                horizontalPadding: root.padding
                paneShown: root.visible
                viewTop: flickable.contentY - content.y - y
                viewBottom: viewTop + flickable.height
                onSkinSelected: id => controller.select(id)
                onContextMenuRequested: skin => {
                    contextMenu.skin = skin
                    contextMenu.popup()
                }
            }

            Column {
                objectName: "emptyState"
                width: parent.width
                visible: customSkins.count === 0
                topPadding: 40
                bottomPadding: 40
                spacing: 12

                SymbolIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "paintbrush"
                    size: 40
                    color: Theme.secondaryText
                }

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "No Custom Skins Yet"
                    font: Theme.font("headline")
                    color: Theme.secondaryText
                }

                Text {
                    x: root.padding
                    width: parent.width - 2 * root.padding
                    text: "Create your own skin by uploading 4 animations: MP4 videos, Lottie files or GIFs"
                    font: Theme.font("caption")
                    color: Theme.secondaryText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    Menu {
        id: contextMenu

        property var skin

        MenuItem {
            objectName: "deleteMenuItem"
            text: "Delete"
            icon.source: Symbols.source("trash", Theme.red)
            palette.windowText: Theme.red
            onTriggered: controller.requestDelete(contextMenu.skin)
        }
    }

    Connections {
        target: controller
        function onShowingDeleteConfirmationChanged() {
            if (controller.showingDeleteConfirmation)
                deleteAlert.open()
            else
                deleteAlert.close()
        }
        function onDeleteErrorChanged() {
            if (controller.deleteError !== "")
                deleteErrorAlert.open()
        }
    }

    Dialog {
        id: deleteAlert
        objectName: "deleteAlert"
        title: "Delete Custom Skin"
        modal: true
        anchors.centerIn: parent
        width: Math.min(360, root.width - 2 * root.padding)
        closePolicy: Popup.CloseOnEscape
        // Escape, "Cancel" and the end of "Delete" all close it; only a close before "Delete"
        // counts as cancelling.
        onClosed: if (controller.showingDeleteConfirmation) controller.cancelDelete()

        Label {
            width: parent.width
            visible: text !== ""
            text: controller.deleteMessage
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }

        footer: Row {
            layoutDirection: Qt.RightToLeft
            padding: 12
            spacing: 8

            Button {
                objectName: "confirmDeleteButton"
                text: "Delete"
                palette.buttonText: Theme.red
                onClicked: controller.confirmDelete()
            }

            Button {
                text: "Cancel"
                onClicked: controller.cancelDelete()
            }
        }
    }

    Dialog {
        id: deleteErrorAlert
        objectName: "deleteErrorAlert"
        title: "Error"
        modal: true
        anchors.centerIn: parent
        width: Math.min(360, root.width - 2 * root.padding)
        standardButtons: Dialog.Ok
        closePolicy: Popup.CloseOnEscape
        onClosed: controller.dismissDeleteError()

        Label {
            objectName: "deleteErrorText"
            width: parent.width
            text: controller.deleteError
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
    }

    Component {
        id: creatorComponent

        CustomSkinCreatorView {
            onDismissed: {
                root.creatorWindow = null
                destroy()
            }
        }
    }
}
