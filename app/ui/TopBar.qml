import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmoor

// Brand (home), History and Settings. The tooltips stay English in every language.
ToolBar {
    background: Rectangle { color: Theme.topBar }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.margin
        Brand {
            objectName: "brand"
            TapHandler { onTapped: App.router.go(Router.Home) }
        }
        Item { Layout.fillWidth: true }
        ToolButton {
            objectName: "historyButton"
            icon.source: Theme.iconUrl("history")
            ToolTip.text: "History (" + App.shortcuts.keys(Shortcuts.History) + ")"
            ToolTip.visible: hovered
            //: The history screen's title, and the name of its button in the top bar
            //% "History"
            Accessible.name: qsTrId("history")
            onClicked: App.router.push(Router.History)
        }
        ToolButton {
            objectName: "settingsButton"
            icon.source: Theme.iconUrl("settings")
            ToolTip.text: "Settings (" + App.shortcuts.keys(Shortcuts.Settings) + ")"
            ToolTip.visible: hovered
            //: The settings screen's title, and the name of its button in the top bar
            //% "Settings"
            Accessible.name: qsTrId("settings")
            onClicked: App.router.push(Router.Settings)
        }
        Item { implicitWidth: 4 }
    }
}
