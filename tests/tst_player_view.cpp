#include "core/links.h"
#include "service/quillmoor_service.h"
#include "player/player_handle.h"
#include "player/player_view_io.h"
#include "support/fixtures.h"
#include "support/platform_stand_ins.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHttpServerResponse>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineScript>
#include <QtWebEngineQuick>
#include <memory>

using namespace Qt::StringLiterals;

// The real player page, served by the real QuillmoorService, in a real PlayerView (QtWebEngine under
// Xvfb). Video files come from a second loopback server, which is also "another origin"; the
// YouTube and TikTok players are stand-ins under their own host names (PlatformStandIns), and
// nothing else resolves.
//
// The clips in fixtures/ were made with ffmpeg:
//   -f lavfi -i testsrc=duration=3:size=64x48:rate=10 -c:v libvpx -b:v 20k clip-3s.webm
//   -f lavfi -i color=c=0x204080:duration=60:size=64x48:rate=5 -c:v libvpx -b:v 5k clip-60s.webm
//   -f lavfi -i color=c=0x204080:duration=180:size=64x48:rate=2 -c:v libvpx -b:v 2k -g 20
//     clip-180s.webm
//   -f lavfi -i testsrc=duration=2:size=64x48:rate=10 -c:v libvpx-vp9 -b:v 20k -g 10 -f hls
//     -hls_time 1 -hls_playlist_type vod -hls_segment_type fmp4
//     -hls_fmp4_init_filename hls-init.mp4 -hls_segment_filename hls-%d.m4s hls-clip.m3u8

namespace {

constexpr int loadTimeout = 30000;  // a cold web engine on a busy machine

// Pages loaded as the player page, each trying one thing the view must not let a page do, then
// saying what came of it as a "result:<what>" event (or "stayed" once its try is over). Where a
// try succeeds, the page leaves for /landing, which says "left".
const char rulePage[] = R"html(<!doctype html>
<body>
<script>
  const say = (what) => DP.postMessage(JSON.stringify({ dp: true, type: what }));
  const refused = (error) => say('result:' + (error.name === 'NotAllowedError' ? 'refused' : error.name));
  const granted = () => say('result:granted');
  const stayAfter = () => setTimeout(() => say('stayed'), 500);
  const area = () => {
    const field = document.createElement('textarea');
    document.body.append(field);
    field.focus();
    return field;
  };
  const tries = {
    geolocation: () => navigator.geolocation.getCurrentPosition(granted, (error) =>
      say('result:' + (error.code === error.PERMISSION_DENIED ? 'refused' : 'failed'))),
    microphone: () => navigator.mediaDevices.getUserMedia({ audio: true }).then(granted, refused),
    camera: () => navigator.mediaDevices.getUserMedia({ video: true }).then(granted, refused),
    cameraAndMicrophone: () =>
      navigator.mediaDevices.getUserMedia({ audio: true, video: true }).then(granted, refused),
    screen: () => navigator.mediaDevices.getDisplayMedia({ video: true }).then(granted, refused),
    screenWithAudio: () =>
      navigator.mediaDevices.getDisplayMedia({ video: true, audio: true }).then(granted, refused),
    mouseLock: () => {
      document.addEventListener('pointerlockchange', granted);
      document.addEventListener('pointerlockerror', () => say('result:refused'));
      document.body.requestPointerLock();
    },
    notifications: () => Notification.requestPermission().then((answer) =>
      say('result:' + (answer === 'denied' ? 'refused' : answer))),
    clipboardRead: () => {
      const field = area();
      const pasted = document.execCommand('paste') && field.value !== '';
      navigator.clipboard.readText().then((text) => say('result:' + (pasted || text ? 'granted' : 'refused')),
                                          () => say('result:' + (pasted ? 'granted' : 'refused')));
    },
    clipboardWrite: () => {
      const field = area();
      field.value = 'written by the page';
      field.select();
      const copied = document.execCommand('copy');
      navigator.clipboard.writeText('written by the page').then(granted,
        () => say('result:' + (copied ? 'granted' : 'refused')));
    },
    pluginsAndPdf: () =>
      say('result:' + (navigator.plugins.length === 0 && !navigator.pdfViewerEnabled ? 'refused' : 'granted')),
    download: () => {
      const link = document.createElement('a');
      link.href = '/media/clip-3s.webm';
      link.download = 'clip.webm';
      document.body.append(link);
      link.click();
      stayAfter();
    },
    scriptNavigation: () => {
      location.href = '/landing';
      stayAfter();
    },
    metaRefresh: () => {
      const refresh = document.createElement('meta');
      refresh.httpEquiv = 'refresh';
      refresh.content = '0;url=/landing';
      document.head.append(refresh);
      stayAfter();
    },
    frameLinkToTheTop: () => {
      const frame = document.createElement('iframe');
      frame.srcdoc = '<a id="top" href="/landing" target="_top">top</a>'
        + '<script>document.getElementById("top").click()</scr' + 'ipt>';
      document.body.append(frame);
      stayAfter();
    },
  };
  tries[location.pathname.split('/').pop()]();
</script>
)html";

