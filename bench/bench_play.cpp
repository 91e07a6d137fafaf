// From pressing Play on a local clip link to the first "playing", beside the floor: a bare
// web view loading the same player page. Each prints its time in milliseconds.
//   bench_play app     the app: the clip queued, "/play" pushed, until the page reports playing
//                      (the engine already running or not, as the app left it: the first Play)
//   bench_play floor   a bare WebEngineView on the page, until its video plays
// Run it several times (the first run warms the disk cache) with XDG_CONFIG_HOME pointing at a
// scratch folder.
#include "player/player_state.h"
#include "shell/quillmoor_app.h"
#include "shell/running_app.h"
#include "state/queue.h"
#include "state/state.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QtWebEngineQuick::initialize();
    QGuiApplication application(argc, argv);
    const bool floor = application.arguments().value(1) == u"floor";

    QHttpServer media;
    media.route(u"/clip.webm"_s, [] {
        return QHttpServerResponse::fromFile(QString::fromUtf8(QUILLMOOR_FIXTURES "/clip-60s.webm"));
    });
    const quint16 port = media.listen(QHostAddress::LocalHost);
    const QString clip = u"http://127.0.0.1:%1/clip.webm"_s.arg(port);

    RunningApp app;
    QQmlApplicationEngine bare;
    QElapsedTimer clock;
    if (floor) {
        const QUrl page(app.serviceBase().toString() + u"/player?p=video&src="_s
                        + QString::fromLatin1(QUrl::toPercentEncoding(clip)));
        bare.setInitialProperties({{u"page"_s, page}});
        clock.start();
        bare.loadData(R"qml(import QtQuick
import QtWebEngine
Window {
    required property url page
    visible: true; width: 960; height: 760
    WebEngineView {
        id: view
        anchors.fill: parent
        settings.playbackRequiresUserGesture: false
        url: page
    }
    Timer {
        interval: 5; repeat: true; running: true
        onTriggered: view.runJavaScript(
            "(() => { const v = document.querySelector('video'); return !!v && !v.paused && v.currentTime > 0 })()",
            playing => { if (playing) Qt.quit() })
    }
})qml");
    } else {
        QuillmoorApp &root = app.root();
        root.queue()->start({clip});
        clock.start();
        root.router()->push(Router::Route::Player);
        // The page's own word that its video plays: the player stops loading, playing (the
        // playing flag itself is set as soon as the page is asked to play).
        auto *screens = app.window()->findChild<QQuickItem *>(u"screens"_s);
        auto *player = screens->property("currentItem").value<QQuickItem *>()->property("player")
                           .value<PlayerState *>();
        QObject::connect(player, &PlayerState::loadingChanged, &application, [player] {
            if (!player->loading() && player->playing())
                QCoreApplication::quit();
        });
    }
    const int status = application.exec();
    std::printf("%s: %lld ms to playing\n", floor ? "floor" : "app",
                static_cast<long long>(clock.elapsed()));
    return status;
}
