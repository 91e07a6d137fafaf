import QtQuick

// The place a banner ad would take. No ad service runs on the desktop: it takes no room.
Item {
    implicitWidth: 0
    implicitHeight: 0
}
