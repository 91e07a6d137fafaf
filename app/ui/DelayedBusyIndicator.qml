import QtQuick
import QtQuick.Controls

// A spinner for work that is mostly over at once: it turns only once `busy` has lasted half a
// second. A spinner that turns costs frames, its fades too, and a video that starts meanwhile
// waits for them.
BusyIndicator {
    id: indicator
    property bool busy: false
    running: busy && slow.elapsed
    visible: running
    Timer {
        id: slow
        property bool elapsed: false
        interval: 500
        running: indicator.busy
        onTriggered: elapsed = true
        // Each time it is busy waits its own half second.
        onRunningChanged: if (!running) elapsed = false
    }
}
