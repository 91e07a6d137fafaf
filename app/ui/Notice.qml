import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillmoor

// A message that shows at the bottom of the window for a few seconds. One that offers an
// action (Undo) has its button, and stays twice as long, time enough to reach it.
Popup {
    id: popup
    objectName: "notice"
    property alias text: label.text
    property alias actionLabel: action.text
    readonly property int shownFor: 4000
    readonly property int shownWithActionFor: 8000

    signal actionTriggered()

    // `actionLabel`: the button's label, "" (or none) for a notice without one.
    function show(message, actionLabel) {
        popup.text = message
        popup.actionLabel = actionLabel || ""
        open()
        closer.restart()
    }
    // The same notice in another language, if it still shows.
    function relabel(message, actionLabel) {
        if (!opened)
            return
        popup.text = message
        popup.actionLabel = actionLabel || ""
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
    topPadding: action.visible ? 0 : Theme.spacing
    bottomPadding: topPadding
    background: Rectangle { color: Theme.scheme.inverseSurface; radius: 8 }

    Row {
        spacing: Theme.spacing
        Label {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.scheme.inverseOnSurface
        }
        TextButton {
            id: action
            objectName: "noticeAction"
            visible: text !== ""
            anchors.verticalCenter: parent.verticalCenter
            // The colour actions take on the notice's inverted background.
            Material.foreground: Theme.scheme.inversePrimary
            onClicked: {
                popup.close()
                popup.actionTriggered()
            }
        }
    }
    Timer {
        id: closer
        interval: popup.actionLabel === "" ? popup.shownFor : popup.shownWithActionFor
        onTriggered: popup.close()
    }
}
