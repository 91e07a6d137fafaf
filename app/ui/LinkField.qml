import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmoor

// A filled text area for links, two to three lines high (longer text scrolls inside), with
// the usual cut / copy / paste / select-all menu. A paste (the paste keys, the menu, the
// middle button's paste of the selection) is not the text area's own: it is asked of the
// screen with pasteRequested or selectionPasteRequested, whose state bounds what the field
// holds, and the screen answers where the cursor goes with placeCursor. Enter submits what
// it holds (submitted); Shift+Enter starts a new line where the field has several.
ScrollView {
    id: field
    property alias text: area.text
    property alias placeholderText: area.placeholderText
    property alias area: area
    property bool multiLine: true

    signal submitted()
    signal pasteRequested(int start, int end)
    signal selectionPasteRequested(int position)
    function enterPressed(event) {
        event.accepted = !(multiLine && (event.modifiers & Qt.ShiftModifier))
        if (event.accepted)
            submitted()
    }
    // -1: nothing was pasted, the cursor and the selection stay.
    function placeCursor(position) {
        if (position >= 0)
            area.cursorPosition = position
    }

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
        Keys.onReturnPressed: (event) => field.enterPressed(event)
        Keys.onEnterPressed: (event) => field.enterPressed(event)
        Keys.onPressed: (event) => {
            if (event.matches(StandardKey.Paste)) {
                event.accepted = true
                field.pasteRequested(area.selectionStart, area.selectionEnd)
            }
        }

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.MiddleButton
            onClicked: (mouse) => {
                area.forceActiveFocus(Qt.MouseFocusReason)
                field.selectionPasteRequested(area.positionAt(mouse.x, mouse.y))
            }
        }
        // The menu is made at its first right click: most runs never open it.
        property Menu menu: null
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: (eventPoint) => {
                if (!area.menu)
                    area.menu = menuComponent.createObject(area)
                area.menu.popup(area, eventPoint.position)
            }
        }
        Component {
            id: menuComponent
            Menu {
                objectName: "linkFieldMenu"
                MenuItem { text: "Cut"; enabled: area.selectedText.length > 0; onTriggered: area.cut() }
                MenuItem { text: "Copy"; enabled: area.selectedText.length > 0; onTriggered: area.copy() }
                MenuItem { text: "Paste"; enabled: area.canPaste; onTriggered: field.pasteRequested(area.selectionStart, area.selectionEnd) }
                MenuItem { text: "Select all"; enabled: area.length > 0; onTriggered: area.selectAll() }
            }
        }
    }
}
