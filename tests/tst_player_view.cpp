#include "core/links.h"
#include "service/quillmoor_service.h"
#include "player/player_handle.h"
#include "player/player_view_io.h"
#include "support/fixtures.h"
#include "support/platform_stand_ins.h"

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
//   -f lavfi -i testsrc=duration=2:size=64x48:rate=10 -c:v libvpx-vp9 -b:v 20k -g 10 -f hls
//     -hls_time 1 -hls_playlist_type vod -hls_segment_type fmp4
//     -hls_fmp4_init_filename hls-init.mp4 -hls_segment_filename hls-%d.m4s hls-clip.m3u8

namespace {

constexpr int loadTimeout = 30000;  // a cold web engine on a busy machine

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

public:
    explicit TestPlayerView(quint16 standInPort) : m_platforms(standInPort) {}

private slots:
    void initTestCase();

    void playsFileToItsEnd_data();
    void playsFileToItsEnd();
    void pauseAndPlayReachThePage();
    void seekReachesThePage();
    void keepsEarlyMessagesInOrder();
    void dropsMessagesOfOtherPages();
    void platformPlayer_data();
    void platformPlayer();
    void youTubeEmbedNamesThePage();
    void tikTokSpeaksFromANestedFrame();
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
    QTest::newRow("YouTube IFrame Player API") << int(Platform::youtube) << PlatformStandIns::youTubeId;
    QTest::newRow("TikTok embed player v1") << int(Platform::tiktok) << PlatformStandIns::tikTokId;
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

// YouTube refuses embeds that do not say where they are: the embed frame's request names the
// player page's origin, in its Referer and in the origin player variable.
void TestPlayerView::youTubeEmbedNamesThePage()
{
    const QUrl page = pageFor({Platform::youtube, QString(), PlatformStandIns::youTubeId});
    Player player(m_engine, page);
    QTRY_COMPARE_WITH_TIMEOUT(player.states(), playing, loadTimeout);
    const QString origin = page.adjusted(QUrl::RemovePath | QUrl::RemoveQuery).toString();
    QCOMPARE(m_platforms.embedOrigins.last(), origin);
    QCOMPARE(m_platforms.embedReferers.last(), (origin + u'/').toUtf8());
}

// Public embedders hear the TikTok player from frames nested in its own, from TikTok's origin.
void TestPlayerView::tikTokSpeaksFromANestedFrame()
{
    Player player(m_engine, pageFor({Platform::tiktok, QString(), PlatformStandIns::tikTokNestedId}));
    QTRY_COMPARE_WITH_TIMEOUT(player.states(), playing, loadTimeout);
    player.handle->pause();
    QTRY_COMPARE_WITH_TIMEOUT(player.states(), playingPaused, loadTimeout);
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
    QTest::newRow("YouTube: bad parameter") << youTube(u"Yt_error_2"_s) << u"error:bad_query"_s;
    QTest::newRow("YouTube: player error") << youTube(u"Yt_error_5"_s) << u"error:format"_s;
    QTest::newRow("YouTube: refused even muted") << youTube(u"Yt_blocked"_s)
                                                 << u"error:autoplay_refused"_s;
    QTest::newRow("YouTube: never ready") << youTube(u"Yt_silent"_s) << u"error:network"_s;
    QTest::newRow("TikTok: the player's error")
        << pageFor({Platform::tiktok, QString(), PlatformStandIns::tikTokErrorId})
        << u"error:unavailable"_s;
    QTest::newRow("file: not found") << pageForFile(u"missing.webm"_s) << u"error:unavailable"_s;
    QTest::newRow("file: not a video") << pageForFile(u"m3-dark-tonal-spot.json"_s)
                                       << u"error:format"_s;
    QTest::newRow("HLS: no playlist") << pageForFile(u"missing.m3u8"_s) << u"error:unavailable"_s;
    QTest::newRow("file: nothing listens")
        << pageFor({Platform::genericVideo, u"http://127.0.0.1:9/clip.webm"_s})
        << u"error:network"_s;
    QTest::newRow("unknown player")
        << QUrl(m_page.baseUrl().toString() + u"/player?p=vimeo&id=1"_s) << u"error:bad_query"_s;
    QTest::newRow("bad id") << QUrl(m_page.baseUrl().toString() + u"/player?p=tiktok&id=12ab"_s)
                            << u"error:bad_query"_s;
    QTest::newRow("no address")
        << QUrl(m_page.baseUrl().toString() + u"/player?p=video&src=file%3A%2F%2F%2Fetc%2Fpasswd"_s)
        << u"error:bad_query"_s;
}

// Each failure reaches the app as exactly one error, never as playing.
void TestPlayerView::failuresAreReported()
{
    QFETCH(QUrl, page);
    QFETCH(QString, error);
    Player player(m_engine, page);
    QTRY_VERIFY_WITH_TIMEOUT(!player.states().isEmpty(), loadTimeout);
    QCOMPARE(player.states(), QStringList{error});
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
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    TestPlayerView test(standIns);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_player_view.moc"
