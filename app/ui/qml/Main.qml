import QtQuick
import QtQuick.Controls.Material

ApplicationWindow {
    id: window
    title: "Quillmoor"
    width: 960
    height: 720
    visible: true
    color: "#121212"
    Material.theme: Material.Dark
}
