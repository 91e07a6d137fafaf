/*
 * Holds the app's state in small cells that load their value from the preference store, write it
 * back when set and emit a signal when it really changes. The playing flag alone is not stored.
 * StateContainer makes each cell on first request, and a cell that needs another asks the
 * container for it, so the order of calls from outside does not matter. The resume places follow
 * the history: each change of the history drops the places of links that left it.
 */
#include "state/state.h"

#include "state/details_notifier.h"
#include "state/queue.h"
#include "state/translations.h"

#include <QJsonObject>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A system in a language the app has its texts in starts in it, any other in French. The POSIX
// "C" locale counts as English: its texts are.
QString systemLanguage(const QLocale &system)
{
    if (system.language() == QLocale::C)
        return u"en"_s;
    return Translations::startingLanguage(QLocale::languageToCode(system.language()));
}

// Fills the slot on the first call and returns the same object on later ones. The slot is set only
// once `make` has returned, so two cells whose makers ask for each other would recurse without
// end.
template <typename Cell, typename Make>
Cell &cell(std::unique_ptr<Cell> &slot, Make make)
{
    if (!slot)
        slot = make();
    return *slot;
}

} // namespace

// The system's language is used but not stored, so without a stored choice it is worked out again
// at each start.
LangNotifier::LangNotifier(PreferenceStore &prefs, const QLocale &system, QObject *parent)
    : QObject(parent), m_prefs(prefs),
      m_value(prefs.string(PrefKey::lang).value_or(systemLanguage(system)))
{
}

void LangNotifier::set(const QString &code)
{
    // Stored even when the value stays the same: picking the language that came from the system
    // turns it into a stored choice.
    m_prefs.setString(PrefKey::lang, code);
    if (code == m_value)
        return;
    m_value = code;
    emit changed();
}

void PlayingNotifier::set(bool playing)
{
    if (playing == m_value)
        return;
    m_value = playing;
    emit changed();
}

RecentNotifier::RecentNotifier(PreferenceStore &prefs, DetailsNotifier &details, QObject *parent)
    : LinkListModel(details,
                    // A longer stored list is not one the app wrote: its newest entries are the
                    // history.
                    prefs.stringList(PrefKey::recent).value_or(QStringList()).mid(0, capacity),
                    parent),
      m_prefs(prefs)
{
}

void RecentNotifier::add(const QString &url)
{
    // -1 when the link is new, which also keeps the loop below from running. The loop goes from
    // the end so that a removal does not shift rows still to be visited: adding a to [b, a, c, a]
    // removes row 3, then moves row 1 to the top, giving [a, b, c].
    const int first = int(links().indexOf(url));
    // A stored list may hold it more than once: its later places go.
    for (int row = count() - 1; first >= 0 && row > first; --row) {
        if (links().at(row) == url)
            removeLinks(row, row);
    }
    if (first >= 0) {
        moveLink(first, 0);
    } else {
        // Room is made before the insertion, so the list does not exceed its capacity even for a
        // moment. A link already in the list is moved instead and pushes nothing out.
        if (count() == capacity)
            removeLinks(capacity - 1, capacity - 1);
        insertLinks(0, {url});
    }
    // Comes after the row changes, because PositionsNotifier reads the new history from this
    // signal.
    emit changed();
    m_prefs.setStringList(PrefKey::recent, links());
}

void RecentNotifier::clear()
{
    // An empty list has no last row: the range would be 0 to -1.
    if (count() > 0)
        removeLinks(0, count() - 1);
    emit changed();
    m_prefs.remove(PrefKey::recent);
}

PositionsNotifier::PositionsNotifier(PreferenceStore &prefs, RecentNotifier &recent,
                                     QObject *parent)
    : QObject(parent), m_prefs(prefs), m_recent(recent)
{
    // What the file holds beyond places of the history (seconds that are not a number of
    // them, links no longer watched) is not one the app wrote: it is left out.
    const QJsonObject stored = prefs.object(PrefKey::positions).value_or(QJsonObject());
    for (const QString &link : recent.value()) {
        // A link without a stored place gives an undefined value, which fails isDouble() and is
        // skipped.
        const QJsonValue seconds = stored.value(link);
        if (seconds.isDouble() && std::isfinite(seconds.toDouble()) && seconds.toDouble() >= 0)
            m_value.insert(link, seconds.toDouble());
    }
    // Each write starts the timer once. If nothing changed by the time it runs out, save() returns
    // without restarting it, and the next change is written at once.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(saveInterval);
    connect(&m_saveTimer, &QTimer::timeout, this, &PositionsNotifier::save);
    connect(&recent, &RecentNotifier::changed, this, &PositionsNotifier::followHistory);
}

PositionsNotifier::~PositionsNotifier()
{
    // Writes a change still waiting for the timer, so the preference store has to outlive this
    // object.
    save();
}

std::optional<double> PositionsNotifier::place(const QString &link) const
{
    const auto found = m_value.constFind(link);
    return found == m_value.cend() ? std::nullopt : std::optional(*found);
}

void PositionsNotifier::remember(const QString &link, std::optional<double> seconds)
{
    // A place is refused for a link outside the history, so the link has to be added there first.
    // Forgetting a place needs no such check.
    if (place(link) == seconds || (seconds && !m_recent.value().contains(link)))
        return;
    QHash<QString, double> value = m_value;
    if (seconds)
        value.insert(link, *seconds);
    else
        value.remove(link);
    replace(std::move(value));
}

void PositionsNotifier::followHistory()
{
    QHash<QString, double> value;
    for (const QString &link : m_recent.value()) {
        if (const std::optional<double> seconds = place(link))
            value.insert(link, *seconds);
    }
    // The new map is a subset of the old one with the same seconds, so an equal size means nothing
    // was dropped and no write is needed.
    if (value.size() != m_value.size())
        replace(std::move(value));
}

