import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import QtQuick.Window
import Purrview.Platform
import Purrview.SkinUi

// The upload tile of one state's file: a heading, a line of description and a dashed zone that
// opens a file dialog on a click and takes a dropped file of the format's types. It only reports
// the chosen file (`fileChosen`, an empty URL when removed); it never opens the file. A drop or a
// choice that cannot be used is refused with a line saying why.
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

    function fileName(url) {
        const path = decodeURIComponent(url.toString())
        return path.substring(path.lastIndexOf("/") + 1)
    }

    function selectFile() {
        if (hasFile)
            return
        fileDialog.currentFolder = startFolder
        fileDialog.open()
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
            color: root.color
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            font: Theme.systemFont(Theme.font("subheadline").pixelSize, Font.DemiBold)
            color: root.color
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
                onClicked: {
                    root.refusal = ""
                    root.fileChosen("")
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

    FileDialog {
        id: fileDialog
        objectName: "fileDialog"
        // Found by itself only when the tile is already in a window as it is made.
        parentWindow: root.Window.window
        title: UploadFileTypes.messagePrefix(root.animationFormat) + root.title
        fileMode: FileDialog.OpenFile
        nameFilters: UploadFileTypes.nameFilters(root.animationFormat)
        onAccepted: root.offer([selectedFile])
    }
}
