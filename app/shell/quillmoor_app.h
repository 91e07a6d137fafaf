#pragma once

#include "links/details_store.h"
#include "links/oembed_client.h"
#include "links/resolve_client.h"
#include "links/share_inbox.h"
#include "platform/full_screen.h"
#include "platform/launch_request.h"
#include "platform/lifecycle.h"
#include "platform/method_channel.h"
#include "platform/url_opener.h"
#include "player/app_pip.h"
#include "player/web_engine_warm_up.h"
#include "shell/playback_controls.h"
#include "shell/shortcuts.h"
#include "state/router.h"
#include "state/translations.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>

class Clipboard;
class DetailsNotifier;
class HistoryState;
class HomeState;
class LangNotifier;
class Notify;
class PlayerState;
class PlayingNotifier;
class QJSEngine;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;
class QueueNotifier;
class QueueScreenState;
class SettingsState;
class StateContainer;
class WeeklyNotifier;
class WidgetsBridge;

// Where the app finds the services it talks to.
struct Endpoints {
    QUrl resolver;    // the link-resolving endpoint, e.g. https://host/resolve_link
    QUrl playerBase;  // the player page's base, e.g. https://host; pages are <base>/player?...
    QUrl website;     // the product website, e.g. https://quillmoor.app
    QUrl youTubeOEmbed;  // e.g. https://www.youtube.com/oembed; none: YouTube is never asked
    QUrl tikTokOEmbed;   // e.g. https://www.tiktok.com/oembed; none: TikTok is never asked
};

// The root of the app: owns the router and the app's share of the platform layers for the
// process's life, reacts to the lifecycle, notification taps and route requests, and is the
// QML singleton `App` through which views reach the state cells and make their screens'
// state objects.
class QuillmoorApp : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON
    Q_PROPERTY(Router *router READ router CONSTANT)
    Q_PROPERTY(LangNotifier *lang READ lang CONSTANT)
    Q_PROPERTY(QueueNotifier *queue READ queue CONSTANT)
    Q_PROPERTY(WeeklyNotifier *weekly READ weekly CONSTANT)
    Q_PROPERTY(PlayingNotifier *playing READ playing CONSTANT)
    Q_PROPERTY(DetailsNotifier *details READ details CONSTANT)
    Q_PROPERTY(AppPip *pip READ pip CONSTANT)
    Q_PROPERTY(FullScreen *fullScreen READ fullScreen CONSTANT)
    Q_PROPERTY(Shortcuts *shortcuts READ shortcuts CONSTANT)
    // "Quillmoor", or on the player "<the video's title> — Quillmoor" once it is known, so that
    // task switchers say what plays.
    Q_PROPERTY(QString windowTitle READ windowTitle NOTIFY windowTitleChanged)
    Q_MOC_INCLUDE("player/player_state.h")
    Q_MOC_INCLUDE("screens/history_state.h")
    Q_MOC_INCLUDE("screens/home_state.h")
    Q_MOC_INCLUDE("screens/queue_screen_state.h")
    Q_MOC_INCLUDE("screens/settings_state.h")
    Q_MOC_INCLUDE("state/details_notifier.h")
    Q_MOC_INCLUDE("state/queue.h")
    Q_MOC_INCLUDE("state/state.h")
    Q_MOC_INCLUDE(<QQuickItem>)

