import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillmoor

// A message that shows at the bottom of the window for a few seconds.
Popup {
    id: popup
    objectName: "notice"
    property alias text: label.text

    function show(message) {
        label.text = message
        open()
        closer.restart()
    }
    // Closes it early if it shows `message`.
    function withdraw(message) {
        if (opened && label.text === message)
            close()
    }

    parent: Overlay.overlay
    x: (parent.width - width) / 2
    y: parent.height - height - 24
    closePolicy: Popup.NoAutoClose
    padding: Theme.spacing
    background: Rectangle { color: Theme.scheme.inverseSurface; radius: 8 }

    Label {
        id: label
        color: Theme.scheme.inverseOnSurface
    }
    Timer { id: closer; interval: 4000; onTriggered: popup.close() }
}
