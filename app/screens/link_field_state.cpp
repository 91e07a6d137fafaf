#include "screens/link_field_state.h"

#include "core/links.h"
#include "platform/clipboard.h"
#include "state/string_table.h"

#include <algorithm>

using namespace Qt::StringLiterals;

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

void LinkFieldState::setError(const QString &error)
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

QStringList LinkFieldState::startResolving(const Translate &t)
{
    const QStringList addresses = m_cutAddresses ? *m_cutAddresses : extractUrls(m_input);
    if (addresses.isEmpty()) {
        setError(t(u"invalid"_s));
        return {};
    }
    setBusy(true);
    setError({});
    return addresses;
}
