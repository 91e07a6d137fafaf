import QtQuick
import Quillmoor

// The leading box of a row: the video's picture, or the platform's icon until there is one.
// While titles and pictures are shown, the box has a picture's size even before one arrives,
// so that it fills in without moving the row; switched off, it is the icon's, as it always
// was.
Item {
    id: box
    property url source
    property string iconName
    property color tint

    implicitWidth: App.details.enabled ? Theme.thumbnailWidth : icon.implicitWidth
    implicitHeight: App.details.enabled ? Theme.thumbnailHeight : icon.implicitHeight

    Icon {
        id: icon
        objectName: "platformIcon"
        anchors.centerIn: parent
        visible: picture.status !== Image.Ready
        iconName: box.iconName
        color: box.tint
    }
    Image {
        id: picture
        objectName: "rowPicture"
        anchors.fill: parent
        visible: status === Image.Ready
        source: box.source
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
    }
}
