import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillmoor

// The app's outlined button: rounded corners, at least 48 x 48.
Button {
    id: button
    implicitHeight: Math.max(Theme.buttonMinSize, implicitContentHeight + topPadding + bottomPadding)
    implicitWidth: Math.max(Theme.buttonMinSize, implicitContentWidth + leftPadding + rightPadding)
    leftPadding: 20
    rightPadding: 20
    flat: true
    font.capitalization: Font.MixedCase
    Material.foreground: Theme.scheme.primary
    icon.color: Theme.scheme.primary
    background: OutlinedBox { pressed: button.down; focusShown: button.visualFocus }
}
