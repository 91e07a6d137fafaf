#include "shell/quillmoor_app.h"

#include "bridges/widgets_bridge.h"
#include "core/build_settings.h"
#include "notify/notify.h"
#include "platform/clipboard.h"
#include "platform/window_activation.h"
#include "player/player_state.h"
#include "screens/history_state.h"
#include "screens/home_state.h"
#include "screens/queue_screen_state.h"
#include "screens/settings_state.h"
#include "state/details_notifier.h"
#include "state/queue.h"
#include "state/state.h"
#include "ui/theme.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The engine's dynamic property that names the root its views reach as `App`.
constexpr char rootProperty[] = "quillmoorRoot";

// Rows show pictures at the theme's size; they are kept at twice that, for screens that draw
// two pixels a point.
QSize pictureSize()
{
    // The sizes are cut to whole numbers before doubling: a width of 60.5 would give 120, not 121.
    const AppTheme theme = buildTheme();
    return QSize(int(theme.thumbnailWidth), int(theme.thumbnailHeight)) * 2;
}

// Lays out every layout under `item` again. A screen made a little at a time (Qt 6.4): a
// layout inside another that gains items (a Repeater's) before the outer one is complete asks
// the outer one to lay it out, which ignores asks until it is complete; the inner one stays
// marked as waiting for that and ignores its own later asks, so it keeps the arrangement it
// had before those items came (badges on top of each other, the video at its first size).
// Polishing it lays it out with every item it has.
void layOutAgain(QQuickItem *item)
{
    QList<QQuickItem *> items{item};
    while (!items.isEmpty()) {
        QQuickItem *next = items.takeLast();
        if (next->inherits("QQuickLayout"))
            next->polish();
        items.append(next->childItems());
    }
}

} // namespace

QuillmoorApp::QuillmoorApp(StateContainer &state, Clipboard &clipboard, Notify &notify,
                           WidgetsBridge &bridge, UrlOpener openUrl, Endpoints endpoints,
                           const QString &cacheFolder, QObject *parent)
    : QObject(parent), m_state(state), m_clipboard(clipboard), m_notify(notify),
      m_bridge(bridge), m_openUrl(std::move(openUrl)), m_endpoints(std::move(endpoints)),
      m_pip(&state.prefsProvider()), m_resolver(m_network, m_endpoints.resolver),
      m_oembed(m_network, m_endpoints.youTubeOEmbed, m_endpoints.tikTokOEmbed),
      m_details(m_state, m_oembed, cacheFolder, pictureSize()),
      m_inbox(m_state, m_resolver, [this] { m_router.showPlayer(); },
              m_channels.channel(ShareInbox::channelName, MethodChannelHub::Side::app)),
      m_controls(m_state, m_router,
                 {[this] { bringWindowForward(); },
                  [this](const QStringList &texts) { emit dropped(texts); }, [this] { quit(); }}),
      m_shortcuts(m_state, m_router, m_fullScreen, m_pip,
                  {[this] { return player(); }, [this] { pastePlay(); }, [this] { quit(); }}),
      m_warmUp(m_endpoints.playerBase)
{
    connect(&m_lifecycle, &Lifecycle::changed, this, &QuillmoorApp::lifecycleChanged);
    // Leaving the player (back, home, stop) ends what it played, whatever its page says last;
    // a screen pushed over it leaves it be.
    connect(&m_router, &Router::stackChanged, this, &QuillmoorApp::windowTitleChanged);
    connect(&m_pip, &AppPip::inPipChanged, this, &QuillmoorApp::windowTitleChanged);
    connect(&m_router, &Router::stackChanged, this, [this] {
        if (m_router.stack().contains(Router::Route::Player))
            return;
        for (const QPointer<PlayerState> &player : std::as_const(m_players)) {
            if (player)
                player->close();
        }
    });
    const QPointer<QuillmoorApp> self(this);
    // The paused notice says a click resumes the video: it does, in the window brought back.
    m_notify.onNotificationTap = [self](int id, const QString &activationToken) {
        if (!self)
            return;
        self->bringWindowForward(desktopActivationToken(activationToken));
        self->m_router.showPlayer();
        if (PlayerState *player = self->player(); player && id == Notify::pausedId)
            player->play();
    };
    m_bridge.onRoute = [self](const QString &path) {
        if (self)
            self->m_router.open(path);
    };
    m_bridge.init();
    startNotifications();

    publish();
    connect(&m_state.recentProvider(), &RecentNotifier::changed, this, &QuillmoorApp::publish);
    connect(&m_state.queueProvider(), &QueueNotifier::changed, this, &QuillmoorApp::publish);
    connect(&m_state.tProvider(), &Translations::changed, this, &QuillmoorApp::publish);
    // The notice shown last says it again in the new language.
    connect(&m_state.tProvider(), &Translations::changed, this, [this] {
        if (m_noticeText)
            emit noticeRelabelled(m_noticeText(), m_noticeActionLabel ? m_noticeActionLabel() : QString());
    });
    connect(&m_state.prefsProvider(), &PreferenceStore::writeErrorChanged, this,
            &QuillmoorApp::writeErrorChanged);
    connect(&m_state.queueProvider(), &QueueNotifier::canUndoClearChanged, this,
            &QuillmoorApp::undoClearChanged);
}

