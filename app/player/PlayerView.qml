import QtQuick
import QtWebEngine
import Quillmoor

// One embedded player: the hosted player page at pageUrl (see playerPageUrl) in a web view on
// black, filling the box its owner gives it. pageUrl is read once: a new link needs a new
// PlayerView. Creating the first one starts the web engine.
Item {
    id: root

    required property url pageUrl

    signal event(string type)            // each page message that carries an event type
    signal ready(PlayerHandle handle)    // once, right after the page's load was requested

    WebEngineView {
        id: view
        anchors.fill: parent
        backgroundColor: Theme.video
        settings.playbackRequiresUserGesture: false
    }

    PlayerViewState {
        id: io
        onEvent: type => root.event(type)
        onReady: handle => root.ready(handle)
    }

    Component.onCompleted: io.start(view, root.pageUrl)
}
