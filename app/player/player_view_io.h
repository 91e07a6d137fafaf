#pragma once

#include "core/links.h"
#include "player/player_handle.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The address of the hosted player page for `link`, under `base` ("https://host", or the
// embedded server's "http://127.0.0.1:<port>"): base + "/player" + "?p=video&src=<url, encoded
// as by encodeURIComponent>" for a direct file, "?p=youtube&id=<id>" or "?p=tiktok&id=<id>".
// Empty for a link the page does not play (meta, unknown, or a video link without an id).
// A `start` other than 0 adds "&start=<whole seconds>": the video starts there.
QUrl playerPageUrl(const QUrl &base, const ParsedLink &link, int start = 0);
// The player page under `base` that readies media playback for the player pages after it and
// plays nothing: base + "/player?p=warm". It says nothing.
QUrl warmingPlayerPage(const QUrl &base);

// Whether `url` asks for one of YouTube's player documents (its embed frame, on youtube.com or
// youtube-nocookie.com): the requests that must say who embeds the player.
bool isYouTubePlayerDocument(const QUrl &url);
// What those requests carry as their Referer: "https://<the application id in lower case>/".
// YouTube asks apps whose pages have no public origin to name themselves so.
QByteArray embedderReferer();

// The event type that a page message carries: group 1 of the first match of
// "dp":true,"type":"([\w:.]+)" (ECMAScript meaning: \w is ASCII), or nothing.
std::optional<QString> pageEventType(const QString &message);

// The C++ side of the QML PlayerView: prepares its WebEngineView for the player page, passes
// on the page's messages, and hands out the PlayerHandle that drives the page.
//
// The page's script channel: a user script in the main world, run at document creation before
// the page's own scripts, defines window.DP (queuing messages until the channel is up) in
// top-level pages of the player page's origin only. The web engine takes channel messages from
// the top-level page alone, and a message counts only while that page is of the same origin: a
// page the view navigated to elsewhere gets no window.DP, and what it sends through the raw
// transport is dropped.
//
// A player page that the engine could not load at all (no route to its server, no such name,
// the connection refused, a bad certificate or an error status) is told as the page's own
// "error:network" would be: such a page never speaks.
//
// The view plays and does nothing else: its top-level page never leaves the player page (a link
// the user clicks that would take it elsewhere opens outside the app instead), it asks for no
// device, location, notification or clipboard, downloads nothing and shows no plug-in or PDF.
// Its profile names the app as the embedder of YouTube's player (see embedderReferer()).
//
// The web engine must have been set up with QtWebEngineQuick::initialize() before the
// QGuiApplication was made. Nothing here starts it: its processes start when the first
// PlayerView is shown.
class PlayerViewState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // While held, the page's events are kept, and told in order once it is released: a player
    // started before anyone listens to it loses none.
    Q_PROPERTY(bool held READ held WRITE setHeld NOTIFY heldChanged)
    // The handle that ready() gave, for whoever comes after it.
    Q_PROPERTY(PlayerHandle *handle READ handle NOTIFY ready)

public:
    explicit PlayerViewState(QObject *parent = nullptr);

    bool held() const { return m_held; }
    void setHeld(bool held);
    PlayerHandle *handle() const { return m_handle; }

    // Once per instance: installs window.DP for pages of pageUrl's origin in `view` (a
    // WebEngineView), requests the load of pageUrl, then emits ready().
    Q_INVOKABLE void start(QObject *view, const QUrl &pageUrl);

    // The window left full screen by other means than the page: an element the page shows
    // full screen is told that it is not any more.
    Q_INVOKABLE void windowLeftFullScreen();
    // The page asked for a new window: one the user asked for by a click, for a web address,
    // becomes linkOpened; the rest is dropped. The view never opens a window of its own.
    Q_INVOKABLE void newWindowRequested(const QUrl &url, bool userInitiated);
    // Whether the view may follow a navigation (`type`, a QWebEngineNavigationRequest
    // NavigationType): frames inside the page go where they like, the top-level page only to the
    // player page. A link the user just clicked that would take it elsewhere becomes linkOpened.
    Q_INVOKABLE bool navigationAllowed(const QUrl &url, int type, bool mainFrame);

signals:
    void event(const QString &type);   // one per accepted page message, in arrival order
    void ready(PlayerHandle *handle);  // the handle lives as long as this object
    void linkOpened(const QUrl &url);
    void heldChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void receive(const QString &message);
    void loadFailed();
    void deliver(const QString &type);
    void harden();

    QPointer<QObject> m_view;  // the WebEngineView
    QPointer<PlayerHandle> m_handle;
    bool m_held = false;
    QStringList m_heldEvents;
    QUrl m_pageUrl;
    QString m_pageOrigin;      // as location.origin spells it
    // When the user last pressed a key or a button in the view's window: a page's script can
    // follow a link as a click would, but only the user's own action sends it to the browser.
    QElapsedTimer m_lastInput;
};
