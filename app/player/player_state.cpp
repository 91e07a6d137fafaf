#include "player/player_state.h"

#include "player/app_pip.h"
#include "core/encoding.h"
#include "core/links.h"
#include "core/resume.h"
#include "notify/notify.h"
#include "platform/full_screen.h"
#include "state/details_notifier.h"
#include "state/queue.h"
#include "state/state.h"
#include "state/translations.h"
#include "player/failure_cause.h"
#include "player/player_view_io.h"

#include <QCoroTimer>
#include <QLocale>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

using namespace Qt::StringLiterals;

using namespace std::chrono_literals;

namespace {

// "1:05", "12:34", "1:02:03".
QString clockText(int seconds)
{
    const QString minutesAndSeconds =
        u"%1:%2"_s.arg(seconds / 60 % 60).arg(seconds % 60, 2, 10, QChar(u'0'));
    if (seconds < 3600)
        return minutesAndSeconds;
    return u"%1:%2"_s.arg(seconds / 3600).arg(minutesAndSeconds.rightJustified(5, u'0'));
}

// Asked once per preference store, two seconds after the first screen that plays a link:
// permission to notify, then the Sunday reminder armed as the switch says (unless the
// screen has gone meanwhile).
QCoro::Task<> askPermissionThenArmReminder(QPointer<PlayerState> screen,
                                           QPointer<StateContainer> state, QPointer<Notify> notify)
{
    co_await QCoro::sleepFor(2s);
    // The app's state and notifications outlive every screen; only a test's may go first.
    if (!notify)
        co_return;
    co_await notify->requestPermission();
    if (!screen || !state || !notify)
        co_return;
    co_await notify->weekly(state->weeklyProvider().value(), Notify::weeklyTitle(),
                            Notify::weeklyBody());
}

// What a screen shows for the queue's current entry `current`, parsed as `link`.
PlayerState::Page pageFor(const std::optional<QString> &current, const ParsedLink &link)
{
    if (!current || link.platform == Platform::unknown)
        return PlayerState::Page::Nothing;
    if (link.platform == Platform::meta)
        return PlayerState::Page::NotSupported;
    if (link.platform == Platform::tiktok && link.live)
        return PlayerState::Page::Live;
    return PlayerState::Page::Player;
}

// Where a page starts the video of `link` (whole seconds): the link's own start time, else
// where it was left; and whether that is where it was left.
std::pair<int, bool> startOf(const QString &link, const ParsedLink &parsed, StateContainer &state)
{
    const std::optional<int> own = linkStartTime(parsed);
    const std::optional<double> left = state.positionsProvider().place(link);
    return {own ? *own : int(left.value_or(0)), !own && left};
}

} // namespace

QUrl PlayerState::nextPageUrl(StateContainer &state, const QUrl &playerBase)
{
    const std::optional<QString> current = state.queueProvider().value().current();
    const ParsedLink link = parseLink(current.value_or(QString()));
    if (pageFor(current, link) != Page::Player)
        return {};
    return playerPageUrl(playerBase, link, startOf(*current, link, state).first);
}

PlayerState::PlayerState(StateContainer &state, AppPip &pip, Notify &notify,
                         FullScreen &fullScreen, QNetworkAccessManager &network, QUrl playerBase,
                         UrlOpener openUrl, QObject *parent)
    : QObject(parent), m_state(state), m_pip(pip), m_notify(notify), m_fullScreen(fullScreen),
      m_network(network), m_playerBase(std::move(playerBase)), m_openUrl(std::move(openUrl))
{
    m_countdownTimer.setInterval(1s);
    connect(&m_countdownTimer, &QTimer::timeout, this, &PlayerState::tick);
    m_resumeTimer.setSingleShot(true);
    m_resumeTimer.setInterval(resumeShownFor);
    connect(&m_resumeTimer, &QTimer::timeout, this, &PlayerState::hideResume);
    connect(&state.speedProvider(), &SpeedNotifier::changed, this, &PlayerState::applySpeed);
    // Its texts follow the language: the note, the badges, the error, the countdown, the
    // resume line.
    connect(&state.tProvider(), &Translations::changed, this, &PlayerState::resumeChanged);
    connect(&state.queueProvider(), &QueueNotifier::changed, this, &PlayerState::rebuild);
    connect(&state.tProvider(), &Translations::changed, this, &PlayerState::changed);
    connect(&state.tProvider(), &Translations::changed, this, &PlayerState::countdownChanged);
    // The title follows the link, and the details that arrive for it.
    connect(this, &PlayerState::changed, this, &PlayerState::titleChanged);
    connect(&state.detailsProvider(), &DetailsNotifier::detailsChanged, this,
            [this](const QString &link) {
                if (link == m_link)
                    emit titleChanged();
            });
    connect(&state.detailsProvider(), &DetailsNotifier::enabledChanged, this,
            &PlayerState::titleChanged);
    rebuild();
}

