import QtQuick
import QtQuick.Controls
import Quillmoor

// The app's mark and name.
Row {
    spacing: Theme.controlSpacing
    Image {
        anchors.verticalCenter: parent.verticalCenter
        source: Theme.iconUrl("mark")
        sourceSize: Qt.size(26, 26)
        width: 26
        height: 26
    }
    Label {
        anchors.verticalCenter: parent.verticalCenter
        text: "Quillmoor"
        font.pixelSize: 20
        font.weight: 800
    }
}
