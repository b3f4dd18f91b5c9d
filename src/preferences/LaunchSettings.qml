import QtQuick
import QtQuick.Layouts
import Purrview.Platform
import Purrview.Status
import Purrview.Preferences

// Starting at login. The box shows whether the autostart entry really exists.
ColumnLayout {
    id: root

    required property PreferencesController controller

    spacing: 12

    SectionHeading {
        text: "Launch Settings"
    }

    SettingToggle {
        objectName: "launchAtLoginToggle"
        text: "Launch at login"
        tooltip: "Automatically start Purrview when you log in"
        value: root.controller.launchAtLoginRegistered
        onChangedByUser: on => {
            PreferencesManager.launchAtLogin = on
            root.controller.readLaunchAtLogin()
            // A registration that failed does not leave the setting on.
            if (on && !root.controller.launchAtLoginRegistered)
                PreferencesManager.launchAtLogin = false
        }
    }
}
