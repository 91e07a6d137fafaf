#include "main.h"

#include "ads.h"
#include "build_settings.h"
#include "core/links.h"
#include "local_server.h"
#include "notify.h"
#include "platform/clipboard.h"
#include "queue.h"
#include "state.h"
#include "string_table.h"
#include "ui/home_state.h"
#include "widgets_bridge.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>

namespace {
QuillmoorApp *theApp = nullptr;
}

QuillmoorApp::QuillmoorApp(StateContainer &state, Clipboard &clipboard, Notify &notify,
                           Endpoints endpoints, QObject *parent)
    : QObject(parent), m_state(state), m_clipboard(clipboard), m_notify(notify),
      m_endpoints(std::move(endpoints)),
      m_resolver(m_network, m_endpoints.resolver),
      m_inbox(m_state, m_resolver, [this] { m_router.push(QStringLiteral("/play")); },
              m_channels.channel(ShareInbox::channelName, MethodChannelHub::Side::app))
{
    theApp = this;
    connect(&m_lifecycle, &Lifecycle::changed, this, &QuillmoorApp::lifecycleChanged);
    const QPointer<QuillmoorApp> self(this);
    m_notify.onNotificationTap = [self] {
        if (!self)
            return;
        self->bringWindowForward();
        self->m_router.push(QStringLiteral("/play"));
    };
    WidgetsBridge &bridge = WidgetsBridge::instance();
    bridge.onRoute = [self](const QString &path) {
        if (self)
            self->openRoute(path);
    };
    bridge.init();
    startNotifications();

    publish();
    connect(&m_state.recentProvider(), &RecentNotifier::changed, this, &QuillmoorApp::publish);
    connect(&m_state.queueProvider(), &QueueNotifier::changed, this, &QuillmoorApp::publish);
    connect(&m_state.langProvider(), &LangNotifier::changed, this, &QuillmoorApp::publish);
}

QuillmoorApp::~QuillmoorApp()
{
    if (theApp == this)
        theApp = nullptr;
}

QuillmoorApp *QuillmoorApp::create(QQmlEngine *, QJSEngine *)
{
    Q_ASSERT(theApp);
    QQmlEngine::setObjectOwnership(theApp, QQmlEngine::CppOwnership);
    return theApp;
}

Translator *QuillmoorApp::strings() { return &m_state.tProvider(); }
LangNotifier *QuillmoorApp::lang() { return &m_state.langProvider(); }
QueueNotifier *QuillmoorApp::queue() { return &m_state.queueProvider(); }
RecentNotifier *QuillmoorApp::recent() { return &m_state.recentProvider(); }
WeeklyNotifier *QuillmoorApp::weekly() { return &m_state.weeklyProvider(); }
PlayingNotifier *QuillmoorApp::playing() { return &m_state.playingProvider(); }

HomeState *QuillmoorApp::homeState(QQuickItem *view, bool autoPaste)
{
    auto *home = new HomeState(m_state, m_router, m_clipboard, m_resolver, view);
    QQmlEngine::setObjectOwnership(home, QQmlEngine::CppOwnership);
    connect(&m_lifecycle, &Lifecycle::changed, home, [home](Lifecycle::State state) {
        if (state == Lifecycle::State::resumed)
            home->checkClip();
    });
    home->checkClip();
    if (autoPaste) {
        // Paste and play once the screen has been drawn.
        auto afterFirstFrame = [home](QQuickWindow *window) {
            if (window) {
                connect(window, &QQuickWindow::frameSwapped, home, &HomeState::pastePlay,
                        Qt::SingleShotConnection);
            }
        };
        if (view->window())
            afterFirstFrame(view->window());
        else
            connect(view, &QQuickItem::windowChanged, home, afterFirstFrame,
                    Qt::SingleShotConnection);
    }
    return home;
}

PlayerState *QuillmoorApp::playerState(QQuickItem *view)
{
    auto *player = new PlayerState(m_state, m_pip, m_notify, m_endpoints.playerBase, view);
    m_players.removeAll(nullptr);
    m_players.append(player);
    QQmlEngine::setObjectOwnership(player, QQmlEngine::CppOwnership);
    connect(player, &PlayerState::noticeRequested, this, &QuillmoorApp::notice);
    player->attach(view);
    if (!view->window())
        connect(view, &QQuickItem::windowChanged, player, [player, view] { player->attach(view); },
                Qt::SingleShotConnection);
    return player;
}

SettingsState *QuillmoorApp::settingsState(QQuickItem *view)
{
    auto *settings = new SettingsState(m_state, m_notify, QUrl(QString::fromUtf8(websiteBaseSetting)),
                                       openWebPage, view);
    QQmlEngine::setObjectOwnership(settings, QQmlEngine::CppOwnership);
    return settings;
}

QueueScreenState *QuillmoorApp::queueScreenState(QQuickItem *view)
{
    auto *queue = new QueueScreenState(m_state, m_router, m_clipboard, m_resolver, view);
    QQmlEngine::setObjectOwnership(queue, QQmlEngine::CppOwnership);
    return queue;
}

QString QuillmoorApp::platformLabelOf(const QString &url) const
{
    return platformLabel(parseLink(url).platform);
}

QString QuillmoorApp::platformIconOf(const QString &url) const
{
    return platformIcon(parseLink(url).platform);
}

