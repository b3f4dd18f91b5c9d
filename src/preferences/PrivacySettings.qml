import QtQuick
import QtQuick.Layouts
import Purrview.App
import Purrview.Platform

// Whether anonymous usage data is sent. Switching it off sends a last "analytics_disabled".
ColumnLayout {
    spacing: 12

    SectionHeading {
        text: "Privacy Settings"
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8

        SettingToggle {
            objectName: "usageDataToggle"
            text: "Send anonymous usage data"
            tooltip: "Help us improve Purrview by sharing anonymous usage statistics"
            value: AnalyticsManager.isEnabled
            onChangedByUser: on => AnalyticsManager.isEnabled = on
        }

        Text {
            objectName: "privacyText"
            Layout.fillWidth: true
            text: "We collect minimal anonymous usage data with a random device id: app launches and version, status and session counts, layout and window size changes, which tabs and default skins are used, when custom skins are created, and whether connecting to Claude Code worked. File paths and custom skin content are never sent. A feedback rating is sent when you give one, and a comment only when you write and submit it."
            font: Theme.font("caption")
            color: Theme.secondaryText
            wrapMode: Text.WordWrap
        }
    }
}