void PlayerState::takeStartedView(QQuickItem *view)
{
    if (!view)
        return;
    view->setParent(this);
    m_startedView = view;
}

void PlayerState::screenMade()
{
    if (m_startedView)
        m_startedView->setProperty("held", false);
}

PlayerState::~PlayerState()
{
    m_state.positionsProvider().save();
    m_pip.setAutoPip(false);
    // The window shows nothing but the player while full screen or picture in picture: without
    // it, it comes back.
    m_fullScreen.leave();
    m_pip.leave();
}

void PlayerState::attach(QQuickItem *view)
{
    m_view = view;
    recordAfterFrame();
}

void PlayerState::rebuild()
{
    const QString previous = m_link;
    const std::optional<QString> current = m_state.queueProvider().value().current();
    const bool replaced = current.value_or(QString()) != previous;
    if (replaced)
        clearError();
    const ParsedLink link = parseLink(current.value_or(QString()));
    m_link = current.value_or(QString());
    m_parsed = link;
    m_capabilities = capabilitiesFor(link);
    m_pageUrl.clear();
    m_page = pageFor(current, link);
    if (m_page == Page::Player) {
        if (replaced)
            chooseStart();
        m_pageUrl = playerPageUrl(m_playerBase, link, m_start);
        askNotificationsOnce();
    }
    // A new page plays by itself; a page that plays nothing ends what played before.
    if (replaced) {
        // Where the last video was is on disk before the next one plays.
        m_state.positionsProvider().save();
        if (m_page == Page::Player) {
            pageLoading();
        } else {
            setPlaying(false);
            emit loadingChanged();
        }
    }
    emit changed();
    if (replaced)
        replacePlayer();
    if (current)
        recordAfterFrame();
}

void PlayerState::chooseStart()
{
    std::tie(m_start, m_resumed) = startOf(m_link, m_parsed, m_state);
}

void PlayerState::pageLoading()
{
    hideResume();
    m_position = 0;
    m_startState = m_start > 0 ? Start::unknown : Start::notAsked;
    m_startReports = 0;
    m_duration = 0;
    emit durationChanged();
    m_pageReady = false;
    m_pageStarted = false;
    ++m_pageCount;
    m_pending = true;
    setPlaying(true);
    emit loadingChanged();
}

void PlayerState::recordAfterFrame()
{
    if (!m_view || m_link.isEmpty())
        return;
    QQuickWindow *window = m_view->window();
    if (!window) {
        // A screen made before it is put in the window (the first one of a start with links).
        connect(m_view, &QQuickItem::windowChanged, this, &PlayerState::recordAfterFrame,
                static_cast<Qt::ConnectionType>(Qt::SingleShotConnection | Qt::UniqueConnection));
        return;
    }
    connect(window, &QQuickWindow::frameSwapped, this,
            [this, link = m_link] { m_state.recentProvider().add(link); },
            Qt::SingleShotConnection);
    window->update();
}

void PlayerState::askNotificationsOnce()
{
    PreferenceStore &prefs = m_state.prefsProvider();
    if (prefs.boolean(PrefKey::notifAsked) == true)
        return;
    prefs.setBoolean(PrefKey::notifAsked, true);
    askPermissionThenArmReminder(this, &m_state, &m_notify);
}

