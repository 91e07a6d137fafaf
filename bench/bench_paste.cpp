// A 10 MB paste in the app's window: the clipboard holds 10 MiB of text with one video link
// near its end, and the paste goes one of three ways:
//   bench_paste field [MiB]   Ctrl+V in the home screen's link field
//   bench_paste home [MiB]    Ctrl+V on the home screen (paste and play: the link is queued and
//                             the player screen opens)
//   bench_paste queue [MiB]   the queue screen's paste button (the link is added to the queue)
// A size in MiB other than 10 gives the floor to compare with: 0 pastes the link alone.
// It prints the time from the paste until its outcome (the field holds text, or the queue
// holds the link), the longest time the UI thread went without turning its event loop, the
// longest time between two frames (a frame is asked for at every turn), both over the paste
// and the second after it, and how much the resident memory grew. Run it under Xvfb (or a
// desktop) with XDG_CONFIG_HOME pointing at a scratch folder.
#include "shell/quillmoor_app.h"
#include "shell/running_app.h"
#include "shell/shortcuts.h"
#include "state/queue.h"
#include "state/router.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMutex>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString pastedLink = u"https://youtu.be/dQw4w9WgXcQ"_s;

// Lines of words up to `pasteSize` characters, then the link on a line of its own, then a few
// words.
QString largeText(qsizetype pasteSize)
{
    const QString line = u"Lorem ipsum dolor sit amet, consectetur adipiscing elit.\n"_s;
    const QString tail = u"\n"_s + pastedLink + u"\nthanks for watching\n"_s;
    QString text;
    text.reserve(pasteSize);
    while (text.size() + line.size() + tail.size() <= pasteSize)
        text += line;
    text += tail;
    return text;
}

// Resident memory in kilobytes.
qint64 residentKb()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// The longest gaps between turns of the UI thread's event loop and between frames, from
// start() on. Frames are asked for at every turn so that a frame that does not come shows.
class Gaps {
public:
    explicit Gaps(QQuickWindow *window) : m_window(window)
    {
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, window, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longestTurn = std::max(m_longestTurn, now - m_lastTurn);
            m_lastTurn = now;
            m_window->update();
        });
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] {
            QMutexLocker lock(&m_mutex);
            const qint64 now = m_clock.nsecsElapsed();
            m_longestFrame = std::max(m_longestFrame, now - m_lastFrame);
            m_lastFrame = now;
        }, Qt::DirectConnection);
    }

    void start()
    {
        QMutexLocker lock(&m_mutex);
        m_clock.start();
        m_lastTurn = m_lastFrame = 0;
        m_longestTurn = m_longestFrame = 0;
        m_tick.start();
    }
    qint64 elapsedMs() const { return m_clock.elapsed(); }
    double longestTurnMs() const { return m_longestTurn / 1e6; }
    // Counting the time since the last frame, which may not have come yet.
    double longestFrameMs()
    {
        QMutexLocker lock(&m_mutex);
        return std::max(m_longestFrame, m_clock.nsecsElapsed() - m_lastFrame) / 1e6;
    }

private:
    QQuickWindow *m_window;
    QTimer m_tick;
    QElapsedTimer m_clock;
    QMutex m_mutex;
    qint64 m_lastTurn = 0;
    qint64 m_lastFrame = 0;
    qint64 m_longestTurn = 0;
    qint64 m_longestFrame = 0;
};

// A shown item of the window, by object name.
QQuickItem *findItem(QQuickItem *item, const QString &objectName)
{
    if (!item->isVisible())
        return nullptr;
    if (item->objectName() == objectName)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    QtWebEngineQuick::initialize();
    QGuiApplication application(argc, argv);
    const QString mode = application.arguments().value(1, u"field"_s);
    bool isSize = false;
    const int mebibytes = application.arguments().value(2, u"10"_s).toInt(&isSize);
    if ((mode != u"field" && mode != u"home" && mode != u"queue") || !isSize || mebibytes < 0) {
        std::fprintf(stderr, "usage: bench_paste field|home|queue [MiB]\n");
        return 2;
    }

    RunningApp app;
    QQuickWindow *window = app.waitForWindow();
    QuillmoorApp &root = app.root();
    root.queue()->clear();
    if (mode == u"queue")
        root.router()->push(Router::Route::Queue);
    QGuiApplication::clipboard()->setText(largeText(qsizetype(mebibytes) * 1024 * 1024));

    Gaps gaps(window);
    qint64 memoryBefore = 0;
    qint64 outcomeMs = -1;
    // Looked at every millisecond once the paste is sent.
    std::function<bool()> reached;
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, &application, [&] {
        if (!reached())
            return;
        watch.stop();
        outcomeMs = gaps.elapsedMs();
        QTimer::singleShot(1000, &application, [&] {
            std::printf("%s: outcome after %lld ms; longest UI-thread turn %.1f ms, longest "
                        "frame gap %.1f ms; resident memory +%lld MB\n",
                        qPrintable(mode), static_cast<long long>(outcomeMs),
                        gaps.longestTurnMs(), gaps.longestFrameMs(),
                        static_cast<long long>((residentKb() - memoryBefore) / 1024));
            QCoreApplication::quit();
        });
    });

    // The window settles for two seconds first: its first frames and the screen's entrance.
    QTimer::singleShot(2000, &application, [&] {
        memoryBefore = residentKb();
        std::function<void()> paste;
        if (mode == u"field") {
            QQuickItem *field = findItem(window->contentItem(), u"linkField"_s);
            if (!field) {
                std::fprintf(stderr, "no link field\n");
                QCoreApplication::exit(1);
                return;
            }
            field->forceActiveFocus();
            reached = [field] { return field->property("length").toInt() > 0; };
            paste = [window] { QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier); };
        } else {
            reached = [&root] { return root.queue()->items().contains(pastedLink); };
            if (mode == u"home") {
                paste = [&root] { root.shortcuts()->trigger(Shortcuts::PastePlay); };
            } else {
                QQuickItem *button = findItem(window->contentItem(), u"queuePaste"_s);
                paste = [button] { QMetaObject::invokeMethod(button, "clicked"); };
            }
        }
        gaps.start();
        watch.start();
        QTimer::singleShot(0, &application, paste);
    });
    return application.exec();
}
