#pragma once

#include "screens/history_state.h"
#include "screens/link_field_state.h"

#include <optional>
#include <QtQml/qqmlregistration.h>
#include <qcorotask.h>

class Clipboard;
class ResolveClient;

// What the home screen does: paste-and-play from the clipboard, Play on the links typed into
// the field, the Paste button, and the clipboard probe that shows the "a link is copied"
// banner. The view binds to the properties and calls the operations.
class HomeState : public LinkFieldState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application for each home screen")
    Q_PROPERTY(bool clipHasText READ clipHasText NOTIFY clipHasTextChanged)
    Q_PROPERTY(HistoryState *recent READ recent CONSTANT)

public:
    static constexpr int recentShown = 5;

    HomeState(StateContainer &state, Router &router, Clipboard &clipboard, ResolveClient &resolver,
              QObject *parent = nullptr);

    bool clipHasText() const { return m_clipHasText; }
    // The recent list under the controls.
    HistoryState *recent() { return &m_recent; }

    // Asks the clipboard whether it holds text (shown as the banner); a failed probe changes
    // nothing.
    Q_INVOKABLE void checkClip();
    // The Paste button: the clipboard text into the field.
    Q_INVOKABLE void paste();
    // The card and the banner: the clipboard text into the field, then open its links.
    Q_INVOKABLE void pastePlay() { runPastePlay(); }
    // The Play button: resolve and recognise every link of the field, queue the recognised
    // ones and open the player.
    Q_INVOKABLE void open() { runOpen(); }

    QCoro::Task<> runPastePlay();
    QCoro::Task<> runOpen();

signals:
    void clipHasTextChanged();

private:
    // The clipboard's text, trimmed; nothing, with the "blocked" message, when it refuses.
    std::optional<QString> clipboardText();
    void setClipHasText(bool clipHasText);

    StateContainer &m_state;
    Router &m_router;
    ResolveClient &m_resolver;
    bool m_clipHasText = false;
    HistoryState m_recent;
};
