#pragma once

#include <QByteArrayList>
#include <QHttpServer>
#include <QHttpServerResponder>
#include <QString>
#include <QStringList>
#include <vector>

// The YouTube IFrame Player API and the TikTok embed player v1 as the player page uses them,
// served over TLS on 127.0.0.1 under the platforms' own host names: the web engine is told to
// resolve www.youtube.com and www.tiktok.com there (and to take the stand-ins' certificate),
// so their frames have the platforms' real origins. Every other host resolves nowhere, so
// nothing leaves the machine.
//
// The stand-ins behave as their video id says:
//   YouTube  youTubeId plays 4 seconds and ends, youTubeLongId ("Yt_length_<seconds>") that
//            long; "Yt_error_<code>" reports onError with that
//            code once ready; "Yt_blocked" has every start refused (onAutoplayBlocked);
//            "Yt_silent" never becomes ready.
//   TikTok   tikTokId plays 4 seconds and ends, tikTokLongId 3 minutes; tikTokFailingId(code)
//            reports onPlayerError
//            with that code: 1001 once ready, 2001 and 3001 half a second into playback, 3002
//            at every start with sound (and muted too with evenMuted); tikTokErrorId reports
//            the older onError once ready; tikTokNestedId speaks from a frame nested inside
//            the player's; tikTokLinksId shows a link to the creator's page over the whole
//            player (a new window's, tikTokTopLinkId the whole page's) and tries to open a
//            window by script as it loads; tikTokStrayId's frame goes to a page of another
//            origin, which claims in the player's words that the video plays and ended, then
//            sets strayClaimed.
// Both obey play, pause and seeks (YouTube's rates too), autoplay only when asked, start where
// YouTube's start player variable says, and report their state as the real ones do; the seeks
// and rates they are asked for are recorded in `asked`. The YouTube stand-in loads its embed frame as the real API does, and the server
// records what that request says of its embedder: like YouTube, it refuses (error 153) an embed
// whose Referer names no public https embedder.
class PlatformStandIns {
public:
    static const QString youTubeId;
    static const QString tikTokId;
    static const QString tikTokErrorId;
    static const QString tikTokNestedId;
    static const QString tikTokLinksId;
    static const QString tikTokTopLinkId;
    static const QString tikTokStrayId;
    static const QString tikTokLongId;
    static const QString youTubeLongId;
    static QString tikTokFailingId(int code, bool evenMuted = false);
    static const QString creatorPage;  // the link of tikTokLinksId
    static const QString popupPage;    // the window it tries to open by script

    // Picks the stand-ins' port and sets the web engine's command line for them. Call it
    // before QtWebEngineQuick::initialize().
    static quint16 prepareWebEngine();

    // Serves on the port prepareWebEngine() picked, once the application exists.
    explicit PlatformStandIns(quint16 port);

    bool listening() const { return m_listening; }

    // While set, the IFrame API script is never answered.
    bool holdingScripts = false;
    // Of every YouTube embed frame requested: its Referer header and its origin parameter.
    QByteArrayList embedReferers;
    QStringList embedOrigins;
    QStringList embedStarts;  // their start parameter, "" for none
    // Seeks and rates the players were asked for, in the order they reached the server:
    // "youtube setPlaybackRate(1.5)", "youtube seekTo(60, true)", "tiktok seekTo(60)".
    QStringList asked;
    bool strayClaimed = false;
    // The Referer of every request for the IFrame API script.
    QByteArrayList apiReferers;

private:
    QHttpServer m_http;
    std::vector<QHttpServerResponder> m_held;
    bool m_listening = false;
};
