import QtQuick
import QtQuick.Layouts
import Purrview.Platform

// A one-point horizontal line across the column it stands in.
Rectangle {
    Layout.fillWidth: true
    implicitHeight: 1
    color: Theme.separator
}