QString PlayerState::title() const
{
    return m_state.detailsProvider().value(m_link).title;
}

bool PlayerState::portrait() const
{
    return m_parsed.platform == Platform::tiktok;
}

QString PlayerState::note() const
{
    switch (m_parsed.platform) {
    case Platform::youtube:
        //: Under a YouTube video
        //% "YouTube doesn't allow background play outside its own app: Quillmoor respects that rule."
        return qtTrId("ytNote");
    case Platform::tiktok:
        //: Under a TikTok video: its player has no speed of its own, and stops when the window is
        //: left
        //% "TikTok's embedded player plays at normal speed only, and stops when you leave the app."
        return qtTrId("ttNote");
    default:
        //: Under a video file's video, played by the web engine's own player
        //% "Direct video file: your system's own player is used."
        return qtTrId("genericNote");
    }
}

QVariantList PlayerState::badges() const
{
    // Each badge's label is one short word under its symbol.
    const struct {
        const char *icon;
        QString label;
        bool available;
    } features[] = {
        //: A badge under the player: picture in picture (the video in a small window of its own)
        //% "PiP"
        {"picture_in_picture_alt", qtTrId("pipShort"), m_capabilities.pip},
        //: A badge under the player: the sound goes on with the window in the background
        //% "Audio"
        {"headphones", qtTrId("audioShort"), m_capabilities.audio},
        //: A badge under the player: playing on with the screen locked
        //% "Lock"
        {"lock", qtTrId("lockShort"), m_capabilities.lock},
        //: A badge under the player: moving about in the video
        //% "Seek"
        {"fast_forward", qtTrId("seekShort"), m_capabilities.seek},
    };
    QVariantList badges;
    for (const auto &feature : features) {
        const QString &label = feature.label;
        //: What a screen reader says of a badge under the player: "PiP: available"
        //% "available"
        QString state = qtTrId("available");
        if (!feature.available) {
            //: What a screen reader says of a badge under the player: "PiP: unavailable"
            //% "unavailable"
            state = qtTrId("unavailable");
        }
        badges.append(QVariantMap{
            {u"icon"_s, QString::fromLatin1(feature.icon)},
            {u"label"_s, label},
            {u"available"_s, feature.available},
            {u"accessibleName"_s, label + u": "_s + state},
            {u"togglesPip"_s, &feature == &features[0] && feature.available},
        });
    }
    return badges;
}

int PlayerState::left() const
{
    return m_state.queueProvider().value().left();
}

QString PlayerState::nextLabel() const
{
    if (left() < 1) {
        //: A button: the next video of the queue
        //% "Next"
        return qtTrId("next");
    }
    //: The player's button to the next video of the queue, with how many follow the one playing
    //% "Next (%n)"
    return qtTrId("nextCount", left());
}

QString PlayerState::errorText() const
{
    // Under "This video can't be played": why, as its player or its server told.
    static const QHash<QString, const char *> texts{
        //: The video's site says it is gone or private
        //% "It may have been removed or made private. Open it on the site to check."
        {u"unavailable"_s, QT_TRID_NOOP("errorUnavailable")},
        //: The video's owner does not let other apps embed it
        //% "Its owner doesn't let it play in other apps. Open it on the site to watch it."
        {u"embedding_refused"_s, QT_TRID_NOOP("errorEmbedding")},
        //% "Its format can't be played here. Open the original to watch it elsewhere."
        {u"format"_s, QT_TRID_NOOP("errorFormat")},
        //% "The video or its player could not be loaded. Check your connection, then try again."
        {u"network"_s, QT_TRID_NOOP("errorNetwork")},
        //% "The player can't play this link. Open the original instead."
        {u"bad_query"_s, QT_TRID_NOOP("errorBadQuery")},
        //: The web engine did not let the video start by itself
        //% "The player refused to start. Try again, or open the original."
        {u"autoplay_refused"_s, QT_TRID_NOOP("errorAutoplay")},
        //: The server of a video file or stream answered that it has no such video
        //% "This video wasn't found on its server."
        {u"not_found"_s, QT_TRID_NOOP("errorNotFound")},
        //: The server of a video file or stream refused it (it answered "forbidden")
        //% "Its server refused to send this video."
        {u"refused"_s, QT_TRID_NOOP("errorRefused")},
        //: The server of a video file or stream failed
        //% "Its server couldn't send this video just now. Try again later."
        {u"server"_s, QT_TRID_NOOP("errorServer")},
        //: The server of a stream does not let pages of other sites read it (no CORS headers)
        //% "This server doesn't let other apps play its stream."
        {u"no_cors"_s, QT_TRID_NOOP("errorNoCors")},
    };
    if (m_error.isEmpty())
        return {};
    if (const char *text = texts.value(m_error))
        return qtTrId(text);
    //: Any other failure of the player
    //% "Something went wrong in the player. Try again, or open the original."
    return qtTrId("errorOther");
}

