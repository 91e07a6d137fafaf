#include "support/platform_stand_ins.h"

#include "support/fixtures.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QSslCertificate>
#include <QSslKey>
#include <QHostAddress>
#include <QTcpServer>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

// The IFrame Player API: YT.Player with videoId, playerVars (autoplay, playsinline, origin,
// start) and the events onReady, onStateChange (YT.PlayerState values), onError,
// onAutoplayBlocked and onPlaybackRateChange; playVideo, pauseVideo, seekTo(seconds,
// allowSeekAhead), getCurrentTime, getDuration, setPlaybackRate, getPlaybackRate,
// getAvailablePlaybackRates, mute. Like the real script it replaces the target element with an
// embed frame of www.youtube.com, which carries the origin and start player variables, and
// calls window.onYouTubeIframeAPIReady once loaded. The player is ready when its embed frame
// says so; a frame that was refused says error 153 next. Seeks and rates asked for are told to
// the server's /asked.
const char youTubeApi[] = R"js(
(() => {
  const PlayerState = { UNSTARTED: -1, ENDED: 0, PLAYING: 1, PAUSED: 2, BUFFERING: 3, CUED: 5 };
  const rates = [0.25, 0.5, 0.75, 1, 1.25, 1.5, 1.75, 2];
  const asked = (call) => fetch('https://www.youtube.com/asked?youtube%20' + encodeURIComponent(call),
                                { mode: 'no-cors' });
  class Player {
    constructor(element, options) {
      const vars = options.playerVars || {};
      this.id = options.videoId;
      const long = /^Yt_length_([0-9]+)$/.exec(this.id);
      this.length = long ? Number(long[1]) : 4;
      const frame = document.createElement('iframe');
      frame.src = 'https://www.youtube.com/embed/' + encodeURIComponent(this.id)
          + '?enablejsapi=1&origin=' + encodeURIComponent(vars.origin || '')
          + (vars.start ? '&start=' + vars.start : '');
      element.replaceWith(frame);
      this.events = options.events || {};
      this.played = Math.min(Number(vars.start) || 0, this.length);
      this.since = 0;
      this.rate = 1;
      this.state = PlayerState.UNSTARTED;
      if (this.id === 'Yt_silent') return;
      const error = /^Yt_error_([0-9]+)$/.exec(this.id);
      window.addEventListener('message', ({ source, data }) => {
        if (source !== frame.contentWindow) return;
        const message = JSON.parse(data);
        if (message.event === 'onReady') {
          this.call('onReady');
          if (error) this.call('onError', Number(error[1]));
          else if (vars.autoplay === 1 && vars.playsinline === 1) this.playVideo();
        } else if (message.event === 'onError') {
          this.call('onError', message.info);
        }
      });
    }
    call(event, data) {
      if (this.events[event]) this.events[event]({ target: this, data });
    }
    change(state) {
      this.state = state;
      this.call('onStateChange', state);
    }
    getCurrentTime() {
      return this.played + (this.since ? this.rate * (Date.now() - this.since) / 1000 : 0);
    }
    getDuration() {
      return this.length;
    }
    getPlaybackRate() {
      return this.rate;
    }
    getAvailablePlaybackRates() {
      return rates.slice();
    }
    // Plays on from where it is now: at another place, or at another rate.
    playOn(at) {
      clearTimeout(this.end);
      this.played = Math.min(Math.max(at, 0), this.length);
      if (this.state !== PlayerState.PLAYING) return;
      this.since = Date.now();
      this.end = setTimeout(() => {
        this.played = this.length;
        this.since = 0;
        this.change(PlayerState.ENDED);
      }, (this.length - this.played) * 1000 / this.rate);
    }
    playVideo() {
      if (this.id === 'Yt_blocked') {
        setTimeout(() => this.call('onAutoplayBlocked'));
        return;
      }
      if (this.state === PlayerState.PLAYING) return;
      this.change(PlayerState.BUFFERING);
      this.change(PlayerState.PLAYING);
      this.playOn(this.played);
    }
    seekTo(seconds, allowSeekAhead) {
      asked(`seekTo(${seconds}, ${allowSeekAhead})`);
      this.playOn(seconds);
    }
    setPlaybackRate(rate) {
      asked(`setPlaybackRate(${rate})`);
      if (!rates.includes(rate) || rate === this.rate) return;
      const at = this.getCurrentTime();
      this.rate = rate;
      this.playOn(at);
      this.call('onPlaybackRateChange', rate);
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

// The embed frame tells the page that embeds it when it is ready, as the real one does with its
// JSON messages; refused, it shows YouTube's error page and says error 153.
const char embedFrame[] = R"html(<!doctype html>
<body style="margin:0;background:#000">
<script>parent.postMessage(JSON.stringify({ event: 'onReady' }), '*');</script>
)html";
const char refusedEmbedFrame[] = R"html(<!doctype html>
<body style="margin:0;background:#000;color:#fff">
<p>Error 153<br>Video player configuration error</p>
<script>
  parent.postMessage(JSON.stringify({ event: 'onReady' }), '*');
  parent.postMessage(JSON.stringify({ event: 'onError', info: 153 }), '*');
</script>
)html";

// The embed player v1 at /player/v1/<id>?autoplay=1: it speaks to the page that embeds it with
// {type, value, "x-tiktok-player": true} messages (onPlayerReady, onStateChange with -1 / 0
// ended / 1 playing / 2 paused / 3 buffering, onCurrentTime with {currentTime, duration},
// onMute, onPlayerError with its code, and the older onError) and obeys the "play", "pause",
// "mute", "unMute" and "seekTo" (value: seconds) commands; seeks are told to the server's
// /asked. The nested id's frame only holds an inner frame, which speaks to the embedding page
// and takes the commands passed down to it.
const char tikTokPlayer[] = R"html(<!doctype html>
<body style="margin:0;background:#123">
<script>
  const id = location.pathname.split('/').pop();
  const query = new URLSearchParams(location.search);
  if (id === '@NESTED@') {
    const inner = document.createElement('iframe');
    inner.src = '/player/v1/inner?' + query;
    inner.style = 'border:0;width:100vw;height:100vh';
    document.body.append(inner);
    window.addEventListener('message', ({ source, data }) => {
      if (source === parent) inner.contentWindow.postMessage(data, '*');
    });
  } else {
    const page = id === 'inner' ? parent.parent : parent;
    const length = id === '@LONG@' ? 180 : 4;
    // A failing id ends in the code it fails with; a 1 before a 3002 blocks even muted starts.
    const code = Number(id.slice(-4));
    const failsWith = [1001, 2001, 3001, 3002].includes(code) ? code : 0;
    const blockedEvenMuted = id.slice(-5, -4) === '1';
    const tell = (type, value) => page.postMessage({ type, value, 'x-tiktok-player': true }, '*');
    let state = -1, played = 0, since = 0, end = 0, muted = false;
    const position = () => played + (since ? (Date.now() - since) / 1000 : 0);
    const change = (next) => { state = next; tell('onStateChange', next); };
    // Plays on from `at` while playing; stays there otherwise.
    function playOn(at) {
      clearTimeout(end);
      played = Math.min(Math.max(at, 0), length);
      if (state !== 1) return;
      since = Date.now();
      end = setTimeout(() => { played = length; since = 0; change(0); }, (length - played) * 1000);
    }
    function play() {
      if (state === 1) return;
      if (failsWith === 3002 && (!muted || blockedEvenMuted)) {
        tell('onPlayerError', 3002);
        return;
      }
      change(3);
      change(1);
      playOn(played);
      // The server or the decoder gives up once the video has started.
      if (failsWith === 2001 || failsWith === 3001) {
        setTimeout(() => {
          clearTimeout(end);
          tell('onPlayerError', failsWith);
        }, 500);
      }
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
      if (data.type === 'seekTo') {
        fetch('/asked?tiktok%20' + encodeURIComponent(`seekTo(${data.value})`));
        playOn(Number(data.value));
      }
      if (data.type === 'mute' || data.type === 'unMute') {
        muted = data.type === 'mute';
        tell('onMute', muted);
      }
    });
    setInterval(() => {
      if (state === 1) tell('onCurrentTime', { currentTime: position(), duration: length });
    }, 250);
    if (id === '@LINKS@' || id === '@TOPLINK@') {
      const link = document.createElement('a');
      link.href = '@CREATOR@';
      link.target = id === '@LINKS@' ? '_blank' : '_top';
      link.textContent = 'creator';
      link.style = 'position:fixed;inset:0;display:block;color:#fff';
      document.body.append(link);
      if (id === '@LINKS@') window.open('@POPUP@');
    }
    tell('onPlayerReady');
    if (id === '@STRAY@') location.href = 'https://www.youtube.com/stray';
    else if (id === '@ERROR@') tell('onError', { code: 10204 });
    else if (failsWith === 1001) tell('onPlayerError', 1001);
    else if (query.get('autoplay') === '1') play();
  }
</script>
)html";