const char landingPage[] = R"html(<!doctype html>
<script>DP.postMessage('{"dp":true,"type":"left"}');</script>
)html";

// Loaded as the player page itself: it posts at once, from its first script, long before the
// channel can be up.
const char earlyPage[] = R"html(<!doctype html>
<script>
  DP.postMessage('{"dp":true,"type":"one"}');
  DP.postMessage('{"dp":true,"type":"tick:0.5"}');
  DP.postMessage('not an event');
  DP.postMessage('{"dp":true,"type":"two"}');
</script>
)html";

// A PlayerView in a window of its own, with what it reported.
class Player {
public:
    // A held one keeps its page's events until it is released.
    Player(QQmlEngine &engine, const QUrl &pageUrl, bool held = false)
    {
        window.resize(320, 240);
        window.show();
        QQmlComponent component(&engine);
        component.setData("import Quillmoor\nPlayerView { anchors.fill: parent }", QUrl());
        view.reset(qobject_cast<QQuickItem *>(component.beginCreate(engine.rootContext())));
        if (!view)
            qFatal("PlayerView: %s", qPrintable(component.errorString()));
        component.setInitialProperties(view.get(), {{u"pageUrl"_s, pageUrl}, {u"held"_s, held}});
        view->setParentItem(window.contentItem());
        // Both signals may come during completeCreate(): watch them from before.
        events = std::make_unique<QSignalSpy>(view.get(), SIGNAL(event(QString)));
        ready = std::make_unique<QSignalSpy>(view.get(), SIGNAL(ready(PlayerHandle *)));
        component.completeCreate();
        if (ready->size() == 1)
            handle = ready->first().first().value<PlayerHandle *>();
    }

    // The events but the ticks, "ready" and the durations.
    QStringList states() const { return received(false).filter(notAState); }
    QStringList durations() const { return received(false).filter(u"duration:"_s); }
    QStringList ticks() const { return received(true); }
    QStringList errors() const { return received(false).filter(u"error:"_s); }
    // The seconds of the last tick, or -1 before the first.
    double lastTick() const { return ticks().isEmpty() ? -1 : ticks().last().sliced(5).toDouble(); }
    // Runs `script` in the page.
    void run(const QString &script) const
    {
        QMetaObject::invokeMethod(webView(), "runJavaScript", Q_ARG(QString, script));
    }
    // What `script` gives in the page, as text (through the page's title).
    QString evaluate(const QString &script) const
    {
        run(u"document.title = String("_s + script + u')');
        return webView()->property("title").toString();
    }
    // The page says "sync" through the channel, after whatever it said before.
    void sync() const { run(u"DP.postMessage('{\"dp\":true,\"type\":\"sync\"}')"_s); }
    bool isReady() const { return received(false).contains(u"ready"_s); }

    QObject *webView() const
    {
        for (QObject *child : view->children()) {
            if (child->inherits("QQuickWebEngineView"))
                return child;
        }
        return nullptr;
    }

    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;
    std::unique_ptr<QSignalSpy> events;
    std::unique_ptr<QSignalSpy> ready;
    QPointer<PlayerHandle> handle;

private:
    static inline const QRegularExpression notAState{u"^(?!ready$|duration:)"_s};

    QStringList received(bool ticks) const
    {
        QStringList list;
        for (const QList<QVariant> &args : *events) {
            const QString type = args.first().toString();
            if (type.startsWith(u"tick:") == ticks)
                list << type;
        }
        return list;
    }
};

