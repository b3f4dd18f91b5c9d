import QtQuick
import QtQuick.Controls.Basic
import Purrview.Platform

// A labelled check box that shows `value` and tells of the user's choice; the owner stores the
// choice, and the box shows the stored value again afterwards, also when storing failed.
CheckBox {
    id: root

    required property bool value
    property string tooltip

    signal changedByUser(bool on)

    checked: value
    font: Theme.font("body")
    hoverEnabled: true

    PlainToolTip {
        visible: root.hovered && root.tooltip !== ""
        text: root.tooltip
        delay: 600
    }

    onToggled: {
        changedByUser(checked)
        checked = Qt.binding(() => root.value)
    }
}
