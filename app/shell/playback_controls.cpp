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
}

void PlaybackControls::setPlayer(PlayerState *player)
{
    m_player = player;
    connect(player, &PlayerState::changed, this, &MediaControls::changed);
    connect(player, &PlayerState::playingChanged, this, &MediaControls::changed);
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
    return Track{queue.index, QUrl(*current), details.title.isEmpty() ? *current : details.title,
                 details.author,
                 details.thumbnail.isEmpty() ? QUrl() : QUrl::fromLocalFile(details.thumbnail)};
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

void PlaybackControls::open(const QUrl &url)
{
    if (url.scheme() == u"http" || url.scheme() == u"https")
        m_hooks.share({url.toString()});
}
