import QtQuick
import Purrview.Platform

// The bold heading of a settings section.
Text {
    font: Theme.font("headline")
    color: Theme.primaryText
}
