import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmoor

// The start screen: paste-and-play, the link field, the queue card, recent links or how the
// app works.
ScreenPage {
    id: screen
    objectName: "homeScreen"
    property bool autoPaste: false
    readonly property HomeState home: App.homeState(screen, autoPaste)
    readonly property var t: App.strings.texts

    Label {
        text: t.heroTitle
        font.pixelSize: 28
        font.weight: 800
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
    }
    Label {
        text: t.tagline
        color: Theme.muted
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
    }
    PastePlayCard {
        title: t.pastePlay
        subtitle: t.pastePlaySub
        busy: home.busy
        onClicked: home.pastePlay()
    }
    AbstractButton {
        objectName: "clipBanner"
        visible: home.clipHasText && !home.busy
        Layout.fillWidth: true
        padding: 14
        background: Rectangle { radius: 12; color: Qt.rgba(0.25, 0.65, 0.4, 0.18); border.color: Qt.rgba(0.25, 0.65, 0.4, 0.5) }
        contentItem: RowLayout {
            spacing: 12
            Icon { iconName: "link"; color: "#3fa766" }
            Label { Layout.fillWidth: true; text: t.clipReady; font.weight: Font.DemiBold; wrapMode: Text.WordWrap }
            Icon { iconName: "play_arrow"; color: "#3fa766" }
        }
        onClicked: home.pastePlay()
    }
    Label {
        objectName: "errorLine"
        visible: home.error !== ""
        text: home.error
        color: Theme.scheme.error
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
    }
    Label { text: t.orType; color: Theme.muted; font.pixelSize: 12 }
    LinkField {
        id: field
        placeholderText: t.pasteHint
        text: home.input
        area.onTextChanged: home.input = field.text
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        FilledButton {
            objectName: "playButton"
            text: home.busy ? "…" : t.play
            enabled: !home.busy
            onClicked: home.open()
        }
        OutlinedButton {
            objectName: "pasteButton"
            icon.source: "../icons/content_paste.svg"
            text: t.paste
            onClicked: home.paste()
        }
        Item { Layout.fillWidth: true }
        TextButton {
            objectName: "queueButton"
                        icon.source: "../icons/queue_music.svg"
            text: t.queue
            onClicked: App.router.push("/queue")
        }
    }
    Label { text: t.shareFrom; color: Theme.muted; font.pixelSize: 12 }

    AbstractButton {
        objectName: "queueCard"
        visible: App.queue.hasCurrent
        Layout.fillWidth: true
        padding: 16
        background: Rectangle { color: Theme.card; radius: Theme.cardRadius }
        contentItem: RowLayout {
            spacing: 12
            Icon { iconName: "queue_music" }
            Label {
                objectName: "queueCardTitle"
                Layout.fillWidth: true
                text: t.queue + " (" + App.queue.left + " " + t.left + ")"
            }
            Icon { iconName: "chevron_right"; color: Theme.muted }
        }
        onClicked: App.router.push("/queue")
    }

    RowLayout {
        visible: App.recent.value.length > 0
        Layout.fillWidth: true
        Label { text: t.recent; font.pixelSize: 18; font.weight: Font.Bold; Layout.fillWidth: true }
        TextButton { objectName: "clearRecent"; text: t.clear; onClicked: App.recent.clear() }
    }
    Repeater {
        model: App.recent.value.slice(0, 5)
        LinkTile { url: modelData; showAdd: false }
    }
    AppCard {
        objectName: "howItWorks"
        visible: App.recent.value.length === 0
        contentItem: ColumnLayout {
            spacing: 6
            Label { text: t.howTitle; font.weight: Font.Bold }
            Repeater {
                model: [t.how1, t.how2, t.how3]
                Label { text: "•  " + modelData; color: Theme.muted; Layout.fillWidth: true; wrapMode: Text.WordWrap }
            }
        }
    }
}
