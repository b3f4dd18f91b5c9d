import QtQuick
import QtQuick.Window
import Purrview.Platform
import Purrview.Preferences

// The feedback window: 400 x 520, titled "Feedback", closable, neither resizable nor minimisable.
// It holds a form only while it is open, and a fresh one for every formId.
Window {
    id: root

    required property FeedbackWindowController controller

    title: "Feedback"
    width: 400
    height: 520
    minimumWidth: 400
    maximumWidth: 400
    minimumHeight: 520
    maximumHeight: 520
    flags: Qt.Window | Qt.CustomizeWindowHint | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    color: palette.window

    SystemPalette {
        id: palette
    }

    ReturnKeyPress {
        window: root
    }

    // Esc closes the window as its close button does: the form is dismissed, not answered.
    Shortcut {
        sequences: [StandardKey.Cancel]
        onActivated: root.close()
    }

    Repeater {
        model: root.controller.isOpen ? [root.controller.formId] : []

        delegate: FeedbackPromptView {
            required property int modelData

            controller: root.controller
            formId: modelData
        }
    }
}
