import QtQuick

// What the floating window shows: the compact pill, the single cat, or the sessions' layouts.
MultiCatContainerView {
}
