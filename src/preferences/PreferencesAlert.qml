import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Purrview.Platform

// An alert with a title, a message shown as it is and "OK", which only closes it.
Dialog {
    id: root

    property string message
    property bool shown

    signal dismissed()

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(360, parent ? parent.width - 40 : 360)
    modal: true
    closePolicy: Popup.CloseOnEscape
    standardButtons: Dialog.Ok
    font: Theme.font("body")

    onShownChanged: shown ? open() : close()
    onClosed: dismissed()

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
