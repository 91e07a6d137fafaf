// What the player frame's rounded corners cost while a clip plays: the app's player screen in
// a 1280 x 800 window plays a local clip; once settled, for a few seconds each with the
// corners hidden, drawn and hidden again, it measures the scene graph's render time per frame
// (from beforeRendering to afterRendering, on the render thread) and the frames shown, and
// prints them and the ratio of rounded to square. Run it under Xvfb (or a desktop) with XDG_CONFIG_HOME pointing at a
// scratch folder:
//   bench_frames [seconds per half]
#include "shell/quillmoor_app.h"
#include "shell/running_app.h"
#include "state/queue.h"
#include "state/state.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#include <atomic>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Render time and frames, summed on the render thread.
struct FrameClock {
    std::atomic<qint64> renderNs{0};
    std::atomic<int> frames{0};
    QElapsedTimer frame;

    void watch(QQuickWindow *window)
    {
        QObject::connect(window, &QQuickWindow::beforeRendering, window,
                         [this] { frame.start(); }, Qt::DirectConnection);
        QObject::connect(window, &QQuickWindow::afterRendering, window, [this] {
            renderNs += frame.nsecsElapsed();
            ++frames;
        }, Qt::DirectConnection);
    }
    void reset()
    {
        renderNs = 0;
        frames = 0;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QtWebEngineQuick::initialize();
    QGuiApplication application(argc, argv);
    const int seconds = std::max(1, application.arguments().value(1).toInt());

    QHttpServer media;
    media.route(u"/clip.webm"_s, [] {
        return QHttpServerResponse::fromFile(QString::fromUtf8(QUILLMOOR_FIXTURES "/clip-60s.webm"));
    });
    const quint16 port = media.listen(QHostAddress::LocalHost);

    RunningApp app;
    QQuickWindow *window = app.waitForWindow();
    window->resize(1280, 800);
    QuillmoorApp &root = app.root();
    root.queue()->start({u"http://127.0.0.1:%1/clip.webm"_s.arg(port)});
    root.router()->showPlayer();

    FrameClock clock;
    clock.watch(window);
    const auto report = [&](const char *what) {
        const int frames = clock.frames;
        const double perFrame = frames ? double(clock.renderNs) / frames / 1e6 : 0;
        std::printf("%s: %d frames, %.3f ms rendering each\n", what, frames, perFrame);
        return perFrame;
    };
    // Playing and settled: the corners hidden, drawn, hidden again, so that drift in the
    // machine's load shows as a difference between the two square halves.
    QQuickItem *corners = nullptr;
    QList<double> times;
    std::function<void(int)> half = [&](int n) {
        static const char *const names[] = {"square corners", "rounded corners", "square corners"};
        if (n == 3) {
            std::printf("rounded / square: %.3f\n", times[1] / ((times[0] + times[2]) / 2));
            QCoreApplication::quit();
            return;
        }
        corners->setVisible(n == 1);
        clock.reset();
        QTimer::singleShot(seconds * 1000, &application, [&, n] {
            times.append(report(names[n]));
            half(n + 1);
        });
    };
    QObject::connect(root.playing(), &PlayingNotifier::changed, &application, [&] {
        if (!root.playing()->value())
            return;
        QTimer::singleShot(2000, &application, [&] {
            corners = window->findChild<QQuickItem *>(u"roundedCorners"_s);
            if (!corners) {
                std::printf("no rounded corners on the player screen\n");
                QCoreApplication::exit(1);
                return;
            }
            half(0);
        });
    }, Qt::SingleShotConnection);
    return application.exec();
}
