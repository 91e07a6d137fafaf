#include "core/links.h"
#include "service/quillmoor_service.h"
#include "player/player_handle.h"
#include "player/player_view_io.h"
#include "support/fixtures.h"

#include <QFile>
#include <QGuiApplication>
#include <QHttpServerResponse>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWebEngineProfile>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineUrlRequestInterceptor>
#include <QtWebEngineQuick>
#include <memory>

using namespace Qt::StringLiterals;

// The real player page, served by the real QuillmoorService, in a real PlayerView (QtWebEngine under
// Xvfb). Video files come from a second loopback server, which is also "another origin" and
// serves the stand-ins of the YouTube and TikTok players: the page's requests for those are
// redirected there, and every other request that would leave the machine is blocked.
//
// The clips in fixtures/ were made with ffmpeg:
//   -f lavfi -i testsrc=duration=3:size=64x48:rate=10 -c:v libvpx -b:v 20k clip-3s.webm
//   -f lavfi -i color=c=0x204080:duration=60:size=64x48:rate=5 -c:v libvpx -b:v 5k clip-60s.webm
//   -f lavfi -i testsrc=duration=2:size=64x48:rate=10 -c:v libvpx-vp9 -b:v 20k -g 10 -f hls
//     -hls_time 1 -hls_playlist_type vod -hls_segment_type fmp4
//     -hls_fmp4_init_filename hls-init.mp4 -hls_segment_filename hls-%d.m4s hls-clip.m3u8

namespace {

constexpr int loadTimeout = 30000;  // a cold web engine on a busy machine

const QString youTubeId = u"Yt_standin-1"_s;
const QString tikTokId = u"7350000000000000001"_s;

// The YouTube IFrame Player API as the page uses it: YT.Player with videoId, playerVars and
// the events onReady and onStateChange (YT.PlayerState values), playVideo, pauseVideo,
// getCurrentTime, mute. Like the real script it replaces the target element with an iframe
// and calls window.onYouTubeIframeAPIReady once loaded. Its video lasts 4 seconds of playing;
// it autoplays only when asked for the expected video with autoplay and playsinline.
const char youTubeStandIn[] = R"js(
(() => {
  const PlayerState = { UNSTARTED: -1, ENDED: 0, PLAYING: 1, PAUSED: 2, BUFFERING: 3, CUED: 5 };
  const length = 4;
  class Player {
    constructor(element, options) {
      const frame = document.createElement('iframe');
      element.replaceWith(frame);
      this.events = options.events || {};
      this.played = 0;
      this.since = 0;
      this.state = PlayerState.UNSTARTED;
      const vars = options.playerVars || {};
      const expected = options.videoId === '%1' && vars.autoplay === 1 && vars.playsinline === 1;
      setTimeout(() => {
        this.events.onReady && this.events.onReady({ target: this });
        if (expected) this.playVideo();
      });
    }
    change(state) {
      this.state = state;
      this.events.onStateChange && this.events.onStateChange({ target: this, data: state });
    }
    getCurrentTime() {
      return this.played + (this.since ? (Date.now() - this.since) / 1000 : 0);
    }
    playVideo() {
      if (this.state === PlayerState.PLAYING) return;
      this.change(PlayerState.BUFFERING);
      this.since = Date.now();
      this.change(PlayerState.PLAYING);
      this.end = setTimeout(() => {
        this.played = length;
        this.since = 0;
        this.change(PlayerState.ENDED);
      }, (length - this.played) * 1000);
    }
    pauseVideo() {
      if (this.state !== PlayerState.PLAYING) return;
      clearTimeout(this.end);
      this.played = this.getCurrentTime();
      this.since = 0;
      this.change(PlayerState.PAUSED);
    }
    mute() {}
  }
  window.YT = { Player, PlayerState };
  window.onYouTubeIframeAPIReady();
})();
)js";

