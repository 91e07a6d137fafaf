import QtQuick
import QtQuick.Controls

// A spinner for work that is mostly over at once: it turns only once `busy` has lasted half a
// second. A spinner that turns costs frames, its fades too, and a video that starts meanwhile
// waits for them. A screen reader hears it by its `name`.
BusyIndicator {
    id: indicator
    property bool busy: false
    property string name
    running: busy && slow.elapsed
    visible: running
    Accessible.name: name
    // Each time it is busy waits its own half second. (The timer cannot say so itself: it stops
    // when it fires.)
    onBusyChanged: if (!busy) slow.elapsed = false
    Timer {
        id: slow
        property bool elapsed: false
        interval: 500
        running: indicator.busy
        onTriggered: elapsed = true
    }
}
