#pragma once

#include "screens/link_field_state.h"

#include <QtQml/qqmlregistration.h>
#include <qcorotask.h>

class Clipboard;
class ResolveClient;
class Router;
class StateContainer;

// What the queue screen does: adds the links of its field to the end of the play queue, and
// plays, removes, moves and clears the queued entries. The view binds to the properties and
// calls the operations.
class QueueScreenState : public LinkFieldState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application for each queue screen")
    Q_PROPERTY(int capacity READ capacity CONSTANT)

public:
    QueueScreenState(StateContainer &state, Router &router, Clipboard &clipboard,
                     ResolveClient &resolver, QObject *parent = nullptr);

    static int capacity();

    // Return in the field and the add button: resolve the field's links one after another and
    // append the recognised ones to the queue until it is full.
    Q_INVOKABLE void add() { runAdd(); }
    // The paste button: the clipboard text replaces the field, then its links are added.
    // Nothing happens when the clipboard holds no text.
    Q_INVOKABLE void paste() { runPaste(); }
    // Tapping a row: that entry becomes current and the player opens.
    Q_INVOKABLE void playAt(int position);
    Q_INVOKABLE void remove(int position);
    // A row dragged from `from` and dropped where it ends at `to`, counted without it.
    Q_INVOKABLE void move(int from, int to);
    // Clear: every entry goes but the one that plays, when one does, which plays on.
    Q_INVOKABLE void clearQueue();
    // The player on the current entry, the queue as it is.
    Q_INVOKABLE void playQueue();

    QCoro::Task<> runAdd();
    QCoro::Task<> runPaste();

private:
    StateContainer &m_state;
    Router &m_router;
    ResolveClient &m_resolver;
};
