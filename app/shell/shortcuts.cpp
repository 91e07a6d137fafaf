#include "shell/shortcuts.h"

#include "platform/full_screen.h"
#include "player/app_pip.h"
#include "player/player_state.h"
#include "state/router.h"
#include "state/state.h"
#include "state/translations.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>

using namespace Qt::StringLiterals;

namespace {

struct Entry {
    Shortcuts::Action action;
    QList<QKeySequence> sequences;
    QStringList alsoShown;  // keys taken another way, listed with the sequences
    const char *label;      // the text's id, made by QT_TRID_NOOP
    QString shownAs = {};   // the keys as listed, when not each of them
};

// The order is a rule: bindings() hands a key's place in this list to trigger() as the argument,
// so the key 3 must stand at index 3 to seek to the third tenth.
QList<QKeySequence> digits()
{
    QList<QKeySequence> keys;
    for (int digit = 0; digit <= 9; ++digit)
        keys.append(QKeySequence(Qt::Key_0 + digit));
    return keys;
}

const QList<Entry> &entries()
{
    using S = Shortcuts;
    // The shortcuts sheet lists each with what it does.
    static const QList<Entry> table{
        {S::PastePlay, {QKeySequence::Paste}, {},
            //% "Paste the copied link and play it"
            QT_TRID_NOOP("scPastePlay")},
        {S::PlayPause, {QKeySequence(Qt::Key_K)}, {u"Space"_s},
            //% "Play or pause"
            QT_TRID_NOOP("scPlayPause")},
        {S::SeekBack, {QKeySequence(Qt::Key_Left)}, {},
            //% "Back 5 seconds"
            QT_TRID_NOOP("scSeekBack")},
        {S::SeekForward, {QKeySequence(Qt::Key_Right)}, {},
            //% "Forward 5 seconds"
            QT_TRID_NOOP("scSeekForward")},
        {S::SeekBackFar, {QKeySequence(Qt::Key_J)}, {},
            //% "Back 10 seconds"
            QT_TRID_NOOP("scSeekBackFar")},
        {S::SeekForwardFar, {QKeySequence(Qt::Key_L)}, {},
            //% "Forward 10 seconds"
            QT_TRID_NOOP("scSeekForwardFar")},
        {S::SeekToTenth, digits(), {},
            //: The digit keys 0 to 9 go to that tenth of the video
            //% "Go to 0 % … 90 % of the video"
            QT_TRID_NOOP("scSeekToTenth"), u"0 … 9"_s},
        {S::SeekToStart, {QKeySequence(Qt::Key_Home)}, {},
            //% "Go to the start"
            QT_TRID_NOOP("scSeekToStart")},
        {S::SeekToEnd, {QKeySequence(Qt::Key_End)}, {},
            //% "Go to the end"
            QT_TRID_NOOP("scSeekToEnd")},
        {S::Faster, {QKeySequence(Qt::SHIFT | Qt::Key_Greater)}, {},
            //: Playback speed
            //% "Faster"
            QT_TRID_NOOP("scFaster")},
        {S::Slower, {QKeySequence(Qt::SHIFT | Qt::Key_Less)}, {},
            //: Playback speed
            //% "Slower"
            QT_TRID_NOOP("scSlower")},
        {S::Mute, {QKeySequence(Qt::Key_M)}, {},
            //% "Sound off or on"
            QT_TRID_NOOP("scMute")},
        {S::Next, {QKeySequence(Qt::Key_N)}, {},
            //% "Next video"
            QT_TRID_NOOP("scNext")},
        {S::ToggleFullScreen, {QKeySequence(Qt::Key_F), QKeySequence(Qt::Key_F11)}, {},
            //: Also the tooltip of the player's full-screen button
            //% "Full screen"
            QT_TRID_NOOP("scFullScreen")},
        {S::TogglePip, {QKeySequence(Qt::Key_P)}, {},
            //: The video in a small window of its own, over the other windows
            //% "Picture in picture"
            QT_TRID_NOOP("scPip")},
        {S::Leave, {QKeySequence(Qt::Key_Escape)}, {},
            //% "Leave full screen or picture in picture, or go back"
            QT_TRID_NOOP("scLeave")},
        {S::Back, {QKeySequence(Qt::ALT | Qt::Key_Left)}, {},
            //: To the screen before
            //% "Go back"
            QT_TRID_NOOP("scBack")},
        {S::FocusLink, {QKeySequence(Qt::CTRL | Qt::Key_L)}, {},
            //% "Type or paste a link"
            QT_TRID_NOOP("scFocusLink")},
        {S::History, {QKeySequence(Qt::CTRL | Qt::Key_H)}, {},
            //: The history screen's title, and the name of its button in the top bar
            //% "History"
            QT_TRID_NOOP("history")},
        {S::Settings, {QKeySequence(Qt::CTRL | Qt::Key_Comma)}, {},
            //: The settings screen's title, and the name of its button in the top bar
            //% "Settings"
            QT_TRID_NOOP("settings")},
        {S::Quit, {QKeySequence(Qt::CTRL | Qt::Key_Q)}, {},
            //% "Quit Quillmoor"
            QT_TRID_NOOP("scQuit")},
        {S::PlayLink, {}, {},
            //: Enter plays; Shift+Enter starts a new line in the field
            //% "Play the link typed in a link field (Shift+Enter: a new line)"
            QT_TRID_NOOP("scPlayLink"), u"Enter"_s},
        {S::PressButton, {}, {},
            //% "Press the button that has the focus"
            QT_TRID_NOOP("scPressButton"), u"Enter, Space"_s},
        {S::Help, {QKeySequence::HelpContents}, {},
            //: The title of the sheet that lists the keyboard shortcuts, and of the settings' row
            //: that opens it
            //% "Keyboard shortcuts"
            QT_TRID_NOOP("scHelp")},
    };
    return table;
}

// Joins the keys in table order: PlayPause gives "K, Space", while SeekToTenth gives its `shownAs`
// text instead of ten separate digits.
QString keyText(const Entry &entry)
{
    if (!entry.shownAs.isEmpty())
        return entry.shownAs;
    QStringList texts;
    for (const QKeySequence &sequence : entry.sequences) {
        const QString text = sequence.toString(QKeySequence::NativeText);
        // A standard key can have no sequence on some platforms, and its empty text would leave a
        // stray comma.
        if (!text.isEmpty() && !texts.contains(text))
            texts.append(text);
    }
    return (texts + entry.alsoShown).join(u", "_s);
}

} // namespace

