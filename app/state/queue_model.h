#pragma once

#include "state/link_list_model.h"

class DetailsNotifier;
class QueueNotifier;

// The play queue as views list it, the current entry marked.
class QueueModel : public LinkListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application for its views")

public:
    QueueModel(QueueNotifier &queue, DetailsNotifier &details, QObject *parent = nullptr);

private:
    void update();

    QueueNotifier &m_queue;
};
