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

    Label {
        //: The home screen's title. A LIVE is a TikTok live.
        //% "Paste a video or LIVE link"
        text: qsTrId("heroTitle")
        font.pixelSize: 28
        font.weight: 800
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
    }
    Label {
        //: Under the home screen's title
        //% "Your TikTok and YouTube videos, in a simple, honest player."
        text: qsTrId("tagline")
        color: Theme.muted
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
    }
    PastePlayCard {
        //: The home screen's large button: pastes the copied link and plays it
        //% "Paste & play"
        title: qsTrId("pastePlay")
        //: Under "Paste & play"
        //% "Copy a link in TikTok or YouTube, then tap here."
        subtitle: qsTrId("pastePlaySub")
        busy: home.busy
        onHoveredChanged: if (hovered) App.warmUp()
        onClicked: home.pastePlay()
    }
    AbstractButton {
        id: clipBanner
        objectName: "clipBanner"
        focusPolicy: Qt.StrongFocus
        //: A banner on the home screen while the clipboard holds text
        //% "A link is copied. Play it now?"
        Accessible.name: qsTrId("clipReady")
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
            //: A banner on the home screen while the clipboard holds text
            //% "A link is copied. Play it now?"
            Label { text: qsTrId("clipReady"); Layout.fillWidth: true; font.weight: Font.DemiBold; wrapMode: Text.WordWrap }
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
    //: Over the home screen's link field, under the "Paste & play" button
    //% "or paste / type your links here"
    Label { text: qsTrId("orType"); color: Theme.muted; font.pixelSize: Theme.smallText }
    LinkField {
        id: field
        objectName: "homeField"
        //: The placeholder of the home screen's link field
        //% "Paste a TikTok, YouTube or video link"
        placeholderText: qsTrId("pasteHint")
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
            //: The home screen's button: plays the links in the field
            //% "Play"
            text: home.busy ? "…" : qsTrId("play")
            enabled: !home.busy
            onHoveredChanged: if (hovered) App.warmUp()
            onClicked: home.open()
        }
        OutlinedButton {
            objectName: "pasteButton"
            icon.source: Theme.iconUrl("content_paste")
            //: A button: puts the copied text in the link field
            //% "Paste"
            text: qsTrId("paste")
            onClicked: home.paste()
        }
        Item { Layout.fillWidth: true }
        TextButton {
            objectName: "queueButton"
            icon.source: Theme.iconUrl("queue_music")
            //: The queue of links that play one after another: the home screen's button to it,
            //: the queue screen's title, the player's button to it
            //% "Play queue"
            text: qsTrId("queue")
            onClicked: App.router.push(Router.Queue)
        }
    }
    //: Under the home screen's buttons: the TikTok and YouTube apps can share links to this one
    //% "Or share a link from TikTok or YouTube."
    Label { text: qsTrId("shareFrom"); color: Theme.muted; font.pixelSize: Theme.smallText }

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
                //: The home screen's card to the queue, with how many of its links follow the one
                //: playing
                //% "Play queue (%n left)"
                text: qsTrId("queueLeft", App.queue.left)
            }
            Icon { iconName: "chevron_right"; color: Theme.muted }
        }
        onClicked: App.router.push(Router.Queue)
    }

    RowLayout {
        visible: home.recent.links.count > 0
        Layout.fillWidth: true
        //: The title over the links watched last, on the home screen
        //% "Recent"
        Label { text: qsTrId("recent"); font.pixelSize: 18; font.weight: Font.Bold; Layout.fillWidth: true }
        //: A button: empties the list above it (the recent links, the queue)
        //% "Clear"
        TextButton { text: qsTrId("clear"); objectName: "clearRecent"; onClicked: home.recent.clear() }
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
            //: The home screen's card for newcomers, shown until a link was watched
            //% "How it works"
            Label { text: qsTrId("howTitle"); font.weight: Font.Bold }
            Repeater {
                model: [
                    //: A step of "How it works". "Share" and "Copy link" are the menu items of
                    //: the TikTok and YouTube apps.
                    //% "In TikTok or YouTube: Share → Copy link."
                    qsTrId("how1"),
                    //: A step of "How it works". "Paste" and "Play" are the home screen's
                    //: buttons.
                    //% "Come back here: Paste, then Play."
                    qsTrId("how2"),
                    //: A step of "How it works". The badges are the ones under the player (PiP,
                    //: Audio, Lock, Seek).
                    //% "The badges say what really works for that video."
                    qsTrId("how3")
                ]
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
