/*
 * Keeps a capped list of links with a current position, loads it from the preferences and stores
 * it again after each change. A change first edits the rows through the base model, then goes
 * through commit(), which forces the position into range, or straight to publish() when the
 * position is already set. publish() also drops the snapshot that undoClear() needs, so clear()
 * must set it last.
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
    // Counts the links after the current one: 5 items at index 1 leave 3. With no current one,
    // index -1 makes all 5 count.
    return items.isEmpty() ? 0 : int(items.size()) - index - 1;
}

QueueNotifier::QueueNotifier(PreferenceStore &prefs, DetailsNotifier &details, QObject *parent)
    : LinkListModel(details,
                    prefs.stringList(PrefKey::queue).value_or(QStringList()).mid(0, capacity),
                    parent),
      m_prefs(prefs)
{
    // The file may hold anything: only a position of the loaded links is one.
    const qint64 index = prefs.integer(PrefKey::queueIndex).value_or(-1);
    // Checked as 64 bits before narrowing, so a huge stored number cannot wrap into a valid row.
    if (index >= 0 && index < count())
        setCurrentRow(int(index));
}

void QueueNotifier::commit(int wantedIndex)
{
    // An index past either end is pulled to the nearest link, so playAt(9) on 4 links plays row 3.
    setCurrentRow(count() == 0 ? -1 : std::clamp(wantedIndex, 0, count() - 1));
    publish();
}

void QueueNotifier::publish()
{
    setBeforeClear(std::nullopt);
    emit changed();
    m_prefs.setStringList(PrefKey::queue, items());
    m_prefs.setInteger(PrefKey::queueIndex, index());
}

void QueueNotifier::setBeforeClear(std::optional<QueueState> queue)
{
    const bool could = canUndoClear();
    m_beforeClear = std::move(queue);
    if (canUndoClear() != could)
        emit canUndoClearChanged();
}

bool QueueNotifier::add(const QString &link)
{
    if (count() >= capacity)
        return false;
    const int current = index();
    insertLinks(count(), {link});
    // Adding at the end leaves the current row alone; if there was none, the first link becomes
    // current.
    commit(current >= 0 ? current : 0);
    return true;
}

void QueueNotifier::start(const QStringList &links)
{
    const QStringList kept = links.mid(0, capacity);
    resetLinks(kept, kept.isEmpty() ? -1 : 0);
    publish();
}

bool QueueNotifier::next()
{
    if (index() + 1 >= count())
        return false;
    commit(index() + 1);
    return true;
}

void QueueNotifier::playAt(int position)
{
    commit(position);
}

bool QueueNotifier::removeAt(int position)
{
    if (position < 0 || position >= count())
        return false;
    const int current = index();
    removeLinks(position, position);
    // Removing the current link keeps its number, so the next link takes over; if it was the last
    // of 3, commit() turns 2 into 1.
    commit(position < current ? current - 1 : current);
    return true;
}

bool QueueNotifier::reorder(int from, int to)
{
    if (from < 0 || from >= count() || to < 0 || to >= count())
        return false;
    const std::optional<QString> current = value().current();
    moveLink(from, to);
    // With duplicates the first equal entry becomes current, which may not be the moved one.
    commit(current ? int(links().indexOf(*current)) : 0);
    return true;
}

void QueueNotifier::clear(Keep keep)
{
    const QueueState before = value();
    const int kept = keep == Keep::current && before.current() ? before.index : -1;
    if (kept >= 0) {
        // The rows after the current one, then those before it.
        if (kept + 1 < count())
            removeLinks(kept + 1, count() - 1);
        if (kept > 0)
            removeLinks(0, kept - 1);
    } else if (count() > 0) {
        removeLinks(0, count() - 1);
    }
    commit(0);
    // Set after commit(), which would have discarded it, and only if links were really removed.
    if (before.items.size() > count())
        setBeforeClear(before);
}

bool QueueNotifier::undoClear()
{
    if (!m_beforeClear)
        return false;
    // Copied because publish() below empties m_beforeClear.
    const QueueState before = *m_beforeClear;
    if (count() == 0) {
        insertLinks(0, before.items);
    } else {
        // The entry kept stays where it is and the others come back around it.
        insertLinks(0, before.items.first(before.index));
        // With 5 links and index 2, the first insertion moves the kept link from 0 to 2, and the
        // last two go in at 3.
        insertLinks(before.index + 1, before.items.sliced(before.index + 1));
    }
    // As it was, even a position the stored queue lacked.
    setCurrentRow(before.index);
    publish();
    return true;
}
