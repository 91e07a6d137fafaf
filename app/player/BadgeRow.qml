import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmoor

// What works for the link being played: picture in picture, background audio, lock screen,
// seeking; green when available, grey when not. Available, the picture-in-picture badge is a
// button that goes there.
RowLayout {
    id: row
    property var badges: []
    signal pipRequested()
    Layout.fillWidth: true
    spacing: 8

    Repeater {
        model: row.badges
        Pane {
            readonly property color tint: modelData.available ? Theme.success : Theme.muted
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            padding: Theme.controlSpacing
            background: Rectangle { color: Theme.card; radius: Theme.smallRadius }
            objectName: "badge_" + modelData.icon
            Accessible.role: modelData.togglesPip ? Accessible.Button : Accessible.StaticText
            Accessible.name: modelData.accessibleName
            Accessible.onPressAction: if (modelData.togglesPip) row.pipRequested()
            HoverHandler { enabled: modelData.togglesPip; cursorShape: Qt.PointingHandCursor }
            TapHandler { enabled: modelData.togglesPip; onTapped: row.pipRequested() }
            contentItem: Column {
                spacing: 4
                Icon { anchors.horizontalCenter: parent.horizontalCenter; iconName: modelData.icon; color: tint; size: 20 }
                Label { anchors.horizontalCenter: parent.horizontalCenter; text: modelData.label; color: tint; font.pixelSize: Theme.smallText; Accessible.ignored: true }
                Icon { anchors.horizontalCenter: parent.horizontalCenter; iconName: modelData.available ? "check" : "remove"; color: tint; size: 16 }
            }
        }
    }
}
