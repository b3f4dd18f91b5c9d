import QtQuick
import QtQuick.Layouts
import Purrview.Platform

// One symptom in bold with its advice below, after a bullet.
RowLayout {
    id: root

    required property string issue
    required property string solution

    spacing: 8

    Text {
        Layout.alignment: Qt.AlignTop
        text: "•"
        font.family: Theme.fontFamily
        font.pixelSize: Theme.font("caption").pixelSize
        font.bold: true
        color: Theme.primaryText
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        spacing: 2

        Text {
            Layout.fillWidth: true
            text: root.issue
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.font("caption").pixelSize
            font.bold: true
            color: Theme.primaryText
            wrapMode: Text.WordWrap
        }

        Text {
            Layout.fillWidth: true
            text: root.solution
            textFormat: Text.PlainText
            font: Theme.font("caption2")
            color: Theme.secondaryText
            wrapMode: Text.WordWrap
        }
    }
}
