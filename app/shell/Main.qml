import QtQuick
import QtQml.Models
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillmoor

ApplicationWindow {
    id: window
    title: App.windowTitle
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

    // Until the first frame, a screen opened (links from the command line) shows without the
    // transition: nothing is on screen yet to move from.
    property bool drawn: false
    // Whether the window opened on a player (links on the command line): its screens then show
    // from the second frame. The first frame holds this thread until it is drawn, so it is the
    // bare background then, and the player's page load, whose first steps need this thread,
    // starts while the screens are drawn instead of after.
    property bool opensOnPlayer: false
    Connections {
        target: window
        enabled: !window.drawn
        function onFrameSwapped() { window.drawn = true }
    }

    StackView {
        id: stack
        objectName: "screens"
        anchors.fill: parent
        visible: window.drawn || !window.opensOnPlayer
        // Holds the keyboard when no control does, so that Space reaches it only then.
        focus: true
        Keys.onSpacePressed: (event) => { event.accepted = App.shortcuts.trigger(Shortcuts.PlayPause) }
        // The router's stack as it stands when the window loads (links on the command line have
        // opened the player by then): only its top screen is made now, the ones under it when
        // gone back to.
        Component.onCompleted: {
            const screens = []
            const routes = App.router.routes()
            window.opensOnPlayer = routes.includes(Router.Player)
            for (const route of routes)
                screens.push(App.router.screenFor(route), App.router.screenProperties(route))
            push(screens, StackView.Immediate)
        }
    }

    Connections {
        target: App.router
        function onPushed(route) { stack.push(App.router.screenFor(route), App.router.screenProperties(route), window.drawn ? StackView.PushTransition : StackView.Immediate) }
        function onWentTo(route) { stack.replace(null, App.router.screenFor(route), App.router.screenProperties(route)) }
        function onPopped() { stack.pop() }
        function onPoppedTo(depth) { stack.pop(stack.get(depth - 1)) }
    }

    // Links or text dropped anywhere on the window go the way of shared links.
    DropArea {
        objectName: "dropArea"
        anchors.fill: parent
        onEntered: App.warmUp()
        onDropped: (drop) => {
            App.drop(drop.urls, drop.text)
            drop.accept(Qt.CopyAction)
        }
    }

    // The keyboard shortcuts, each where it applies.
    Instantiator {
        model: App.shortcuts.bindings
        delegate: Shortcut {
            required property var modelData
            sequence: modelData.sequence
            enabled: App.shortcuts.available[modelData.action] === true && !shortcutsSheet.opened
            onActivated: App.shortcuts.trigger(modelData.action, modelData.argument)
        }
    }
    ShortcutsSheet { id: shortcutsSheet }
    Connections {
        target: App.shortcuts
        function onHelpRequested() { shortcutsSheet.open() }
    }

    // Transient notices ("End of the queue.", "Added to the queue.", changes that can't be
    // saved) at the bottom.
    Notice { id: notice }
    Connections {
        target: App
        function onNoticeRequested(text) { notice.show(text) }
        function onNoticeWithdrawn(text) { notice.withdraw(text) }
    }
}
