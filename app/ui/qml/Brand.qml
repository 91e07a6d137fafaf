import QtQuick
import QtQuick.Controls
import Quillmoor

// The app's mark and name.
Row {
    spacing: 10
    Image {
        anchors.verticalCenter: parent.verticalCenter
        source: "../icons/mark.svg"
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