QString PlayerState::countdownText() const
{
    if (m_countdown <= 0)
        return {};
    //: Under a video that failed: the countdown, in seconds, before the next video of the queue
    //: plays
    //% "Next video in %n s"
    return qtTrId("nextIn", m_countdown);
}

void PlayerState::onEvent(const QString &type)
{
    // A page that failed says nothing more that counts until it is loaded again, and nothing
    // counts once the screen has left.
    if (!m_error.isEmpty() || m_askingServer || m_closed)
        return;
    // "tick:<seconds>" and "duration:<seconds>": where the video is, and its length.
    const auto seconds = [&type](qsizetype prefix) -> std::optional<double> {
        bool ok = false;
        const double value = type.sliced(prefix).toDouble(&ok);
        return ok && std::isfinite(value) && value >= 0 ? std::optional(value) : std::nullopt;
    };
    if (type.startsWith(u"tick:")) {
        if (const std::optional<double> at = seconds(5)) {
            checkStart(*at);
            setPosition(*at);
        }
        return;
    }
    if (type.startsWith(u"duration:")) {
        if (const std::optional<double> length = seconds(9); length && *length > 0) {
            m_duration = *length;
            emit durationChanged();
        }
        return;
    }
    if (type.startsWith(u"error:")) {
        fail(type.sliced(6));
        return;
    }
    if (type == u"ready") {
        pageReady();
        return;
    }
    if (type == u"ended") {
        // A video that ended starts from its beginning next time.
        m_state.positionsProvider().remember(m_link, std::nullopt);
        m_state.positionsProvider().save();
        m_pending.reset();
        // The last video ended: nothing plays any more, whatever was last reported.
        if (left() == 0)
            setPlaying(false);
        next();
        return;
    }
    if (type != u"playing" && type != u"paused")
        return;
    // It started by itself before the pause asked for reached it: pause it again.
    if (type == u"playing" && m_pending == false) {
        if (m_handle && m_pageReady)
            m_handle->pause();
        return;
    }
    m_pending.reset();
    pageStarted();
    setPlaying(type == u"playing");
    if (type == u"paused")
        m_state.positionsProvider().save();
}

void PlayerState::pageReady()
{
    m_pageReady = true;
    if (m_handle && speedAdjustable() && m_state.speedProvider().value() != 1)
        m_handle->setRate(m_state.speedProvider().value());
    // Paused as asked, its video stays where it is: nothing more to wait for.
    if (m_pending == false) {
        if (m_handle)
            m_handle->pause();
        pageStarted();
    }
}

void PlayerState::pageStarted()
{
    if (m_pageStarted)
        return;
    m_pageStarted = true;
    emit loadingChanged();
}

void PlayerState::checkStart(double seconds)
{
    if (m_startState != Start::unknown)
        return;
    if (std::abs(seconds - m_start) > startReachedWithin) {
        // A page that cannot seek (a server that ignores ranges) plays from the beginning.
        if (++m_startReports >= startReportsLooked)
            m_startState = Start::missed;
        return;
    }
    m_startState = Start::reached;
    // A jump from the beginning for whoever follows the position, and said when it resumed.
    m_position = seconds;
    emit seeked(seconds);
    if (m_resumed) {
        m_resumeShown = true;
        m_resumeTimer.start();
        emit resumeChanged();
    }
}