QuillmoorApp::~QuillmoorApp() = default;

void QuillmoorApp::serveAsSingleton(QQmlEngine &engine)
{
    engine.setProperty(rootProperty, QVariant::fromValue(this));
    m_state.tProvider().follow(engine);
}

QuillmoorApp *QuillmoorApp::create(QQmlEngine *engine, QJSEngine *)
{
    auto *root = engine->property(rootProperty).value<QuillmoorApp *>();
    Q_ASSERT(root);
    // The engine would otherwise take ownership of the singleton and delete an object that C++
    // code owns.
    QQmlEngine::setObjectOwnership(root, QQmlEngine::CppOwnership);
    return root;
}

LangNotifier *QuillmoorApp::lang() { return &m_state.langProvider(); }
QueueNotifier *QuillmoorApp::queue() { return &m_state.queueProvider(); }
WeeklyNotifier *QuillmoorApp::weekly() { return &m_state.weeklyProvider(); }
PlayingNotifier *QuillmoorApp::playing() { return &m_state.playingProvider(); }
DetailsNotifier *QuillmoorApp::details() { return &m_state.detailsProvider(); }

void QuillmoorApp::notice(LiveText text)
{
    offer(std::move(text), nullptr, nullptr);
}

void QuillmoorApp::offer(LiveText text, LiveText actionLabel, std::function<void()> action)
{
    m_noticeText = std::move(text);
    m_noticeActionLabel = std::move(actionLabel);
    m_noticeAction = std::move(action);
    emit noticeRequested(m_noticeText(), m_noticeActionLabel ? m_noticeActionLabel() : QString());
}

void QuillmoorApp::noticeAction()
{
    if (const std::function<void()> action = std::exchange(m_noticeAction, nullptr))
        action();
}

