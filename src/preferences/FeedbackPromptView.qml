import QtQuick
import QtQuick.Controls.Basic
import Purrview.Platform
import Purrview.Status
import Purrview.Skins
import Purrview.Window
import Purrview.Preferences

// One showing of the feedback form: the cat in its needs-input pose, five stars, an optional
// comment and the three answers. Its answers go to the controller under its formId, so a form
// that is no longer on show can neither answer nor close the window.
Item {
    id: root

    required property FeedbackWindowController controller
    required property int formId

    property int rating: 0
    property alias comment: commentEditor.text
    property bool isSubmitting: false

    readonly property string unavailableReason: FeedbackPromptManager.submitUnavailableReason
    // In a build without a service nothing can be sent and no prompt comes unasked: what would
    // promise either is left out.
    readonly property bool hasService: FeedbackPromptManager.hasFeedbackService
    readonly property bool canSubmit: rating > 0 && !isSubmitting && unavailableReason === ""

    width: 400
    height: 520

    // A colour at a share of its own opacity, as "secondary colour at 30 %".
    function faded(color, opacity) {
        return Qt.rgba(color.r, color.g, color.b, color.a * opacity);
    }

    function chooseRating(value) {
        rating = value;
    }

    // Moves the keyboard's focus `step` stars on, stopping at the ends.
    function focusStar(from, step) {
        const value = Math.max(1, Math.min(5, from + step));
        stars.itemAt(value - 1).forceActiveFocus(Qt.TabFocusReason);
    }

    function submit() {
        if (!canSubmit || !controller.submit(formId, rating, comment))
            return;
        isSubmitting = true;
        closeAfterSubmit.start();
    }

    function askLater() {
        controller.askLater(formId);
    }

    function dontAskAgain() {
        controller.dontAskAgain(formId);
    }

    VideoPlayerManager {
        id: videoPlayer
    }

    // A short pause, so the user sees the answer taken before the window goes.
    Timer {
        id: closeAfterSubmit
        interval: 500
        onTriggered: {
            root.isSubmitting = false;
            root.controller.closeForm(root.formId);
        }
    }

    SystemPalette {
        id: palette
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width

        // Header
        Column {
            x: 32
            width: parent.width - 64
            topPadding: 32
            spacing: 12

            Item {
                width: parent.width
                height: 108

                Item {
                    id: catClip
                    objectName: "catClip"
                    y: 8
                    width: 100
                    height: 100
                    anchors.horizontalCenter: parent.horizontalCenter

                    // The player rounds its own pictures: no layer and mask pass on every frame.
                    VideoPlayerView {
                        anchors.fill: parent
                        manager: videoPlayer
                        radius: 16
                    }
                }
            }

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "How's Purrview working for you?"
                font: Theme.systemFont(Theme.font("title2").pixelSize, Font.Bold)
                color: Theme.primaryText
            }

            Text {
                objectName: "subtitle"
                visible: root.hasService
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: "Your feedback helps us improve. Takes just a moment!"
                font: Theme.font("callout")
                color: Theme.secondaryText
            }
        }

        Item { width: 1; height: 28 }

        // Stars
        Row {
            objectName: "stars"
            visible: root.hasService
            anchors.horizontalCenter: parent.horizontalCenter
            topPadding: 8
            bottomPadding: 8
            spacing: 16
            enabled: root.unavailableReason === ""
            opacity: enabled ? 1 : 0.5

            Repeater {
                id: stars

                model: 5

                delegate: AbstractButton {
                    id: star

                    required property int index
                    readonly property int value: index + 1
                    readonly property bool filled: value <= root.rating

                    objectName: "star" + value
                    implicitWidth: 40
                    implicitHeight: 40
                    // The stars are one Tab stop, the chosen one (the first while none is), as a
                    // group of radio buttons is; the arrows move among them. A focused star stays
                    // a stop until it loses the focus: an item cannot leave the chain holding it.
                    focusPolicy: value === Math.max(1, root.rating) || activeFocus ? Qt.StrongFocus : Qt.ClickFocus
                    onClicked: root.chooseRating(value)
                    Keys.onLeftPressed: root.focusStar(value, -1)
                    Keys.onRightPressed: root.focusStar(value, 1)
                    // Past the whole row, also from a star that the arrows reached.
                    Keys.onTabPressed: stars.itemAt(4).nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                    Keys.onBacktabPressed: stars.itemAt(0).nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)

                    FocusRing {
                        shown: star.visualFocus
                        radius: 8
                        offset: 3 // clear of a chosen star, drawn larger
                    }

                    contentItem: SymbolIcon {
                        name: star.filled ? "star.fill" : "star"
                        size: 40
                        color: star.filled ? Theme.orange : root.faded(Theme.secondaryText, 0.3)
                        scale: star.filled ? 1.15 : 1.0

                        Behavior on scale {
                            NumberAnimation { duration: 300; easing.type: Easing.OutBack }
                        }
                    }
                    background: Item {}
                }
            }
        }

        Item { width: 1; height: 24 }

        // Comment, or why feedback cannot be sent
        Column {
            x: 32
            width: parent.width - 64
            spacing: 8
            visible: root.unavailableReason === ""

            Text {
                text: "Any thoughts to share? (optional)"
                font: Theme.font("subheadline")
                color: Theme.secondaryText
            }

            Rectangle {
                width: parent.width
                height: 86
                radius: 8
                color: palette.base
                // Focused, the editor's outline turns to the focus colour, as a text field's does.
                border.width: commentEditor.activeFocus ? 2 : 1
                border.color: commentEditor.activeFocus ? Theme.blue : root.faded(Theme.secondaryText, 0.3)
                clip: true

                ScrollView {
                    anchors.fill: parent
                    anchors.margins: 8

                    TextArea {
                        id: commentEditor
                        objectName: "commentEditor"
                        // Tab leaves the comment, as it leaves every other control of the form;
                        // a tab character means nothing in it.
                        Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                        Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                        padding: 0
                        wrapMode: TextEdit.Wrap
                        textFormat: TextEdit.PlainText
                        font: Theme.font("body")
                        color: Theme.primaryText
                        selectByMouse: true
                        background: null
                    }
                }
            }
        }

        Rectangle {
            objectName: "unavailableNote"
            x: 32
            width: parent.width - 64
            height: 108
            visible: root.unavailableReason !== ""
            radius: 8
            color: root.faded(Theme.secondaryText, 0.08)
            border.width: 1
            border.color: root.faded(Theme.secondaryText, 0.3)

            Row {
                anchors.centerIn: parent
                width: parent.width - 32
                spacing: 10

                SymbolIcon {
                    name: "info.circle"
                    size: 18
                    color: Theme.secondaryText
                }

                Text {
                    width: parent.width - 28
                    wrapMode: Text.WordWrap
                    textFormat: Text.PlainText
                    text: root.unavailableReason
                    font: Theme.font("callout")
                    color: Theme.secondaryText
                }
            }
        }

        Item { width: 1; height: 24 }

        // Answers
        Column {
            x: 32
            width: parent.width - 64
            spacing: 10

            Button {
                id: submitButton
                objectName: "submitButton"
                visible: root.hasService
                anchors.horizontalCenter: parent.horizontalCenter
                enabled: root.canSubmit
                onClicked: root.submit()
                leftPadding: 12

                FocusRing {
                    shown: submitButton.visualFocus
                }

                rightPadding: 12
                topPadding: 6
                bottomPadding: 6

                contentItem: Item {
                    implicitWidth: 220
                    implicitHeight: 16

                    Row {
                        anchors.centerIn: parent
                        spacing: 6

                        BusyIndicator {
                            objectName: "submitProgress"
                            visible: root.isSubmitting
                            running: visible
                            width: 16
                            height: 16
                            padding: 0
                            anchors.verticalCenter: parent.verticalCenter
                        }

                        Text {
                            objectName: "submitLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.rating > 0 ? "Submit Feedback" : "Select a Rating"
                            font: Theme.systemFont(13, Font.Medium)
                            color: submitButton.enabled ? "white" : root.faded(Theme.primaryText, 0.35)
                        }
                    }
                }

                background: Rectangle {
                    radius: 6
                    color: submitButton.enabled
                           ? (submitButton.down ? Qt.darker(Theme.orange, 1.15) : Theme.orange)
                           : root.faded(Theme.secondaryText, 0.15)
                }
            }

            Row {
                objectName: "laterAnswers"
                visible: root.hasService
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 16

                AbstractButton {
                    id: askLaterButton
                    objectName: "askLaterButton"
                    onClicked: root.askLater()

                    FocusRing {
                        shown: askLaterButton.visualFocus
                        radius: 3
                    }
                    contentItem: Text {
                        text: "Ask Me Later"
                        font: Theme.font("caption")
                        color: Theme.secondaryText
                        opacity: askLaterButton.down ? 0.6 : 1
                    }
                }

                Text {
                    text: "|"
                    font: Theme.font("caption")
                    color: root.faded(Theme.secondaryText, 0.4)
                }

                AbstractButton {
                    id: dontAskButton
                    objectName: "dontAskAgainButton"
                    onClicked: root.dontAskAgain()

                    FocusRing {
                        shown: dontAskButton.visualFocus
                        radius: 3
                    }
                    contentItem: Text {
                        text: "Don't Ask Again"
                        font: Theme.font("caption")
                        color: Theme.secondaryText
                        opacity: dontAskButton.down ? 0.6 : 1
                    }
                }
            }
        }

        Item { width: 1; height: 32 }
    }

    Component.onCompleted: {
        controller.formAppeared(formId);
        videoPlayer.switchTo(SkinManager.videoURL(ClaudeStatus.NeedsInput));
    }
}
