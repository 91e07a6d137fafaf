#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

class Clipboard;
class Translations;

// The link field of a screen that resolves the links typed or pasted into it: the field's
// text, the message shown with it, and whether its links are being resolved. The field holds
// at most `inputLimit` characters, so that pasting a whole document never has the window lay
// out megabytes of text: a longer text shows its beginning, and its links are found in all of
// it, for as long as the field shows that beginning unchanged.
class LinkFieldState : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString input READ input WRITE setInput NOTIFY inputChanged)
    // In the language shown; "" when there is none.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    static constexpr qsizetype inputLimit = 8 * 1024;

    // What a link field says.
    enum class Message {
        none,
        invalid,     // nothing in it is a link the app plays
        clipDenied,  // the clipboard refused
        clipEmpty,   // the clipboard holds nothing
        clipNoLink,  // the clipboard's text holds no link
        queueFull,   // the queue took no more
    };
    // `message` in the language shown.
    static QString text(Message message);

    QString input() const { return m_input; }
    // The field's text; a longer one than inputLimit is cut to its beginning.
    void setInput(const QString &input);
    QString error() const { return text(m_error); }
    bool busy() const { return m_busy; }

    // A paste in the field: the clipboard's text in place of the characters from `start` to
    // `end` of the field's text. Answers where the cursor goes, after the pasted text, or -1
    // when the clipboard refused or held no text and nothing changed.
    Q_INVOKABLE int pasteInField(int start, int end);
    // The middle button's paste: the selection's text at `position`, answered the same way.
    Q_INVOKABLE int pasteSelectionInField(int position);

signals:
    void inputChanged();
    void errorChanged();
    void busyChanged();

protected:
    // The message follows the language that `texts` gives.
    LinkFieldState(Clipboard &clipboard, Translations &texts, QObject *parent);

    Clipboard &clipboard() const { return m_clipboard; }
    // Every web address of the field, in order, with the busy flag turned on and the message
    // cleared; nothing, with the "invalid" message and the busy flag untouched, when the field
    // holds no address.
    QStringList startResolving();
    void setError(Message error);
    void setBusy(bool busy);

private:
    int insert(const std::optional<QString> &text, int start, int end);

    Clipboard &m_clipboard;
    QString m_input;
    // The addresses of the whole text when the field shows only its beginning.
    std::optional<QStringList> m_cutAddresses;
    Message m_error = Message::none;
    bool m_busy = false;
};
