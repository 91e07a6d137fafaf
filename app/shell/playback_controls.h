#pragma once

#include "platform/media_controls.h"

#include <QPointer>
#include <functional>

class PlayerState;
class Router;
class StateContainer;

// The media controls as the app answers them: the player screen, when there is one, plays the
// queue's current entry; without it the app is stopped. Play opens the player on the queue.
class PlaybackControls : public MediaControls {
    Q_OBJECT

public:
    // `raise` brings the window forward; `share` takes links given from outside.
    PlaybackControls(StateContainer &state, Router &router, std::function<void()> raise,
                     std::function<void(const QStringList &)> share, QObject *parent = nullptr);

    // The player screen just made (there is only ever one).
    void setPlayer(PlayerState *player);

    Status status() const override;
    std::optional<Track> track() const override;
    bool canPlay() const override;
    bool canPause() const override;
    bool canGoNext() const override;

    void play() override;
    void pause() override;
    void playPause() override;
    void stop() override;
    void next() override;
    void open(const QUrl &url) override;
    void raise() override { m_raise(); }
    void quit() override;

private:
    // The player screen when it shows a video.
    PlayerState *videoPlayer() const;

    StateContainer &m_state;
    Router &m_router;
    std::function<void()> m_raise;
    std::function<void(const QStringList &)> m_share;
    QPointer<PlayerState> m_player;
};
