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
//
// From the keyboard, Tab reaches the button and each grid (the arrow keys move between cells);
// a deletion asked by the keyboard leaves the focus on a cell nearby once it is over.
Item {
    id: root

    readonly property bool showingCustomCreator: creatorWindow !== null
    property var creatorWindow: null
    readonly property real padding: 16
    property bool deletingFromKeyboard: false

    FocusScroller {
        flickable: pane
    }

    function requestDelete(skin, fromKeyboard) {
        deletingFromKeyboard = fromKeyboard
        controller.requestDelete(skin)
    }

    // After a deletion from the keyboard: the custom cell now in the deleted one's place, else
    // the default skins' grid.
    function keepKeyboardPlace() {
        // An alert that says why the deletion failed holds the focus until it closes.
        if (!deletingFromKeyboard || deleteAlert.visible || deleteErrorAlert.visible)
            return
        deletingFromKeyboard = false
        if (customSection.count > 0)
            customSection.focusCell(customSection.keyboardIndex)
        else
            defaultSection.focusCell(defaultSection.tabStop)
    }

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
        id: pane
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height + 2 * root.padding
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollBar.vertical: ScrollBar {
            policy: pane.contentHeight > pane.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }

        Column {
            id: content
            y: root.padding
            width: pane.width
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
                focusPolicy: Qt.StrongFocus
                Accessible.name: "Create Custom Skin"
                onClicked: root.openCreator()

                background: Rectangle {
                    radius: 10
                    color: createButton.down ? Qt.darker(Theme.blue, 1.15) : Theme.blue

                    FocusRing {
                        objectName: "createFocusRing"
                        shown: createButton.visualFocus
                        radius: 10
                    }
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
                viewTop: pane.contentY - content.y - y
                viewBottom: viewTop + pane.height
                onSkinSelected: id => controller.select(id)
                onLeftBelow: column => { if (customSection.visible) customSection.focusColumn(column, false) }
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
                viewTop: pane.contentY - content.y - y
                viewBottom: viewTop + pane.height
                onSkinSelected: id => controller.select(id)
                onLeftAbove: column => { if (defaultSection.visible) defaultSection.focusColumn(column, true) }
                onDeleteRequested: skin => root.requestDelete(skin, true)
                onContextMenuRequested: (skin, cell) => {
                    contextMenu.skin = skin
                    contextMenu.fromKeyboard = cell !== null
                    if (cell) {
                        // From the keyboard: at the cell, its one item ready for Return.
                        contextMenu.popup(cell, cell.width / 2, cell.height / 2)
                        contextMenu.currentIndex = 0
                    } else {
                        contextMenu.popup()
                    }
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
        property bool fromKeyboard: false

        MenuItem {
            id: deleteItem
            objectName: "deleteMenuItem"
            text: "Delete"
            icon.source: Symbols.source("trash", Theme.red)
            palette.windowText: Theme.red
            // The highlight of the item the keyboard is on, which the plain look draws in white.
            palette.light: Qt.rgba(0, 0, 0, 0.08)
            onTriggered: {
                contextMenu.close()
                root.requestDelete(contextMenu.skin, contextMenu.fromKeyboard)
            }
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
        focus: true
        // Escape, "Cancel" and the end of "Delete" all close it; only a close before "Delete"
        // counts as cancelling.
        onClosed: {
            if (controller.showingDeleteConfirmation)
                controller.cancelDelete()
            Qt.callLater(root.keepKeyboardPlace)
        }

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

            // Takes the focus as the alert opens: Return alone never deletes.
            Button {
                objectName: "cancelDeleteButton"
                text: "Cancel"
                focus: true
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
        focus: true
        onClosed: {
            controller.dismissDeleteError()
            Qt.callLater(root.keepKeyboardPlace)
        }

        Label {
            objectName: "deleteErrorText"
            width: parent.width
            // Holds the alert's focus, so that Return closes it as OK does.
            focus: true
            Keys.onReturnPressed: deleteErrorAlert.accept()
            Keys.onEnterPressed: deleteErrorAlert.accept()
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