// The TikTok embed player v1 as the page uses it: served at /player/v1/<id>?autoplay=1, it
// speaks to its parent with {type, value, "x-tiktok-player": true} messages (onPlayerReady,
// onStateChange with -1 / 0 ended / 1 playing / 2 paused / 3 buffering, onCurrentTime with
// {currentTime, duration}) and obeys the "play" and "pause" commands. Its video lasts
// 4 seconds of playing; it autoplays only for the expected id with autoplay=1.
const char tikTokStandIn[] = R"html(<!doctype html>
<body style="background:#123">
<script>
  const length = 4;
  const autoplay = location.pathname.endsWith('/%1')
      && new URLSearchParams(location.search).get('autoplay') === '1';
  const tell = (type, value) => parent.postMessage({ type, value, 'x-tiktok-player': true }, '*');
  let state = -1, played = 0, since = 0, end = 0;
  const position = () => played + (since ? (Date.now() - since) / 1000 : 0);
  const change = (next) => { state = next; tell('onStateChange', next); };
  function play() {
    if (state === 1) return;
    change(3);
    since = Date.now();
    change(1);
    end = setTimeout(() => { played = length; since = 0; change(0); }, (length - played) * 1000);
  }
  function pause() {
    if (state !== 1) return;
    clearTimeout(end);
    played = position();
    since = 0;
    change(2);
  }
  window.addEventListener('message', ({ data }) => {
    if (!data || data['x-tiktok-player'] !== true) return;
    if (data.type === 'play') play();
    if (data.type === 'pause') pause();
  });
  setInterval(() => {
    if (state === 1) tell('onCurrentTime', { currentTime: position(), duration: length });
  }, 250);
  tell('onPlayerReady');
  if (autoplay) play();
</script>
)html";

// A page of another origin that tries to hand the app an event: through window.DP if it has
// one, and through the web channel's raw transport with the channel's own client. Its title
// says what it found once every attempt has been delivered.
const char foreignPage[] = R"html(<!doctype html>
<title>foreign</title>
<script src="/qwebchannel.js"></script>
<script>
  const forged = '{"dp":true,"type":"forged"}';
  const found = 'DP ' + typeof window.DP;
  if (window.DP) window.DP.postMessage(forged);
  if (!(window.qt && qt.webChannelTransport)) {
    document.title = found + ', no transport';
  } else {
    new QWebChannel(qt.webChannelTransport, (channel) => {
      channel.objects.dp.postMessage(forged, () => { document.title = found + ', sent'; });
    });
  }
</script>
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

// Sends the platforms' player addresses to the stand-ins, and blocks whatever else would
// leave the machine.
class StandInRedirect : public QWebEngineUrlRequestInterceptor {
public:
    explicit StandInRedirect(QUrl standIns) : m_standIns(std::move(standIns)) {}

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QUrl url = info.requestUrl();
        if (url.host() == u"127.0.0.1")
            return;
        QUrl to = m_standIns;
        if (url.host() == u"www.youtube.com" && url.path() == u"/iframe_api") {
            to.setPath(u"/iframe_api"_s);
        } else if (url.host() == u"www.tiktok.com" && url.path().startsWith(u"/player/v1/")) {
            to.setPath(url.path());
            to.setQuery(url.query());
        } else {
            info.block(true);
            return;
        }
        info.redirect(to);
    }

private:
    QUrl m_standIns;
};

// A PlayerView in a window of its own, with what it reported.
class Player {
public:
    Player(QQmlEngine &engine, const QUrl &pageUrl)
    {
        window.resize(320, 240);
        window.show();
        QQmlComponent component(&engine);
        component.setData("import Quillmoor\nPlayerView { anchors.fill: parent }", QUrl());
        view.reset(qobject_cast<QQuickItem *>(component.beginCreate(engine.rootContext())));
        if (!view)
            qFatal("PlayerView: %s", qPrintable(component.errorString()));
        component.setInitialProperties(view.get(), {{u"pageUrl"_s, pageUrl}});
        view->setParentItem(window.contentItem());
        // Both signals may come during completeCreate(): watch them from before.
        events = std::make_unique<QSignalSpy>(view.get(), SIGNAL(event(QString)));
        ready = std::make_unique<QSignalSpy>(view.get(), SIGNAL(ready(PlayerHandle *)));
        component.completeCreate();
        if (ready->size() == 1)
            handle = ready->first().first().value<PlayerHandle *>();
    }

    QStringList states() const { return received(false); }  // the events but the ticks
    QStringList ticks() const { return received(true); }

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

const QStringList playing{u"playing"_s};
const QStringList playingPaused{u"playing"_s, u"paused"_s};
const QStringList playingPausedPlaying{u"playing"_s, u"paused"_s, u"playing"_s};

} // namespace