void PlayerState::hideResume()
{
    m_resumeTimer.stop();
    if (!m_resumeShown)
        return;
    m_resumeShown = false;
    emit resumeChanged();
}

QString PlayerState::resumeText() const
{
    if (!m_resumeShown)
        return {};
    //: Beside the player's buttons for a few seconds: the video started where it was left, at
    //: %1 (minutes and seconds: "1:05")
    //% "Resumed at %1"
    return qtTrId("resumedAt").arg(clockText(m_start));
}

QStringList PlayerState::speedTexts() const
{
    const QLocale locale(m_state.langProvider().value());
    QStringList texts;
    for (const double speed : SpeedNotifier::steps)
        texts.append(locale.toString(speed) + u'×');
    return texts;
}

int PlayerState::speedIndex() const
{
    const auto &steps = SpeedNotifier::steps;
    return int(std::ranges::find(steps, m_state.speedProvider().value()) - steps.begin());
}

void PlayerState::setSpeedIndex(int index)
{
    if (index >= 0 && index < int(SpeedNotifier::steps.size()))
        m_state.speedProvider().set(SpeedNotifier::steps[index]);
}

void PlayerState::applySpeed()
{
    emit speedChanged();
    if (m_handle && m_pageReady && takesCommands() && speedAdjustable())
        m_handle->setRate(m_state.speedProvider().value());
}

void PlayerState::setPlaying(bool playing)
{
    if (playing != m_playing) {
        m_playing = playing;
        emit playingChanged();
    }
    m_state.playingProvider().set(playing);
    m_pip.setAutoPip(m_parsed.platform != Platform::youtube && playing,
                     m_parsed.platform == Platform::tiktok);
}

void PlayerState::fail(const QString &reason)
{
    if (!asksServer(m_parsed, reason)) {
        tell(pageFailureCause(reason));
        return;
    }
    // Nothing plays while its server is asked why; the spinner turns meanwhile.
    m_askingServer = true;
    setPlaying(false);
    emit loadingChanged();
    emit changed();
    askServer(reason);
}

QCoro::Task<> PlayerState::askServer(QString reason)
{
    const QPointer<PlayerState> self(this);
    const int page = m_pageCount;
    const QUrl media(m_parsed.url);
    const bool stream = isStream(m_parsed);
    const QString pageOrigin = webOrigin(m_playerBase);
    const std::optional<HttpHead> answer = co_await boundedFirstByte(
        m_network, media, askingHeaders(media, pageOrigin, stream), serverAskedFor);
    // Told only where it was asked: the same page, on a screen still shown.
    if (!self || page != m_pageCount || !m_askingServer || m_closed)
        co_return;
    m_askingServer = false;
    tell(serverFailureCause(reason, answer, stream, pageOrigin));
}

void PlayerState::tell(const QString &cause)
{
    m_error = cause;
    emit loadingChanged();
    setPlaying(false);
    emit changed();
    // A queue plays through: a video that cannot play gives way to the next one, unless the
    // user stays; at the end, the queue ends as it does when a video ends.
    if (left() >= 1) {
        m_countdown = errorCountdown;
        m_countdownTimer.start();
        emit countdownChanged();
    } else {
        next();
    }
}

void PlayerState::clearError()
{
    cancelCountdown();
    m_error.clear();
    m_askingServer = false;
}

void PlayerState::tick()
{
    if (--m_countdown > 0) {
        emit countdownChanged();
        return;
    }
    cancelCountdown();
    next();
}

void PlayerState::cancelCountdown()
{
    m_countdownTimer.stop();
    if (m_countdown == 0)
        return;
    m_countdown = 0;
    emit countdownChanged();
}

void PlayerState::retry()
{
    clearError();
    chooseStart();
    m_pageUrl = playerPageUrl(m_playerBase, m_parsed, m_start);
    // A fresh page, as a new screen would load it.
    pageLoading();
    emit changed();
    replacePlayer();
}

