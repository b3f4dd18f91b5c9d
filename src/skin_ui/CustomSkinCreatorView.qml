import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Window
import Purrview.Platform
import Purrview.SkinUi

// The custom skin creator, a window of its own, modal to the preferences window: a name, the
// format and one file per state; Create asks the skin library to import them and shows its
// progress. Closing it (Cancel, the window's close button, or a successful import) emits
// `dismissed`; its owner destroys it, so every opening starts afresh.
Window {
    id: root

    readonly property alias creator: creator
    readonly property real padding: 16

    signal dismissed()

    // Each file dialog opens where the last file came from; the first in the user's videos or
    // pictures, after the format.
    property url fileFolder: UploadFileTypes.firstFolder(creator.selectedFormat)

    // The screen's free area, less room for the window manager's frame: on a short screen the
    // window shrinks and its tiles scroll, while the Create button stays in view.
    readonly property int freeWidth: Math.min(Screen.width, Screen.desktopAvailableWidth) - 16
    readonly property int freeHeight: Math.min(Screen.height, Screen.desktopAvailableHeight) - 48

    width: Math.min(600, freeWidth)
    height: Math.min(700, freeHeight)
    minimumWidth: Math.min(420, freeWidth)
    minimumHeight: Math.min(320, freeHeight)
    title: "Create Custom Skin"
    flags: Qt.Dialog
    // Only the preferences window waits for it: the floating cat and its menu stay usable during
    // an import that can take minutes.
    modality: Qt.WindowModal
    color: palette.window

    onVisibleChanged: {
        if (!visible) {
            creator.cancel()
            dismissed()
        }
    }

    // Scrolls the tiles so that `item`'s content from `top` down to `bottom` is in view.
    function keepInView(item, top, bottom) {
        const view = scroll.contentItem
        const start = item.mapToItem(view.contentItem, 0, top).y
        const end = item.mapToItem(view.contentItem, 0, bottom).y
        if (start < view.contentY)
            view.contentY = Math.max(0, start)
        else if (end > view.contentY + view.height)
            // Not held to the content's height: a refusal line is laid out only after this.
            view.contentY = end - view.height
    }

    FocusScroller {
        flickable: scroll.contentItem
    }

    // Return presses the focused button, as Space does.
    ReturnKeyPress {
        window: root
    }

    CustomSkinCreator {
        id: creator
        onIsPresentedChanged: if (!isPresented) root.close()
        onShowingErrorChanged: if (showingError) errorAlert.open()
    }

    // Escape closes the creator as Cancel does; an open alert or file dialog takes it first.
    FocusScope {
        anchors.fill: parent
        focus: true
        Keys.onEscapePressed: creator.cancel()

        Column {
            anchors.fill: parent
            spacing: 20

            Item {
                width: parent.width
                height: titleText.implicitHeight + 2 * root.padding

                Text {
                    id: titleText
                    x: root.padding
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Create Custom Skin"
                    font: Theme.systemFont(Theme.font("title2").pixelSize, Font.Bold)
                    color: Theme.primaryText
                }

                Button {
                    objectName: "cancelButton"
                    anchors.right: parent.right
                    anchors.rightMargin: root.padding
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Cancel"
                    onClicked: creator.cancel()
                }
            }

            ScrollView {
                id: scroll
                // Hands the focus on to the name field within it.
                focus: true
                width: parent.width
                height: parent.height - y - createButton.height - parent.spacing
                contentWidth: availableWidth
                ScrollBar.vertical.policy: ScrollBar.AlwaysOn

                Column {
                    id: form
                    x: root.padding
                    width: scroll.availableWidth - 2 * root.padding
                    spacing: 20
                    // Room for the last tile's focus ring.
                    bottomPadding: 8

                    Column {
                        width: parent.width
                        spacing: 8

                        Text {
                            text: "Skin Name"
                            font: Theme.font("headline")
                            color: Theme.primaryText
                        }

                        TextField {
                            objectName: "nameField"
                            focus: true
                            width: parent.width
                            placeholderText: "Enter a name for your skin"
                            text: creator.skinName
                            onTextEdited: creator.skinName = text
                        }
                    }

                    Rectangle { width: parent.width; height: 1; color: Theme.separator }

                    Column {
                        width: parent.width
                        spacing: 8

                        Text {
                            text: "Animation Format"
                            font: Theme.font("headline")
                            color: Theme.primaryText
                        }

                        Row {
                            objectName: "formatPicker"
                            Accessible.name: "Format"
                            // The chosen segment in the accent colour.
                            palette.dark: Theme.blue

                            Repeater {
                                model: [
                                    { format: "mp4", label: "Video (MP4)" },
                                    { format: "lottie", label: "Lottie (JSON)" },
                                    { format: "gif", label: "GIF" }
                                ]

                                Button {
                                    required property var modelData
                                    objectName: "format_" + modelData.format
                                    width: 150
                                    text: modelData.label
                                    checkable: true
                                    checked: creator.selectedFormat === modelData.format
                                    highlighted: checked
                                    onClicked: creator.selectedFormat = modelData.format
                                }
                            }
                        }

                        Text {
                            objectName: "formatCaption"
                            width: parent.width
                            text: creator.formatCaption
                            font: Theme.font("caption")
                            color: Theme.secondaryText
                            wrapMode: Text.Wrap
                        }
                    }

                    Rectangle { width: parent.width; height: 1; color: Theme.separator }

                    Column {
                        width: parent.width
                        spacing: 8

                        Text {
                            text: creator.uploadHeading
                            font: Theme.font("headline")
                            color: Theme.primaryText
                        }

                        Text {
                            width: parent.width
                            text: creator.uploadDescription
                            font: Theme.font("caption")
                            color: Theme.secondaryText
                            wrapMode: Text.Wrap
                        }
                    }

                    AnimationUploadSection {
                        id: idleTile
                        objectName: "idleTile"
                        width: parent.width
                        startFolder: root.fileFolder
                        onFolderUsed: folder => root.fileFolder = folder
                        onRefused: bottom => root.keepInView(idleTile, 0, bottom)
                        title: "Idle State"
                        description: "Plays when Claude Code is idle"
                        icon: "moon.zzz"
                        color: Theme.green
                        animationFormat: creator.selectedFormat
                        fileUrl: creator.idleFile
                        onFileChosen: url => creator.idleFile = url
                    }

                    AnimationUploadSection {
                        id: workingTile
                        objectName: "workingTile"
                        width: parent.width
                        startFolder: root.fileFolder
                        onFolderUsed: folder => root.fileFolder = folder
                        onRefused: bottom => root.keepInView(workingTile, 0, bottom)
                        title: "Working State"
                        description: "Plays when Claude Code is working"
                        icon: "hammer"
                        color: Theme.blue
                        animationFormat: creator.selectedFormat
                        fileUrl: creator.workingFile
                        onFileChosen: url => creator.workingFile = url
                    }

                    AnimationUploadSection {
                        id: needsInputTile
                        objectName: "needsInputTile"
                        width: parent.width
                        startFolder: root.fileFolder
                        onFolderUsed: folder => root.fileFolder = folder
                        onRefused: bottom => root.keepInView(needsInputTile, 0, bottom)
                        title: "Needs Input State"
                        description: "Plays when Claude Code needs your input"
                        icon: "hand.raised"
                        color: Theme.yellow
                        animationFormat: creator.selectedFormat
                        fileUrl: creator.needsInputFile
                        onFileChosen: url => creator.needsInputFile = url
                    }

                    AnimationUploadSection {
                        id: completedTile
                        objectName: "completedTile"
                        width: parent.width
                        startFolder: root.fileFolder
                        onFolderUsed: folder => root.fileFolder = folder
                        onRefused: bottom => root.keepInView(completedTile, 0, bottom)
                        title: "Completed State"
                        description: "Plays when tasks are completed"
                        icon: "checkmark.circle"
                        color: Theme.purple
                        animationFormat: creator.selectedFormat
                        fileUrl: creator.completedFile
                        onFileChosen: url => creator.completedFile = url
                    }
                }
            }

            AbstractButton {
                id: createButton
                objectName: "createButton"
                x: root.padding
                width: parent.width - 2 * root.padding
                bottomPadding: root.padding
                enabled: creator.createEnabled
                focusPolicy: Qt.StrongFocus
                onClicked: creator.createSkin()

                contentItem: CreateButtonLabel {
                    isCreating: creator.isCreating
                    canCreate: creator.canCreate

                    FocusRing {
                        objectName: "createFocusRing"
                        shown: createButton.visualFocus
                        radius: 10
                    }
                }
            }
        }
    }

    Dialog {
        id: errorAlert
        objectName: "errorAlert"
        title: "Error"
        modal: true
        anchors.centerIn: parent
        width: 380
        standardButtons: Dialog.Ok
        closePolicy: Popup.CloseOnEscape
        focus: true
        onClosed: creator.dismissError()

        Label {
            width: parent.width
            // Holds the alert's focus, so that Return closes it as OK does.
            focus: true
            Keys.onReturnPressed: errorAlert.accept()
            Keys.onEnterPressed: errorAlert.accept()
            text: creator.errorMessage
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
    }
}
