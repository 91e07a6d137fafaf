#include "screens/history_state.h"

#include "screens/link_field_state.h"
#include "state/queue.h"
#include "state/router.h"
#include "state/state.h"

HistoryState::HistoryState(StateContainer &state, Router &router, int shown, QObject *parent)
    : QObject(parent), m_state(state), m_router(router),
      m_links(state.recentProvider(), shown)
{
}

void HistoryState::playNow(const QString &link)
{
    m_state.queueProvider().start({link});
    m_router.showPlayer();
}

void HistoryState::addToQueue(const QString &link)
{
    if (!m_state.queueProvider().add(link)) {
        emit noticeRequested([] { return LinkFieldState::text(LinkFieldState::Message::queueFull); });
        return;
    }
    emit noticeRequested([] {
        //: A notice, after Add on a row of the history
        //% "Added to the queue."
        return qtTrId("added");
    });
}

void HistoryState::clear()
{
    m_state.recentProvider().clear();
}
