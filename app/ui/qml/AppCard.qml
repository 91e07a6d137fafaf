import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmoor

// A flat card with rounded corners.
Pane {
    Layout.fillWidth: true
    padding: 16
    background: Rectangle { color: Theme.card; radius: Theme.cardRadius }
}