Shortcuts::Shortcuts(StateContainer &state, Router &router, FullScreen &fullScreen, AppPip &pip,
                     Hooks hooks, QObject *parent)
    : QObject(parent), m_state(state), m_router(router), m_fullScreen(fullScreen), m_pip(pip),
      m_hooks(std::move(hooks))
{
    connect(&router, &Router::stackChanged, this, &Shortcuts::availableChanged);
    connect(&fullScreen, &FullScreen::activeChanged, this, &Shortcuts::availableChanged);
    connect(&pip, &AppPip::inPipChanged, this, &Shortcuts::availableChanged);
    connect(&state.tProvider(), &Translations::changed, this, &Shortcuts::labelsChanged);
}

QVariantList Shortcuts::list() const
{
    QVariantList list;
    for (const Entry &entry : entries()) {
        list.append(QVariantMap{
            {u"action"_s, int(entry.action)},
            {u"keys"_s, keyText(entry)},
            {u"label"_s, qtTrId(entry.label)},
        });
    }
    return list;
}

// Sequences are written as portable text, which does not depend on the user's language. F11 is the
// second key of ToggleFullScreen and gets argument 1, but only SeekToTenth uses its argument.
QVariantList Shortcuts::bindings() const
{
    QVariantList bindings;
    for (const Entry &entry : entries()) {
        for (qsizetype n = 0; n < entry.sequences.size(); ++n) {
            bindings.append(QVariantMap{
                {u"action"_s, int(entry.action)},
                {u"sequence"_s, entry.sequences[n].toString(QKeySequence::PortableText)},
                {u"argument"_s, int(n)},
            });
        }
    }
    return bindings;
}

