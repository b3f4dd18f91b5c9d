import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Purrview.Platform
import Purrview.Connection

// The onboarding window's content: a dark rounded card with a faint grid, the screen of the
// flow, the connection pill in the top-right corner and, on the welcome and error screens, a
// small close button in the top-left corner.
Item {
    id: root

    required property OnboardingController flow
    // The application's icon on the welcome screen; left out when empty.
    property url applicationIcon: Symbols.source("cat", "#E8743B")

    width: 420
    height: 380

    // Rounded by its own background, not through a shader mask, so that it shows under the
    // software scene graph too; the grid's faint lines end where the corners begin.
    Item {
        id: card

        anchors.fill: parent

        Rectangle {
            anchors.fill: parent
            radius: 16
            gradient: Gradient {
                GradientStop { position: 0; color: "#1f1714" }
                GradientStop { position: 1; color: "#120e0b" }
            }
        }

        GridPatternView {
            anchors.fill: parent
            anchors.margins: 16
            gridSize: 40
            lineColor: Qt.rgba(1, 1, 1, 0.03)
        }
    }

    Loader {
        id: screen

        objectName: "screen"
        anchors.fill: parent
        anchors.margins: 32
        sourceComponent: {
            switch (root.flow.currentScreen) {
            case OnboardingController.Connecting:
                return connectingScreen;
            case OnboardingController.Success:
                return successScreen;
            case OnboardingController.Error:
                return errorScreen;
            default:
                return welcomeScreen;
            }
        }
    }

    // The connecting screen comes at once; the outcome fades in.
    NumberAnimation {
        id: fadeIn

        target: screen
        property: "opacity"
        from: 0
        to: 1
        duration: 300
        easing.type: Easing.InOutQuad
    }

    Connections {
        target: root.flow

        function onCurrentScreenChanged() {
            if (root.flow.currentScreen === OnboardingController.Success
                    || root.flow.currentScreen === OnboardingController.Error)
                fadeIn.restart();
        }
    }

    StatusIndicatorDot {
        objectName: "connectionPill"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 16
        status: root.flow.connectionStatus
    }

    // The way out without connecting; not while an attempt is under way.
    AbstractButton {
        id: closeButton

        objectName: "closeButton"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.margins: 14
        width: 24
        height: 24
        visible: root.flow.currentScreen === OnboardingController.Welcome
                 || root.flow.currentScreen === OnboardingController.Error
        hoverEnabled: true
        onClicked: root.flow.close()

        FocusRing {
            shown: closeButton.visualFocus
            radius: 12
            offset: 1
        }

        contentItem: SymbolIcon {
            name: "xmark"
            size: 10
            color: Qt.rgba(1, 1, 1, parent.hovered ? 0.8 : 0.5)
        }
        background: Rectangle {
            radius: 12
            color: Qt.rgba(1, 1, 1, parent.hovered ? 0.12 : 0.06)
        }
    }

    Component {
        id: welcomeScreen

        ColumnLayout {
            spacing: 0

            Item { Layout.fillHeight: true }

            Image {
                objectName: "applicationIcon"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 80
                Layout.preferredHeight: 80
                visible: root.applicationIcon.toString() !== ""
                source: root.applicationIcon
                sourceSize: Qt.size(160, 160)
                fillMode: Image.PreserveAspectFit
            }
            Item { Layout.preferredHeight: 20 }
            Text {
                objectName: "title"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.flow.title
                font: Theme.systemFont(26, Font.DemiBold)
                color: "white"
            }
            Item { Layout.preferredHeight: 16 }
            Text {
                objectName: "subtitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.ceil(fontMetrics.height) + 4
                text: root.flow.subtitle
                font: Theme.systemFont(15)
                color: Qt.rgba(1, 1, 1, 0.7)

                FontMetrics { id: fontMetrics; font: Theme.systemFont(15) }
            }
            Item { Layout.fillHeight: true }
            PrimaryButton {
                objectName: "primaryButton"
                Layout.fillWidth: true
                text: root.flow.buttonText
                onClicked: root.flow.startConnection()
            }
        }
    }

    Component {
        id: connectingScreen

        ColumnLayout {
            spacing: 0

            Item { Layout.fillHeight: true }
            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                running: true
                scale: 1.5
                palette.dark: "white"
            }
            Item { Layout.preferredHeight: 24 }
            Text {
                objectName: "title"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: "Connecting to Claude Code..."
                font: Theme.systemFont(20, Font.Medium)
                color: "white"
            }
            Item { Layout.fillHeight: true }
        }
    }

    Component {
        id: successScreen

        ColumnLayout {
            spacing: 0

            Item { Layout.fillHeight: true }
            SymbolIcon {
                Layout.alignment: Qt.AlignHCenter
                name: "checkmark.circle.fill"
                size: 56
                color: Theme.green
            }
            Item { Layout.preferredHeight: 20 }
            Text {
                objectName: "title"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: "Connected!"
                font: Theme.systemFont(26, Font.DemiBold)
                color: "white"
            }
            Item { Layout.preferredHeight: 12 }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Your companion is ready."
                font: Theme.systemFont(15)
                color: Qt.rgba(1, 1, 1, 0.7)
            }
            Item { Layout.preferredHeight: 20 }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: note.implicitHeight + 28
                radius: 10
                color: Qt.rgba(1, 1, 1, 0.1)

                RowLayout {
                    id: note

                    anchors.fill: parent
                    anchors.margins: 14
                    spacing: 10

                    SymbolIcon {
                        Layout.alignment: Qt.AlignTop
                        Layout.topMargin: 1
                        name: "info.circle.fill"
                        size: 15
                        color: Qt.rgba(1, 1, 1, 0.85)
                    }
                    Text {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        wrapMode: Text.Wrap
                        lineHeightMode: Text.FixedHeight
                        lineHeight: Math.ceil(noteMetrics.height) + 3
                        text: "Start a new Claude Code session to see your companion react — existing sessions won't trigger it until restarted."
                        font: Theme.systemFont(13)
                        color: Qt.rgba(1, 1, 1, 0.85)

                        FontMetrics { id: noteMetrics; font: Theme.systemFont(13) }
                    }
                }
            }
            Item { Layout.fillHeight: true }
            PrimaryButton {
                objectName: "primaryButton"
                Layout.fillWidth: true
                text: "Got it"
                onClicked: root.flow.close()
            }
        }
    }

    Component {
        id: errorScreen

        ColumnLayout {
            spacing: 0

            Item { Layout.fillHeight: true }
            Text {
                objectName: "title"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: "Connection couldn't complete"
                font: Theme.systemFont(22, Font.DemiBold)
                color: "white"
            }
            Item { Layout.preferredHeight: 12 }
            Text {
                objectName: "errorMessage"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.ceil(errorMetrics.height) + 3
                text: root.flow.errorMessage
                font: Theme.systemFont(14)
                color: Qt.rgba(1, 1, 1, 0.7)

                FontMetrics { id: errorMetrics; font: Theme.systemFont(14) }
            }
            Item { Layout.fillHeight: true }
            PrimaryButton {
                objectName: "primaryButton"
                Layout.fillWidth: true
                text: "Try Again"
                onClicked: root.flow.retryConnection()
            }
            Item { Layout.preferredHeight: 16 }
            AbstractButton {
                id: manualSetupLink

                objectName: "manualSetupLink"
                Layout.alignment: Qt.AlignHCenter
                onClicked: root.flow.openManualSetup()

                FocusRing {
                    shown: manualSetupLink.visualFocus
                    radius: 3
                }

                contentItem: Text {
                    text: "Need help? View manual setup"
                    font.family: Theme.systemFont(13).family
                    font.pixelSize: 13
                    font.underline: true
                    color: Qt.rgba(1, 1, 1, 0.5)
                }
            }
        }
    }
}
