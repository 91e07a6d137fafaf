import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmoor

// The last ten watched links: tap to play one again, Add to put it back in the queue.
ScreenPage {
    objectName: "historyScreen"
    property bool autoPaste: false
    readonly property var t: App.strings.texts

    BackLink { label: t.home }
    Label { text: t.history; font.pixelSize: 24; font.weight: 800 }
    Label { text: t.historyHint; color: Theme.muted; Layout.fillWidth: true; wrapMode: Text.WordWrap }
    Label {
        objectName: "historyEmpty"
        visible: App.recent.value.length === 0
        text: t.nothing
        color: Theme.muted
    }
    Repeater {
        model: App.recent.value.slice(0, 10)
        LinkTile {
            url: modelData
            showAdd: true
            onAddClicked: App.addToQueue(modelData)
        }
    }
}
