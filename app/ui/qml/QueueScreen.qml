import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmoor

ScreenPage {
    objectName: "queueScreen"
    property bool autoPaste: false
    BackLink { label: App.strings.texts.home }
}
