import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmoor

// Brand (home), History and Settings. The tooltips stay English in every language.
ToolBar {
    background: Rectangle { color: Theme.topBar }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        Brand {
            objectName: "brand"
            TapHandler { onTapped: App.router.go("/") }
        }
        Item { Layout.fillWidth: true }
        ToolButton {
            objectName: "historyButton"
            icon.source: "../icons/history.svg"
            ToolTip.text: "History"
            ToolTip.visible: hovered
            onClicked: App.router.push("/history")
        }
        ToolButton {
            objectName: "settingsButton"
            icon.source: "../icons/settings.svg"
            ToolTip.text: "Settings"
            ToolTip.visible: hovered
            onClicked: App.router.push("/settings")
        }
        Item { implicitWidth: 4 }
    }
}
