#include "screens/queue_screen_state.h"

#include "links/resolve_client.h"
#include "platform/clipboard.h"
#include "state/queue.h"
#include "state/router.h"
#include "state/state.h"
#include "state/translations.h"

#include <QPointer>

QueueScreenState::QueueScreenState(StateContainer &state, Router &router, Clipboard &clipboard,
                                   ResolveClient &resolver, QObject *parent)
    : LinkFieldState(clipboard, state.tProvider(), parent), m_state(state), m_router(router),
      m_resolver(resolver)
{
}

int QueueScreenState::capacity()
{
    return QueueNotifier::capacity;
}

QCoro::Task<> QueueScreenState::runAdd()
{
    const QStringList addresses = startResolving();
    if (addresses.isEmpty())
        co_return;

    // The screen may go while a link is being resolved: the flow ends there, and what it
    // added before stays queued.
    const QPointer<QueueScreenState> self(this);
    int added = 0;
    bool full = false;
    for (const QString &address : addresses) {
        const ParsedLink link = co_await m_resolver.resolveAndParse(address);
        if (!self)
            co_return;
        if (link.platform == Platform::unknown)
            continue;
        if (!m_state.queueProvider().add(link.url)) {
            full = true;
            break;
        }
        ++added;
    }
    setBusy(false);
    if (added > 0)
        setInput({});
    if (full)
        setError(Message::queueFull);
    else
        setError(added == 0 ? Message::invalid : Message::none);
}

QCoro::Task<> QueueScreenState::runPaste()
{
    const auto text = clipboard().text();
    if (!text || text->isEmpty())
        co_return;
    setInput(*text);
    co_await runAdd();
}

void QueueScreenState::playAt(int position)
{
    m_state.queueProvider().playAt(position);
    m_router.showPlayer();
}

void QueueScreenState::remove(int position)
{
    m_state.queueProvider().removeAt(position);
}

void QueueScreenState::move(int from, int to)
{
    // Dropped back in its own place: the queue is neither changed nor stored again.
    if (from != to)
        m_state.queueProvider().reorder(from, to);
}

void QueueScreenState::clearQueue()
{
    m_state.queueProvider().clear(m_state.playingProvider().value()
                                      ? QueueNotifier::Keep::current
                                      : QueueNotifier::Keep::nothing);
}

void QueueScreenState::playQueue()
{
    m_router.showPlayer();
}