void PlayerState::replacePlayer()
{
    // A started player plays the page it was started on only. Its page's own event may have
    // led here (the video ended): it leaves the window now, and is deleted once that is told.
    if (QQuickItem *started = std::exchange(m_startedView, nullptr)) {
        started->setVisible(false);
        started->setParentItem(nullptr);
        started->deleteLater();
    }
    emit playerReplaced();
}

void PlayerState::pageFullScreen(bool on)
{
    if (on) {
        m_pip.leave();
        m_fullScreen.enter();
    } else {
        m_fullScreen.leave();
    }
}

void PlayerState::toggleFullScreen()
{
    pageFullScreen(!m_fullScreen.active());
}

void PlayerState::togglePip()
{
    if (m_pip.inPip()) {
        m_pip.leave();
    } else if (canPip()) {
        m_fullScreen.leave();
        m_pip.enter(portrait());
    }
}

void PlayerState::openFromPage(const QUrl &url) const
{
    m_openUrl(url);
}

void PlayerState::toggle()
{
    if (!takesCommands())
        return;
    const bool play = !m_playing;
    command(play);
    // Shown at once; the page's next event says what really happened.
    if (m_playing != play) {
        m_playing = play;
        emit playingChanged();
    }
}

void PlayerState::play()
{
    command(true);
}

void PlayerState::pause()
{
    command(false);
}

void PlayerState::command(bool play)
{
    if (!takesCommands())
        return;
    if (!m_pageReady) {
        m_pending = play;
        setPlaying(play);
        return;
    }
    m_pending.reset();
    if (!m_handle)
        return;
    if (play)
        m_handle->play();
    else
        m_handle->pause();
}

void PlayerState::close()
{
    if (m_closed)
        return;
    cancelCountdown();
    hideResume();
    setPlaying(false);
    m_pip.leave();
    m_closed = true;
    m_state.positionsProvider().save();
}

bool PlayerState::seeks() const
{
    return m_handle && m_capabilities.seek && m_pageReady && takesCommands();
}

void PlayerState::seekBy(int seconds)
{
    if (!seeks())
        return;
    m_handle->seekBy(seconds);
    jumpTo(withinVideo(m_position + seconds));
}

void PlayerState::seekTo(double seconds)
{
    if (!seeks() || !std::isfinite(seconds))
        return;
    const double place = withinVideo(seconds);
    m_handle->seekTo(place);
    jumpTo(place);
}

void PlayerState::seekToTenth(int tenth)
{
    if (tenth == 0 || m_duration > 0)
        seekTo(m_duration * tenth / 10);
}

void PlayerState::seekToEnd()
{
    if (m_duration > 0)
        seekTo(m_duration);
}

void PlayerState::startOver()
{
    hideResume();
    seekTo(0);
}

double PlayerState::withinVideo(double seconds) const
{
    return m_duration > 0 ? std::clamp(seconds, 0.0, m_duration) : std::max(seconds, 0.0);
}

void PlayerState::jumpTo(double place)
{
    // Wherever the video started, the user took it elsewhere.
    m_startState = Start::notAsked;
    setPosition(place);
    emit seeked(place);
}

void PlayerState::setPosition(double seconds)
{
    m_position = seconds;
    // The place it was to resume at stays for next time while it has not started there, until
    // it plays past it.
    const bool beforeResumed = m_resumed && seconds < m_start
                               && (m_startState == Start::unknown || m_startState == Start::missed);
    // Its place is known once its length is.
    if (m_duration > 0 && !beforeResumed)
        m_state.positionsProvider().remember(m_link, resumePlace(m_parsed, seconds, m_duration));
}

void PlayerState::toggleMute()
{
    if (m_handle)
        m_handle->toggleMute();
}


void PlayerState::next()
{
    if (!m_state.queueProvider().next())
        emit noticeRequested([] {
            //: A notice: the last video of the queue has played, or Next was asked for after it
            //% "End of the queue."
            return qtTrId("queueEnd");
        });
}

void PlayerState::openOriginal() const
{
    m_openUrl(QUrl(m_link));
}
