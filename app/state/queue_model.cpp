/*
 * Feeds the queue's links and current position to a list model, at construction and after every
 * change.
 */
#include "state/queue_model.h"

#include "state/queue.h"

QueueModel::QueueModel(QueueNotifier &queue, DetailsNotifier &details, QObject *parent)
    : LinkListModel(details, parent), m_queue(queue)
{
    connect(&queue, &QueueNotifier::changed, this, &QueueModel::update);
    update();
}

void QueueModel::update()
{
    show(m_queue.items(), m_queue.index());
}
