/*
 * Answers media controls by reading the queue, the shared state and the player screen afresh on
 * each query, so there is no cached status to keep in step. Changes in any of those sources are
 * passed on as the base class's changed signal, which tells listeners to ask again. Commands go to
 * the player when it can take them, and otherwise some fall back to the queue or the router. Three
 * private helpers narrow the choice: a player not closed, one showing a video without error, and
 * one whose video can seek.
 */
#include "shell/playback_controls.h"

#include "player/player_state.h"
#include "state/details_notifier.h"
#include "state/queue.h"
#include "state/router.h"
#include "state/state.h"

PlaybackControls::PlaybackControls(StateContainer &state, Router &router, Hooks hooks,
                                   QObject *parent)
    : MediaControls(parent), m_state(state), m_router(router), m_hooks(std::move(hooks))
{
    connect(&state.queueProvider(), &QueueNotifier::changed, this, &MediaControls::changed);
    connect(&state.playingProvider(), &PlayingNotifier::changed, this, &MediaControls::changed);
    connect(&state.detailsProvider(), &DetailsNotifier::detailsChanged, this, &MediaControls::changed);
    connect(&state.detailsProvider(), &DetailsNotifier::enabledChanged, this, &MediaControls::changed);
    connect(&state.speedProvider(), &SpeedNotifier::changed, this, &MediaControls::changed);
}

void PlaybackControls::setPlayer(PlayerState *player)
{
    // A QPointer, so it turns null by itself when the screen that owns the player is destroyed.
    m_player = player;
    connect(player, &PlayerState::changed, this, &MediaControls::changed);
    connect(player, &PlayerState::playingChanged, this, &MediaControls::changed);
    connect(player, &PlayerState::durationChanged, this, &MediaControls::changed);
    connect(player, &PlayerState::seeked, this, &MediaControls::seeked);
    // Gone with its screen: the app is stopped then.
    connect(player, &QObject::destroyed, this, &MediaControls::changed, Qt::QueuedConnection);
    emit changed();
}

PlayerState *PlaybackControls::player() const
{
    return m_player && !m_player->closed() ? m_player.data() : nullptr;
}

PlayerState *PlaybackControls::videoPlayer() const
{
    // A player on another page or with an error counts as no video: status is then Stopped and
    // pause does nothing, while stop() and next() still reach it through player().
    PlayerState *shown = player();
    if (!shown || shown->page() != PlayerState::Page::Player || !shown->error().isEmpty())
        return nullptr;
    return shown;
}

MediaControls::Status PlaybackControls::status() const
{
    if (!videoPlayer())
        return Status::Stopped;
    // What the page reported, or, while a page loads, what it was asked to do.
    return m_state.playingProvider().value() ? Status::Playing : Status::Paused;
}

std::optional<MediaControls::Track> PlaybackControls::track() const
{
    const QueueState &queue = m_state.queueProvider().value();
    const std::optional<QString> current = queue.current();
    if (!current)
        return std::nullopt;
    const LinkDetails details = m_state.detailsProvider().value(*current);
    const PlayerState *player = videoPlayer();
    // Without a known title the link itself stands in, and a duration of 0 means that no length is
    // known.
    return Track{queue.index, QUrl(*current), details.title.isEmpty() ? *current : details.title,
                 details.author,
                 details.thumbnail.isEmpty() ? QUrl() : QUrl::fromLocalFile(details.thumbnail),
                 player ? player->duration() : 0};
}

bool PlaybackControls::canPlay() const
{
    return videoPlayer() || m_state.queueProvider().value().current();
}

bool PlaybackControls::canPause() const
{
    return videoPlayer();
}

bool PlaybackControls::canGoNext() const
{
    return m_state.queueProvider().value().left() >= 1;
}

bool PlaybackControls::canSeek() const
{
    return seekingPlayer();
}

PlayerState *PlaybackControls::seekingPlayer() const
{
    PlayerState *player = videoPlayer();
    return player && player->capabilities().seek ? player : nullptr;
}

double PlaybackControls::position() const
{
    const PlayerState *player = videoPlayer();
    return player ? player->position() : 0;
}

bool PlaybackControls::speedAdjustable() const
{
    // With no video showing, the stored speed applies and may be changed ahead of the next one.
    const PlayerState *player = videoPlayer();
    return !player || player->speedAdjustable();
}

double PlaybackControls::rate() const
{
    return speedAdjustable() ? m_state.speedProvider().value() : 1;
}

double PlaybackControls::minimumRate() const
{
    return speedAdjustable() ? SpeedNotifier::steps.front() : 1;
}

double PlaybackControls::maximumRate() const
{
    return speedAdjustable() ? SpeedNotifier::steps.back() : 1;
}

void PlaybackControls::play()
{
    if (PlayerState *player = videoPlayer())
        player->play();
    else if (m_state.queueProvider().value().current())
        m_router.showPlayer();
}

void PlaybackControls::pause()
{
    if (PlayerState *player = videoPlayer())
        player->pause();
}

void PlaybackControls::playPause()
{
    if (status() == Status::Playing)
        pause();
    else
        play();
}

void PlaybackControls::stop()
{
    // Going home takes the player off the router's stack, on which the app's root closes it.
    if (player())
        m_router.go(Router::Route::Home);
}

void PlaybackControls::next()
{
    if (PlayerState *shown = player())
        shown->next();
    else
        m_state.queueProvider().next();
}

void PlaybackControls::seek(double offset)
{
    // A jump past a known end moves on: at 95 of 100 seconds, an offset of 10 gives 105 and calls
    // next(), while an offset of 5 gives 100 and seeks. With a duration of 0 the end is unknown,
    // so the place goes straight to the player.
    PlayerState *player = seekingPlayer();
    if (!player)
        return;
    const double place = player->position() + offset;
    if (player->duration() > 0 && place > player->duration())
        next();
    else
        player->seekTo(place);
}

void PlaybackControls::setPosition(double seconds)
{
    // Unlike seek(), a place outside the video is ignored: with a duration of 100, 100 is accepted
    // and 101 does nothing.
    PlayerState *player = seekingPlayer();
    if (player && seconds >= 0 && (player->duration() <= 0 || seconds <= player->duration()))
        player->seekTo(seconds);
}

void PlaybackControls::setRate(double rate)
{
    // For a video without adjustable speed both limits are 1, so a rate of 1 passes the range
    // test; the last condition keeps it from overwriting the speed stored for other videos.
    if (rate == 0)
        pause();
    else if (rate >= minimumRate() && rate <= maximumRate() && speedAdjustable())
        m_state.speedProvider().set(rate);
}

void PlaybackControls::open(const QUrl &url)
{
    // Other schemes, such as file, are dropped. QUrl keeps the scheme in lower case, so one
    // written in capitals matches too.
    if (url.scheme() == u"http" || url.scheme() == u"https")
        m_hooks.share({url.toString()});
}
