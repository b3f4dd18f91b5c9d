import QtQuick
import Purrview.Platform

// The four steps of connecting by hand, shown right above the hook configuration they refer to.
Column {
    spacing: 6

    Repeater {
        model: [
            "1. Copy the configuration below",
            "2. Open ~/.claude/settings.json",
            "3. Merge the configuration into your settings",
            "4. Restart Claude Code"
        ]

        Text {
            required property string modelData

            text: modelData
            font: Theme.font("caption")
            color: Theme.secondaryText
        }
    }
}
