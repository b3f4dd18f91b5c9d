import QtQuick

// The scroll area of the session layouts: a list that makes its delegates only near the view,
// never selects or highlights, and stops at its ends.
ListView {
    objectName: "scroller"
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    currentIndex: -1
    highlightFollowsCurrentItem: false
    keyNavigationEnabled: false
}
