import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmoor

// One watched link, a row of a HistoryState's links: its platform, the address on one line,
// and Add (history screen) or a chevron. Tapping the row plays the link alone.
AbstractButton {
    id: tile
    required property string link
    required property string platformLabel
    required property string platformIcon
    required property int position
    property HistoryState history
    property bool showAdd

    objectName: "linkTile" + position
    focusPolicy: Qt.StrongFocus
    Accessible.name: link + ", " + platformLabel
    Layout.fillWidth: true
    padding: Theme.gap
    background: Rectangle {
        color: Theme.card
        radius: Theme.cardRadius
        opacity: tile.down ? 0.8 : 1
        FocusRing { visible: tile.visualFocus }
    }
    onClicked: history.playNow(link)

    contentItem: RowLayout {
        spacing: Theme.spacing
        Icon { iconName: tile.platformIcon; color: Theme.muted }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label { Layout.fillWidth: true; text: tile.link; elide: Text.ElideRight; maximumLineCount: 1 }
            Label { text: tile.platformLabel; color: Theme.muted; font.pixelSize: Theme.smallText }
        }
        TextButton {
            objectName: "addButton"
            visible: tile.showAdd
            icon.source: Theme.iconUrl("playlist_add")
            text: App.strings.texts.add
            onClicked: tile.history.addToQueue(tile.link)
        }
        Icon { visible: !tile.showAdd; iconName: "chevron_right"; color: Theme.muted }
    }
}
