#pragma once

#include "state/first_rows_model.h"
#include "state/translations.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class Router;
class StateContainer;

// What a list of watched links does, on the history screen and in the home screen's recent
// list: shows the most recent ones, plays one alone, puts one back in the queue, forgets
// them all.
class HistoryState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application for each list of watched links")
    Q_PROPERTY(FirstRowsModel *links READ links CONSTANT)

public:
    static constexpr int shownOnHistoryScreen = 10;

    // Shows at most `shown` links.
    HistoryState(StateContainer &state, Router &router, int shown, QObject *parent = nullptr);

    // The first rows of the history, the one list that every screen of it reads.
    FirstRowsModel *links() { return &m_links; }

    // Tapping a row: the link alone becomes the queue, and the player opens.
    Q_INVOKABLE void playNow(const QString &link);
    // Add: the link at the end of the queue, then a notice that says whether the queue took it.
    Q_INVOKABLE void addToQueue(const QString &link);
    Q_INVOKABLE void clear();

signals:
    void noticeRequested(const LiveText &text);

private:
    StateContainer &m_state;
    Router &m_router;
    FirstRowsModel m_links;
};
