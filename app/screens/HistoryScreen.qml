import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmoor

// The last ten watched links: tap to play one again, Add to put it back in the queue.
ScreenPage {
    id: screen
    objectName: "historyScreen"
    readonly property HistoryState history: App.historyState(screen)
    readonly property var t: App.strings.texts

    BackLink { label: t.home }
    Label { text: t.history; font.pixelSize: Theme.titleText; font.weight: 800 }
    Label { text: t.historyHint; color: Theme.muted; Layout.fillWidth: true; wrapMode: Text.WordWrap }
    Label {
        objectName: "historyEmpty"
        visible: history.links.count === 0
        text: t.nothing
        color: Theme.muted
    }
    Repeater {
        model: history.links
        LinkTile { history: screen.history; showAdd: true }
    }
}