HomeState *QuillmoorApp::homeState(QQuickItem *view, bool autoPaste)
{
    // The view is the parent and deletes the state; C++ ownership keeps the JavaScript garbage
    // collector away from it. The other screens' states follow the same pattern.
    auto *home = new HomeState(m_state, m_router, m_clipboard, m_resolver, view);
    QQmlEngine::setObjectOwnership(home, QQmlEngine::CppOwnership);
    m_home = home;
    // A link pasted or typed into the field, or copied, may be played next. A paste brings
    // the text whole, typing a key at a time.
    connect(home, &HomeState::inputChanged, this, [this, home, typed = qsizetype(0)]() mutable {
        // typed keeps the previous length between signals. From an empty field, a paste of 30
        // characters gives 30 > 1 and warms up at once, while one key gives 1 > 1, which is false,
        // and takes the typing path. Deleting down to a shorter text also takes that path, and an
        // emptied field asks for nothing.
        const qsizetype length = home->input().size();
        if (length > typed + 1)
            warmUp();
        else if (length > 0)
            m_warmUp.requestAfterTyping();
        typed = length;
    });
    connect(home, &HomeState::clipHasTextChanged, this, [this, home] {
        if (home->clipHasText())
            warmUp();
    });
    // The clipboard may have changed while another app was in front. With home as the context, the
    // connection ends when the screen goes.
    connect(&m_lifecycle, &Lifecycle::changed, home, [home](Lifecycle::State state) {
        if (state == Lifecycle::State::resumed)
            home->checkClip();
    });
    // Comes after the connections above, so that text already on the clipboard can set off the
    // warm-up.
    home->checkClip();
    if (autoPaste) {
        // Paste and play once the screen has been drawn.
        auto afterFirstFrame = [home](QQuickWindow *window) {
            if (window) {
                // The signal can come from the render thread; with home as the receiver, the paste
                // runs on home's own thread. Single shot, since each later frame would otherwise
                // paste again.
                connect(window, &QQuickWindow::frameSwapped, home, &HomeState::pastePlay,
                        Qt::SingleShotConnection);
            }
        };
        // A view still being created may not be in a window yet; then the wait for a frame begins
        // when it enters one.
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
    auto *player = new PlayerState(m_state, m_pip, m_notify, m_fullScreen, m_network,
                                   m_endpoints.playerBase, m_openUrl, view);
    m_players.removeAll(nullptr);
    m_players.append(player);
    QQmlEngine::setObjectOwnership(player, QQmlEngine::CppOwnership);
    connect(player, &PlayerState::noticeRequested, this, &QuillmoorApp::notice);
    // The window's title names the video as soon as a screen shows it, its title known already
    // or not, and no longer once that screen has gone.
    connect(player, &PlayerState::titleChanged, this, &QuillmoorApp::windowTitleChanged);
    connect(player, &QObject::destroyed, this, &QuillmoorApp::windowTitleChanged,
            Qt::QueuedConnection);
    m_controls.setPlayer(player);
    connect(player, &PlayerState::changed, &m_shortcuts, &Shortcuts::playerChanged);
    connect(player, &QObject::destroyed, &m_shortcuts, &Shortcuts::playerChanged,
            Qt::QueuedConnection);
    m_shortcuts.playerChanged();
    player->takeStartedView(m_warmUp.takeStartedPlayer(player->pageUrl()));
    player->attach(view);
    emit windowTitleChanged();
    if (!view->window())
        connect(view, &QQuickItem::windowChanged, player, [player, view] { player->attach(view); },
                Qt::SingleShotConnection);
    return player;
}

HistoryState *QuillmoorApp::historyState(QQuickItem *view)
{
    auto *history = new HistoryState(m_state, m_router, HistoryState::shownOnHistoryScreen, view);
    QQmlEngine::setObjectOwnership(history, QQmlEngine::CppOwnership);
    connect(history, &HistoryState::noticeRequested, this, &QuillmoorApp::notice);
    return history;
}

SettingsState *QuillmoorApp::settingsState(QQuickItem *view)
{
    auto *settings = new SettingsState(m_state, m_notify, m_endpoints.website, m_openUrl, view);
    QQmlEngine::setObjectOwnership(settings, QQmlEngine::CppOwnership);
    return settings;
}

QueueScreenState *QuillmoorApp::queueScreenState(QQuickItem *view)
{
    auto *queue = new QueueScreenState(m_state, m_router, m_clipboard, m_resolver, view);
    QQmlEngine::setObjectOwnership(queue, QQmlEngine::CppOwnership);
    return queue;
}

void QuillmoorApp::attachWindow(QQuickWindow *window)
{
    m_window = window;
    // Closing the window ends the app, whoever closes it, and Enter presses the focused button
    // (see eventFilter()).
    window->installEventFilter(this);
    m_lifecycle.watchWindow(window);
    m_fullScreen.setWindow(window);
    m_pip.setWindow(window);
}

void QuillmoorApp::startPlayer(QQmlEngine &engine)
{
    m_warmUp.startPlayer(engine, PlayerState::nextPageUrl(m_state, m_endpoints.playerBase));
}

void QuillmoorApp::screensMade(QQuickItem *top)
{
    if (top) {
        top->setParent(top->parentItem());
        layOutAgain(top);
    }
    // A player started with the app that the window's first screen did not take plays nothing.
    m_warmUp.takeStartedPlayer({});
    m_warmUp.setWindow(m_window);
    // A queue kept from the last run is one Play away; a player already shown needs no spare
    // page beside it.
    if (m_state.queueProvider().hasCurrent() && !m_router.stack().contains(Router::Route::Player))
        warmUp();
}

void QuillmoorApp::bringWindowForward(const ActivationToken &token)
{
    if (!m_window)
        return;
    // Picture in picture ends first, so that the main window comes back in its normal form. Only
    // the minimised bit is cleared: a window that was maximised and minimised returns maximised.
    m_pip.leave();
    m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    activateWindow(*m_window, token);
}

void QuillmoorApp::quit()
{
    if (m_window) {
        m_window->close();
    } else {
        endPlaying();
        QCoreApplication::quit();
    }
}

bool QuillmoorApp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    if (event->type() == QEvent::Close)
        endPlaying();
    if (event->type() == QEvent::KeyPress)
        return Shortcuts::pressWithEnter(*static_cast<QKeyEvent *>(event), m_window->activeFocusItem());
    return false;
}

void QuillmoorApp::endPlaying()
{
    // The window hides as it closes: that is the app ending, not a video left in the background.
    m_ending = true;
    for (const QPointer<PlayerState> &player : std::as_const(m_players)) {
        if (player)
            player->close();
    }
    m_notify.clearPaused();
}

QString QuillmoorApp::windowTitle() const
{
    if (m_pip.inPip())
        return QString::fromUtf8(AppPip::title);
    const PlayerState *shown = m_router.top() == Router::Route::Player ? player() : nullptr;
    const QString video = shown ? shown->title() : QString();
    const QString app = QString::fromUtf8(appName);
    return video.isEmpty() ? app : video + u" — "_s + app;
}

