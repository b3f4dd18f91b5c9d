import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import QtQuick.Window
import Purrview.Platform
import Purrview.SkinUi

// The upload tile of one state's file: a heading, a line of description and a dashed zone that
// opens a file dialog on a click and takes a dropped file of the format's types. It only reports
// the chosen file (`fileChosen`, an empty URL when removed); it never opens the file. A drop or a
// choice that cannot be used is refused with a line saying why. From the keyboard the zone and
// the remove button take the focus in turn (Return or Space acts), with a ring that shows it.
Column {
    id: root

    required property string title
    required property string description
    required property string icon
    required property color color
    required property string animationFormat
    required property url fileUrl

    property bool isDragging: false
    // A drag from another program holds the pointer; after it ends, the zone may be told that
    // the pointer came in but not that it left. Hover counts again only once the pointer moves
    // over the zone.
    property bool hoverIsStale: false
    readonly property bool isHovering: zoneArea.containsMouse && !hoverIsStale
    readonly property bool hasFile: fileUrl.toString() !== ""
    property string refusal: ""
    // Where the file dialog opens.
    property url startFolder
    property bool dialogFromKeyboard: false
    // The heading's colour: the accent colour, darkened where it is too light to read on the
    // window (yellow on light grey), until it stands out at least 3:1 as a large bold heading must.
    readonly property color headingColor: legible(color, palette.window, 3)

    signal fileChosen(url url)
    // The folder of a file that was taken, so that the next tile's dialog can open there.
    signal folderUsed(url folder)
    // A refusal line was shown; `bottom` is its lower edge in the tile, to scroll into view.
    signal refused(real bottom)

    // A chosen or dropped file, used when the format's types allow it.
    function offer(urls) {
        const why = UploadFileTypes.refusal(animationFormat, urls)
        refusal = why
        if (why !== "") {
            // The line is laid out later: its edge follows from the drop zone above it.
            refused(zone.y + zone.height + spacing + refusalLine.implicitHeight)
            return false
        }
        const file = urls[0].toString()
        folderUsed(file.substring(0, file.lastIndexOf("/")))
        fileChosen(urls[0])
        return true
    }

    function luminance(colour) {
        const linear = part => part <= 0.04045 ? part / 12.92 : Math.pow((part + 0.055) / 1.055, 2.4)
        return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b)
    }

    function contrast(first, second) {
        const a = luminance(first)
        const b = luminance(second)
        return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05)
    }

    function legible(colour, background, ratio) {
        let shade = colour
        // Darker in value only, so the hue stays that of the state.
        for (let step = 0; step < 30 && contrast(shade, background) < ratio; ++step)
            shade = Qt.darker(shade, 1.05)
        return shade
    }

    function fileName(url) {
        const path = decodeURIComponent(url.toString())
        return path.substring(path.lastIndexOf("/") + 1)
    }

    function selectFile() {
        if (hasFile)
            return
        dialogFromKeyboard = zone.activeFocus
        fileDialog.currentFolder = startFolder
        fileDialog.open()
    }

    // After a dialog opened from the keyboard, the focus comes back to the tile: to its remove
    // button once a file is chosen, the tile's one control left, else to the zone. Called once
    // the dialog has closed, which hands the focus back on its own terms.
    function refocus() {
        if (!dialogFromKeyboard)
            return
        dialogFromKeyboard = false
        if (hasFile)
            removeButton.forceActiveFocus(Qt.TabFocusReason)
        else
            zone.forceActiveFocus(Qt.TabFocusReason)
    }

    spacing: 8
    onAnimationFormatChanged: refusal = ""
    onFileUrlChanged: if (hasFile) refusal = ""

    Row {
        spacing: 6

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: root.icon
            size: 12
            color: root.headingColor
        }

        Text {
            objectName: "heading"
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            font: Theme.systemFont(Theme.font("subheadline").pixelSize, Font.DemiBold)
            color: root.headingColor
        }
    }

    Text {
        width: root.width
        text: root.description
        font: Theme.font("caption")
        color: Theme.secondaryText
        wrapMode: Text.Wrap
    }

    Item {
        id: zone
        objectName: "dropZone"
        width: root.width
        height: 80
        // Once a file is chosen the remove button is the zone's only control, as for the pointer;
        // a focused zone stays a stop until the focus leaves, as an item holding it must.
        activeFocusOnTab: !root.hasFile || activeFocus
        Accessible.role: Accessible.Button
        Accessible.name: UploadFileTypes.messagePrefix(root.animationFormat) + root.title

        Keys.onPressed: event => {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                root.selectFile()
                event.accepted = true
            }
        }

        FocusRing {
            objectName: "zoneFocusRing"
            shown: zone.activeFocus
            radius: 10
        }

        readonly property color borderColor: root.isDragging ? root.color
            : root.isHovering && !root.hasFile ? Qt.rgba(root.color.r, root.color.g, root.color.b, 0.5)
            : Qt.rgba(Theme.grey.r, Theme.grey.g, Theme.grey.b, 0.3)
        readonly property color fillColor: root.isDragging ? Qt.rgba(root.color.r, root.color.g, root.color.b, 0.1)
            : root.isHovering && !root.hasFile ? Qt.rgba(root.color.r, root.color.g, root.color.b, 0.05)
            : "transparent"

        Canvas {
            id: frame
            anchors.fill: parent

            property color borderColor: zone.borderColor
            property color fillColor: zone.fillColor

            Behavior on borderColor { enabled: !root.isDragging; ColorAnimation { duration: 200; easing.type: Easing.InOutQuad } }
            Behavior on fillColor { enabled: !root.isDragging; ColorAnimation { duration: 200; easing.type: Easing.InOutQuad } }
            onBorderColorChanged: requestPaint()
            onFillColorChanged: requestPaint()

            onPaint: {
                const context = getContext("2d")
                context.reset()
                // The 2-point border lies inside the shape's edge.
                const inset = 1
                context.beginPath()
                context.roundedRect(inset, inset, width - 2 * inset, height - 2 * inset, 10 - inset, 10 - inset)
                context.fillStyle = fillColor
                context.fill()
                context.lineWidth = 2
                context.setLineDash([2.5, 2.5])
                context.strokeStyle = borderColor
                context.stroke()
            }
        }

        Column {
            objectName: "emptyContent"
            anchors.centerIn: parent
            width: parent.width - 32
            visible: !root.hasFile
            spacing: 6

            SymbolIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "arrow.up.doc.fill"
                size: 22
                color: root.isHovering ? root.color : Theme.grey
            }

            Text {
                objectName: "invitation"
                width: parent.width
                text: "Click to upload or drag " + UploadFileTypes.fileKind(root.animationFormat) + " here"
                font: Theme.systemFont(Theme.font("callout").pixelSize, root.isHovering ? Font.Medium : Font.Normal)
                color: root.isHovering ? root.color : Theme.secondaryText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }

        MouseArea {
            id: zoneArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: root.hasFile ? Qt.ArrowCursor : Qt.PointingHandCursor
            onClicked: root.selectFile()
            onPositionChanged: root.hoverIsStale = false
        }

        Row {
            objectName: "chosenContent"
            anchors.fill: parent
            anchors.margins: 16
            visible: root.hasFile
            spacing: 8

            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "checkmark.circle.fill"
                size: 14
                color: Theme.green
            }

            Text {
                objectName: "chosenFileName"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 2 * 8 - 14 - removeButton.width
                text: root.hasFile ? root.fileName(root.fileUrl) : ""
                textFormat: Text.PlainText
                font: Theme.font("caption")
                color: Theme.primaryText
                elide: Text.ElideMiddle
                maximumLineCount: 1
            }

            AbstractButton {
                id: removeButton
                objectName: "removeFileButton"
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 16
                implicitHeight: 16
                focusPolicy: Qt.StrongFocus
                Accessible.name: "Remove file"
                onClicked: {
                    // The keyboard's place goes back to the emptied zone, not out of the window.
                    if (activeFocus)
                        zone.forceActiveFocus(Qt.TabFocusReason)
                    root.refusal = ""
                    root.fileChosen("")
                }

                FocusRing {
                    objectName: "removeFocusRing"
                    shown: removeButton.visualFocus
                    radius: 8
                }
                PlainToolTip {
                    visible: removeButton.hovered
                    delay: 500
                    text: "Remove file"
                }

                contentItem: SymbolIcon {
                    name: "xmark.circle.fill"
                    size: 16
                    color: Theme.secondaryText
                }
            }
        }

        DropArea {
            anchors.fill: parent
            onEntered: drag => {
                drag.accepted = drag.hasUrls
                root.isDragging = drag.hasUrls
            }
            onExited: {
                root.isDragging = false
                root.hoverIsStale = true
            }
            onDropped: drop => {
                root.isDragging = false
                root.hoverIsStale = true
                if (root.offer(drop.urls))
                    drop.accept(Qt.CopyAction)
                else
                    drop.accepted = false
            }
        }
    }

    Text {
        id: refusalLine
        objectName: "refusal"
        width: root.width
        visible: root.refusal !== ""
        text: root.refusal
        textFormat: Text.PlainText
        font: Theme.font("caption")
        color: Theme.red
        wrapMode: Text.Wrap
    }

    // The dialog's filter box is too narrow for the video filter's patterns, which it cut off:
    // it shows the filter's name and extensions in words instead. The box lies inside the
    // dialog's own items in the window; where it cannot be found the dialog keeps its text.
    function labelFilterBoxes(item) {
        for (let index = 0; index < item.children.length; ++index) {
            const child = item.children[index]
            // Any style's combo box: told by what it offers, not by its type.
            if (typeof child.textAt === "function" && child.count === 1 && child.textAt(0) === fileDialog.nameFilters[0])
                child.displayText = UploadFileTypes.filterLabel(root.animationFormat)
            labelFilterBoxes(child)
        }
    }

    FileDialog {
        id: fileDialog
        objectName: "fileDialog"
        // Found by itself only when the tile is already in a window as it is made.
        parentWindow: root.Window.window
        title: UploadFileTypes.messagePrefix(root.animationFormat) + root.title
        fileMode: FileDialog.OpenFile
        nameFilters: UploadFileTypes.nameFilters(root.animationFormat)
        onAccepted: {
            root.offer([selectedFile])
            Qt.callLater(root.refocus)
        }
        onRejected: Qt.callLater(root.refocus)
        onVisibleChanged: if (visible && parentWindow) root.labelFilterBoxes(parentWindow.contentItem)
    }
}
