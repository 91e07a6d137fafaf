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
    readonly property var t: App.strings.texts
    readonly property int count: App.queue.count
    readonly property bool hasRoom: count < queueState.capacity

    fillsHeight: true

    BackLink { label: t.home }
    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.gap
        Label { text: t.queue; font.pixelSize: Theme.titleText; font.weight: 800 }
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
                Label { text: t.premiumLaunchShort; color: Theme.premium; font.pixelSize: Theme.smallText; anchors.verticalCenter: parent.verticalCenter }
            }
        }
        Item { Layout.fillWidth: true }
    }
    Label { text: t.queueHint; color: Theme.muted; Layout.fillWidth: true; wrapMode: Text.WordWrap }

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
                placeholderText: t.queueAddHint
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
            Accessible.name: t.paste
            ToolTip.text: t.paste
            ToolTip.visible: hovered
            onClicked: queueState.paste()
        }
        ToolButton {
            objectName: "queueAdd"
            Layout.alignment: Qt.AlignTop
            icon.source: Theme.iconUrl("add")
            Accessible.name: t.add
            ToolTip.text: t.add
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
        text: t.queueEmpty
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
            text: t.clear
            onClicked: queueState.clearQueue()
        }
        Item { Layout.fillWidth: true }
        FilledButton {
            objectName: "playQueueButton"
            icon.source: Theme.iconUrl("play_arrow")
            text: t.playQueue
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
