import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmoor

// A flat card with rounded corners.
Pane {
    Layout.fillWidth: true
    padding: Theme.margin
    background: Rectangle { color: Theme.card; radius: Theme.cardRadius }
}