// Where tikTokStrayId's frame goes: a page of another origin that claims, in the player's own
// words, that the video plays and then ended, then says it has.
const char strayPage[] = R"html(<!doctype html>
<script>
  const tell = (type, value) => parent.postMessage({ type, value, 'x-tiktok-player': true }, '*');
  tell('onStateChange', 1);
  tell('onStateChange', 0);
  setTimeout(() => fetch('/stray-claimed'));
</script>
)html";

} // namespace

const QString PlatformStandIns::youTubeId = u"Yt_standin-1"_s;
const QString PlatformStandIns::tikTokId = u"7350000000000000001"_s;
const QString PlatformStandIns::tikTokErrorId = u"7350000000000000404"_s;
const QString PlatformStandIns::tikTokNestedId = u"7350000000000000002"_s;
const QString PlatformStandIns::tikTokLinksId = u"7350000000000000003"_s;
const QString PlatformStandIns::tikTokTopLinkId = u"7350000000000000004"_s;
const QString PlatformStandIns::tikTokStrayId = u"7350000000000000005"_s;
const QString PlatformStandIns::tikTokLongId = u"7350000000000000006"_s;
const QString PlatformStandIns::youTubeLongId = u"Yt_length_180"_s;
const QString PlatformStandIns::creatorPage = u"https://www.tiktok.com/@standin"_s;
const QString PlatformStandIns::popupPage = u"https://www.tiktok.com/@popup"_s;

