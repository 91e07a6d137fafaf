import QtQuick
import QtQuick.Controls.impl

// One of the app's outlined Material icons (app/ui/icons), tinted.
IconImage {
    property string iconName
    property int size: 24
    source: iconName ? "../icons/" + iconName + ".svg" : ""
    sourceSize: Qt.size(size, size)
    color: "white"
}
