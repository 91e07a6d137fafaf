import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmoor

// Plays the queue's current entry, or says why it cannot.
ScreenPage {
    id: screen
    objectName: "playerScreen"
    readonly property PlayerState player: App.playerState(screen)
    readonly property var t: App.strings.texts
    readonly property bool pip: App.pip.inPip

    // Picture in picture: the player alone, filling the window on black.
    chromeVisible: !pip
    background: Rectangle { color: screen.pip ? Theme.video : Theme.background }

    BackLink { label: t.home; visible: !screen.pip }

    // Nothing to play.
    Label {
        visible: player.page === PlayerState.Nothing
        text: t.nothing
        color: Theme.muted
        Layout.fillWidth: true
        Layout.topMargin: 24
        horizontalAlignment: Text.AlignHCenter
    }

    // Facebook and Instagram.
    ColumnLayout {
        objectName: "notSupportedPage"
        visible: player.page === PlayerState.NotSupported
        Layout.fillWidth: true
        spacing: Theme.gap
        Icon { Layout.alignment: Qt.AlignHCenter; iconName: "block"; size: 72; color: Theme.muted }
        Label { Layout.fillWidth: true; text: t.metaTitle; font.pixelSize: 22; font.weight: Font.Bold; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.WordWrap }
        Label { Layout.fillWidth: true; text: t.metaBody; color: Theme.muted; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.WordWrap }
        FilledButton {
            objectName: "notSupportedNext"
            visible: player.left >= 1
            Layout.alignment: Qt.AlignHCenter
            icon.source: Theme.iconUrl("skip_next")
            text: t.next
            onClicked: player.next()
        }
    }

    // TikTok lives.
    ColumnLayout {
        objectName: "livePage"
        visible: player.page === PlayerState.Live
        Layout.fillWidth: true
        spacing: Theme.margin
        Label { Layout.fillWidth: true; text: t.liveSoon; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.WordWrap }
        OutlinedButton {
            objectName: "openOriginal"
            Layout.alignment: Qt.AlignHCenter
            text: t.openOriginal
            onClicked: player.openOriginal()
        }
    }

    // The player, its badges, note and controls.
    Rectangle {
        id: frame
        objectName: "playerFrame"
        visible: player.page === PlayerState.Player
        readonly property real maxWidth: player.portrait ? 380 : 720
        readonly property real ratio: player.portrait ? 9 / 16 : 16 / 9
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: screen.pip ? screen.width : Math.min(maxWidth, screen.width - 32)
        Layout.preferredHeight: screen.pip ? screen.height : Layout.preferredWidth / ratio
        radius: Theme.playerRadius
        color: Theme.video
        clip: true

        Loader {
            id: playerLoader
            anchors.fill: parent
            active: player.page === PlayerState.Player && player.pageUrl.toString() !== ""
            sourceComponent: PlayerView {
                pageUrl: player.pageUrl
                onEvent: type => player.onEvent(type)
                onReady: handle => player.setHandle(handle)
            }
        }
        Connections {
            target: player
            // A new link text gets a new player; the same text keeps its page.
            function onPlayerReplaced() {
                playerLoader.active = false
                playerLoader.active = Qt.binding(() => player.page === PlayerState.Player && player.pageUrl.toString() !== "")
            }
        }
    }
    BadgeRow {
        visible: player.page === PlayerState.Player && !screen.pip
        badges: player.badges
    }
    Label {
        visible: player.page === PlayerState.Player && !screen.pip
        text: player.note
        color: Theme.muted
        font.pixelSize: Theme.smallText
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
    }
    RowLayout {
        visible: player.page === PlayerState.Player && !screen.pip
        Layout.fillWidth: true
        spacing: Theme.controlSpacing
        OutlinedButton {
            objectName: "toggleButton"
            icon.source: Theme.iconUrl(player.playing ? "pause" : "play_arrow")
            text: player.playing ? t.pause : t.resume
            onClicked: player.toggle()
        }
        FilledButton {
            objectName: "nextButton"
            icon.source: Theme.iconUrl("skip_next")
            text: player.nextLabel
            enabled: player.left >= 1
            onClicked: player.next()
        }
        Item { Layout.fillWidth: true }
        ToolButton {
            objectName: "queueButton"
            icon.source: Theme.iconUrl("queue_music")
            ToolTip.text: t.queue
            ToolTip.visible: hovered
            onClicked: App.router.push(Router.Queue)
        }
    }
}
