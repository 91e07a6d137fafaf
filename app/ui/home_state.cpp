#include "ui/home_state.h"

#include "core/links.h"
#include "link_resolver.h"
#include "platform/clipboard.h"
#include "queue.h"
#include "router.h"
#include "state.h"
#include "string_table.h"

#include <QPointer>

HomeState::HomeState(StateContainer &state, Router &router, Clipboard &clipboard,
                     LinkResolver &resolver, QObject *parent)
    : LinkFieldState(parent), m_state(state), m_router(router), m_clipboard(clipboard),
      m_resolver(resolver)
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
    if (const auto holdsText = m_clipboard.holdsText())
        setClipHasText(*holdsText);
}

std::optional<QString> HomeState::clipboardText(const Translate &t)
{
    const auto text = m_clipboard.text();
    if (!text) {
        setError(t(QStringLiteral("clipDenied")));
        return std::nullopt;
    }
    return trimmedText(*text);
}

void HomeState::paste()
{
    const Translate t = m_state.tProvider().value();
    const auto text = clipboardText(t);
    if (!text)
        return;
    if (text->isEmpty()) {
        setError(t(QStringLiteral("clipEmpty")));
        return;
    }
    setInput(*text);
    setError({});
}

QCoro::Task<> HomeState::runPastePlay()
{
    const Translate t = m_state.tProvider().value();
    const auto text = clipboardText(t);
    if (!text)
        co_return;
    const QString trimmed = *text;
    if (trimmed.isEmpty()) {
        setError(t(QStringLiteral("clipEmpty")));
        setClipHasText(false);
        co_return;
    }
    if (!extractUrl(trimmed)) {
        setError(t(QStringLiteral("clipNoLink")));
        co_return;
    }
    setInput(trimmed);
    setClipHasText(false);
    co_await runOpen();
}

QCoro::Task<> HomeState::runOpen()
{
    const Translate t = m_state.tProvider().value();
    const QStringList addresses = startResolving(t);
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
        setError(t(QStringLiteral("invalid")));
        co_return;
    }
    m_state.queueProvider().start(playable);
    setInput({});
    m_router.push(QStringLiteral("/play"));
}
