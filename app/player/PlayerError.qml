import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmoor

// Why the video cannot play, over where it would be, and what the user can do: open it on
// its site, try again, or go on to the next entry (which happens by itself after a countdown
// that can be cancelled).
Rectangle {
    id: panel
    property PlayerState player

    color: Theme.video
    implicitHeight: content.implicitHeight + 2 * Theme.margin

    ColumnLayout {
        id: content
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.margin, Theme.columnWidth)
        spacing: Theme.gap

        Icon { Layout.alignment: Qt.AlignHCenter; iconName: "block"; size: 48; color: Theme.muted }
        Label {
            objectName: "errorTitle"
            Layout.fillWidth: true
            //: Over a video that cannot play, before why
            //% "This video can't be played"
            text: qsTrId("errorTitle")
            font.pixelSize: 20
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
        Label {
            objectName: "errorText"
            Layout.fillWidth: true
            text: panel.player.errorText
            color: Theme.muted
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
        // Side by side where they fit, else one under the other (a narrow portrait frame).
        GridLayout {
            id: actions
            Layout.alignment: Qt.AlignHCenter
            columns: panel.width >= 600 ? 3 : 1
            columnSpacing: Theme.controlSpacing
            rowSpacing: Theme.controlSpacing
            OutlinedButton {
                objectName: "errorOpenOriginal"
                Layout.fillWidth: actions.columns === 1
                icon.source: Theme.iconUrl("open_in_new")
                //: A button: opens the video on its own site, in the browser
                //% "Open original"
                text: qsTrId("openOriginal")
                onClicked: panel.player.openOriginal()
            }
            OutlinedButton {
                objectName: "errorRetry"
                Layout.fillWidth: actions.columns === 1
                //: A button under a video that failed: loads it again
                //% "Try again"
                text: qsTrId("tryAgain")
                onClicked: panel.player.retry()
            }
            FilledButton {
                objectName: "errorNext"
                Layout.fillWidth: actions.columns === 1
                visible: panel.player.left >= 1
                icon.source: Theme.iconUrl("skip_next")
                text: panel.player.nextLabel
                onClicked: panel.player.next()
            }
        }
        RowLayout {
            objectName: "countdown"
            visible: panel.player.countdown > 0
            Layout.alignment: Qt.AlignHCenter
            spacing: Theme.controlSpacing
            Label { objectName: "countdownText"; text: panel.player.countdownText; color: Theme.muted }
            TextButton {
                objectName: "cancelCountdown"
                //: Under a video that failed: stops the countdown to the next video
                //% "Cancel"
                text: qsTrId("cancel")
                onClicked: panel.player.cancelCountdown()
            }
        }
    }
}
