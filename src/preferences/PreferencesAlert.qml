import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Purrview.Platform

// An alert with a title, a message shown as it is and "OK", which only closes it. "OK" comes up
// focused, so that Return and Space answer it as they would a desktop alert; Esc closes it too.
Dialog {
    id: root

    property string message
    property bool shown

    // The control that had the focus before, which gets it back when the alert closes.
    property Item focusBefore: null
    property bool focusBeforeShown: false

    signal dismissed()

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(360, parent ? parent.width - 40 : 360)
    modal: true
    closePolicy: Popup.CloseOnEscape
    standardButtons: Dialog.Ok
    font: Theme.font("body")

    focus: true
    onShownChanged: shown ? open() : close()
    onAboutToShow: {
        focusBefore = parent ? parent.Window.activeFocusItem : null
        focusBeforeShown = focusBefore !== null && focusBefore.visualFocus === true
    }
    onOpened: standardButton(Dialog.Ok).forceActiveFocus(Qt.TabFocusReason)
    onClosed: {
        if (focusBefore)
            focusBefore.forceActiveFocus(focusBeforeShown ? Qt.TabFocusReason : Qt.OtherFocusReason)
        focusBefore = null
        dismissed()
    }

    Text {
        objectName: "alertMessage"
        width: root.availableWidth
        text: root.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.font("body")
        color: Theme.primaryText
    }
}
