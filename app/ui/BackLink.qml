import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmoor

// Back to the screen underneath, or home when there is none.
AbstractButton {
    id: link
    property alias label: text.text
    objectName: "backLink"
    Layout.alignment: Qt.AlignLeft
    padding: 0
    contentItem: Row {
        spacing: 4
        Icon { iconName: "arrow_back"; size: 18; color: Theme.muted; anchors.verticalCenter: parent.verticalCenter }
        Label { id: text; color: Theme.muted; anchors.verticalCenter: parent.verticalCenter }
    }
    onClicked: App.router.back()
}
