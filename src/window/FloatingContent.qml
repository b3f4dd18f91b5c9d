import QtQuick

// What the floating window shows: the single cat, or the compact pill in compact mode.
VideoStatusView {
}
