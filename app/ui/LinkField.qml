import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmoor

// A filled text area for links, two to three lines high (longer text scrolls inside), with
// the usual cut / copy / paste / select-all menu.
ScrollView {
    id: field
    property alias text: area.text
    property alias placeholderText: area.placeholderText
    property alias area: area

    Layout.fillWidth: true
    implicitHeight: Math.min(Math.max(area.implicitHeight, 2 * lineHeight + 24), 3 * lineHeight + 24)
    readonly property real lineHeight: fontMetrics.lineSpacing
    background: Rectangle { color: Theme.fieldFill; radius: Theme.fieldRadius }

    FontMetrics { id: fontMetrics; font: area.font }

    TextArea {
        id: area
        objectName: "linkField"
        wrapMode: TextArea.WrapAnywhere
        inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
        selectByMouse: true
        padding: Theme.gap
        background: null
        // Links hold no tabs: Tab moves on to the next control, as it does everywhere else.
        Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
        Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)

        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: (eventPoint) => {
                menu.popup(area, eventPoint.position)
            }
        }
        Menu {
            id: menu
            MenuItem { text: "Cut"; enabled: area.selectedText.length > 0; onTriggered: area.cut() }
            MenuItem { text: "Copy"; enabled: area.selectedText.length > 0; onTriggered: area.copy() }
            MenuItem { text: "Paste"; enabled: area.canPaste; onTriggered: area.paste() }
            MenuItem { text: "Select all"; enabled: area.length > 0; onTriggered: area.selectAll() }
        }
    }
}
