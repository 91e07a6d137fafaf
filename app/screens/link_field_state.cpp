#include "screens/link_field_state.h"

#include "core/links.h"
#include "platform/clipboard.h"
#include "state/translations.h"

#include <algorithm>

LinkFieldState::LinkFieldState(Clipboard &clipboard, Translations &texts, QObject *parent)
    : QObject(parent), m_clipboard(clipboard)
{
    connect(&texts, &Translations::changed, this, [this] {
        if (m_error != Message::none)
            emit errorChanged();
    });
}

QString LinkFieldState::text(Message message)
{
    switch (message) {
    case Message::none:
        break;
    case Message::invalid:
        //: Under a link field: what was typed, pasted or copied holds no link the app plays
        //% "That's not a recognised link. Try a TikTok, YouTube or video file link."
        return qtTrId("invalid");
    case Message::clipDenied:
        //: Under the home screen's link field: the system did not let the app read the
        //: clipboard
        //% "Paste was blocked. Allow it, or paste by hand in the field."
        return qtTrId("clipDenied");
    case Message::clipEmpty:
        //: Under the home screen's link field, after Paste with nothing copied. "Share" and
        //: "Copy link" are the menu items of the TikTok and YouTube apps.
        //% "Nothing to paste: copy a link first (Share → Copy link)."
        return qtTrId("clipEmpty");
    case Message::clipNoLink:
        //% "The copied text has no video link."
        return qtTrId("clipNoLink");
    case Message::queueFull:
        //: The queue holds ten links at most
        //% "The queue is full (10 links max)."
        return qtTrId("queueFull");
    }
    return {};
}

void LinkFieldState::setInput(const QString &input)
{
    if (input == m_input)
        return;
    m_cutAddresses.reset();
    if (input.size() <= inputLimit) {
        m_input = input;
    } else {
        // Cut between two characters, never inside a surrogate pair.
        const qsizetype cut = input.at(inputLimit - 1).isHighSurrogate() ? inputLimit - 1
                                                                         : inputLimit;
        m_input = input.first(cut);
        m_cutAddresses = extractUrls(input);
    }
    emit inputChanged();
}

int LinkFieldState::pasteInField(int start, int end)
{
    return insert(m_clipboard.text(), start, end);
}

int LinkFieldState::pasteSelectionInField(int position)
{
    return insert(m_clipboard.selectionText(), position, position);
}

int LinkFieldState::insert(const std::optional<QString> &text, int start, int end)
{
    if (!text || text->isEmpty())
        return -1;
    const qsizetype from = std::clamp<qsizetype>(std::min(start, end), 0, m_input.size());
    const qsizetype to = std::clamp<qsizetype>(std::max(start, end), from, m_input.size());
    // A paste over the whole field, the way a long text usually comes, is taken as it is: a
    // copy of megabytes costs time the window would wait for.
    setInput(from == 0 && to == m_input.size() ? *text
                                               : m_input.first(from) + *text + m_input.sliced(to));
    return int(std::min(from + text->size(), m_input.size()));
}

void LinkFieldState::setError(Message error)
{
    if (error == m_error)
        return;
    m_error = error;
    emit errorChanged();
}

void LinkFieldState::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

QStringList LinkFieldState::startResolving()
{
    const QStringList addresses = m_cutAddresses ? *m_cutAddresses : extractUrls(m_input);
    if (addresses.isEmpty()) {
        setError(Message::invalid);
        return {};
    }
    setBusy(true);
    setError(Message::none);
    return addresses;
}
