import QtQuick
import QtQuick.Controls.Basic
import Purrview.Platform
import Purrview.Skins

// The label of the creator's Create button: "Create Skin" while nothing is being made, else a
// panel with the library's progress of the running import (also of one that an earlier creator
// started).
Item {
    id: root

    required property bool isCreating
    required property bool canCreate

    readonly property bool busy: isCreating || SkinManager.isLoading
    readonly property var progress: SkinManager.importProgress
    readonly property bool showsProgress: busy && progress !== undefined && progress !== null
    readonly property real padding: 16
    readonly property int messageFadeMs: 350
    // Counts up (or down) to the library's percentage instead of jumping to it.
    property real shownPercentage: showsProgress ? Math.max(0, Math.min(100, progress.percentage)) : 0

    Behavior on shownPercentage {
        NumberAnimation { duration: 100; easing.type: Easing.InOutQuad }
    }

    implicitHeight: busy ? panel.implicitHeight : caption.implicitHeight + 2 * padding

    Rectangle {
        objectName: "idleCaption"
        anchors.fill: parent
        visible: !root.busy
        radius: 10
        color: root.canCreate ? Theme.blue : Theme.grey

        Text {
            id: caption
            anchors.centerIn: parent
            text: "Create Skin"
            font: Theme.systemFont(Theme.font("body").pixelSize, Font.DemiBold)
            color: "white"
        }
    }

    Rectangle {
        id: panel
        objectName: "progressPanel"
        anchors.fill: parent
        visible: root.busy
        implicitHeight: rows.implicitHeight + 2 * root.padding
        radius: 10
        color: Qt.rgba(0.95, 0.95, 0.95, 1)

        Column {
            id: rows
            x: root.padding
            y: root.padding
            width: parent.width - 2 * root.padding
            spacing: 12

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8

                BusyIndicator {
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: 24
                    implicitHeight: 24
                    padding: 0
                    scale: 0.8
                    palette.dark: Theme.blue
                    running: root.busy
                }

                Item {
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: Math.max(message.implicitWidth, fadingMessage.implicitWidth)
                    implicitHeight: message.implicitHeight

                    // The message a step replaces fades out, then the step's own fades in, so that
                    // the two are never drawn over each other; "Creating..." comes and goes
                    // without a fade.
                    Text {
                        id: message
                        objectName: "progressMessage"

                        property string previous: ""
                        property bool previousWasStep: false

                        anchors.centerIn: parent
                        text: root.showsProgress ? root.progress.message : "Creating..."
                        textFormat: Text.PlainText
                        font: Theme.systemFont(Theme.font("subheadline").pixelSize, Font.Medium)
                        color: Qt.rgba(0.15, 0.15, 0.15, 1)

                        onTextChanged: {
                            fadeIn.stop()
                            fadeOut.stop()
                            fadingMessage.text = previousWasStep ? previous : ""
                            if (previousWasStep)
                                fadeOut.start()
                            fadeInDelay.duration = previousWasStep ? root.messageFadeMs : 0
                            opacity = root.showsProgress ? 0 : 1
                            if (root.showsProgress)
                                fadeIn.start()
                            previous = text
                            previousWasStep = root.showsProgress
                        }
                        Component.onCompleted: {
                            previous = text
                            previousWasStep = root.showsProgress
                        }

                        SequentialAnimation {
                            id: fadeIn

                            PauseAnimation { id: fadeInDelay }
                            NumberAnimation {
                                target: message
                                property: "opacity"
                                from: 0
                                to: 1
                                duration: root.messageFadeMs
                                easing.type: Easing.InOutQuad
                            }
                        }
                    }

                    Text {
                        id: fadingMessage
                        objectName: "fadingProgressMessage"
                        anchors.centerIn: parent
                        opacity: 0
                        textFormat: Text.PlainText
                        font: message.font
                        color: message.color

                        NumberAnimation on opacity {
                            id: fadeOut
                            running: false
                            from: 1
                            to: 0
                            duration: root.messageFadeMs
                            easing.type: Easing.InOutQuad
                        }
                    }
                }
            }

            Text {
                objectName: "progressPercentage"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: root.showsProgress
                text: root.showsProgress ? Math.round(root.shownPercentage) + "%" : ""
                font: Theme.systemFont(32, Font.Bold)
                color: Qt.rgba(0.1, 0.1, 0.1, 1)
            }

            Rectangle {
                id: track
                width: parent.width
                height: 12
                visible: root.showsProgress
                radius: 8
                color: Qt.rgba(0.85, 0.85, 0.85, 1)

                Rectangle {
                    objectName: "progressFill"
                    height: parent.height
                    radius: 8
                    color: Theme.blue
                    width: root.showsProgress ? track.width * Math.max(0, Math.min(100, root.progress.percentage)) / 100 : 0

                    Behavior on width {
                        NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
                    }
                }
            }

            Text {
                objectName: "progressCount"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: root.showsProgress
                text: root.showsProgress ? root.progress.videoIndex + "/" + root.progress.total + " Videos" : ""
                font: Theme.systemFont(Theme.font("subheadline").pixelSize, Font.DemiBold)
                color: Qt.rgba(0.3, 0.3, 0.3, 1)
            }
        }
    }
}
