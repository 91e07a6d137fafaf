import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmoor

// One queued link: its picture or its platform's icon, its title (else the link) on one line,
// its place, author, platform and whether it plays. Tap
// it to play from there; remove it with its close button or by swiping it towards the start;
// drag it by its handle to move it. Every action names the row by its position, so two rows
// holding the same link stay apart.
Item {
    id: row
    required property int index
    required property string link
    required property string platformIcon
    required property int position
    required property bool current
    required property string title
    required property string byline
    required property url thumbnail
    property QueueScreenState queueState

    readonly property ListView view: ListView.view
    readonly property color tint: current ? Theme.accent : Theme.muted
    // From the drag's start to its drop. Not the handle's drag.active, which stays on while
    // the handle tells its release: the queue moves the row then, which gives it a new index
    // and so a new drop index, and the list would take that for where a drag still goes.
    property bool dragging: false
    readonly property real pitch: height + view.spacing
    // Where the row lands if dropped now, counted in the list without it.
    readonly property int dropIndex: Math.max(0, Math.min(view.count - 1, Math.round(index + card.y / pitch)))
    // The rows a dragged one passes step aside to show where it will land.
    readonly property real shift: index > view.dragFrom && index <= view.dragTo ? -pitch
                                : index < view.dragFrom && index >= view.dragTo ? pitch : 0

    objectName: "queueRow" + index
    width: view.width
    implicitHeight: card.implicitHeight
    z: dragging ? 1 : 0

    onDropIndexChanged: if (dragging) view.dragTo = dropIndex

    // Ends a drag: the row goes back to its place, and the queue moves it if it landed
    // elsewhere. The drag is over, for the row and the list, before the queue moves anything,
    // so that no row stays shifted.
    function drop(to) {
        const from = index
        dragging = false
        view.dragFrom = -1
        view.dragTo = -1
        card.y = 0
        queueState.move(from, to)
    }

    SwipeDelegate {
        id: card
        objectName: "rowCard"
        width: row.width
        Accessible.name: rowTitle.text + ", " + rowSubtitle.text
        padding: Theme.gap
        transform: Translate { y: row.shift }
        onClicked: row.queueState.playAt(row.index)

        swipe.right: Rectangle {
            width: parent.width
            height: parent.height
            radius: Theme.cardRadius
            color: Theme.faded(Theme.danger, 0.16)
            Icon {
                objectName: "swipeDelete"
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                iconName: "delete"
                color: Theme.danger
            }
        }
        swipe.onCompleted: row.queueState.remove(row.index)

        background: Rectangle {
            color: card.down ? Qt.lighter(Theme.card, 1.25) : Theme.card
            radius: Theme.cardRadius
            border.width: row.current ? 2 : 0
            border.color: row.tint
            FocusRing { visible: card.visualFocus }
        }
        contentItem: RowLayout {
            spacing: Theme.spacing
            LinkPicture { source: row.thumbnail; iconName: row.platformIcon; tint: row.tint }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    id: rowTitle
                    objectName: "rowTitle"
                    Layout.fillWidth: true
                    text: row.title || row.link
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Label {
                    id: rowSubtitle
                    objectName: "rowSubtitle"
                    Layout.fillWidth: true
                    text: row.position + ". " + row.byline
                          //: In a queue row, after its place and platform ("2. YouTube ·
                          //: playing"): the row that plays now
                          //% "playing"
                          + (row.current ? " · " + qsTrId("nowPlaying") : "")
                    textFormat: Text.PlainText
                    color: row.tint
                    font.pixelSize: Theme.smallText
                    elide: Text.ElideRight
                }
            }
            ToolButton {
                objectName: "removeButton"
                icon.source: Theme.iconUrl("close")
                //: A queue row's button that takes it out of the queue
                //% "Remove"
                Accessible.name: qsTrId("remove")
                icon.color: Theme.muted
                ToolTip.text: Accessible.name
                ToolTip.visible: hovered
                onClicked: row.queueState.remove(row.index)
            }
            Icon {
                objectName: "dragHandle"
                iconName: "drag_indicator"
                color: Theme.muted
                MouseArea {
                    id: handle
                    anchors.fill: parent
                    anchors.margins: -8
                    cursorShape: Qt.SizeVerCursor
                    // The list must not take the drag for a flick, nor the row for a swipe.
                    preventStealing: true
                    drag.target: card
                    drag.axis: Drag.YAxis
                    drag.smoothed: false
                    drag.minimumY: -row.index * row.pitch
                    drag.maximumY: (row.view.count - 1 - row.index) * row.pitch
                    drag.onActiveChanged: {
                        if (drag.active) {
                            row.dragging = true
                            row.view.dragFrom = row.index
                            row.view.dragTo = row.dropIndex
                        }
                    }
                    onReleased: if (row.dragging) row.drop(row.dropIndex)
                    onCanceled: if (row.dragging) row.drop(row.index)
                }
            }
        }
    }
}
