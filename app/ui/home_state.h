#pragma once

#include <QObject>
#include <QPointer>
#include <optional>
#include <QtQml/qqmlregistration.h>
#include <qcorotask.h>

class Clipboard;
class Translate;
class LinkResolver;
class Router;
class StateContainer;

// What the home screen does: paste-and-play from the clipboard, Play on the links typed into
// the field, the Paste button, and the clipboard probe that shows the "a link is copied"
// banner. The view binds to the properties and calls the operations.
class HomeState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application for each home screen")
    Q_PROPERTY(QString input READ input WRITE setInput NOTIFY inputChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)  // "" when there is none
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool clipHasText READ clipHasText NOTIFY clipHasTextChanged)

public:
    HomeState(StateContainer &state, Router &router, Clipboard &clipboard, LinkResolver &resolver,
              QObject *parent = nullptr);

    QString input() const { return m_input; }
    void setInput(const QString &input);
    QString error() const { return m_error; }
    bool busy() const { return m_busy; }
    bool clipHasText() const { return m_clipHasText; }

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
    void inputChanged();
    void errorChanged();
    void busyChanged();
    void clipHasTextChanged();

private:
    // The clipboard's text, trimmed; nothing, with the "blocked" message, when it refuses.
    std::optional<QString> clipboardText(const Translate &t);
    void setError(const QString &error);
    void setBusy(bool busy);
    void setClipHasText(bool clipHasText);

    StateContainer &m_state;
    Router &m_router;
    Clipboard &m_clipboard;
    LinkResolver &m_resolver;
    QString m_input;
    QString m_error;
    bool m_busy = false;
    bool m_clipHasText = false;
};
