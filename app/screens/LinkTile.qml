import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmoor

// One watched link, a row of a HistoryState's links: its picture or its platform's icon, its
// title (else the address) on one line, its author and platform, and Add (history screen) or a
// chevron. Tapping the row plays the link alone.
AbstractButton {
    id: tile
    required property string link
    required property string platformIcon
    required property int position
    required property string title
    required property string byline
    required property url thumbnail
    property HistoryState history
    property bool showAdd

    objectName: "linkTile" + position
    focusPolicy: Qt.StrongFocus
    Accessible.name: (title || link) + ", " + byline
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
        LinkPicture { source: tile.thumbnail; iconName: tile.platformIcon; tint: Theme.muted }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                objectName: "tileTitle"
                Layout.fillWidth: true
                text: tile.title || tile.link
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Label {
                objectName: "tileByline"
                Layout.fillWidth: true
                text: tile.byline
                textFormat: Text.PlainText
                color: Theme.muted
                font.pixelSize: Theme.smallText
                elide: Text.ElideRight
            }
        }
        TextButton {
            objectName: "addButton"
            visible: tile.showAdd
            icon.source: Theme.iconUrl("playlist_add")
            //: A button: adds the link to the end of the queue
            //% "Add"
            text: qsTrId("add")
            onClicked: tile.history.addToQueue(tile.link)
        }
        Icon { visible: !tile.showAdd; iconName: "chevron_right"; color: Theme.muted }
    }
}
