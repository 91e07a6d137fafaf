import QtQuick
import Quillmoor

// The box of the app's outlined controls: rounded corners and an outline, tinted while
// pressed, faded while disabled (a disabled control disables its box too), with the focus
// ring while the control shows its focus.
Rectangle {
    property bool pressed: false
    property bool focusShown: false

    radius: Theme.buttonRadius
    color: Theme.faded(Theme.onAccent, pressed ? 0.08 : 0)
    border.color: Theme.scheme.outline
    border.width: 1
    opacity: enabled ? 1.0 : 0.38
    FocusRing { visible: focusShown }
}
