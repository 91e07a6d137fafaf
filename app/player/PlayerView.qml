import QtQuick
import QtWebEngine
import Quillmoor

// One embedded player: the hosted player page at pageUrl (see playerPageUrl) in a web view on
// black, filling the item it is in. pageUrl is read once: a new link needs a new PlayerView.
// Creating the first one starts the web engine.
Item {
    id: root
    objectName: "playerView"
    anchors.fill: parent

    required property url pageUrl
    // Whether the window is full screen: leaving it ends the page's own full screen.
    property bool windowFullScreen: false
    // While held, the page's events are kept for when it is released (see PlayerViewState).
    property alias held: io.held
    // What drives the page, once its load was requested (as ready() gave it).
    readonly property PlayerHandle handle: io.handle

    signal event(string type)            // each page message that carries an event type
    signal ready(PlayerHandle handle)    // once, right after the page's load was requested
    signal fullScreenRequested(bool on)  // the page's full-screen button or its video's
    signal linkOpened(url url)           // a link the user clicked, to open outside the app

    onWindowFullScreenChanged: if (!windowFullScreen) io.windowLeftFullScreen()

    WebEngineView {
        id: view
        anchors.fill: parent
        backgroundColor: Theme.video
        settings.playbackRequiresUserGesture: false
        settings.fullScreenSupportEnabled: true
        onFullScreenRequested: (request) => {
            request.accept()
            root.fullScreenRequested(request.toggleOn)
        }
        onNewWindowRequested: (request) => io.newWindowRequested(request.requestedUrl, request.userInitiated)
        onNavigationRequested: (request) => {
            if (!io.navigationAllowed(request.url, request.navigationType, request.isMainFrame))
                request.reject()
        }
        // Location, microphone, camera, screen capture, notifications: a player needs none.
        onFeaturePermissionRequested: (origin, feature) => grantFeaturePermission(origin, feature, false)
    }
    Connections {
        target: view ? view.profile : null
        function onDownloadRequested(download) { download.cancel() }
    }

    PlayerViewState {
        id: io
        onEvent: type => root.event(type)
        onReady: handle => root.ready(handle)
        onLinkOpened: url => root.linkOpened(url)
    }

    Component.onCompleted: io.start(view, root.pageUrl)
}
