#pragma once

#include <QKeySequence>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>

class AppPip;
class QKeyEvent;
class QQuickItem;
class FullScreen;
class PlayerState;
class Router;
class StateContainer;

// The keyboard shortcuts, the ones desktop players and browsers have taught their users: what
// each does, when it applies, and the list the "Keyboard shortcuts" sheet shows. The main
// window turns each into a Shortcut (Space, which a focused button or field keeps for itself,
// is taken only when nothing else took it).
class Shortcuts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application")
    // One entry per action, as the sheet lists them: {action, keys (as shown), label}.
    Q_PROPERTY(QVariantList list READ list NOTIFY labelsChanged)
    // One entry per key sequence, for a Shortcut each: {action, sequence, argument}; the
    // argument says which of its action's keys it is (the tenth 0 to 9 jumps to).
    Q_PROPERTY(QVariantList bindings READ bindings CONSTANT)
    // Whether each action applies now, keyed by the action's number (available[action] in QML),
    // whatever the order of the list.
    Q_PROPERTY(QVariantMap available READ available NOTIFY availableChanged)

public:
    enum Action {
        PastePlay, PlayPause, SeekBack, SeekForward, SeekBackFar, SeekForwardFar, SeekToTenth,
        SeekToStart, SeekToEnd, Faster, Slower, Mute, Next, ToggleFullScreen, TogglePip, Leave, Back,
        FocusLink, History, Settings, Quit, Help,
        // Keys the focused control takes, listed on the sheet: no window-wide shortcuts.
        PlayLink, PressButton,
    };
    Q_ENUM(Action)

    static constexpr int seekStep = 5;      // seconds
    static constexpr int farSeekStep = 10;  // seconds

    struct Hooks {
        std::function<PlayerState *()> player;  // the player screen, if any
        std::function<void()> pastePlay;        // paste and play from wherever the user is
        std::function<void()> quit;
    };

    Shortcuts(StateContainer &state, Router &router, FullScreen &fullScreen, AppPip &pip,
              Hooks hooks, QObject *parent = nullptr);

    QVariantList list() const;
    QVariantList bindings() const;
    QVariantMap available() const;
    bool isAvailable(Action action) const;
    // The keys of an action as the platform writes them ("Ctrl+H"), for tooltips.
    Q_INVOKABLE QString keys(Shortcuts::Action action) const;

    // Does what the action does, when it applies; true when it did. `argument` is a binding's.
    Q_INVOKABLE bool trigger(Shortcuts::Action action, int argument = 0);

    // The player screen changed what applies to it (a new player, or a new page in it).
    void playerChanged() { emit availableChanged(); }

    // Enter on a focused button presses it, as Space does; true when `key` did. Qt Quick's
    // buttons take Space only.
    static bool pressWithEnter(const QKeyEvent &key, QQuickItem *focused);

signals:
    void labelsChanged();
    void availableChanged();
    // The screen with a link field that is shown should give it the keyboard.
    void linkFieldFocusRequested();
    // The sheet that lists the shortcuts should open.
    void helpRequested();

private:
    // The player screen when it shows a video.
    PlayerState *videoPlayer() const;

    StateContainer &m_state;
    Router &m_router;
    FullScreen &m_fullScreen;
    AppPip &m_pip;
    Hooks m_hooks;
};
