#include "screens/home_state.h"

#include "core/links.h"
#include "links/resolve_client.h"
#include "platform/clipboard.h"
#include "state/queue.h"
#include "state/router.h"
#include "state/state.h"
#include "state/translations.h"

#include <QPointer>

HomeState::HomeState(StateContainer &state, Router &router, Clipboard &clipboard,
                     ResolveClient &resolver, QObject *parent)
    : LinkFieldState(clipboard, state.tProvider(), parent), m_state(state), m_router(router),
      m_resolver(resolver), m_recent(state, router, recentShown)
{
}

void HomeState::setClipHasText(bool clipHasText)
{
    if (clipHasText == m_clipHasText)
        return;
    m_clipHasText = clipHasText;
    emit clipHasTextChanged();
}

void HomeState::checkClip()
{
    if (const auto holdsText = clipboard().holdsText())
        setClipHasText(*holdsText);
}

std::optional<QString> HomeState::clipboardText()
{
    const auto text = clipboard().text();
    if (!text) {
        setError(Message::clipDenied);
        return std::nullopt;
    }
    return trimmedText(*text);
}

void HomeState::paste()
{
    const auto text = clipboardText();
    if (!text)
        return;
    if (text->isEmpty()) {
        setError(Message::clipEmpty);
        return;
    }
    setInput(*text);
    setError(Message::none);
}

QCoro::Task<> HomeState::runPastePlay()
{
    const auto text = clipboardText();
    if (!text)
        co_return;
    const QString trimmed = *text;
    if (trimmed.isEmpty()) {
        setError(Message::clipEmpty);
        setClipHasText(false);
        co_return;
    }
    if (!extractUrl(trimmed)) {
        setError(Message::clipNoLink);
        co_return;
    }
    setInput(trimmed);
    setClipHasText(false);
    co_await runOpen();
}

QCoro::Task<> HomeState::runOpen()
{
    const QStringList addresses = startResolving();
    if (addresses.isEmpty())
        co_return;

    // The screen may go while a link is being resolved: then nothing is queued or opened.
    const QPointer<HomeState> self(this);
    QList<ParsedLink> links;
    for (const QString &address : addresses) {
        links.append(co_await m_resolver.resolveAndParse(address));
        if (!self)
            co_return;
    }
    setBusy(false);

    QStringList playable;
    for (const ParsedLink &link : std::as_const(links)) {
        if (link.platform != Platform::unknown)
            playable.append(link.url);
    }
    if (playable.isEmpty()) {
        setError(Message::invalid);
        co_return;
    }
    m_state.queueProvider().start(playable);
    setInput({});
    m_router.showPlayer();
}
