#pragma once

#include "state/link_list_model.h"

class DetailsNotifier;
class RecentNotifier;

// The most recent links of the watch history, newest first, as a view shows them: at most
// `shown` of them.
class HistoryModel : public LinkListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application for its views")

public:
    HistoryModel(RecentNotifier &recent, DetailsNotifier &details, int shown,
                 QObject *parent = nullptr);

private:
    void update();

    RecentNotifier &m_recent;
    int m_shown;
};