void PositionsNotifier::replace(QHash<QString, double> value)
{
    m_value = std::move(value);
    m_unsaved = true;
    // While the timer runs, the change only waits for it. With changes at 0, 1, 2 and 3 seconds,
    // the first is written at once and the last state of the others at 5 seconds.
    if (!m_saveTimer.isActive())
        save();
}

void PositionsNotifier::save()
{
    if (!m_unsaved)
        return;
    m_unsaved = false;
    if (m_value.isEmpty()) {
        m_prefs.remove(PrefKey::positions);
    } else {
        QJsonObject stored;
        for (auto it = m_value.cbegin(); it != m_value.cend(); ++it)
            stored.insert(it.key(), it.value());
        m_prefs.setObject(PrefKey::positions, stored);
    }
    // Also restarts a running timer, so a direct call to save() begins a new interval.
    m_saveTimer.start();
}

SpeedNotifier::SpeedNotifier(PreferenceStore &prefs, QObject *parent)
    : QObject(parent), m_prefs(prefs), m_value(1)
{
    // A stored speed that is none of the steps is not one the app wrote.
    const std::optional<double> stored = prefs.number(PrefKey::speed);
    // Exact comparison works here: the steps are multiples of 0.25, which a double holds exactly.
    if (stored && std::ranges::find(steps, *stored) != steps.end())
        m_value = *stored;
}

void SpeedNotifier::set(double speed)
{
    // Infinity is equally far from every step and NaN compares as smaller than none, so either
    // would end up as the first step, 0.25.
    if (!std::isfinite(speed))
        return;
    // Values outside the range go to the end step: 5 becomes 2. On a tie the lower step wins, as
    // the first smallest is taken: 1.125 becomes 1.
    const double nearest = *std::ranges::min_element(steps, {}, [speed](double step) {
        return std::abs(step - speed);
    });
    m_prefs.setNumber(PrefKey::speed, nearest);
    if (nearest == m_value)
        return;
    m_value = nearest;
    emit changed();
}

void SpeedNotifier::faster()
{
    // The first step above the value: 1 gives 1.25, and 2 gives the end, so nothing happens. This
    // and slower() need the steps in ascending order.
    const auto next = std::ranges::upper_bound(steps, m_value);
    if (next != steps.end())
        set(*next);
}

void SpeedNotifier::slower()
{
    // Finds the current step itself, so the one before it is the next slower: 1 gives 0.75. At
    // 0.25 there is none before.
    const auto at = std::ranges::lower_bound(steps, m_value);
    if (at != steps.begin())
        set(*std::prev(at));
}

WeeklyNotifier::WeeklyNotifier(PreferenceStore &prefs, QObject *parent)
    : QObject(parent), m_prefs(prefs), m_value(prefs.boolean(PrefKey::weeklyNudge).value_or(true))
{
}

void WeeklyNotifier::set(bool enabled)
{
    m_prefs.setBoolean(PrefKey::weeklyNudge, enabled);
    if (enabled == m_value)
        return;
    m_value = enabled;
    emit changed();
}

StateContainer::StateContainer(PreferenceStore &prefs, QLocale systemLocale, QObject *parent)
    : QObject(parent), m_prefs(prefs), m_systemLocale(std::move(systemLocale))
{
}

// Defined here because the header only declares some of the cell types, and unique_ptr needs the
// complete type to delete them.
StateContainer::~StateContainer() = default;

LangNotifier &StateContainer::langProvider()
{
    return cell(m_lang, [this] { return std::make_unique<LangNotifier>(m_prefs, m_systemLocale); });
}

Translations &StateContainer::tProvider()
{
    // Makes the language cell first if needed. It is declared before the translations, so it is
    // destroyed after them.
    return cell(m_t, [this] { return std::make_unique<Translations>(langProvider()); });
}

PlayingNotifier &StateContainer::playingProvider()
{
    return cell(m_playing, [] { return std::make_unique<PlayingNotifier>(); });
}

RecentNotifier &StateContainer::recentProvider()
{
    return cell(m_recent, [this] {
        auto recent = std::make_unique<RecentNotifier>(m_prefs, detailsProvider());
        // Has the rows relabelled when the language changes. The list is the receiver, so the
        // connection ends with it.
        connect(&tProvider(), &Translations::changed, recent.get(), &LinkListModel::relabel);
        return recent;
    });
}

PositionsNotifier &StateContainer::positionsProvider()
{
    return cell(m_positions, [this] {
        // Uses the container's own history cell, so places follow the same list the views change.
        // Being declared after it, the places are destroyed first.
        return std::make_unique<PositionsNotifier>(m_prefs, recentProvider());
    });
}

SpeedNotifier &StateContainer::speedProvider()
{
    return cell(m_speed, [this] { return std::make_unique<SpeedNotifier>(m_prefs); });
}

WeeklyNotifier &StateContainer::weeklyProvider()
{
    return cell(m_weekly, [this] { return std::make_unique<WeeklyNotifier>(m_prefs); });
}

QueueNotifier &StateContainer::queueProvider()
{
    return cell(m_queue, [this] {
        auto queue = std::make_unique<QueueNotifier>(m_prefs, detailsProvider());
        // The queue's rows need the same relabelling as the history's when the language changes.
        connect(&tProvider(), &Translations::changed, queue.get(), &LinkListModel::relabel);
        return queue;
    });
}

DetailsNotifier &StateContainer::detailsProvider()
{
    return cell(m_details, [this] { return std::make_unique<DetailsNotifier>(m_prefs); });
}
