import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmoor

// One watched link: its platform, the address on one line, and Add (history) or a chevron.
// Tapping the row plays the link alone.
AbstractButton {
    id: tile
    property string url
    property bool showAdd
    signal addClicked()

    Layout.fillWidth: true
    padding: 12
    background: Rectangle { color: Theme.card; radius: Theme.cardRadius; opacity: tile.down ? 0.8 : 1 }
    onClicked: App.playNow(url)

    contentItem: RowLayout {
        spacing: 14
        Icon { iconName: App.platformIconOf(tile.url); color: Theme.muted }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label { Layout.fillWidth: true; text: tile.url; elide: Text.ElideRight; maximumLineCount: 1 }
            Label { text: App.platformLabelOf(tile.url); color: Theme.muted; font.pixelSize: 12 }
        }
        TextButton {
            objectName: "addButton"
            visible: tile.showAdd
            icon.source: "../icons/playlist_add.svg"
            text: App.strings.texts.add
            onClicked: tile.addClicked()
        }
        Icon { visible: !tile.showAdd; iconName: "chevron_right"; color: Theme.muted }
    }
}