// The warnings and errors the pages' scripts write to the console (the web engine's "js"
// messages), from its making to its end.
class PageErrors {
public:
    PageErrors()
    {
        s_caught.clear();
        s_previous = qInstallMessageHandler(take);
    }
    ~PageErrors() { qInstallMessageHandler(s_previous); }
    QStringList caught() const { return s_caught; }

private:
    static void take(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (qstrcmp(context.category, "js") == 0 && type != QtDebugMsg && type != QtInfoMsg)
            s_caught << message;
        s_previous(type, context, message);
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_caught;
};

const QStringList playing{u"playing"_s};
const QStringList playingPaused{u"playing"_s, u"paused"_s};
const QStringList playingPausedPlaying{u"playing"_s, u"paused"_s, u"playing"_s};

} // namespace

class TestPlayerView : public QObject {
    Q_OBJECT

public:
    explicit TestPlayerView(quint16 standInPort) : m_platforms(standInPort) {}

private slots:
    void initTestCase();

    void playsFileToItsEnd_data();
    void playsFileToItsEnd();
    void pauseAndPlayReachThePage();
    void aHeldPlayerTellsItsEventsOnceReleased();
    void seekReachesThePage();
    void startsWhereAskedAndTellsItsLength_data();
    void startsWhereAskedAndTellsItsLength();
    void playsAtTheSpeedAsked_data();
    void playsAtTheSpeedAsked();
    void keepsEarlyMessagesInOrder();
    void theChannelIsMadeOncePerPage();
    void theWarmingPageReadiesMediaSilently();
    void theTopLevelPageStays_data();
    void theTopLevelPageStays();
    void aRedirectedPageIsRefused();
    void onlyPlaysNothingElse_data();
    void onlyPlaysNothingElse();
    void downloadsAreRefused();
    void platformPlayer_data();
    void platformPlayer();
    void youTubeEmbedNamesTheApp();
    void tikTokSpeaksFromANestedFrame();
    void onlyTikToksPlayerSpeaksForIt();
    void failuresAreReported_data();
    void failuresAreReported();
    void aScriptThatNeverComes();

private:
    QUrl elsewhereUrl(const QString &path) const { return m_elsewhere.base().resolved(QUrl(path)); }
    QUrl pageFor(const ParsedLink &link) const { return playerPageUrl(m_page.baseUrl(), link); }
    QUrl pageForFile(const QString &file) const
    {
        return pageFor({Platform::genericVideo, elsewhereUrl(u"media/"_s + file).toString()});
    }

    QuillmoorService m_page;
    MediaServer m_elsewhere;
    MediaServer m_noCors{MediaServer::Cors::none};
    PlatformStandIns m_platforms;
    QQmlEngine m_engine;
};

void TestPlayerView::initTestCase()
{
    m_engine.addImportPath(u"qrc:/qt/qml"_s);
    QVERIFY(m_page.listen());
    QVERIFY(m_platforms.listening());

    const auto reply = [](const char *mimeType, const QString &body) {
        return QHttpServerResponse(mimeType, body.toUtf8());
    };
    m_elsewhere.http.route(u"/early"_s, [reply] {
        return reply("text/html", QString::fromLatin1(earlyPage));
    });
    m_elsewhere.http.route(u"/rule/<arg>"_s, [reply](const QString &) {
        return reply("text/html", QString::fromLatin1(rulePage));
    });
    m_elsewhere.http.route(u"/landing"_s, [reply] {
        return reply("text/html", QString::fromLatin1(landingPage));
    });
    m_elsewhere.http.route(u"/not-a-playlist.m3u8"_s, [reply] {
        return reply("application/vnd.apple.mpegurl", u"this is no playlist"_s);
    });
    m_elsewhere.http.route(u"/redirect"_s, [] {
        QHttpServerResponse response(QHttpServerResponse::StatusCode::Found);
        response.setHeader("Location", "/landing");
        return response;
    });
    QVERIFY(m_elsewhere.listening());
    QVERIFY(m_noCors.listening());
}

void TestPlayerView::playsFileToItsEnd_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("WebM") << u"clip-3s.webm"_s;
    QTest::newRow("HLS, through hls.js") << u"hls-clip.m3u8"_s;
}

// "playing", then "ended"; commands before the page has defined window.dp, and after the
// web view is gone, do nothing.
void TestPlayerView::playsFileToItsEnd()
{
    QFETCH(QString, file);
    Player player(m_engine, pageForFile(file));
    QCOMPARE(player.ready->size(), 1);
    QVERIFY(player.handle);
    player.handle->play();  // long before the page loads

    QTRY_COMPARE_WITH_TIMEOUT(player.states(), (QStringList{u"playing"_s, u"ended"_s}),
                              loadTimeout);

    delete player.webView();
    player.handle->pause();
    player.handle->play();
}

