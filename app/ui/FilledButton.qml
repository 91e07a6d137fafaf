import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillmoor

// The app's filled button: brand colour, rounded corners, at least 48 x 48.
Button {
    id: button
    implicitHeight: Math.max(Theme.buttonMinSize, implicitContentHeight + topPadding + bottomPadding)
    implicitWidth: Math.max(Theme.buttonMinSize, implicitContentWidth + leftPadding + rightPadding)
    leftPadding: 20
    rightPadding: 20
    font.capitalization: Font.MixedCase
    icon.color: Theme.onAccent
    Material.foreground: Theme.onAccent
    background: Rectangle {
        radius: Theme.buttonRadius
        color: Theme.filledButton
        opacity: button.enabled ? (button.down ? 0.8 : 1.0) : 0.38
        FocusRing { visible: button.visualFocus }
    }
}
