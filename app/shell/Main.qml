import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillmoor

ApplicationWindow {
    id: window
    title: "Quillmoor"
    width: 960
    height: 760
    minimumWidth: 360
    minimumHeight: 480
    // Shown by whoever loads it, once placed.
    visible: false
    color: Theme.background

    Material.theme: Material.Dark
    Material.primary: Theme.filledButton
    Material.accent: Theme.filledButton
    Material.background: Theme.background
    Material.foreground: Theme.scheme.onSurface

    // Screens live in the module's folders, one level above this file's.
    function screenFor(route) {
        return Qt.resolvedUrl("../" + App.router.screenFor(route))
    }

    StackView {
        id: stack
        objectName: "screens"
        anchors.fill: parent
        Component.onCompleted: push(window.screenFor(Router.Home), App.router.screenProperties(Router.Home), StackView.Immediate)
    }

    Connections {
        target: App.router
        function onPushed(route) { stack.push(window.screenFor(route), App.router.screenProperties(route)) }
        function onWentTo(route) { stack.replace(null, window.screenFor(route), App.router.screenProperties(route)) }
        function onPopped() { stack.pop() }
        function onPoppedTo(depth) { stack.pop(stack.get(depth - 1)) }
    }

    // Links or text dropped anywhere on the window go the way of shared links.
    DropArea {
        objectName: "dropArea"
        anchors.fill: parent
        onDropped: (drop) => {
            App.drop(drop.urls, drop.text)
            drop.accept(Qt.CopyAction)
        }
    }

    // Transient notices ("End of the queue.", "Added to the queue.") at the bottom.
    Notice { id: notice }
    Connections {
        target: App
        function onNoticeRequested(text) { notice.show(text) }
    }
}
