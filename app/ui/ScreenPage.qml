import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmoor

// The frame of a screen: the top bar, the content in one scrolling column at most 720 wide
// and centred, and the banner slot at the bottom. A screen with a list of its own makes the
// column fill the page instead of scrolling, so that the list takes the remaining height (it
// scrolls all the same where the window is too short for what the column needs); a wide
// screen takes the window's whole width; a bare one has its content alone, edge to edge.
Page {
    id: page
    default property alias content: column.data
    property real contentSpacing: Theme.spacing
    property bool chromeVisible: true
    property bool fillsHeight: false
    property bool wide: false
    property bool bare: false
    readonly property real margin: bare ? 0 : Theme.margin

    background: Rectangle { color: Theme.background }
    // Whether the window made this screen rather than its stack (a StackView), which lets go of
    // such a screen without destroying it: it goes when it leaves the stack all the same.
    property bool madeByWindow: false
    StackView.onRemoved: if (madeByWindow) destroy()
    header: TopBar { visible: page.chromeVisible }
    footer: BannerSlot { visible: page.chromeVisible }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: page.fillsHeight ? Math.max(height, column.implicitHeight + 2 * page.margin)
                                        : column.implicitHeight + 3 * page.margin
        interactive: contentHeight > height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        // Keeps what has the keyboard in sight, so Tab never goes below the fold.
        function reveal(item) {
            let inside = item
            while (inside && inside !== column)
                inside = inside.parentItem
            if (!inside || !interactive)
                return
            const top = item.mapToItem(flick.contentItem, 0, 0).y
            if (top < contentY)
                contentY = Math.max(0, top - page.margin)
            else if (top + item.height > contentY + height)
                contentY = Math.min(contentHeight - height, top + item.height - height + page.margin)
        }

        ColumnLayout {
            id: column
            width: page.wide ? flick.width - 2 * page.margin
                             : Math.min(Theme.columnWidth, flick.width - 2 * page.margin)
            x: (flick.width - width) / 2
            height: page.fillsHeight ? flick.contentHeight - 2 * page.margin : implicitHeight
            y: page.margin
            spacing: page.bare ? 0 : page.contentSpacing
        }
    }
    Connections {
        target: page.Window.window
        function onActiveFocusItemChanged() { flick.reveal(page.Window.window.activeFocusItem) }
    }
}
