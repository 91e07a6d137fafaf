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

    // The window's first frame is its bare background, and its screens are made once that
    // frame is up: an expose holds this thread until its frame is drawn, so the window shows
    // as soon as a bare one would. The first screen's QML has loaded on the QML engine's
    // loader thread by then (see loadMainWindow).
    property bool drawn: false
    Connections {
        target: window
        enabled: !window.drawn
        function onFrameSwapped() {
            window.drawn = true
            stack.showRoutes()
        }
    }

    StackView {
        id: stack
        objectName: "screens"
        anchors.fill: parent
        // Holds the keyboard when no control does, so that Space reaches it only then.
        focus: true
        Keys.onSpacePressed: (event) => { event.accepted = App.shortcuts.trigger(Shortcuts.PlayPause) }
        // How the router's new top screen comes in: the player at once, as its page loads there,
        // on this thread too, and a transition's frames would hold both the thread and the
        // processor, and the video with them. Every other screen slides in.
        function transition() {
            return App.router.top === Router.Player ? StackView.Immediate : StackView.Transition
        }
        // The router's stack once the window is up (links on the command line have opened the
        // player by then): only its top screen is made now, the ones under it when gone back to.
        // While a player started with the app loads its page, the top screen is made a little
        // at a time, outside the window until pushed: the web engine's side of that page runs on
        // this thread too, and waits the less for it, and for no frame drawn meanwhile. The
        // stack may change while it is made (Back, a later start): the window then shows the
        // stack as it is by then, and the screen made for the old one goes.
        function showRoutes() {
            const routes = App.router.routes()
            const top = routes.pop()
            let moved = false
            const move = () => { moved = true }
            App.router.stackChanged.connect(move)
            const component = Qt.createComponent(App.router.screenFor(top), Component.Asynchronous)
            const show = (screen) => {
                App.router.stackChanged.disconnect(move)
                if (moved && screen) {
                    screen.destroy()
                    screen = null
                }
                const now = App.router.routes()
                const shown = screen ? now.slice(0, -1) : now
                const screens = []
                for (const route of shown)
                    screens.push(App.router.screenFor(route), App.router.screenProperties(route))
                push(screen ? screens.concat([screen]) : screens, StackView.Immediate)
                window.screensShown = true
                App.screensMade(screen)
            }
            // Without its screen, the window shows its background, and a started player goes.
            const failed = () => {
                console.warn("quillmoor: the window's first screen could not be made:", component.errorString())
                App.router.stackChanged.disconnect(move)
                App.screensMade(null)
            }
            const make = () => {
                if (component.status !== Component.Ready)
                    return failed()
                const properties = Object.assign({ madeByWindow: true }, App.router.screenProperties(top))
                const incubator = component.incubateObject(null, properties,
                                                           App.playerStarting() ? Qt.Asynchronous : Qt.Synchronous)
                if (incubator.status === Component.Ready)
                    return show(incubator.object)
                incubator.onStatusChanged = (status) => {
                    if (status === Component.Ready)
                        show(incubator.object)
                    else if (status === Component.Error)
                        failed()
                }
            }
            if (component.status === Component.Loading)
                component.statusChanged.connect(make)
            else
                make()
        }
    }

    // Once the first screens show, the stack follows the router's.
    property bool screensShown: false
    Connections {
        target: App.router
        enabled: window.screensShown
        function onPushed(route) { stack.push(App.router.screenFor(route), App.router.screenProperties(route), stack.transition()) }
        function onWentTo(route) { stack.replace(null, App.router.screenFor(route), App.router.screenProperties(route), stack.transition()) }
        // Undefined pops the top screen alone (null would pop down to the first).
        function onPopped() { stack.pop(undefined, stack.transition()) }
        function onPoppedTo(depth) { stack.pop(stack.get(depth - 1), stack.transition()) }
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
    // saved, "Queue cleared." with Undo) at the bottom.
    Notice {
        id: notice
        onActionTriggered: App.noticeAction()
    }
    Connections {
        target: App
        function onNoticeRequested(text, actionLabel) { notice.show(text, actionLabel) }
        function onNoticeRelabelled(text, actionLabel) { notice.relabel(text, actionLabel) }
        function onNoticeWithdrawn(text) { notice.withdraw(text) }
    }
}
