import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmoor

// Builds the play queue: links added by typing or pasting, the queued ones in play order,
// reordered by dragging, removed, cleared, and played.
ScreenPage {
    id: screen
    objectName: "queueScreen"
    readonly property QueueScreenState queueState: App.queueScreenState(screen)
    readonly property int count: App.queue.count
    readonly property bool hasRoom: count < queueState.capacity

    fillsHeight: true

    BackLink {}
    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.gap
        //: The queue of links that play one after another: the home screen's button to it, the
        //: queue screen's title, the player's button to it
        //% "Play queue"
        Label { text: qsTrId("queue"); font.pixelSize: Theme.titleText; font.weight: 800 }
        // A static label: it gates nothing.
        Rectangle {
            objectName: "premiumPill"
            implicitWidth: pill.implicitWidth + 20
            implicitHeight: pill.implicitHeight + 8
            radius: height / 2
            color: Theme.faded(Theme.premium, 0.16)
            border.color: Theme.premium
            Row {
                id: pill
                anchors.centerIn: parent
                spacing: 4
                Icon { iconName: "workspace_premium"; size: 16; color: Theme.premium; anchors.verticalCenter: parent.verticalCenter }
                //: A badge beside the queue screen's title: the queue is a Premium feature, free
                //: while the app is new
                //% "Premium · free at launch"
                Label { text: qsTrId("premiumLaunchShort"); color: Theme.premium; font.pixelSize: Theme.smallText; anchors.verticalCenter: parent.verticalCenter }
            }
        }
        Item { Layout.fillWidth: true }
    }
    //: Under the queue screen's title
    //% "Add up to 10 links, one by one: they play one after another. Drag to reorder."
    Label { text: qsTrId("queueHint"); color: Theme.muted; Layout.fillWidth: true; wrapMode: Text.WordWrap }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 6
            LinkField {
                id: field
                objectName: "queueField"
                // One line: Enter adds the links.
                implicitHeight: lineHeight + 24
                area.wrapMode: TextArea.NoWrap
                multiLine: false
                enabled: screen.hasRoom
                //: The placeholder of the queue screen's link field
                //% "Paste a TikTok or YouTube link"
                placeholderText: qsTrId("queueAddHint")
                text: queueState.input
                area.onTextChanged: queueState.input = field.text
                onPasteRequested: (start, end) => field.placeCursor(queueState.pasteInField(start, end))
                onSelectionPasteRequested: (position) => field.placeCursor(queueState.pasteSelectionInField(position))
                onSubmitted: queueState.add()
            }
            Label {
                objectName: "queueError"
                visible: queueState.error !== ""
                text: queueState.error
                color: Theme.scheme.error
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
            }
        }
        ToolButton {
            objectName: "queuePaste"
            Layout.alignment: Qt.AlignTop
            icon.source: Theme.iconUrl("content_paste")
            //: A button: puts the copied text in the link field
            //% "Paste"
            Accessible.name: qsTrId("paste")
            ToolTip.text: Accessible.name
            ToolTip.visible: hovered
            onClicked: queueState.paste()
        }
        ToolButton {
            objectName: "queueAdd"
            Layout.alignment: Qt.AlignTop
            icon.source: Theme.iconUrl("add")
            //: A button: adds the link to the end of the queue
            //% "Add"
            Accessible.name: qsTrId("add")
            ToolTip.text: Accessible.name
            ToolTip.visible: hovered
            enabled: !queueState.busy && screen.hasRoom
            onClicked: queueState.add()
        }
    }
    Label {
        objectName: "queueCounter"
        text: screen.count + "/" + queueState.capacity
        color: Theme.muted
        font.pixelSize: Theme.smallText
    }

    Label {
        objectName: "queueEmpty"
        visible: screen.count === 0
        Layout.fillWidth: true
        Layout.fillHeight: true
        //: The queue screen with no link in its queue
        //% "Your queue is empty. Add a first link above."
        text: qsTrId("queueEmpty")
        color: Theme.muted
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
    }
    ListView {
        id: list
        objectName: "queueList"
        visible: screen.count > 0
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        spacing: 8
        model: App.queue
        // The row being dragged and where it would land (counted without it), -1 when none.
        property int dragFrom: -1
        property int dragTo: -1
        readonly property bool dragging: dragFrom >= 0
        delegate: QueueRow { queueState: screen.queueState }
    }

    RowLayout {
        visible: screen.count > 0
        Layout.fillWidth: true
        TextButton {
            objectName: "clearButton"
            //: A button: empties the list above it (the recent links, the queue)
            //% "Clear"
            text: qsTrId("clear")
            onClicked: queueState.clearQueue()
        }
        Item { Layout.fillWidth: true }
        FilledButton {
            objectName: "playQueueButton"
            icon.source: Theme.iconUrl("play_arrow")
            //: The queue screen's button: plays the queue from its first link
            //% "Play queue"
            text: qsTrId("playQueue")
            onClicked: queueState.playQueue()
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
