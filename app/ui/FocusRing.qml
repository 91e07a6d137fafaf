import QtQuick
import Quillmoor

// The ring around a control that has the keyboard's focus: put it in the control's
// background, visible while the control's visualFocus holds.
Rectangle {
    property real gap: 3
    anchors.fill: parent
    anchors.margins: -gap
    radius: parent.radius + gap
    color: Theme.faded(Theme.onAccent, 0)
    border.width: 2
    border.color: Theme.onAccent
}