void TestPlayerView::pauseAndPlayReachThePage()
{
    Player player(m_engine, pageForFile(u"clip-60s.webm"_s));
    QTRY_COMPARE_WITH_TIMEOUT(player.states(), playing, loadTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(!player.ticks().isEmpty(), loadTimeout);
    static const QRegularExpression tick(uR"(^tick:\d+\.\d$)"_s);
    QVERIFY2(tick.match(player.ticks().first()).hasMatch(), qPrintable(player.ticks().first()));

    player.handle->pause();
    QTRY_COMPARE_WITH_TIMEOUT(player.states(), playingPaused, loadTimeout);
    player.handle->play();
    QTRY_COMPARE_WITH_TIMEOUT(player.states(), playingPausedPlaying, loadTimeout);
}

// A held player's page plays, and the player tells nothing of it until it is released; then
// it tells all, in order.
void TestPlayerView::aHeldPlayerTellsItsEventsOnceReleased()
{
    Player player(m_engine, pageForFile(u"clip-60s.webm"_s), true);
    QVERIFY(player.handle);
    QTRY_COMPARE_WITH_TIMEOUT(player.evaluate(u"document.querySelector('video')?.currentTime > 0.5"_s),
                              u"true"_s, loadTimeout);
    QVERIFY(player.events->isEmpty());

    player.view->setProperty("held", false);
    QVERIFY(player.isReady());
    QCOMPARE(player.states(), playing);
    QCOMPARE(player.durations(), QStringList{u"duration:60.0"_s});
    player.handle->pause();
    QTRY_COMPARE_WITH_TIMEOUT(player.states(), playingPaused, loadTimeout);
}

// Moving forward lands the video further on, and the page's progress says so.
void TestPlayerView::seekReachesThePage()
{
    Player player(m_engine, pageForFile(u"clip-60s.webm"_s));
    QTRY_COMPARE_WITH_TIMEOUT(player.states(), playing, loadTimeout);
    player.handle->seekBy(20);
    player.handle->toggleMute();  // no event says it, but it must not break the page
    QTRY_VERIFY_WITH_TIMEOUT(!player.ticks().isEmpty()
                                 && player.ticks().last().sliced(5).toDouble() >= 20,
                             loadTimeout);
    player.handle->seekBy(-15);
    QTRY_VERIFY_WITH_TIMEOUT(player.ticks().last().sliced(5).toDouble() < 15, loadTimeout);
    QCOMPARE(player.states(), playing);
}

void TestPlayerView::startsWhereAskedAndTellsItsLength_data()
{
    QTest::addColumn<QUrl>("page");
    QTest::addColumn<QString>("asked");  // what the platform's player was asked, if it was
    QTest::newRow("a file") << pageForFile(u"clip-180s.webm"_s) << QString();
    QTest::newRow("YouTube, by its start variable")
        << pageFor({Platform::youtube, QString(), PlatformStandIns::youTubeLongId}) << QString();
    QTest::newRow("TikTok, by a seek once ready")
        << pageFor({Platform::tiktok, QString(), PlatformStandIns::tikTokLongId})
        << u"tiktok seekTo(60)"_s;
}

// A page asked to start at 60 s plays from there and says the video's length; a seek then
// lands where it was asked to.
void TestPlayerView::startsWhereAskedAndTellsItsLength()
{
    QFETCH(QUrl, page);
    QFETCH(QString, asked);
    m_platforms.asked.clear();
    page.setQuery(page.query(QUrl::FullyEncoded) + u"&start=60"_s);
    Player player(m_engine, page);
    QTRY_VERIFY_WITH_TIMEOUT(player.lastTick() >= 0, loadTimeout);
    QVERIFY2(player.lastTick() >= 59 && player.lastTick() < 120, qPrintable(player.ticks().join(u' ')));
    QCOMPARE(player.states().value(0), u"playing"_s);
    QCOMPARE(player.durations(), QStringList{u"duration:180.0"_s});
    if (!asked.isEmpty())
        QTRY_VERIFY(m_platforms.asked.contains(asked));
    if (page.query().contains(u"youtube"))
        QCOMPARE(m_platforms.embedStarts.last(), u"60"_s);

    player.handle->seekTo(150);
    QTRY_VERIFY_WITH_TIMEOUT(player.lastTick() >= 150, loadTimeout);
    player.handle->seekTo(0);
    QTRY_VERIFY_WITH_TIMEOUT(player.lastTick() < 60, loadTimeout);
}

void TestPlayerView::playsAtTheSpeedAsked_data()
{
    QTest::addColumn<QUrl>("page");
    QTest::newRow("a file") << pageForFile(u"clip-180s.webm"_s);
    QTest::newRow("HLS, through hls.js") << pageForFile(u"hls-clip.m3u8"_s);
    QTest::newRow("YouTube") << pageFor({Platform::youtube, QString(), PlatformStandIns::youTubeLongId});
}

// The rate reaches the video: a file's playback rate, or YouTube's, among the rates it offers.
void TestPlayerView::playsAtTheSpeedAsked()
{
    QFETCH(QUrl, page);
    m_platforms.asked.clear();
    Player player(m_engine, page);
    player.handle->setRate(1.5);  // before the page takes commands: nothing
    QTRY_VERIFY_WITH_TIMEOUT(player.isReady(), loadTimeout);
    player.handle->setRate(1.5);
    if (page.query().contains(u"youtube")) {
        QTRY_VERIFY(m_platforms.asked.contains(u"youtube setPlaybackRate(1.5)"_s));
        player.handle->setRate(1.3);  // not one it offers: the nearest that is
        QTRY_VERIFY(m_platforms.asked.contains(u"youtube setPlaybackRate(1.25)"_s));
    } else {
        QTRY_COMPARE(player.evaluate(u"document.querySelector('video').playbackRate"_s), u"1.5"_s);
        QTRY_COMPARE_WITH_TIMEOUT(player.states().value(0), u"playing"_s, loadTimeout);
        QCOMPARE(player.evaluate(u"document.querySelector('video').playbackRate"_s), u"1.5"_s);
    }
}

// window.DP exists before the page's first script runs and keeps what it is given until the
// channel is up, in order.
void TestPlayerView::keepsEarlyMessagesInOrder()
{
    Player player(m_engine, elsewhereUrl(u"early"_s));
    QTRY_COMPARE_WITH_TIMEOUT(player.events->size(), 3, loadTimeout);
    QCOMPARE(player.states(), (QStringList{u"one"_s, u"two"_s}));
    QCOMPARE(player.ticks(), QStringList{u"tick:0.5"_s});
}

// A page where the channel's script runs twice (the web engine at times runs a closed view's
// scripts in the next page of the same renderer) still has one channel: its messages come once
// each, and nothing in it fails.
void TestPlayerView::theChannelIsMadeOncePerPage()
{
    Player player(m_engine, elsewhereUrl(u"early"_s));
    QTRY_COMPARE_WITH_TIMEOUT(player.events->size(), 3, loadTimeout);
    QObject *scripts = player.webView()->property("userScripts").value<QObject *>();
    QList<QWebEngineScript> found;
    QMetaObject::invokeMethod(scripts, "find", Q_RETURN_ARG(QList<QWebEngineScript>, found),
                              Q_ARG(QString, u"quillmoor-dp"_s));
    QCOMPARE(found.size(), 1);
    // A script of its own, not a copy: the engine tells scripts apart by an id that copies share.
    QWebEngineScript again;
    again.setName(u"quillmoor-dp-again"_s);
    again.setSourceCode(found.first().sourceCode());
    again.setInjectionPoint(found.first().injectionPoint());
    again.setWorldId(found.first().worldId());
    again.setRunsOnSubFrames(false);
    QMetaObject::invokeMethod(scripts, "insert", Q_ARG(QWebEngineScript, again));
    QTRY_COMPARE_WITH_TIMEOUT(player.evaluate(u"'up'"_s), u"up"_s, loadTimeout);

    const PageErrors pageErrors;
    player.events->clear();
    player.run(u"location.reload()"_s);
    QTRY_COMPARE_WITH_TIMEOUT(player.events->size(), 3, loadTimeout);
    QCOMPARE(player.states(), (QStringList{u"one"_s, u"two"_s}));
    // Both clients' replies would have come by the time the page's messages did.
    player.sync();
    QTRY_COMPARE_WITH_TIMEOUT(player.states().size(), 3, loadTimeout);
    QCOMPARE(pageErrors.caught(), QStringList());
}

// The spare page's: its silence loads as far as playing through (a malformed one would not),
// and it reports nothing, neither a state nor an error.
void TestPlayerView::theWarmingPageReadiesMediaSilently()
{
    Player player(m_engine, warmingPlayerPage(m_page.baseUrl()));
    QTRY_COMPARE_WITH_TIMEOUT(player.evaluate(u"document.body.dataset.media"_s), u"ready"_s,
                              loadTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(
        player.evaluate(u"document.querySelectorAll('video, .refused').length"_s), u"0"_s,
        loadTimeout);
    QCOMPARE(player.events->size(), 0);
}

void TestPlayerView::theTopLevelPageStays_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("a script") << u"scriptNavigation"_s;
    QTest::newRow("a refresh") << u"metaRefresh"_s;
    QTest::newRow("a frame's link to the top, clicked by script") << u"frameLinkToTheTop"_s;
}

// The page in the view never leaves the player page, and a link no user clicked opens nowhere.
void TestPlayerView::theTopLevelPageStays()
{
    QFETCH(QString, page);
    Player player(m_engine, elsewhereUrl(u"rule/"_s + page));
    QSignalSpy opened(player.view.get(), SIGNAL(linkOpened(QUrl)));
    QTRY_VERIFY_WITH_TIMEOUT(!player.states().isEmpty(), loadTimeout);
    QCOMPARE(player.states(), QStringList{u"stayed"_s});
    QCOMPARE(player.webView()->property("url").toUrl(), elsewhereUrl(u"rule/"_s + page));
    QCOMPARE(opened.count(), 0);
}

// A player page that the server sends elsewhere is not followed there.
void TestPlayerView::aRedirectedPageIsRefused()
{
    Player player(m_engine, elsewhereUrl(u"redirect"_s));
    QObject *view = player.webView();
    QTRY_VERIFY_WITH_TIMEOUT(view->property("loadProgress").toInt() == 100
                                 && !view->property("loading").toBool(),
                             loadTimeout);
    QCOMPARE(player.states(), QStringList());
    QVERIFY(view->property("url").toUrl() != elsewhereUrl(u"landing"_s));
}

void TestPlayerView::onlyPlaysNothingElse_data()
{
    QTest::addColumn<QString>("page");
    for (const char *page : {"geolocation", "microphone", "camera", "cameraAndMicrophone", "screen",
                             "screenWithAudio", "mouseLock", "notifications", "clipboardRead",
                             "clipboardWrite", "pluginsAndPdf"})
        QTest::newRow(page) << QString::fromLatin1(page);
}

// Every device, place, notice and clipboard a page may ask for is refused without asking the
// user; no plug-in and no PDF viewer are there.
void TestPlayerView::onlyPlaysNothingElse()
{
    QFETCH(QString, page);
    const QString secret = u"copied by the user"_s;
    QGuiApplication::clipboard()->setText(secret);
    Player player(m_engine, elsewhereUrl(u"rule/"_s + page));
    QTRY_VERIFY_WITH_TIMEOUT(!player.states().isEmpty(), loadTimeout);
    QCOMPARE(player.states(), QStringList{u"result:refused"_s});
    QCOMPARE(QGuiApplication::clipboard()->text(), secret);
}

// A download the page starts is asked for, and refused: nothing reaches the downloads folder.
void TestPlayerView::downloadsAreRefused()
{
    Player player(m_engine, elsewhereUrl(u"rule/download"_s));
    QObject *profile = player.webView()->property("profile").value<QObject *>();
    QVERIFY(profile);
    QSignalSpy requested(profile, SIGNAL(downloadRequested(QQuickWebEngineDownloadRequest *)));
    QTRY_VERIFY_WITH_TIMEOUT(!player.states().isEmpty(), loadTimeout);
    QCOMPARE(player.states(), QStringList{u"stayed"_s});
    QCOMPARE(requested.count(), 1);
    const QDir downloads(profile->property("downloadPath").toString());
    QCOMPARE(downloads.entryList(QDir::Files), QStringList());
}

void TestPlayerView::platformPlayer_data()
{
    QTest::addColumn<int>("platform");
    QTest::addColumn<QString>("id");
    QTest::newRow("YouTube IFrame Player API") << int(Platform::youtube) << PlatformStandIns::youTubeId;
    QTest::newRow("TikTok embed player v1") << int(Platform::tiktok) << PlatformStandIns::tikTokId;
    QTest::newRow("TikTok, started muted when refused with sound")
        << int(Platform::tiktok) << PlatformStandIns::tikTokFailingId(3002);
}

// The platform's player (a stand-in) autoplays, obeys pause and play, and plays to its end.
void TestPlayerView::platformPlayer()
{
    QFETCH(int, platform);
    QFETCH(QString, id);
    Player player(m_engine, pageFor({Platform(platform), QString(), id}));
    QTRY_COMPARE_WITH_TIMEOUT(player.states(), playing, loadTimeout);
    player.handle->pause();
    QTRY_COMPARE_WITH_TIMEOUT(player.states(), playingPaused, loadTimeout);
    player.handle->play();
    QTRY_COMPARE_WITH_TIMEOUT(player.states(), playingPausedPlaying + QStringList{u"ended"_s},
                              loadTimeout);
    QVERIFY(!player.ticks().isEmpty());
}

// YouTube refuses embeds that do not say who embeds them: the request for its player document
// names the app, whatever the page's origin, while the player still posts to the page's real
// origin and every other request goes as the engine made it.
void TestPlayerView::youTubeEmbedNamesTheApp()
{
    const QUrl page = pageFor({Platform::youtube, QString(), PlatformStandIns::youTubeId});
    Player player(m_engine, page);
    QTRY_COMPARE_WITH_TIMEOUT(player.states(), playing, loadTimeout);
    QCOMPARE(m_platforms.embedReferers.last(), QByteArray("https://app.quillmoor.quillmoor/"));
    const QString origin = page.adjusted(QUrl::RemovePath | QUrl::RemoveQuery).toString();
    QCOMPARE(m_platforms.embedOrigins.last(), origin);
    QCOMPARE(m_platforms.apiReferers.last(), (origin + u'/').toUtf8());
}

// Public embedders hear the TikTok player from frames nested in its own, from TikTok's origin.
void TestPlayerView::tikTokSpeaksFromANestedFrame()
{
    Player player(m_engine, pageFor({Platform::tiktok, QString(), PlatformStandIns::tikTokNestedId}));
    QTRY_COMPARE_WITH_TIMEOUT(player.states(), playing, loadTimeout);
    player.handle->pause();
    QTRY_COMPARE_WITH_TIMEOUT(player.states(), playingPaused, loadTimeout);
}

// The player's frame sent to a page of another origin: what that page claims in the player's
// words is not heard.
void TestPlayerView::onlyTikToksPlayerSpeaksForIt()
{
    m_platforms.strayClaimed = false;
    Player player(m_engine, pageFor({Platform::tiktok, QString(), PlatformStandIns::tikTokStrayId}));
    QTRY_VERIFY_WITH_TIMEOUT(m_platforms.strayClaimed, loadTimeout);
    // Whatever the page heard before the claim was made has reached the app after this.
    player.sync();
    QTRY_VERIFY_WITH_TIMEOUT(!player.states().isEmpty(), loadTimeout);
    QCOMPARE(player.states(), QStringList{u"sync"_s});
}

void TestPlayerView::failuresAreReported_data()
{
    QTest::addColumn<QUrl>("page");
    QTest::addColumn<QString>("error");

    const auto youTube = [this](const QString &id) {
        return pageFor({Platform::youtube, QString(), id});
    };
    QTest::newRow("YouTube: not found") << youTube(u"Yt_error_100"_s) << u"error:unavailable"_s;
    QTest::newRow("YouTube: not embeddable (101)") << youTube(u"Yt_error_101"_s)
                                                   << u"error:embedding_refused"_s;
    QTest::newRow("YouTube: not embeddable (150)") << youTube(u"Yt_error_150"_s)
                                                   << u"error:embedding_refused"_s;
    QTest::newRow("YouTube: no embedder identity") << youTube(u"Yt_error_153"_s)
                                                   << u"error:embedding_refused"_s;
    QTest::newRow("YouTube: embedder identity refused") << youTube(u"Yt_error_152"_s)
                                                        << u"error:embedding_refused"_s;
    QTest::newRow("YouTube: an unknown code") << youTube(u"Yt_error_999"_s)
                                              << u"error:unavailable"_s;
    QTest::newRow("YouTube: bad parameter") << youTube(u"Yt_error_2"_s) << u"error:bad_query"_s;
    QTest::newRow("YouTube: player error") << youTube(u"Yt_error_5"_s) << u"error:format"_s;
    QTest::newRow("YouTube: refused even muted") << youTube(u"Yt_blocked"_s)
                                                 << u"error:autoplay_refused"_s;
    QTest::newRow("YouTube: never ready") << youTube(u"Yt_silent"_s) << u"error:network"_s;
    const auto tikTok = [this](const QString &id) { return pageFor({Platform::tiktok, QString(), id}); };
    QTest::newRow("TikTok: the older onError") << tikTok(PlatformStandIns::tikTokErrorId)
                                               << u"error:unavailable"_s;
    QTest::newRow("TikTok: invalid video (1001)")
        << tikTok(PlatformStandIns::tikTokFailingId(1001)) << u"error:unavailable"_s;
    QTest::newRow("TikTok: server error while playing (2001)")
        << tikTok(PlatformStandIns::tikTokFailingId(2001)) << u"error:network"_s;
    QTest::newRow("TikTok: playback error while playing (3001)")
        << tikTok(PlatformStandIns::tikTokFailingId(3001)) << u"error:format"_s;
    QTest::newRow("TikTok: autoplay blocked even muted (3002)")
        << tikTok(PlatformStandIns::tikTokFailingId(3002, true)) << u"error:autoplay_refused"_s;
    // The engine cannot tell a missing file, or one it cannot reach, from one of another
    // format: the app asks the server which it is.
    QTest::newRow("file: not found") << pageForFile(u"missing.webm"_s) << u"error:format"_s;
    QTest::newRow("file: not a video") << pageForFile(u"m3-dark-tonal-spot.json"_s)
                                       << u"error:format"_s;
    QTest::newRow("file: nothing listens")
        << pageFor({Platform::genericVideo, u"http://127.0.0.1:9/clip.webm"_s})
        << u"error:format"_s;
    // hls.js reads the status where the server lets the page read its answers; where it does
    // not, the page sees a network that failed.
    QTest::newRow("HLS: no playlist") << pageForFile(u"missing.m3u8"_s) << u"error:http_404"_s;
    QTest::newRow("HLS: no CORS header")
        << pageFor({Platform::genericVideo, m_noCors.url(u"hls-clip.m3u8"_s).toString()})
        << u"error:network"_s;
    QTest::newRow("HLS: not a playlist")
        << pageFor({Platform::genericVideo, elsewhereUrl(u"not-a-playlist.m3u8"_s).toString()})
        << u"error:format"_s;
    QTest::newRow("the player page itself: nothing listens")
        << QUrl(u"http://127.0.0.1:9/player?p=video&src=http%3A%2F%2F127.0.0.1%3A9%2Fclip.webm"_s)
        << u"error:network"_s;
    QTest::newRow("unknown player")
        << QUrl(m_page.baseUrl().toString() + u"/player?p=vimeo&id=1"_s) << u"error:bad_query"_s;
    QTest::newRow("bad id") << QUrl(m_page.baseUrl().toString() + u"/player?p=tiktok&id=12ab"_s)
                            << u"error:bad_query"_s;
    QTest::newRow("no address")
        << QUrl(m_page.baseUrl().toString() + u"/player?p=video&src=file%3A%2F%2F%2Fetc%2Fpasswd"_s)
        << u"error:bad_query"_s;
}

// Each failure reaches the app as exactly one error, its last word, whether it came before the
// video played or while it played.
void TestPlayerView::failuresAreReported()
{
    QFETCH(QUrl, page);
    QFETCH(QString, error);
    Player player(m_engine, page);
    QTRY_VERIFY_WITH_TIMEOUT(!player.errors().isEmpty(), loadTimeout);
    QCOMPARE(player.errors(), QStringList{error});
    QCOMPARE(player.states().last(), error);
    QVERIFY(player.states().size() == 1 || player.states() == (QStringList{u"playing"_s, error}));
}

// A player script that never arrives is a network failure after a bounded wait.
void TestPlayerView::aScriptThatNeverComes()
{
    m_platforms.holdingScripts = true;
    Player player(m_engine, pageFor({Platform::youtube, QString(), PlatformStandIns::youTubeId}));
    QTRY_VERIFY_WITH_TIMEOUT(!player.states().isEmpty(), loadTimeout);
    m_platforms.holdingScripts = false;
    QCOMPARE(player.states(), QStringList{u"error:network"_s});
}

int main(int argc, char *argv[])
{
    const quint16 standIns = PlatformStandIns::prepareWebEngine();
    // Devices to ask for, so that a refusal comes from the view and not from their absence.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --use-fake-device-for-media-stream");
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    TestPlayerView test(standIns);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_player_view.moc"
