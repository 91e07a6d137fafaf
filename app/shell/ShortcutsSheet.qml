import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmoor

// Every keyboard shortcut and what it does, opened by F1 and from the settings.
Popup {
    id: sheet
    objectName: "shortcutsSheet"

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent.width - 2 * Theme.margin, 560)
    modal: true
    focus: true
    padding: Theme.margin * 1.5
    background: Rectangle { color: Theme.card; radius: Theme.cardRadius }
    // Shown and gone at once: a reference sheet, opened and closed by key, needs no animation,
    // and the style's one could leave it half-open on a busy machine.
    enter: null
    exit: null

    // The list exists only while the sheet shows: most runs never open it.
    Loader {
        width: parent.width
        active: sheet.visible
        sourceComponent: ColumnLayout {
            spacing: Theme.gap
            //: The title of the sheet that lists the keyboard shortcuts, and of the settings' row
            //: that opens it
            //% "Keyboard shortcuts"
            Label { text: qsTrId("scHelp"); font.pixelSize: Theme.titleText; font.weight: 800 }
            GridLayout {
                Layout.fillWidth: true
                columns: 2
                columnSpacing: Theme.margin
                rowSpacing: Theme.gap / 2
                Repeater {
                    model: App.shortcuts.list
                    delegate: Label {
                        required property var modelData
                        text: modelData.keys
                        font.weight: Font.Bold
                        Layout.row: index
                        Layout.column: 0
                        required property int index
                    }
                }
                Repeater {
                    model: App.shortcuts.list
                    delegate: Label {
                        required property var modelData
                        required property int index
                        text: modelData.label
                        color: Theme.muted
                        wrapMode: Text.WordWrap
                        Layout.fillWidth: true
                        Layout.row: index
                        Layout.column: 1
                    }
                }
            }
            TextButton {
                objectName: "closeShortcuts"
                Layout.alignment: Qt.AlignRight
                //: Closes the list of keyboard shortcuts
                //% "Close"
                text: qsTrId("close")
                onClicked: sheet.close()
            }
        }
    }
}
