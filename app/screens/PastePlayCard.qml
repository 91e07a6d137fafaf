import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmoor

// The large paste-and-play card. Inert while busy, when it shows a spinner once that lasts.
AbstractButton {
    id: card
    property string title
    property string subtitle
    property bool busy

    objectName: "pastePlayCard"
    focusPolicy: Qt.StrongFocus
    Accessible.name: title
    ToolTip.text: App.shortcuts.keys(Shortcuts.PastePlay)
    ToolTip.visible: hovered
    ToolTip.delay: 600
    Layout.fillWidth: true
    enabled: !busy
    padding: 18
    background: Rectangle {
        radius: Theme.cardRadius
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Theme.accent }
            GradientStop { position: 1; color: Theme.accentGradientEnd }
        }
        opacity: card.down ? 0.85 : 1
        FocusRing { visible: card.visualFocus }
    }
    contentItem: RowLayout {
        spacing: 16
        Rectangle {
            implicitWidth: 52
            implicitHeight: 52
            radius: 26
            color: Theme.faded(Theme.onAccent, 0.2)
            Icon { anchors.centerIn: parent; iconName: "play_arrow"; size: 30; visible: !spinner.running }
            DelayedBusyIndicator { id: spinner; anchors.centerIn: parent; busy: card.busy; implicitWidth: 40; implicitHeight: 40 }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label { text: card.title; font.pixelSize: 20; font.weight: Font.Bold; color: Theme.onAccent }
            Label {
                Layout.fillWidth: true
                text: card.subtitle
                color: Theme.faded(Theme.onAccent, 0.85)
                wrapMode: Text.WordWrap
            }
        }
        Icon { iconName: "content_paste"; size: 26 }
    }
}
