#include "screens/link_field_state.h"

#include "core/links.h"
#include "state/string_table.h"

using namespace Qt::StringLiterals;

void LinkFieldState::setInput(const QString &input)
{
    if (input == m_input)
        return;
    m_input = input;
    emit inputChanged();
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
    const QStringList addresses = extractUrls(m_input);
    if (addresses.isEmpty()) {
        setError(t(u"invalid"_s));
        return {};
    }
    setBusy(true);
    setError({});
    return addresses;
}