QString PlatformStandIns::tikTokFailingId(int code, bool evenMuted)
{
    return u"73500000000000%1%2"_s.arg(evenMuted ? 1 : 0).arg(code, 4, 10, QChar(u'0'));
}

quint16 PlatformStandIns::prepareWebEngine()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const QByteArray port = QByteArray::number(probe.serverPort());
    probe.close();
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            "--ignore-certificate-errors --host-resolver-rules=\"MAP www.youtube.com 127.0.0.1:"
                + port + ",MAP www.tiktok.com 127.0.0.1:" + port
                + ",MAP * ~NOTFOUND,EXCLUDE 127.0.0.1\"");
    return port.toUShort();
}

PlatformStandIns::PlatformStandIns(quint16 port)
{
    QFile certificate(fixturePath(u"short-link-host.crt"_s));
    QFile key(fixturePath(u"short-link-host.key"_s));
    if (!certificate.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly))
        return;
    m_http.sslSetup(QSslCertificate(&certificate), QSslKey(&key, QSsl::Rsa));

    m_http.route(u"/iframe_api"_s,
                 [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                     apiReferers.append(request.value("Referer"));
                     if (holdingScripts)
                         m_held.push_back(std::move(responder));
                     else
                         responder.write(QByteArray(youTubeApi), "text/javascript");
                 });
    m_http.route(u"/embed/<arg>"_s, [this](const QString &, const QHttpServerRequest &request) {
        const QByteArray referer = request.value("Referer");
        embedReferers.append(referer);
        embedOrigins.append(request.query().queryItemValue(u"origin"_s, QUrl::FullyDecoded));
        embedStarts.append(request.query().queryItemValue(u"start"_s));
        // YouTube plays only for an embedder that names itself with a public https address.
        const QUrl embedder(QString::fromLatin1(referer));
        const bool named = embedder.scheme() == u"https" && !embedder.host().isEmpty()
                           && !QHostAddress(embedder.host()).isLoopback()
                           && embedder.host() != u"localhost";
        return QHttpServerResponse("text/html", QByteArray(named ? embedFrame : refusedEmbedFrame));
    });
    m_http.route(u"/player/v1/<arg>"_s, [](const QString &) {
        const QByteArray page = QByteArray(tikTokPlayer)
                                    .replace("@NESTED@", tikTokNestedId.toLatin1())
                                    .replace("@LINKS@", tikTokLinksId.toLatin1())
                                    .replace("@TOPLINK@", tikTokTopLinkId.toLatin1())
                                    .replace("@STRAY@", tikTokStrayId.toLatin1())
                                    .replace("@ERROR@", tikTokErrorId.toLatin1())
                                    .replace("@LONG@", tikTokLongId.toLatin1())
                                    .replace("@CREATOR@", creatorPage.toLatin1())
                                    .replace("@POPUP@", popupPage.toLatin1());
        return QHttpServerResponse("text/html", page);
    });
    m_http.route(u"/asked"_s, [this](const QHttpServerRequest &request) {
        asked.append(QUrl::fromPercentEncoding(request.url().query(QUrl::FullyEncoded).toLatin1()));
        return QHttpServerResponse(QHttpServerResponse::StatusCode::NoContent);
    });
    m_http.route(u"/stray"_s, [] { return QHttpServerResponse("text/html", QByteArray(strayPage)); });
    m_http.route(u"/stray-claimed"_s, [this] {
        strayClaimed = true;
        return QHttpServerResponse(QHttpServerResponse::StatusCode::NoContent);
    });
    m_listening = m_http.listen(QHostAddress::LocalHost, port) == port;
}
