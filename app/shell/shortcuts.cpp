#include "shell/shortcuts.h"

#include "platform/full_screen.h"
#include "player/app_pip.h"
#include "player/player_state.h"
#include "state/router.h"
#include "state/state.h"
#include "state/string_table.h"

using namespace Qt::StringLiterals;

namespace {

struct Entry {
    Shortcuts::Action action;
    QList<QKeySequence> sequences;
    QStringList alsoShown;  // keys taken another way, listed with the sequences
    const char16_t *label;  // text key
};

const QList<Entry> &entries()
{
    using S = Shortcuts;
    static const QList<Entry> table{
        {S::PastePlay, {QKeySequence::Paste}, {}, u"scPastePlay"},
        {S::PlayPause, {QKeySequence(Qt::Key_K)}, {u"Space"_s}, u"scPlayPause"},
        {S::SeekBack, {QKeySequence(Qt::Key_Left)}, {}, u"scSeekBack"},
        {S::SeekForward, {QKeySequence(Qt::Key_Right)}, {}, u"scSeekForward"},
        {S::Mute, {QKeySequence(Qt::Key_M)}, {}, u"scMute"},
        {S::Next, {QKeySequence(Qt::Key_N)}, {}, u"scNext"},
        {S::ToggleFullScreen, {QKeySequence(Qt::Key_F), QKeySequence(Qt::Key_F11)}, {}, u"scFullScreen"},
        {S::TogglePip, {QKeySequence(Qt::Key_P)}, {}, u"scPip"},
        {S::Leave, {QKeySequence(Qt::Key_Escape)}, {}, u"scLeave"},
        {S::Back, {QKeySequence(Qt::ALT | Qt::Key_Left)}, {}, u"scBack"},
        {S::FocusLink, {QKeySequence(Qt::CTRL | Qt::Key_L)}, {}, u"scFocusLink"},
        {S::History, {QKeySequence(Qt::CTRL | Qt::Key_H)}, {}, u"history"},
        {S::Settings, {QKeySequence(Qt::CTRL | Qt::Key_Comma)}, {}, u"settings"},
        {S::Quit, {QKeySequence(Qt::CTRL | Qt::Key_Q)}, {}, u"scQuit"},
        {S::Help, {QKeySequence::HelpContents}, {}, u"scHelp"},
    };
    return table;
}

QStringList keyTexts(const Entry &entry)
{
    QStringList texts;
    for (const QKeySequence &sequence : entry.sequences) {
        const QString text = sequence.toString(QKeySequence::NativeText);
        if (!text.isEmpty() && !texts.contains(text))
            texts.append(text);
    }
    return texts + entry.alsoShown;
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
    connect(&state.tProvider(), &Translator::changed, this, &Shortcuts::labelsChanged);
}

QVariantList Shortcuts::list() const
{
    const Translate t = m_state.tProvider().value();
    QVariantList list;
    for (const Entry &entry : entries()) {
        QStringList sequences;
        for (const QKeySequence &sequence : entry.sequences)
            sequences.append(sequence.toString(QKeySequence::PortableText));
        list.append(QVariantMap{
            {u"action"_s, int(entry.action)},
            {u"sequences"_s, sequences},
            {u"keys"_s, keyTexts(entry).join(u", "_s)},
            {u"label"_s, t(QString::fromUtf16(entry.label))},
        });
    }
    return list;
}

QString Shortcuts::keys(Action action) const
{
    for (const Entry &entry : entries()) {
        if (entry.action == action)
            return keyTexts(entry).join(u", "_s);
    }
    return {};
}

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
    case Mute:
    case Next:
    case ToggleFullScreen:
        return videoPlayer() != nullptr;
    case TogglePip:
        return videoPlayer() && videoPlayer()->canPip();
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
    }
    return false;
}

QVariantMap Shortcuts::available() const
{
    QVariantMap available;
    for (const Entry &entry : entries())
        available.insert(QString::number(int(entry.action)), isAvailable(entry.action));
    return available;
}

bool Shortcuts::trigger(Action action)
{
    if (!isAvailable(action))
        return false;
    PlayerState *player = videoPlayer();
    switch (action) {
    case PastePlay: m_hooks.pastePlay(); break;
    case PlayPause: player->toggle(); break;
    case SeekBack: player->seekBy(-seekStep); break;
    case SeekForward: player->seekBy(seekStep); break;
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
    }
    return true;
}
