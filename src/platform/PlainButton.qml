import QtQuick
import QtQuick.Templates as T

// A button with no style of its own: as large as its content with its padding, or as its
// background, whichever is larger. Built on it, a control needs no Controls style loaded, which
// the program's start-up would pay for.
T.AbstractButton {
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
}