class TestPlayerView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void playsFileToItsEnd_data();
    void playsFileToItsEnd();
    void pauseAndPlayReachThePage();
    void keepsEarlyMessagesInOrder();
    void dropsMessagesOfOtherPages();
    void platformPlayer_data();
    void platformPlayer();

private:
    QUrl elsewhereUrl(const QString &path) const { return m_elsewhere.base().resolved(QUrl(path)); }
    QUrl pageFor(const ParsedLink &link) const { return playerPageUrl(m_page.baseUrl(), link); }
    QUrl pageForFile(const QString &file) const
    {
        return pageFor({Platform::genericVideo, elsewhereUrl(u"media/"_s + file).toString()});
    }

    QuillmoorService m_page;
    MediaServer m_elsewhere;
    std::unique_ptr<StandInRedirect> m_redirect;
    QQmlEngine m_engine;
};

void TestPlayerView::initTestCase()
{
    m_engine.addImportPath(u"qrc:/qt/qml"_s);
    QVERIFY(m_page.listen());

    const auto reply = [](const char *mimeType, const QString &body) {
        return QHttpServerResponse(mimeType, body.toUtf8());
    };
    m_elsewhere.http.route(u"/iframe_api"_s, [reply] {
        return reply("text/javascript", QString::fromLatin1(youTubeStandIn).arg(youTubeId));
    });
    m_elsewhere.http.route(u"/player/v1/<arg>"_s, [reply](const QString &) {
        return reply("text/html", QString::fromLatin1(tikTokStandIn).arg(tikTokId));
    });
    m_elsewhere.http.route(u"/qwebchannel.js"_s, [] {
        QFile client(u":/qtwebchannel/qwebchannel.js"_s);
        client.open(QIODevice::ReadOnly);
        return QHttpServerResponse("text/javascript", client.readAll());
    });
    m_elsewhere.http.route(u"/early"_s, [reply] {
        return reply("text/html", QString::fromLatin1(earlyPage));
    });
    m_elsewhere.http.route(u"/foreign"_s, [reply] {
        return reply("text/html", QString::fromLatin1(foreignPage));
    });
    QVERIFY(m_elsewhere.listening());

    m_redirect = std::make_unique<StandInRedirect>(m_elsewhere.base());
    QQuickWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(m_redirect.get());
}

void TestPlayerView::cleanupTestCase()
{
    QQuickWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(nullptr);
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

// window.DP exists before the page's first script runs and keeps what it is given until the
// channel is up, in order.
void TestPlayerView::keepsEarlyMessagesInOrder()
{
    Player player(m_engine, elsewhereUrl(u"early"_s));
    QTRY_COMPARE_WITH_TIMEOUT(player.events->size(), 3, loadTimeout);
    QCOMPARE(player.states(), (QStringList{u"one"_s, u"two"_s}));
    QCOMPARE(player.ticks(), QStringList{u"tick:0.5"_s});
}

// A page of another origin, loaded into the same view, gets no window.DP, and what it sends
// through the raw channel transport is dropped.
void TestPlayerView::dropsMessagesOfOtherPages()
{
    Player player(m_engine, pageForFile(u"clip-60s.webm"_s));
    QTRY_COMPARE_WITH_TIMEOUT(player.states(), playing, loadTimeout);

    player.webView()->setProperty("url", elsewhereUrl(u"foreign"_s));
    QTRY_COMPARE_WITH_TIMEOUT(player.webView()->property("title").toString(),
                              u"DP undefined, sent"_s, loadTimeout);
    QVERIFY2(!player.states().contains(u"forged"_s), qPrintable(player.states().join(u',')));
}

void TestPlayerView::platformPlayer_data()
{
    QTest::addColumn<int>("platform");
    QTest::addColumn<QString>("id");
    QTest::newRow("YouTube IFrame Player API") << int(Platform::youtube) << youTubeId;
    QTest::newRow("TikTok embed player v1") << int(Platform::tiktok) << tikTokId;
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

int main(int argc, char *argv[])
{
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    TestPlayerView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_player_view.moc"
