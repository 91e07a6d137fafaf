import QtQuick
import QtQuick.Controls

// A flat button whose label shows as written.
Button {
    flat: true
    font.capitalization: Font.MixedCase
}
