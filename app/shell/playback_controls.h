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
    struct Hooks {
        std::function<void()> raise;                      // brings the window forward
        std::function<void(const QStringList &)> share;   // takes links given from outside
        std::function<void()> quit;
    };

    PlaybackControls(StateContainer &state, Router &router, Hooks hooks, QObject *parent = nullptr);

    // The player screen just made (there is only ever one).
    void setPlayer(PlayerState *player);

    Status status() const override;
    std::optional<Track> track() const override;
    bool canPlay() const override;
    bool canPause() const override;
    bool canGoNext() const override;
    bool canSeek() const override;
    double position() const override;
    double rate() const override;
    double minimumRate() const override;
    double maximumRate() const override;

    void play() override;
    void pause() override;
    void playPause() override;
    void stop() override;
    void next() override;
    void seek(double offset) override;
    void setPosition(double seconds) override;
    // A rate of 0 pauses, as the desktop's controls mean it; any other becomes the speed.
    void setRate(double rate) override;
    void open(const QUrl &url) override;
    void raise() override { m_hooks.raise(); }
    void quit() override { m_hooks.quit(); }

private:
    // The player screen, unless it has left.
    PlayerState *player() const;
    // The player screen when it shows a video.
    PlayerState *videoPlayer() const;
    // The player screen when its video can seek.
    PlayerState *seekingPlayer() const;
    // Whether the speed can change: not for a video whose player has none.
    bool speedAdjustable() const;

    StateContainer &m_state;
    Router &m_router;
    Hooks m_hooks;
    QPointer<PlayerState> m_player;
};
