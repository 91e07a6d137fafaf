/*
 * Passes the newest links to the base model at construction and after each change of the history,
 * with no row marked as playing.
 */
#include "state/history_model.h"

#include "state/state.h"

HistoryModel::HistoryModel(RecentNotifier &recent, DetailsNotifier &details, int shown,
                           QObject *parent)
    : LinkListModel(details, parent), m_recent(recent), m_shown(shown)
{
    connect(&recent, &RecentNotifier::changed, this, &HistoryModel::update);
    update();
}

void HistoryModel::update()
{
    show(m_recent.value().first(std::min<qsizetype>(m_shown, m_recent.value().size())), -1);
}
