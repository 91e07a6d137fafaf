import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmoor

// The frame of a screen: the top bar, the content in one scrolling column at most 720 wide
// and centred, and the banner slot at the bottom. A screen with a list of its own makes the
// column fill the page instead of scrolling, so that the list takes the remaining height.
Page {
    id: page
    default property alias content: column.data
    property real contentSpacing: Theme.spacing
    property bool chromeVisible: true
    property bool fillsHeight: false

    background: Rectangle { color: Theme.background }
    header: TopBar { visible: page.chromeVisible }
    footer: BannerSlot { visible: page.chromeVisible }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: page.fillsHeight ? height : column.implicitHeight + 3 * Theme.margin
        interactive: !page.fillsHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(Theme.columnWidth, flick.width - 2 * Theme.margin)
            x: (flick.width - width) / 2
            height: page.fillsHeight ? flick.height - 2 * Theme.margin : implicitHeight
            y: Theme.margin
            spacing: page.contentSpacing
        }
    }
}
