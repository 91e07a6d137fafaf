#include "screens/history_state.h"

#include "state/queue.h"
#include "state/router.h"
#include "state/state.h"
#include "state/string_table.h"

using namespace Qt::StringLiterals;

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
    const bool added = m_state.queueProvider().add(link);
    emit noticeRequested(m_state.tProvider().value()(added ? u"added"_s : u"queueFull"_s));
}

void HistoryState::clear()
{
    m_state.recentProvider().clear();
}
