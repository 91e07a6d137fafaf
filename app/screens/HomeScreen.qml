import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmoor

// The start screen: paste-and-play, the link field, the queue card, recent links or how the
// app works.
ScreenPage {
    id: screen
    objectName: "homeScreen"
    // Set by the router for the paste route only.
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
        onHoveredChanged: if (hovered) App.warmUp()
        onClicked: home.pastePlay()
    }
    AbstractButton {
        id: clipBanner
        objectName: "clipBanner"
        focusPolicy: Qt.StrongFocus
        Accessible.name: t.clipReady
        visible: home.clipHasText && !home.busy
        Layout.fillWidth: true
        padding: Theme.spacing
        background: Rectangle {
            radius: Theme.smallRadius
            color: Theme.faded(Theme.success, 0.18)
            border.color: Theme.faded(Theme.success, 0.5)
            FocusRing { visible: clipBanner.visualFocus }
        }
        contentItem: RowLayout {
            spacing: Theme.gap
            Icon { iconName: "link"; color: Theme.success }
            Label { Layout.fillWidth: true; text: t.clipReady; font.weight: Font.DemiBold; wrapMode: Text.WordWrap }
            Icon { iconName: "play_arrow"; color: Theme.success }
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
    Label { text: t.orType; color: Theme.muted; font.pixelSize: Theme.smallText }
    LinkField {
        id: field
        objectName: "homeField"
        placeholderText: t.pasteHint
        text: home.input
        area.onTextChanged: home.input = field.text
        onPasteRequested: (start, end) => field.placeCursor(home.pasteInField(start, end))
        onSelectionPasteRequested: (position) => field.placeCursor(home.pasteSelectionInField(position))
        // As the Play button does, which waits while the field's links resolve.
        onSubmitted: if (!home.busy) home.open()
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.controlSpacing
        FilledButton {
            objectName: "playButton"
            text: home.busy ? "…" : t.play
            enabled: !home.busy
            onHoveredChanged: if (hovered) App.warmUp()
            onClicked: home.open()
        }
        OutlinedButton {
            objectName: "pasteButton"
            icon.source: Theme.iconUrl("content_paste")
            text: t.paste
            onClicked: home.paste()
        }
        Item { Layout.fillWidth: true }
        TextButton {
            objectName: "queueButton"
            icon.source: Theme.iconUrl("queue_music")
            text: t.queue
            onClicked: App.router.push(Router.Queue)
        }
    }
    Label { text: t.shareFrom; color: Theme.muted; font.pixelSize: Theme.smallText }

    AbstractButton {
        id: queueCard
        objectName: "queueCard"
        focusPolicy: Qt.StrongFocus
        Accessible.name: queueCardTitle.text
        visible: App.queue.hasCurrent
        Layout.fillWidth: true
        padding: Theme.margin
        background: Rectangle {
            color: Theme.card
            radius: Theme.cardRadius
            FocusRing { visible: queueCard.visualFocus }
        }
        contentItem: RowLayout {
            spacing: Theme.gap
            Icon { iconName: "queue_music" }
            Label {
                id: queueCardTitle
                objectName: "queueCardTitle"
                Layout.fillWidth: true
                text: t.queue + " (" + App.queue.left + " " + t.left + ")"
            }
            Icon { iconName: "chevron_right"; color: Theme.muted }
        }
        onClicked: App.router.push(Router.Queue)
    }

    RowLayout {
        visible: home.recent.links.count > 0
        Layout.fillWidth: true
        Label { text: t.recent; font.pixelSize: 18; font.weight: Font.Bold; Layout.fillWidth: true }
        TextButton { objectName: "clearRecent"; text: t.clear; onClicked: home.recent.clear() }
    }
    Repeater {
        model: home.recent.links
        LinkTile { history: home.recent; showAdd: false }
    }
    AppCard {
        objectName: "howItWorks"
        visible: home.recent.links.count === 0
        contentItem: ColumnLayout {
            spacing: 6
            Label { text: t.howTitle; font.weight: Font.Bold }
            Repeater {
                model: [t.how1, t.how2, t.how3]
                Label { text: "•  " + modelData; color: Theme.muted; Layout.fillWidth: true; wrapMode: Text.WordWrap }
            }
        }
    }

    // Ctrl+L: the link field of the screen shown takes the keyboard.
    Connections {
        target: App.shortcuts
        function onLinkFieldFocusRequested() {
            if (screen.StackView.view && screen.StackView.view.currentItem === screen)
                field.area.forceActiveFocus()
        }
    }
}
