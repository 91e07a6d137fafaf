import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmoor

// The last ten watched links: tap to play one again, Add to put it back in the queue.
ScreenPage {
    id: screen
    objectName: "historyScreen"
    readonly property HistoryState history: App.historyState(screen)

    BackLink {}
    //: The history screen's title, and the name of its button in the top bar
    //% "History"
    Label { text: qsTrId("history"); font.pixelSize: Theme.titleText; font.weight: 800 }
    //: Under the history screen's title. "Add" is the button of each row.
    //% "The last 10 videos you watched. Tap \"Add\" to put one back in your queue."
    Label { text: qsTrId("historyHint"); color: Theme.muted; Layout.fillWidth: true; wrapMode: Text.WordWrap }
    Label {
        objectName: "historyEmpty"
        visible: history.links.count === 0
        //: Where there is nothing to show: the player with no link, the history before anything
        //: was watched
        //% "Nothing yet."
        text: qsTrId("nothing")
        color: Theme.muted
    }
    Repeater {
        model: history.links
        LinkTile { history: screen.history; showAdd: true }
    }
}
