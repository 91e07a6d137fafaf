import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmoor

// A setting that is on or off: its icon, title and subtitle, and a switch that shows the
// stored value. Toggling asks for the change (`toggled`); the switch flips once the value
// changed.
AppCard {
    id: card
    property string iconName
    property string title
    property string subtitle
    property bool value
    property alias switchName: toggle.objectName
    signal toggled(bool wanted)

    contentItem: RowLayout {
        spacing: Theme.spacing
        Icon { iconName: card.iconName }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label { text: card.title; font.weight: Font.Bold }
            Label { text: card.subtitle; color: Theme.muted; Layout.fillWidth: true; wrapMode: Text.WordWrap }
        }
        Switch {
            id: toggle
            Accessible.name: card.title
            checked: card.value
            onToggled: {
                const wanted = checked
                checked = Qt.binding(() => card.value)
                card.toggled(wanted)
            }
        }
    }
}