PlayerState *QuillmoorApp::player() const
{
    // A closed player can stay in the list while its view is still alive, so being non-null is not
    // enough.
    for (const QPointer<PlayerState> &player : m_players) {
        if (player && !player->closed())
            return player;
    }
    return nullptr;
}

void QuillmoorApp::pastePlay()
{
    // The home state may still exist beneath another screen, so the top route is checked as well
    // as the pointer.
    const Router::Route top = m_router.top();
    if (m_home && (top == Router::Route::Home || top == Router::Route::Paste))
        m_home->pastePlay();
    else
        m_router.push(Router::Route::Paste);
}

void QuillmoorApp::drop(const QList<QUrl> &urls, const QString &text)
{
    QStringList texts;
    for (const QUrl &url : urls)
        texts.append(url.toString());
    // A dragged link often arrives both as an address and as text; using the text only when there
    // are no addresses keeps it from being shared twice.
    if (texts.isEmpty() && !text.isEmpty())
        texts.append(text);
    if (!texts.isEmpty())
        emit dropped(texts);
}

QCoro::Task<> QuillmoorApp::startNotifications()
{
    const QPointer<QuillmoorApp> self(this);
    co_await m_notify.init();
    if (!self || m_state.prefsProvider().boolean(PrefKey::notifAsked) != true)
        co_return;
    co_await m_notify.weekly(m_state.weeklyProvider().value(), Notify::weeklyTitle(),
                             Notify::weeklyBody());
}

void QuillmoorApp::publish()
{
    const QStringList recent = m_state.recentProvider().value();
    m_bridge.publish(recent.isEmpty() ? std::nullopt : std::optional(recent.first()),
                     m_state.queueProvider().left(), WidgetsBridge::texts());
}

void QuillmoorApp::lifecycleChanged(Lifecycle::State state)
{
    if (m_ending)
        return;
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
    // Minimised, a video that may go picture in picture comes back in the mini player instead.
    if (m_window && m_pip.autoOffered() && m_pip.autoOnMinimise() && m_pip.autoPipWanted()
        && m_window->windowStates().testFlag(Qt::WindowMinimized)) {
        m_pip.enter(m_pip.portrait());
        return;
    }
    // A minimised window goes on playing: pause it, so that the notice tells the truth.
    for (const QPointer<PlayerState> &player : std::as_const(m_players)) {
        if (player)
            player->pause();
    }
    const int left = m_state.queueProvider().left();
    //: The text of the desktop notification shown when a video was paused because the window
    //: was minimised; clicking it brings the window back and plays on
    //% "Click to resume in Quillmoor."
    QString body = qtTrId("pausedBody");
    if (left > 0) {
        //: The same, with how many videos of the queue follow the paused one
        //% "Click to resume. %n video(s) waiting in your queue."
        body = qtTrId("pausedBodyQueue", left);
    }
    // The summary of a notification is plain text: the title shows as it is.
    const QString video =
        m_state.detailsProvider().value(m_state.queueProvider().currentText()).title;
    //: The title of the desktop notification shown when a video was paused because the window
    //: was minimised
    //% "Playback paused"
    QString title = qtTrId("pausedTitle");
    if (!video.isEmpty()) {
        //: The same, with the paused video's title (%1)
        //% "Paused: %1"
        title = qtTrId("pausedTitleVideo").arg(video);
    }
    m_notify.pausedNow(title, body);
}

void QuillmoorApp::writeErrorChanged()
{
    const QString error = m_state.prefsProvider().writeError();
    if (error.isEmpty()) {
        if (m_saveNotice)
            emit noticeWithdrawn(std::exchange(m_saveNotice, nullptr)());
    } else if (!m_saveNotice) {
        m_saveNotice = [error] {
            //: A notice: the preferences could not be written to the disk; %1 is the system's
            //: own words for why (in the system's language)
            //% "Your changes can't be saved: %1"
            return qtTrId("saveFailed").arg(error);
        };
        notice(m_saveNotice);
    }
}

void QuillmoorApp::undoClearChanged()
{
    QueueNotifier &queue = m_state.queueProvider();
    if (queue.canUndoClear()) {
        m_undoClearNotice = [] {
            //: A notice, after Clear on the queue screen took the queue's links but the one
            //: playing
            //% "Queue cleared."
            return qtTrId("queueCleared");
        };
        //: The button of the "Queue cleared." notice, which puts the links back
        //% "Undo"
        offer(m_undoClearNotice, [] { return qtTrId("undo"); }, [&queue] { queue.undoClear(); });
    } else if (m_undoClearNotice) {
        emit noticeWithdrawn(std::exchange(m_undoClearNotice, nullptr)());
    }
}
