#pragma once

#include "app_pip.h"
#include "local_server.h"
#include "platform/clipboard.h"
#include "platform/preference_store.h"
#include "link_resolver.h"
#include "platform/launch_request.h"
#include "platform/lifecycle.h"
#include "platform/method_channel.h"
#include "platform/shared_texts.h"
#include "platform/single_instance.h"
#include "queue.h"
#include "router.h"
#include "share_inbox.h"
#include "state.h"
#include "string_table.h"
#include "ui/home_state.h"
#include "ui/player_state.h"
#include "ui/queue_screen_state.h"
#include "ui/settings_state.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QQuickItem>
#include <QUrl>

class Clipboard;
class Notify;

// Where the app finds its two services: the link-resolving endpoint and the player page base.
struct Endpoints {
    QUrl resolver;    // e.g. https://host/resolve_link
    QUrl playerBase;  // e.g. https://host; pages are <base>/player?...
};

// The root of the app: owns the router and the platform layers for the process's life, and
// is the QML singleton `App` through which views reach the state cells and make their
// screens' state objects.
class QuillmoorApp : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON
    Q_PROPERTY(Router *router READ router CONSTANT)
    Q_PROPERTY(Translator *strings READ strings CONSTANT)
    Q_PROPERTY(LangNotifier *lang READ lang CONSTANT)
    Q_PROPERTY(QueueNotifier *queue READ queue CONSTANT)
    Q_PROPERTY(RecentNotifier *recent READ recent CONSTANT)
    Q_PROPERTY(WeeklyNotifier *weekly READ weekly CONSTANT)
    Q_PROPERTY(PlayingNotifier *playing READ playing CONSTANT)
    Q_PROPERTY(AppPip *pip READ pip CONSTANT)

public:
    // The one instance becomes the QML singleton; make it before loading any view.
    QuillmoorApp(StateContainer &state, Clipboard &clipboard, Notify &notify, Endpoints endpoints,
                 QObject *parent = nullptr);
    ~QuillmoorApp() override;

    static QuillmoorApp *create(QQmlEngine *, QJSEngine *);

    Router *router() { return &m_router; }
    Translator *strings();
    LangNotifier *lang();
    QueueNotifier *queue();
    RecentNotifier *recent();
    WeeklyNotifier *weekly();
    PlayingNotifier *playing();
    AppPip *pip() { return &m_pip; }
    Lifecycle &lifecycle() { return m_lifecycle; }
    // The channels between the app and the desktop's native side.
    MethodChannelHub &channels() { return m_channels; }
    const Endpoints &endpoints() const { return m_endpoints; }

    // The state of a home screen view, destroyed with it.
    Q_INVOKABLE HomeState *homeState(QQuickItem *view, bool autoPaste);
    // The state of a player screen view, destroyed with it.
    Q_INVOKABLE PlayerState *playerState(QQuickItem *view);
    // The state of a settings screen view, destroyed with it.
    Q_INVOKABLE SettingsState *settingsState(QQuickItem *view);
    // The state of a queue screen view, destroyed with it.
    Q_INVOKABLE QueueScreenState *queueScreenState(QQuickItem *view);

    // A row of the history or the recent list: its platform's label and icon.
    Q_INVOKABLE QString platformLabelOf(const QString &url) const;
    Q_INVOKABLE QString platformIconOf(const QString &url) const;
    // Tapping such a row: the link alone becomes the queue, and the player opens.
    Q_INVOKABLE void playNow(const QString &url);
    // The history's Add: the link at the end of the queue, then a notice that says whether
    // the queue took it.
    Q_INVOKABLE void addToQueue(const QString &url);

    // A transient notice at the bottom of the window.
    Q_INVOKABLE void notice(const QString &text) { emit noticeRequested(text); }

    // The main window: its lifecycle is watched, and a notification tap brings it forward.
    void attachWindow(QQuickWindow *window);
    // A route asked for from outside the app: "/" replaces the whole stack, any other path
    // is pushed on top.
    void openRoute(const QString &path);
    // Restores the main window if minimised and asks for it to be in front.
    void bringWindowForward();

    // Links or text dropped onto the window: the addresses when there are any, else the text.
    Q_INVOKABLE void drop(const QList<QUrl> &urls, const QString &text);

signals:
    void noticeRequested(const QString &text);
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

    StateContainer &m_state;
    Clipboard &m_clipboard;
    Notify &m_notify;
    Endpoints m_endpoints;
    Router m_router;
    Lifecycle m_lifecycle;
    AppPip m_pip;
    QNetworkAccessManager m_network;
    LinkResolver m_resolver;
    MethodChannelHub m_channels;
    ShareInbox m_inbox;
    QPointer<QQuickWindow> m_window;
    QList<QPointer<PlayerState>> m_players; // every player screen alive, shown or covered
};

// Loads the main window into `engine`, in the app's Material dark style. The app's root
// must exist already.
void loadMainWindow(QQmlApplicationEngine &engine);

// The app as it runs: the preference store opened before anything else, the state cells
// around it, the platform layers, the root, and the main window shown.
class RunningApp {
public:
    // `request` is what the command line of this start asked for.
    explicit RunningApp(const LaunchRequest &request = {});
    ~RunningApp();
    QQuickWindow *window() const;
    QuillmoorApp &root() { return *m_root; }
    QUrl pageServer() const { return server.baseUrl(); }

    // A later start's request: its texts are shared into the app, its route opened, and the
    // window comes forward.
    void receive(const LaunchRequest &request);

private:
    // Shares the request's texts into the app and opens its route.
    void take(const LaunchRequest &request);

    PreferenceStore prefs;
    std::unique_ptr<StateContainer> state;
    SystemClipboard clipboard;
    LocalServer server;
    std::unique_ptr<QuillmoorApp> m_root;
    std::unique_ptr<SharedTexts> shared;
    QQmlApplicationEngine engine;
};
