/*
 * Holds the links to play and the current position, loaded from the preferences. Each change
 * prepares a new list or position and hands it to commit(), which corrects the index, announces
 * the new state and then stores it.
 */
#include "state/queue.h"

#include "platform/preference_store.h"
#include "state/state.h"

#include <algorithm>

std::optional<QString> QueueState::current() const
{
    if (index < 0 || index >= items.size())
        return std::nullopt;
    return items.at(index);
}

int QueueState::left() const
{
    // With five links and index 1, three are left. With index -1 all five are.
    return items.isEmpty() ? 0 : int(items.size()) - index - 1;
}

QueueNotifier::QueueNotifier(PreferenceStore &prefs, QObject *parent)
    : QObject(parent), m_prefs(prefs)
{
    // The file may hold anything: only a position of the loaded links is one.
    m_value.items = prefs.stringList(PrefKey::queue).value_or(QStringList()).mid(0, capacity);
    const qint64 index = prefs.integer(PrefKey::queueIndex).value_or(-1);
    if (index >= 0 && index < m_value.items.size())
        m_value.index = int(index);
}

// An empty list forces index -1, and otherwise the wanted index is clamped: position 9 among three
// links becomes 2.
void QueueNotifier::commit(QStringList items, int wantedIndex)
{
    const int index = items.isEmpty() ? -1 : std::clamp(wantedIndex, 0, int(items.size()) - 1);
    m_value = QueueState{std::move(items), index};
    emit changed();
    m_prefs.setStringList(PrefKey::queue, m_value.items);
    m_prefs.setInteger(PrefKey::queueIndex, m_value.index);
}

bool QueueNotifier::add(const QString &link)
{
    if (m_value.items.size() >= capacity)
        return false;
    QStringList items = m_value.items;
    items.append(link);
    commit(std::move(items), m_value.index >= 0 ? m_value.index : 0);
    return true;
}

void QueueNotifier::start(const QStringList &links)
{
    commit(links.mid(0, capacity), 0);
}

bool QueueNotifier::next()
{
    // At index -1 with links waiting, this moves to the first one.
    if (m_value.index + 1 >= m_value.items.size())
        return false;
    commit(m_value.items, m_value.index + 1);
    return true;
}

void QueueNotifier::playAt(int position)
{
    commit(m_value.items, position);
}

bool QueueNotifier::removeAt(int position)
{
    if (position < 0 || position >= m_value.items.size())
        return false;
    QStringList items = m_value.items;
    items.removeAt(position);
    // Removing an earlier link shifts the current one down by one. Removing the current link keeps
    // the index, so its successor takes over, or the new last link if there is none.
    commit(std::move(items), position < m_value.index ? m_value.index - 1 : m_value.index);
    return true;
}

bool QueueNotifier::reorder(int from, int to)
{
    const int size = int(m_value.items.size());
    if (from < 0 || from >= size || to < 0 || to >= size)
        return false;
    const std::optional<QString> current = m_value.current();
    QStringList items = m_value.items;
    // The link is taken out first, so `to` is its final place: moving 0 to 2 in a, b, c gives b,
    // c, a.
    items.insert(to, items.takeAt(from));
    // With duplicates the first equal entry becomes current, which may not be the moved one.
    const int index = current ? int(items.indexOf(*current)) : 0;
    commit(std::move(items), index);
    return true;
}

void QueueNotifier::clear()
{
    commit({}, -1);
}
