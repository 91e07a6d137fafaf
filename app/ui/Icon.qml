import QtQuick
import QtQuick.Controls.impl
import Quillmoor

// One of the app's outlined Material icons (ui/icons), tinted.
IconImage {
    property string iconName
    property int size: 24
    source: iconName ? Theme.iconUrl(iconName) : ""
    sourceSize: Qt.size(size, size)
    color: Theme.onAccent
}