void QuillmoorApp::playNow(const QString &url)
{
    m_state.queueProvider().start({url});
    m_router.push(QStringLiteral("/play"));
}

void QuillmoorApp::addToQueue(const QString &url)
{
    const bool added = m_state.queueProvider().add(url);
    notice(m_state.tProvider().value()(added ? QStringLiteral("added") : QStringLiteral("queueFull")));
}

void QuillmoorApp::attachWindow(QQuickWindow *window)
{
    m_window = window;
    m_lifecycle.watchWindow(window);
    // Once something is on screen, so that opening the player can navigate.
    connect(window, &QQuickWindow::frameSwapped, this, [this] { m_inbox.start(); },
            Qt::SingleShotConnection);
}

void QuillmoorApp::bringWindowForward()
{
    if (!m_window)
        return;
    m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void QuillmoorApp::drop(const QList<QUrl> &urls, const QString &text)
{
    QStringList texts;
    for (const QUrl &url : urls)
        texts.append(url.toString());
    if (texts.isEmpty() && !text.isEmpty())
        texts.append(text);
    if (!texts.isEmpty())
        emit dropped(texts);
}

void QuillmoorApp::openRoute(const QString &path)
{
    if (path == QLatin1String("/"))
        m_router.go(path);
    else
        m_router.push(path);
}

QCoro::Task<> QuillmoorApp::startNotifications()
{
    const QPointer<QuillmoorApp> self(this);
    co_await m_notify.init();
    if (!self || m_state.prefsProvider().boolean(PrefKey::notifAsked) != true)
        co_return;
    const Translate t = m_state.tProvider().value();
    co_await m_notify.weekly(m_state.weeklyProvider().value(), t(QStringLiteral("weeklyTitle")),
                             t(QStringLiteral("weeklyBody")));
}

void QuillmoorApp::publish()
{
    const QStringList recent = m_state.recentProvider().value();
    WidgetsBridge::instance().publish(recent.isEmpty() ? std::nullopt : std::optional(recent.first()),
                                      m_state.queueProvider().left(), m_state.tProvider().value());
}

void QuillmoorApp::lifecycleChanged(Lifecycle::State state)
{
    switch (state) {
    case Lifecycle::State::resumed:
        m_inbox.consume();
        m_notify.clearPaused();
        break;
    case Lifecycle::State::paused:
        pauseToBackground();
        break;
    case Lifecycle::State::inactive:
        break;
    }
}

void QuillmoorApp::pauseToBackground()
{
    if (!m_state.playingProvider().value())
        return;
    // A minimised window goes on playing: pause it, so that the notice tells the truth.
    for (const QPointer<PlayerState> &player : std::as_const(m_players)) {
        if (player)
            player->pause();
    }
    const Translate t = m_state.tProvider().value();
    const int left = m_state.queueProvider().left();
    const QString body = left <= 0
        ? t(QStringLiteral("pausedBody"))
        : t(QStringLiteral("pausedBodyQueue")).replace(QStringLiteral("{n}"), QString::number(left));
    m_notify.pausedNow(t(QStringLiteral("pausedTitle")), body);
}

void loadMainWindow(QQmlApplicationEngine &engine)
{
    const QString style = QStringLiteral("Material");
    if (QQuickStyle::name() != style)
        QQuickStyle::setStyle(style);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Quillmoor/ui/qml/Main.qml")));
    const auto roots = engine.rootObjects();
    if (!roots.isEmpty() && theApp) {
        if (auto *window = qobject_cast<QQuickWindow *>(roots.first()))
            theApp->attachWindow(window);
    }
}

namespace {

Endpoints builtEndpoints(const LocalServer &server)
{
    const QString resolverBase = QString::fromUtf8(resolverBaseSetting);
    const QString playerBase = QString::fromUtf8(playerBaseSetting);
    return {
        QUrl((resolverBase.isEmpty() ? server.baseUrl().toString() : resolverBase)
             + QStringLiteral("/resolve_link")),
        playerBase.isEmpty() ? server.baseUrl() : QUrl(playerBase),
    };
}

} // namespace

RunningApp::RunningApp(const LaunchRequest &request) : prefs(PreferenceStore::defaultPath())
{
    prefs.open();
    state = std::make_unique<StateContainer>(prefs);
    // Without public bases, the app serves the player page and the resolver itself.
    server.listen();
    m_root = std::make_unique<QuillmoorApp>(*state, clipboard, Notify::instance(),
                                          builtEndpoints(server));
    shared = std::make_unique<SharedTexts>(m_root->channels().channel(
        ShareInbox::channelName, MethodChannelHub::Side::native));
    QObject::connect(m_root.get(), &QuillmoorApp::dropped, m_root.get(),
                     [this](const QStringList &texts) { shared->arrive(texts); });
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, qApp,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    loadMainWindow(engine);
    initAds();
    // Texts wait for the inbox, which fetches them once the window has drawn its first frame.
    take(request);
}

RunningApp::~RunningApp() = default;

QQuickWindow *RunningApp::window() const
{
    const auto roots = engine.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
}

void RunningApp::receive(const LaunchRequest &request)
{
    m_root->bringWindowForward();
    take(request);
}

void RunningApp::take(const LaunchRequest &request)
{
    if (!request.texts.isEmpty())
        shared->arrive(request.texts);
    if (request.route)
        WidgetsBridge::instance().onRoute(*request.route);
}