public:
    // What is learned of links is kept in `cacheFolder`.
    QuillmoorApp(StateContainer &state, Clipboard &clipboard, Notify &notify,
                 WidgetsBridge &bridge, UrlOpener openUrl, Endpoints endpoints,
                 const QString &cacheFolder, QObject *parent = nullptr);
    ~QuillmoorApp() override;

    // Makes this root the `App` singleton of the views that `engine` loads, which follow the
    // language.
    void serveAsSingleton(QQmlEngine &engine);
    static QuillmoorApp *create(QQmlEngine *engine, QJSEngine *);

    Router *router() { return &m_router; }
    LangNotifier *lang();
    QueueNotifier *queue();
    WeeklyNotifier *weekly();
    PlayingNotifier *playing();
    DetailsNotifier *details();
    AppPip *pip() { return &m_pip; }
    FullScreen *fullScreen() { return &m_fullScreen; }
    Shortcuts *shortcuts() { return &m_shortcuts; }
    QString windowTitle() const;
    Lifecycle &lifecycle() { return m_lifecycle; }
    // The channels between the app and the desktop's native side.
    MethodChannelHub &channels() { return m_channels; }
    // What the desktop's media controls reach.
    MediaControls &mediaControls() { return m_controls; }

    // The state of a home screen view, destroyed with it.
    Q_INVOKABLE HomeState *homeState(QQuickItem *view, bool autoPaste);
    // The state of a player screen view, destroyed with it.
    Q_INVOKABLE PlayerState *playerState(QQuickItem *view);
    // The state of a history screen view, destroyed with it.
    Q_INVOKABLE HistoryState *historyState(QQuickItem *view);
    // The state of a settings screen view, destroyed with it.
    Q_INVOKABLE SettingsState *settingsState(QQuickItem *view);
    // The state of a queue screen view, destroyed with it.
    Q_INVOKABLE QueueScreenState *queueScreenState(QQuickItem *view);

    // A transient notice at the bottom of the window, in the language shown (it changes with
    // the language while it shows).
    void notice(LiveText text);
    // A transient notice with a button, labelled `actionLabel`, that runs `action` while it
    // shows; a later notice takes its place, button and all.
    void offer(LiveText text, LiveText actionLabel, std::function<void()> action);
    // The button of the notice shown.
    Q_INVOKABLE void noticeAction();

    // The main window: its lifecycle is watched, and a notification tap brings it forward.
    void attachWindow(QQuickWindow *window);
    // Whether a player started with the app is loading its page, on this thread as much as on
    // the web engine's: the window makes its first screen a little at a time meanwhile.
    Q_INVOKABLE bool playerStarting() const { return m_warmUp.hasStartedPlayer(); }
    // The window has made its screens, after its first frame: warming waits for the frame
    // that shows them. `top`, the one shown, was made by the window rather than by its stack
    // (a StackView): it becomes the stack's child, as those the stack makes are, and is laid
    // out again whole.
    Q_INVOKABLE void screensMade(QQuickItem *top);
    // Starts taking shared links. Before the window loads, links waiting (the command line's)
    // open the player at once, and the window's first screen is that player.
    void startInbox() { m_inbox.start(); }
    // Restores the main window if minimised and asks for it to be in front, with what the
    // desktop gave to show that the user asked for it, when it gave something.
    void bringWindowForward(const ActivationToken &token = {});
    // Ends the app in order, however it was asked to (Ctrl+Q, the window closed, the media
    // controls, a signal): what plays stops where it is, its place kept, and no notice says
    // it was paused; then the main window closes, which ends the app.
    void quit();

    // Links or text dropped onto the window: the addresses when there are any, else the text.
    Q_INVOKABLE void drop(const QList<QUrl> &urls, const QString &text);

    // A Play may come (text in a link field, a link on the clipboard, a restored queue, a drag
    // over the window, the pointer over Play): the web engine starts after the window's next
    // frame (the first that shows its screens, at the earliest), so that the first Play is as
    // quick as the later ones.
    Q_INVOKABLE void warmUp() { m_warmUp.request(); }
    // A player shows soon whatever happens (links on the command line): the engine starts now,
    // before the window loads, and the player on the queue's current entry with it, made in
    // `engine` (see WebEngineWarmUp::startPlayer).
    void startPlayer(QQmlEngine &engine);

protected:
    // The main window closing: the app ends in order. Enter on a focused button.
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void windowTitleChanged();
    // `actionLabel` names the notice's button, "" when it has none.
    void noticeRequested(const QString &text, const QString &actionLabel);
    // The notice shown last, in the language now shown: it changes if it still shows.
    void noticeRelabelled(const QString &text, const QString &actionLabel);
    // A notice shown before no longer holds: it goes if it still shows.
    void noticeWithdrawn(const QString &text);
    // Texts the user brought into the app by dropping them; they go the way of shared links.
    void dropped(const QStringList &texts);

private:
    // Starts notifications, then re-arms the Sunday reminder when permission was asked
    // before.
    QCoro::Task<> startNotifications();
    // Hands the history and the queue to the widget bridge.
    void publish();
    void lifecycleChanged(Lifecycle::State state);
    // Going to the background while playing: every player pauses and the paused notice
    // says how many links wait.
    void pauseToBackground();
    // The player screen alive, if any (there is only ever one).
    PlayerState *player() const;
    // Paste and play: on the home screen shown, else on a home screen shown for it.
    void pastePlay();
    // Changes that stopped reaching the disk get one notice, withdrawn once they reach it
    // again.
    void writeErrorChanged();
    // The app is ending: every player stops, the paused notice goes, and the lifecycle no
    // longer counts.
    void endPlaying();
    // While what Clear took from the queue can be put back, the notice offers Undo; once
    // the queue has changed again, it goes.
    void undoClearChanged();

    StateContainer &m_state;
    Clipboard &m_clipboard;
    Notify &m_notify;
    WidgetsBridge &m_bridge;
    UrlOpener m_openUrl;
    Endpoints m_endpoints;
    Router m_router;
    Lifecycle m_lifecycle;
    AppPip m_pip;
    FullScreen m_fullScreen;
    QNetworkAccessManager m_network;
    ResolveClient m_resolver;
    OEmbedClient m_oembed;
    DetailsStore m_details;
    MethodChannelHub m_channels;
    ShareInbox m_inbox;
    QPointer<QQuickWindow> m_window;
    QList<QPointer<PlayerState>> m_players; // every player screen alive, shown or covered
    QPointer<HomeState> m_home;             // the home screen made last
    LiveText m_saveNotice;                  // the notice of changes not saved, while they fail
    bool m_ending = false;                  // the app is quitting
    LiveText m_undoClearNotice;             // the notice that offers to undo Clear, while it can
    LiveText m_noticeText;                  // the notice shown last
    LiveText m_noticeActionLabel;           // its button's label, none without one
    std::function<void()> m_noticeAction;   // the button of the notice shown
    PlaybackControls m_controls;
    Shortcuts m_shortcuts;
    WebEngineWarmUp m_warmUp;
};
