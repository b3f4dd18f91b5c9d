import QtQuick

// What the floating window shows. The cat views take this place as they come.
Item {
}
