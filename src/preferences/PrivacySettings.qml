import QtQuick
import QtQuick.Layouts
import Purrview.Platform
import Purrview.Status

// Whether anonymous usage data is sent. Switching it off sends a last "analytics_disabled". The
// caption lists every event the application sends, or, in a build without a usage-data service,
// says that nothing is sent.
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
            // A build that sends nothing has nothing to switch.
            visible: AnalyticsManager.hasService
            text: "Send anonymous usage data"
            tooltip: "Help us improve Purrview by sharing anonymous usage statistics"
            value: AnalyticsManager.isEnabled
            onChangedByUser: on => AnalyticsManager.isEnabled = on
        }

        Text {
            objectName: "privacyText"
            Layout.fillWidth: true
            text: AnalyticsManager.hasService
                  ? "When this is on, Purrview sends anonymous events, each with a random device id and the time: "
                    + "app launches and a daily heartbeat (version, build and the most sessions at once), "
                    + "session counts and status changes, the time from connecting to the first status change, "
                    + "the layout and window size at launch and when they change, which preferences tabs are "
                    + "opened, which default skins are chosen (any custom skin only as \u201cCustom Skin\u201d) and "
                    + "when custom skins are created, each attempt to connect to Claude Code and how it ended "
                    + "(whether hooks were there before, or the kind of error), the setup assistant's steps "
                    + "(shown, started, retried, manual setup opened, failed, finished and how long it took), "
                    + "the feedback prompt (shown, dismissed, postponed, turned off, opened from the menu), "
                    + "a rating when you give one, with your comment only when you write and submit it, "
                    + "and one last event when you turn this off. "
                    + "File paths, project and tool names and custom skin content are never sent."
                  : "This build of Purrview has no usage-data service built in: it sends nothing."
            font: Theme.font("caption")
            color: Theme.secondaryText
            wrapMode: Text.WordWrap
        }
    }
}
