import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmoor

// Back to the screen underneath, or home when there is none, labelled "Home".
AbstractButton {
    id: link
    //: The link back to the home screen, at the top of every other screen
    //% "Home"
    property string label: qsTrId("home")
    objectName: "backLink"
    focusPolicy: Qt.StrongFocus
    Accessible.name: label
    Layout.alignment: Qt.AlignLeft
    padding: 0
    contentItem: Row {
        spacing: 4
        Icon { iconName: "arrow_back"; size: 18; color: Theme.muted; anchors.verticalCenter: parent.verticalCenter }
        Label { text: link.label; color: Theme.muted; anchors.verticalCenter: parent.verticalCenter }
    }
    onClicked: App.router.back()
    ToolTip.text: label + " (" + App.shortcuts.keys(Shortcuts.Back) + ")"
    ToolTip.visible: hovered
    ToolTip.delay: 600
    background: Rectangle {
        color: Theme.faded(Theme.background, 0)
        radius: 4
        FocusRing { visible: link.visualFocus }
    }
}
