import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmoor

// Plays the queue's current entry, or says why it cannot. The video takes the room the
// window gives it; full screen or picture in picture, it is alone on black.
ScreenPage {
    id: screen
    objectName: "playerScreen"
    readonly property PlayerState player: App.playerState(screen)
    readonly property bool alone: App.pip.inPip || App.fullScreen.active
    readonly property bool playerPage: player.page === PlayerState.Player

    // What a started player's page said so far reaches the handlers below, all made by now.
    Component.onCompleted: player.screenMade()

    chromeVisible: !alone
    bare: alone
    wide: true
    fillsHeight: true
    background: Rectangle { color: screen.alone ? Theme.video : Theme.background }

    BackLink { visible: !screen.alone }

    // Nothing to play.
    Label {
        visible: player.page === PlayerState.Nothing
        //: Where there is nothing to show: the player with no link, the history before anything
        //: was watched
        //% "Nothing yet."
        text: qsTrId("nothing")
        color: Theme.muted
        Layout.fillWidth: true
        Layout.topMargin: 24
        horizontalAlignment: Text.AlignHCenter
    }

    // Facebook and Instagram. Each of these pages is made only while it shows.
    Loader {
        active: player.page === PlayerState.NotSupported
        visible: active
        Layout.fillWidth: true
        Layout.maximumWidth: Theme.columnWidth
        Layout.alignment: Qt.AlignHCenter
        sourceComponent: ColumnLayout {
            objectName: "notSupportedPage"
            spacing: Theme.gap
            Icon { Layout.alignment: Qt.AlignHCenter; iconName: "block"; size: 72; color: Theme.muted }
            //: The player on a Facebook or Instagram link
            //% "Not supported yet"
            Label { text: qsTrId("metaTitle"); Layout.fillWidth: true; font.pixelSize: 22; font.weight: Font.Bold; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.WordWrap }
            //: Under "Not supported yet"
            //% "Facebook and Instagram links aren't supported by Quillmoor yet. TikTok and YouTube work today."
            Label { text: qsTrId("metaBody"); Layout.fillWidth: true; color: Theme.muted; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.WordWrap }
            FilledButton {
                objectName: "notSupportedNext"
                visible: player.left >= 1
                Layout.alignment: Qt.AlignHCenter
                icon.source: Theme.iconUrl("skip_next")
                //: A button: the next video of the queue
                //% "Next"
                text: qsTrId("next")
                onClicked: player.next()
            }
        }
    }

    // TikTok lives.
    Loader {
        active: player.page === PlayerState.Live
        visible: active
        Layout.fillWidth: true
        sourceComponent: ColumnLayout {
            objectName: "livePage"
            spacing: Theme.margin
            //: The player on a TikTok live
            //% "TikTok lives are coming soon. Open them in TikTok meanwhile."
            Label { text: qsTrId("liveSoon"); Layout.fillWidth: true; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.WordWrap }
            OutlinedButton {
                objectName: "openOriginal"
                Layout.alignment: Qt.AlignHCenter
                //: A button: opens the video on its own site, in the browser
                //% "Open original"
                text: qsTrId("openOriginal")
                onClicked: player.openOriginal()
            }
        }
    }

    // The player in the room left by the rest, as large as its aspect ratio allows.
    Item {
        id: stage
        visible: screen.playerPage
        Layout.fillWidth: true
        Layout.fillHeight: true
        readonly property real ratio: player.portrait ? 9 / 16 : 16 / 9
        // An error takes the room it needs: in a short window the screen scrolls instead.
        implicitHeight: errorLoader.implicitHeight

        Rectangle {
            id: frame
            objectName: "playerFrame"
            anchors.centerIn: parent
            width: Math.min(stage.width, stage.height * stage.ratio)
            height: width / stage.ratio
            color: Theme.video
            // Clips to the frame's box; the corners are rounded by the mask below.
            clip: true

            // The player: the one started with the app on this page, in the new one's place,
            // when there is one; else a new one.
            readonly property Item view: player.startedView ?? playerLoader.item
            Loader {
                id: playerLoader
                anchors.fill: parent
                active: !player.startedView && screen.playerPage && player.pageUrl.toString() !== ""
                sourceComponent: PlayerView { pageUrl: player.pageUrl }
            }
            Binding {
                target: player.startedView
                property: "parent"
                value: playerLoader
            }
            Binding {
                target: frame.view
                property: "windowFullScreen"
                value: App.fullScreen.active
            }
            onViewChanged: player.setHandle(view ? view.handle : null)
            Connections {
                target: frame.view
                function onEvent(type) { player.onEvent(type) }
                function onFullScreenRequested(on) { player.pageFullScreen(on) }
                function onLinkOpened(url) { player.openFromPage(url) }
            }
            Connections {
                target: player
                // A new link text, or trying again, gets a new player; the same text keeps
                // its page.
                function onPlayerReplaced() {
                    playerLoader.active = false
                    playerLoader.active = Qt.binding(() => !player.startedView && screen.playerPage && player.pageUrl.toString() !== "")
                }
            }

            DelayedBusyIndicator {
                objectName: "loadingSpinner"
                anchors.centerIn: parent
                busy: player.loading
                //: What a screen reader says of the spinner while a video's page loads
                //% "Loading the video"
                name: qsTrId("loadingVideo")
            }

            // The mini player's own strip along its top edge (shown while the pointer is
            // over it) to move it by, with the way back, and its edges to resize it by; the
            // rest is the platform's player.
            Loader {
                anchors.fill: parent
                active: App.pip.inPip
                sourceComponent: Item {
                    objectName: "pipChrome"
                    HoverHandler { id: pipHover }
                    Rectangle {
                        objectName: "pipStrip"
                        anchors { left: parent.left; right: parent.right; top: parent.top }
                        height: 32
                        visible: pipHover.hovered
                        color: Theme.faded(Theme.video, 0.7)
                        DragHandler {
                            target: null
                            onActiveChanged: if (active) App.pip.startMove()
                        }
                        ToolButton {
                            objectName: "pipBack"
                            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                            icon.source: Theme.iconUrl("picture_in_picture_alt")
                            //: The mini player's button back to the app's window
                            //% "Back to the window"
                            Accessible.name: qsTrId("pipBack")
                            ToolTip.text: Accessible.name + " (" + App.shortcuts.keys(Shortcuts.TogglePip) + ")"
                            ToolTip.visible: hovered
                            onClicked: App.pip.leave()
                        }
                    }
                    Grip { edges: Qt.LeftEdge; anchors { left: parent.left; top: parent.top; bottom: parent.bottom } }
                    Grip { edges: Qt.RightEdge; anchors { right: parent.right; top: parent.top; bottom: parent.bottom } }
                    Grip { edges: Qt.TopEdge; anchors { top: parent.top; left: parent.left; right: parent.right } }
                    Grip { edges: Qt.BottomEdge; anchors { bottom: parent.bottom; left: parent.left; right: parent.right } }
                    Grip { edges: Qt.TopEdge | Qt.LeftEdge; anchors { top: parent.top; left: parent.left } width: 16; height: 16 }
                    Grip { edges: Qt.TopEdge | Qt.RightEdge; anchors { top: parent.top; right: parent.right } width: 16; height: 16 }
                    Grip { edges: Qt.BottomEdge | Qt.LeftEdge; anchors { bottom: parent.bottom; left: parent.left } width: 16; height: 16 }
                    Grip { edges: Qt.BottomEdge | Qt.RightEdge; anchors { bottom: parent.bottom; right: parent.right } width: 16; height: 16 }
                }
            }

            // Rounded corners: a ring in the screen's colour around the frame, whose inner
            // edge is the rounded outline; the frame clips away the rest of it.
            Rectangle {
                objectName: "roundedCorners"
                visible: !screen.alone
                anchors.fill: parent
                anchors.margins: -border.width
                radius: Theme.playerRadius + border.width
                color: Theme.faded(Theme.background, 0)
                border.width: Theme.playerRadius
                border.color: Theme.background
            }
        }

        // Why the video cannot play, over the whole room of the player rather than the video's
        // frame, whose shape has nothing to do with it; made only while there is an error to
        // tell, as is the mini player's chrome.
        Loader {
            id: errorLoader
            anchors.fill: parent
            active: player.error !== ""
            sourceComponent: PlayerError {
                objectName: "playerError"
                player: screen.player
                radius: screen.alone ? 0 : Theme.playerRadius
            }
        }
    }
    Label {
        objectName: "playerTitle"
        // Its line stays while titles are shown, so that the video keeps its size when one
        // arrives.
        visible: screen.playerPage && !screen.alone && App.details.enabled
        text: player.title
        textFormat: Text.PlainText
        font.weight: Font.Bold
        elide: Text.ElideRight
        maximumLineCount: 1
        Layout.fillWidth: true
    }
    BadgeRow {
        objectName: "badgeRow"
        visible: screen.playerPage && !screen.alone
        badges: player.badges
        onPipRequested: player.togglePip()
    }
    Label {
        objectName: "playerNote"
        visible: screen.playerPage && !screen.alone
        text: player.note
        color: Theme.muted
        font.pixelSize: Theme.smallText
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
    }
    // The controls on one line where they fit, else their groups one under the other, so that
    // none is cut off in a narrow window.
    GridLayout {
        id: controls
        objectName: "playerControls"
        visible: screen.playerPage && !screen.alone
        Layout.fillWidth: true
        // Of the room the screen's column gives: a layout of groups that do not fill it is as
        // wide as they are, whatever room there is.
        readonly property bool oneLine: parent.width >= playback.implicitWidth + resumeLine.implicitWidth
                                                        + viewing.implicitWidth + 3 * columnSpacing
        columns: oneLine ? 4 : 1
        columnSpacing: Theme.controlSpacing
        rowSpacing: Theme.gap / 2
        RowLayout {
            id: playback
            spacing: Theme.controlSpacing
            OutlinedButton {
                objectName: "toggleButton"
                ToolTip.text: App.shortcuts.keys(Shortcuts.PlayPause)
                ToolTip.visible: hovered
                ToolTip.delay: 600
                // A video that failed plays nothing that could be paused or resumed.
                visible: player.error === ""
                icon.source: Theme.iconUrl(player.playing ? "pause" : "play_arrow")
                text: player.playing
                      //: The player's button that pauses the video
                      //% "Pause"
                      ? qsTrId("pause")
                      //: The player's button that plays a paused video
                      //% "Play"
                      : qsTrId("resume")
                onClicked: player.toggle()
            }
            FilledButton {
                objectName: "nextButton"
                ToolTip.text: App.shortcuts.keys(Shortcuts.Next)
                ToolTip.visible: hovered
                ToolTip.delay: 600
                icon.source: Theme.iconUrl("skip_next")
                text: player.nextLabel
                enabled: player.left >= 1
                onClicked: player.next()
            }
        }
        // For a few seconds after a video started where it was left.
        RowLayout {
            id: resumeLine
            objectName: "resumeLine"
            visible: player.resumeText !== ""
            Layout.leftMargin: controls.oneLine ? Theme.controlSpacing : 0
            spacing: 0
            Label {
                objectName: "resumeText"
                text: player.resumeText + " ·"
                color: Theme.muted
            }
            TextButton {
                objectName: "startOver"
                //: A button beside "Resumed at 1:05": plays the video from its start
                //% "Start over"
                text: qsTrId("startOver")
                onClicked: player.startOver()
            }
        }
        Item { Layout.fillWidth: true; visible: controls.oneLine }
        RowLayout {
            id: viewing
            spacing: Theme.controlSpacing
            ComboBox {
                id: speedBox
                objectName: "speedBox"
                // Disabled where the video's player has no speed: the note says so.
                enabled: player.speedAdjustable
                // A fixed number of choices, their texts in the language shown: a new model would
                // take the choice back to the first.
                model: player.speedTexts.length
                displayText: player.speedTexts[currentIndex] ?? ""
                delegate: MenuItem {
                    required property int index
                    width: ListView.view.width
                    text: player.speedTexts[index]
                    highlighted: speedBox.highlightedIndex === index
                }
                currentIndex: player.speedIndex
                //: The player's choice of playback speed, as a screen reader and its tooltip name
                //: it
                //% "Speed"
                Accessible.name: qsTrId("speed")
                ToolTip.text: Accessible.name + " (" + App.shortcuts.keys(Shortcuts.Slower) + ", " + App.shortcuts.keys(Shortcuts.Faster) + ")"
                ToolTip.visible: hovered
                ToolTip.delay: 600
                implicitContentWidthPolicy: ComboBox.WidestText
                // Outlined like the buttons beside it. Material's own box is drawn through a layer
                // with a shadow: an offscreen pass in every frame that draws it, the first included.
                background: OutlinedBox {
                    pressed: speedBox.pressed
                    focusShown: speedBox.visualFocus
                    implicitWidth: 120
                    // As tall as the buttons' boxes: the control, with its insets, is as tall as they are.
                    implicitHeight: Theme.buttonMinSize - speedBox.topInset - speedBox.bottomInset
                }
                onActivated: index => player.setSpeedIndex(index)
            }
            ToolButton {
                objectName: "fullScreenButton"
                icon.source: Theme.iconUrl("fullscreen")
                //: Also the tooltip of the player's full-screen button
                //% "Full screen"
                Accessible.name: qsTrId("scFullScreen")
                ToolTip.text: Accessible.name + " (" + App.shortcuts.keys(Shortcuts.ToggleFullScreen) + ")"
                ToolTip.visible: hovered
                onClicked: player.toggleFullScreen()
            }
            ToolButton {
                objectName: "queueButton"
                icon.source: Theme.iconUrl("queue_music")
                //: The queue of links that play one after another: the home screen's button to
                //: it, the queue screen's title, the player's button to it
                //% "Play queue"
                Accessible.name: qsTrId("queue")
                ToolTip.text: Accessible.name
                ToolTip.visible: hovered
                onClicked: App.router.push(Router.Queue)
            }
        }
    }

    // An edge or corner of the mini player, to resize it by.
    component Grip: MouseArea {
        required property int edges
        width: 8
        height: 8
        cursorShape: edges === (Qt.TopEdge | Qt.LeftEdge) || edges === (Qt.BottomEdge | Qt.RightEdge)
                     ? Qt.SizeFDiagCursor
                     : edges === (Qt.TopEdge | Qt.RightEdge) || edges === (Qt.BottomEdge | Qt.LeftEdge)
                       ? Qt.SizeBDiagCursor
                       : edges === Qt.LeftEdge || edges === Qt.RightEdge ? Qt.SizeHorCursor : Qt.SizeVerCursor
        onPressed: App.pip.startResize(edges)
    }
}