QString Shortcuts::keys(Action action) const
{
    for (const Entry &entry : entries()) {
        if (entry.action == action)
            return keyText(entry);
    }
    return {};
}

// The route is tested first, so the hook is not called while another screen is on top. A null
// player and a player on another page both give null.
PlayerState *Shortcuts::videoPlayer() const
{
    PlayerState *player = m_router.top() == Router::Route::Player ? m_hooks.player() : nullptr;
    return player && player->page() == PlayerState::Page::Player ? player : nullptr;
}

bool Shortcuts::isAvailable(Action action) const
{
    switch (action) {
    case PlayPause:
    case SeekBack:
    case SeekForward:
    case SeekBackFar:
    case SeekForwardFar:
    case SeekToTenth:
    case SeekToStart:
    case SeekToEnd:
    case Mute:
    case Next:
    case ToggleFullScreen:
        return videoPlayer() != nullptr;
    case TogglePip:
        return videoPlayer() && videoPlayer()->canPip();
    case Faster:
    case Slower:
        return videoPlayer() && videoPlayer()->speedAdjustable();
    case Leave:
        return m_pip.inPip() || m_fullScreen.active() || m_router.canPop();
    case Back:
        return m_router.canPop();
    case PastePlay:
    case FocusLink:
    case History:
    case Settings:
    case Quit:
    case Help:
        return true;
    case PlayLink:
    case PressButton:
        return false;
    }
    return false;
}

// The map's keys are text, so the action's number is written out: PlayPause, the second
// enumerator, is found under "1".
QVariantMap Shortcuts::available() const
{
    QVariantMap available;
    for (const Entry &entry : entries())
        available.insert(QString::number(int(entry.action)), isAvailable(entry.action));
    return available;
}

bool Shortcuts::trigger(Action action, int argument)
{
    if (!isAvailable(action))
        return false;
    PlayerState *player = videoPlayer();
    switch (action) {
    case PastePlay: m_hooks.pastePlay(); break;
    case PlayPause: player->toggle(); break;
    case SeekBack: player->seekBy(-seekStep); break;
    case SeekForward: player->seekBy(seekStep); break;
    case SeekBackFar: player->seekBy(-farSeekStep); break;
    case SeekForwardFar: player->seekBy(farSeekStep); break;
    case SeekToTenth: player->seekToTenth(argument); break;
    case SeekToStart: player->seekTo(0); break;
    case SeekToEnd: player->seekToEnd(); break;
    case Faster: m_state.speedProvider().faster(); break;
    case Slower: m_state.speedProvider().slower(); break;
    case Mute: player->toggleMute(); break;
    case Next: player->next(); break;
    case ToggleFullScreen: player->toggleFullScreen(); break;
    case TogglePip: player->togglePip(); break;
    case Leave:
        if (m_pip.inPip())
            m_pip.leave();
        else if (m_fullScreen.active())
            m_fullScreen.leave();
        else
            m_router.back();
        break;
    case Back: m_router.back(); break;
    case FocusLink: {
        const Router::Route top = m_router.top();
        if (top != Router::Route::Home && top != Router::Route::Paste && top != Router::Route::Queue)
            m_router.go(Router::Route::Home);
        emit linkFieldFocusRequested();
        break;
    }
    case History: m_router.push(Router::Route::History); break;
    case Settings: m_router.push(Router::Route::Settings); break;
    case Quit: m_hooks.quit(); break;
    case Help: emit helpRequested(); break;
    case PlayLink:
    case PressButton: break;
    }
    return true;
}

bool Shortcuts::pressWithEnter(const QKeyEvent &key, QQuickItem *focused)
{
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    if (!enter || (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || key.isAutoRepeat()
        || !focused || !focused->inherits("QQuickAbstractButton") || !focused->isEnabled()
        || !focused->isVisible()) {
        return false;
    }
    // A tap of Space, which the button takes as a click.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, u" "_s);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, u" "_s);
    QCoreApplication::sendEvent(focused, &press);
    QCoreApplication::sendEvent(focused, &release);
    return true;
}
